#include "bench/common/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

// The C library's own entry points, which the replacements below forward to (glibc exports them
// for exactly this use).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_frees{0};

void CountAllocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void CountFree(const void* p) {
  if (p) g_frees.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t bench::Frees() { return g_frees.load(std::memory_order_relaxed); }

extern "C" {
void* malloc(size_t size) {
  CountAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  CountAllocation();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  CountAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  CountAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  CountAllocation();
  void* p = __libc_memalign(alignment, size);
  if (!p && size) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  CountFree(p);
  __libc_free(p);
}
}

// operator new and delete go straight to the C library, so that each is counted once.
void* operator new(std::size_t size) {
  CountAllocation();
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  CountFree(p);
  __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
