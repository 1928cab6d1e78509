#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using engine::block_pool::Allocate;
using engine::block_pool::Free;
using engine::block_pool::LiveBlocks;

TEST(BlockPoolTest, BlocksAreAlignedDistinctAndReusedLastFreedFirst) {
  for (const size_t size : {size_t{1}, size_t{16}, size_t{17}, size_t{200}, engine::block_pool::kMaxPooledSize}) {
    SCOPED_TRACE(size);
    std::vector<void*> blocks;
    std::set<uintptr_t> seen;
    for (int i = 0; i < 300; ++i) {  // more than one slab for the small sizes
      void* b = Allocate(size);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
      std::memset(b, 0xab, size);  // the whole block is usable
      EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(b)).second);
      blocks.push_back(b);
    }
    // Blocks of one class never overlap.
    const size_t stride = (size + 15) / 16 * 16;
    uintptr_t last = 0;
    for (const uintptr_t b : seen) {
      EXPECT_TRUE(last == 0 || b >= last + stride);
      last = b;
    }
    void* a = blocks[10];
    void* b = blocks[20];
    Free(a, size);
    Free(b, size);
    EXPECT_EQ(Allocate(size), b);
    EXPECT_EQ(Allocate(size), a);
    for (void* p : blocks) Free(p, size);
  }
}

TEST(BlockPoolTest, SizeClassesKeepApartAndLargeSizesUseTheHeap) {
  void* small = Allocate(32);
  Free(small, 32);
  void* other = Allocate(48);
  EXPECT_NE(other, small);  // a freed 32-byte block is not handed out as 48 bytes
  Free(other, 48);

  const size_t before = LiveBlocks();
  void* large = Allocate(engine::block_pool::kMaxPooledSize + 1);
  std::memset(large, 0, engine::block_pool::kMaxPooledSize + 1);
  EXPECT_EQ(LiveBlocks(), before);
  Free(large, engine::block_pool::kMaxPooledSize + 1);
  Free(nullptr, 32);  // nothing happens
  EXPECT_EQ(LiveBlocks(), before);
}

struct Base : engine::PooledAllocation {
  virtual ~Base() = default;
};
struct Derived : Base {
  char payload[120] = {};
};

TEST(BlockPoolTest, DeletingThroughTheBaseReturnsTheBlockOfTheDynamicType) {
  const size_t before = LiveBlocks();
  Base* first = new Derived;
  EXPECT_EQ(LiveBlocks(), before + 1);
  delete first;
  EXPECT_EQ(LiveBlocks(), before);
  Derived* second = new Derived;
  EXPECT_EQ(static_cast<Base*>(second), first);  // the same class of block, reused
  delete second;
}

#if defined(__SANITIZE_ADDRESS__)
// A block back in its pool is poisoned: reading it through a stale pointer is reported.
TEST(BlockPoolDeathTest, ReadingAFreedBlockIsReported) {
  EXPECT_DEATH(
      {
        auto* block = static_cast<volatile char*>(Allocate(48));
        Free(const_cast<char*>(block), 48);
        [[maybe_unused]] const char c = block[8];
      },
      "use-after-poison");
}
#endif

class BlockPoolObjectsTest : public CoreTest {};

TEST_F(BlockPoolObjectsTest, SceneObjectsTheirComponentsAndLivesComeFromThePools) {
  const size_t before = LiveBlocks();
  engine::GameObject& o = engine::GameObject::Create("Pooled");
  auto& c = o.AddComponent<engine::Component>();
  const engine::Ref<engine::Component> ref(c);
  // The object, its transform, the component and their three life tokens.
  EXPECT_GE(LiveBlocks(), before + 6);
  engine::DestroyImmediate(&o);
  EXPECT_FALSE(ref);
  engine::MainLoop::ResetForTests();
  EXPECT_LE(LiveBlocks(), before + 1);  // only the token the handle still holds
}

}  // namespace
