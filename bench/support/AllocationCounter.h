#pragma once
// Counts every allocation a benchmark program makes through operator new (linking this
// replaces the program's global new and delete).

namespace bench_support {

// Allocations so far; take the difference around the code being measured.
long AllocationCount();

}  // namespace bench_support
