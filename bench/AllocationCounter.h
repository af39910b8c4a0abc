// Counts the heap allocations the program makes through operator new (the benchmarks replace the
// global operator new for this). C code that calls malloc itself (Box2D's block allocator, SDL,
// SQLite) is not counted.
#pragma once

#include <cstdint>

namespace iv::bench {

// Allocations made so far on any thread.
uint64_t AllocationCount();

}  // namespace iv::bench
