#pragma once
// Every benchmark counts the heap allocations of the whole process (global operator new is
// replaced), so a measurement can show what a frame allocates once warmed up.
#include <cstdint>

namespace bench {
uint64_t Allocations();
}  // namespace bench
