/*
 * Replacements for the C library's allocation entry points add one to a shared counter, then
 * forward to glibc's internal functions and pass on their results. AllocationCount reads that
 * counter, which is never reset or lowered by a free, so callers compare two readings. It covers
 * the whole process: allocations by other threads between the readings show in the difference too.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>

namespace {
std::atomic<long> g_allocations{0};
// Relaxed order still loses no concurrent increment; it just orders no other memory around it.
void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

long bench_support::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

// Every allocation function of the C library, replaced by counting forwarders to glibc's own.
// The C++ allocation operators (plain, array, aligned, nothrow) all reach these, so each
// allocation counts once whichever way it is made.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
void __libc_free(void* p) noexcept;

void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    // One per call, even when the block shrinks or stays in place.
    Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    // Rejected before counting: 24 & 23 is 16, so an alignment of 24 returns EINVAL with the count
    // and *out untouched.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Count();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    Count();
    return __libc_pvalloc(size);
}
void free(void* p) noexcept { __libc_free(p); }
}
