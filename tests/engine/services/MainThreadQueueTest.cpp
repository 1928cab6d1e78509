/*
 * Checks that tasks posted from several threads wait in one static queue until Drain runs them on
 * the calling thread. Post may be called from worker threads or from within a running task, and
 * Pending counts what still waits.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

// The queue is shared by the whole process, so it is emptied on both sides of each test.
class MainThreadQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThreadQueue::Clear(); }
  void TearDown() override { MainThreadQueue::Clear(); }
};

TEST_F(MainThreadQueueTest, RunsPostsFromAnyThreadOnTheDrainingThreadInOrder) {
  const auto mainId = std::this_thread::get_id();
  std::vector<int> seen;
  bool allOnMain = true;
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        // The task touches `seen` and `allOnMain` without a lock, which holds only because tasks
        // run on the draining thread.
        MainThreadQueue::Post([&, t, i] {
          allOnMain = allOnMain && std::this_thread::get_id() == mainId;
          seen.push_back(t * 1000 + i);
        });
      }
    });
  }
  for (auto& p : posters) p.join();
  EXPECT_EQ(MainThreadQueue::Pending(), 400u);
  EXPECT_TRUE(seen.empty());  // nothing runs before the frame drains

  MainThreadQueue::Drain();
  ASSERT_EQ(seen.size(), 400u);
  EXPECT_TRUE(allOnMain);
  // Each poster's tasks keep their order.
  std::vector<int> last(4, -1);
  // A value of 2037 is task 37 of poster 2. Order between posters is left open.
  for (int v : seen) {
    EXPECT_GT(v % 1000, last[v / 1000]);
    last[v / 1000] = v % 1000;
  }
}

TEST_F(MainThreadQueueTest, TaskPostedDuringDrainWaitsForTheNextFrame) {
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    MainThreadQueue::Post(again);  // would never end if drained in the same frame
  };
  MainThreadQueue::Post(again);
  MainThreadQueue::Drain();
  EXPECT_EQ(runs, 1);
  MainThreadQueue::Drain();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(MainThreadQueue::Pending(), 1u);
}

TEST_F(MainThreadQueueTest, FailingTaskDoesNotStopTheOthers) {
  int after = 0;
  MainThreadQueue::Post([] { throw std::runtime_error("bad completion"); });
  MainThreadQueue::Post([&] { ++after; });
  MainThreadQueue::Drain();
  EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace engine
