#pragma once
// Counts every heap allocation a benchmark program makes: linking this replaces the C
// library's allocation functions (malloc, calloc, realloc and the aligned forms), which every
// C++ allocation operator reaches.

namespace bench_support {

// Allocations so far; take the difference around the code being measured.
long AllocationCount();

}  // namespace bench_support
