#pragma once
// Fixed-size block pools for the scene's objects. Every object of one size class (16-byte steps up
// to `kMaxPooledSize`) is carved from the same 64 KB slabs, so the transforms, areas and other
// components that a frame's passes walk lie together instead of among everything else on the heap.
// Freed blocks are reused last-freed-first; slabs are kept for the life of the program. Larger
// sizes go to the global heap. Thread-safe; under AddressSanitizer free blocks are poisoned.
#include <cstddef>
#include <memory>
#include <new>

namespace engine {

namespace block_pool {

inline constexpr size_t kMaxPooledSize = 1024;

void* Allocate(size_t size);
void Free(void* block, size_t size) noexcept;

// Blocks handed out and not yet freed, over every size class (for tests and leak checks).
size_t LiveBlocks();

}  // namespace block_pool

// A standard allocator over the pools (for control blocks made with std::allocate_shared).
template <typename T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <typename U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(block_pool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { block_pool::Free(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

// Class-wide allocation through the pools; a class derives from it (or an ancestor does) to have
// its objects pooled. The size handed to delete is that of the dynamic type, so polymorphic
// classes need a virtual destructor. Over-aligned classes keep the global aligned heap.
struct PooledAllocation {
  static void* operator new(size_t size) { return block_pool::Allocate(size); }
  static void operator delete(void* p, size_t size) noexcept { block_pool::Free(p, size); }
  static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }
};

}  // namespace engine
