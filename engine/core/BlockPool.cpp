#include "engine/core/BlockPool.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

// GCC names AddressSanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_ASAN 1
#endif
#endif

#if defined(POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::block_pool {
namespace {

constexpr size_t kStep = 16;
constexpr size_t kClassCount = kMaxPooledSize / kStep;
constexpr size_t kSlabSize = 64 * 1024;
constexpr size_t kSlabAlign = 64;

// A free block holds the next free block of its class in its first bytes.
struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  std::byte* carve = nullptr;  // the uncarved rest of the newest slab
  std::byte* carveEnd = nullptr;
};

struct State {
  std::mutex mutex;
  std::array<SizeClass, kClassCount> classes;
  std::vector<void*> slabs;  // kept for the life of the program
  size_t live = 0;
};

// Never destroyed: objects freed during static destruction still find their pool.
State& S() {
  static State* s = new State;
  return *s;
}

// The class of a pooled size (a zero size takes the smallest) and the size of its blocks.
size_t ClassOf(size_t size) { return size == 0 ? 0 : (size + kStep - 1) / kStep - 1; }
size_t BlockSizeOf(size_t index) { return (index + 1) * kStep; }

}  // namespace

void* Allocate(size_t size) {
  if (size > kMaxPooledSize) return ::operator new(size);
  const size_t index = ClassOf(size);
  const size_t blockSize = BlockSizeOf(index);
  State& s = S();
  std::lock_guard lock(s.mutex);
  SizeClass& c = s.classes[index];
  ++s.live;
  if (FreeBlock* block = c.free) {
    POOL_UNPOISON(block, blockSize);
    c.free = block->next;
    return block;
  }
  if (c.carve == nullptr || static_cast<size_t>(c.carveEnd - c.carve) < blockSize) {
    // Slabs start on a cache line, and so does every block of a size that is a multiple of 64.
    auto* slab = static_cast<std::byte*>(::operator new(kSlabSize, std::align_val_t{kSlabAlign}));
    s.slabs.push_back(slab);
    c.carve = slab;
    c.carveEnd = slab + kSlabSize - kSlabSize % blockSize;
  }
  void* block = c.carve;
  c.carve += blockSize;
  return block;
}

void Free(void* block, size_t size) noexcept {
  if (block == nullptr) return;
  if (size > kMaxPooledSize) {
    ::operator delete(block);
    return;
  }
  const size_t index = ClassOf(size);
  State& s = S();
  std::lock_guard lock(s.mutex);
  SizeClass& c = s.classes[index];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = c.free;
  c.free = freed;
  --s.live;
  POOL_POISON(block, BlockSizeOf(index));
}

size_t LiveBlocks() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.live;
}

}  // namespace engine::block_pool
