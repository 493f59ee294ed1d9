#pragma once
// A growable array whose elements never move: storage comes in fixed chunks, so a callback
// stored in one element may run while new elements are added, and neighbouring elements
// stay contiguous for the per-frame loops (unlike a deque's small blocks). Chunks are carved
// from blocks that double in size, so a large store lives in a few large blocks.
#include "platform/tween/PoolMemory.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace tween::detail {

template <typename T>
class ChunkedStore {
public:
    static constexpr std::size_t kChunkBits = 8;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;

    ChunkedStore() = default;
    ChunkedStore(const ChunkedStore&) = delete;
    ChunkedStore& operator=(const ChunkedStore&) = delete;
    ~ChunkedStore() {
        for (T* chunk : chunks_) std::destroy_n(chunk, kChunkSize);
        for (const Block& block : blocks_) FreeBlock(block.memory, block.chunks * kChunkBytes, alignof(T));
    }

    std::size_t Size() const { return size_; }

    T& operator[](std::size_t index) { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    const T& operator[](std::size_t index) const {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }

    // Adds a default element at the end.
    T& Grow() {
        if (size_ == chunks_.size() * kChunkSize) AddChunk();
        return (*this)[size_++];
    }

private:
    static constexpr std::size_t kChunkBytes = sizeof(T) * kChunkSize;

    struct Block {
        T* memory;
        std::size_t chunks;  // room for
        std::size_t used;
    };

    void AddChunk() {
        chunks_.reserve(chunks_.size() + 1);
        if (blocks_.empty() || blocks_.back().used == blocks_.back().chunks) {
            blocks_.reserve(blocks_.size() + 1);
            const std::size_t chunks = std::max<std::size_t>(chunks_.size(), 1);
            blocks_.push_back({static_cast<T*>(AllocateBlock(chunks * kChunkBytes, alignof(T))), chunks, 0});
        }
        Block& block = blocks_.back();
        T* chunk = block.memory + block.used * kChunkSize;
        std::uninitialized_value_construct_n(chunk, kChunkSize);
        ++block.used;
        chunks_.push_back(chunk);
    }

    std::vector<T*> chunks_;
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
};

}  // namespace tween::detail
