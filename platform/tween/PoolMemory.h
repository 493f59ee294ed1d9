#pragma once
// Memory for the tween pools' arrays. A block of 1 MiB or more is a mapping of whole 2 MiB
// huge pages, aligned and offered to the kernel as such, so that filling a large pool the first
// time (a burst of tens of thousands of tweens) faults once per 2 MiB rather than once per
// 4 KiB; smaller blocks come from the heap as usual.
#include <cstddef>
#include <vector>

namespace tween::detail {

void* AllocateBlock(std::size_t bytes, std::size_t alignment);
void FreeBlock(void* block, std::size_t bytes, std::size_t alignment) noexcept;

template <typename T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(AllocateBlock(count * sizeof(T), alignof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { FreeBlock(block, count * sizeof(T), alignof(T)); }

    template <typename U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace tween::detail
