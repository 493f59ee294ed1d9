#include "platform/tween/PoolMemory.h"

#include <sys/mman.h>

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

}  // namespace

void* AllocateBlock(std::size_t bytes, std::size_t alignment) {
    if (!Huge(bytes)) {
        return OverAligned(alignment) ? ::operator new(bytes, std::align_val_t{alignment}) : ::operator new(bytes);
    }
    const std::size_t size = HugeSize(bytes);
    void* block = ::operator new(size, std::align_val_t{kHugePage});
    // Only a hint: without huge pages the block is ordinary memory.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void FreeBlock(void* block, std::size_t bytes, std::size_t alignment) noexcept {
    if (Huge(bytes)) {
        ::operator delete(block, std::align_val_t{kHugePage});
    } else if (OverAligned(alignment)) {
        ::operator delete(block, std::align_val_t{alignment});
    } else {
        ::operator delete(block);
    }
}

}  // namespace tween::detail
