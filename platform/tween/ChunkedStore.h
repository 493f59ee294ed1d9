#pragma once
// A growable array whose elements never move: storage comes in fixed chunks, so a callback
// stored in one element may run while new elements are added, and neighbouring elements
// stay contiguous for the per-frame loops (unlike a deque's small blocks).
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace tween::detail {

template <typename T>
class ChunkedStore {
public:
    static constexpr std::size_t kChunkBits = 8;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;

    std::size_t Size() const { return size_; }

    T& operator[](std::size_t index) { return (*chunks_[index >> kChunkBits])[index & (kChunkSize - 1)]; }
    const T& operator[](std::size_t index) const {
        return (*chunks_[index >> kChunkBits])[index & (kChunkSize - 1)];
    }

    // Adds a default element at the end.
    T& Grow() {
        if (size_ == chunks_.size() * kChunkSize) chunks_.push_back(std::make_unique<Chunk>());
        return (*this)[size_++];
    }

private:
    using Chunk = std::array<T, kChunkSize>;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace tween::detail
