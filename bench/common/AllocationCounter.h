#pragma once
// Every benchmark counts the heap calls of the whole process, so a measurement can show what a
// frame allocates once warmed up: global operator new and delete are replaced, and so are the C
// heap's malloc, calloc, realloc, the aligned forms and free, which the libraries underneath (SDL,
// its font and image libraries, FreeType) call directly.
#include <cstdint>
#include <cstdio>

namespace bench {
// Blocks asked for: operator new and malloc, calloc, realloc and the aligned forms.
uint64_t Allocations();
// Blocks given back (operator delete and free of a non-null pointer).
uint64_t Frees();

// While tracing is on, each counted call also records the call stack that made it, in a fixed table
// (no heap call of its own). The stacks seen since the last commit are kept or dropped by
// CommitAllocationTrace. WriteAllocationTrace prints the kept stacks most often seen first, each frame
// as its module and offset; bench/common/resolve_heap_trace.py turns them into function names.
void TraceAllocations(bool on);
void CommitAllocationTrace(bool keep);
void WriteAllocationTrace(std::FILE* out, int topStacks);
}  // namespace bench
