#include "bench/common/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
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

// The stacks seen while tracing, by a hash of their frames (open addressing; a full table drops
// new stacks and counts them as such).
constexpr int kTraceFrames = 20;
constexpr size_t kTraceSlots = 8192;
struct TracedStack {
  uint64_t hash = 0;
  uint64_t count = 0;
  uint64_t pending = 0;  // seen since the last commit
  int frames = 0;
  void* pc[kTraceFrames] = {};
};
TracedStack g_stacks[kTraceSlots];
std::atomic<bool> g_tracing{false};
uint64_t g_dropped = 0;
// The slots with pending counts, in the order first touched since the last commit.
constexpr size_t kTouchedMax = 4096;
size_t g_touched[kTouchedMax];
size_t g_touchedCount = 0;
thread_local bool t_inTrace = false;

void Touch(TracedStack& s, size_t slot) {
  if (s.pending++ == 0 && g_touchedCount < kTouchedMax) g_touched[g_touchedCount++] = slot;
}

// Neither is inlined, so that the two frames skipped are exactly these and the first kept is the
// heap call itself (operator new or malloc), with its caller next.
[[gnu::noinline]] void Trace() {
  if (t_inTrace) return;
  t_inTrace = true;
  void* pc[kTraceFrames + 2];
  // The first two frames are this function and CountAllocation.
  const int n = std::max(0, backtrace(pc, kTraceFrames + 2) - 2);
  uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < n; ++i) hash = (hash ^ reinterpret_cast<uintptr_t>(pc[i + 2])) * 1099511628211ull;
  hash |= 1;
  for (size_t probe = 0; probe < kTraceSlots; ++probe) {
    const size_t slot = (hash + probe) & (kTraceSlots - 1);
    TracedStack& s = g_stacks[slot];
    if (s.hash == hash) {
      Touch(s, slot);
      break;
    }
    if (s.hash == 0) {
      s.hash = hash;
      Touch(s, slot);
      s.frames = n;
      std::memcpy(s.pc, pc + 2, sizeof(void*) * static_cast<size_t>(n));
      break;
    }
    if (probe + 1 == kTraceSlots) ++g_dropped;
  }
  t_inTrace = false;
}

[[gnu::noinline]] void CountAllocation() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_tracing.load(std::memory_order_relaxed)) [[unlikely]] Trace();
}
void CountFree(const void* p) {
  if (p) g_frees.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t bench::Frees() { return g_frees.load(std::memory_order_relaxed); }

void bench::TraceAllocations(bool on) {
  static const bool ready = [] {
    // The unwinder loads itself on its first use, with heap calls of its own: before any is traced.
    void* pc[2];
    backtrace(pc, 2);
    return true;
  }();
  (void)ready;
  g_tracing.store(on, std::memory_order_relaxed);
}

void bench::CommitAllocationTrace(bool keep) {
  for (size_t i = 0; i < g_touchedCount; ++i) {
    TracedStack& s = g_stacks[g_touched[i]];
    if (keep) s.count += s.pending;
    s.pending = 0;
  }
  g_touchedCount = 0;
}

void bench::WriteAllocationTrace(std::FILE* out, int topStacks) {
  const bool was = g_tracing.exchange(false);
  TracedStack* order[kTraceSlots];
  size_t used = 0;
  uint64_t total = 0;
  for (TracedStack& s : g_stacks)
    if (s.hash) {
      order[used++] = &s;
      total += s.count;
    }
  std::sort(order, order + used, [](const TracedStack* a, const TracedStack* b) { return a->count > b->count; });
  std::fprintf(out, "traced heap calls %llu in %zu stacks (%llu not kept: the table was full)\n",
               static_cast<unsigned long long>(total), used, static_cast<unsigned long long>(g_dropped));
  for (size_t i = 0; i < used && static_cast<int>(i) < topStacks; ++i) {
    std::fprintf(out, "stack %llu\n", static_cast<unsigned long long>(order[i]->count));
    for (int f = 0; f < order[i]->frames; ++f) {
      Dl_info info{};
      if (dladdr(order[i]->pc[f], &info) && info.dli_fname) {
        // A return address points past its call: one byte back names the call's own line.
        const uintptr_t offset =
            reinterpret_cast<uintptr_t>(order[i]->pc[f]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        std::fprintf(out, "  %s 0x%llx\n", info.dli_fname, static_cast<unsigned long long>(offset));
      }
    }
  }
  g_tracing.store(was);
}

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
