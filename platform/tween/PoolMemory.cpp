#include "platform/tween/PoolMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace tween::detail {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Blocks from here on are rounded up to whole huge pages: at most twice what was asked for,
// as a doubling array's own spare room is.
constexpr std::size_t kHugeFrom = kHugePage / 2;

bool Huge(std::size_t bytes) { return bytes >= kHugeFrom; }
std::size_t HugeSize(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
bool OverAligned(std::size_t alignment) { return alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__; }

// A mapping of its own, aligned to a huge page: the hint then reaches this block only, not
// heap memory that other allocations reuse after it is freed.
void* MapHuge(std::size_t size) {
    const std::size_t span = size + kHugePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t end = aligned + size; end < start + span)
        munmap(reinterpret_cast<void*>(end), start + span - end);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);  // only a hint: without huge pages the block is ordinary memory
    return block;
}

}  // namespace

void* AllocateBlock(std::size_t bytes, std::size_t alignment) {
    if (Huge(bytes)) return MapHuge(HugeSize(bytes));
    return OverAligned(alignment) ? ::operator new(bytes, std::align_val_t{alignment}) : ::operator new(bytes);
}

void FreeBlock(void* block, std::size_t bytes, std::size_t alignment) noexcept {
    if (Huge(bytes)) {
        munmap(block, HugeSize(bytes));
    } else if (OverAligned(alignment)) {
        ::operator delete(block, std::align_val_t{alignment});
    } else {
        ::operator delete(block);
    }
}

}  // namespace tween::detail
