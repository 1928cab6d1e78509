#pragma once
// Every benchmark counts the heap calls of the whole process, so a measurement can show what a
// frame allocates once warmed up: global operator new and delete are replaced, and so are the C
// heap's malloc, calloc, realloc, the aligned forms and free, which the libraries underneath (SDL,
// its font and image libraries, FreeType) call directly.
#include <cstdint>

namespace bench {
// Blocks asked for: operator new and malloc, calloc, realloc and the aligned forms.
uint64_t Allocations();
// Blocks given back (operator delete and free of a non-null pointer).
uint64_t Frees();
}  // namespace bench
