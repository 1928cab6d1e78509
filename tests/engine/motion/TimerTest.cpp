#include <vector>

#include "tests/engine/motion/MotionFixture.h"

using namespace engine;

namespace {

using TimerTest = MotionTest;

TEST_F(TimerTest, GameTimeTimerStandsStillAtTimeScaleZeroAndReportsItsRatio) {
  bool done = false;
  std::vector<float> ratios;
  Timer t = Timers::Register(1.f, [&] { done = true; }, [&](float r) { ratios.push_back(r); });
  Time::SetTimeScale(0.f);
  Frames(120);
  EXPECT_FALSE(done);
  EXPECT_EQ(t.Elapsed(), 0.f);
  Time::SetTimeScale(2.f);
  Frames(15);  // half a second of game time
  EXPECT_NEAR(t.Ratio(), 0.5f, 1e-4);
  EXPECT_NEAR(t.Remaining(), 0.5f, 1e-4);
  EXPECT_FALSE(done);
  Frames(15);
  EXPECT_TRUE(done);
  EXPECT_TRUE(t.IsDone());
  EXPECT_FALSE(t.IsCancelled());
  EXPECT_EQ(t.Ratio(), 1.f);
  EXPECT_EQ(t.Remaining(), 0.f);
  // One update per stepped frame, the last one at the full ratio, rising all the way.
  ASSERT_FALSE(ratios.empty());
  EXPECT_EQ(ratios.back(), 1.f);
  EXPECT_TRUE(std::is_sorted(ratios.begin(), ratios.end()));
  EXPECT_EQ(Timers::ActiveCount(), 0);
}

TEST_F(TimerTest, RealTimeTimerKeepsItsPaceWhateverTheTimeScale) {
  for (float scale : {0.f, 4.f}) {
    SCOPED_TRACE(scale);
    Time::SetTimeScale(scale);
    int fired = 0;
    Timers::Register(0.5f, [&] { ++fired; }, nullptr, false, true);
    Frames(29);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    Reset();
  }
}

TEST_F(TimerTest, LoopedTimerFiresEveryPeriodUntilCancelled) {
  int fired = 0;
  Timer t = Timers::Register(0.25f, [&] { ++fired; }, nullptr, true);
  Frames(60);
  EXPECT_EQ(fired, 4);
  EXPECT_FALSE(t.IsDone());
  t.Cancel();
  Frames(60);
  EXPECT_EQ(fired, 4);
  EXPECT_TRUE(t.IsDone());
  EXPECT_TRUE(t.IsCancelled());
}

TEST_F(TimerTest, PauseHoldsTheTimerAndResumeGoesOn) {
  bool done = false;
  Timer t = Timers::Register(1.f, [&] { done = true; });
  Frames(30);
  t.Pause();
  Frames(120);
  EXPECT_TRUE(t.IsPaused());
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4);
  t.Resume();
  Frames(29);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
}

TEST_F(TimerTest, OwnerDestroyedDropsTheTimerWithoutCalls) {
  GameObject& o = GameObject::Create("owner");
  int calls = 0;
  Timer t = Timers::Register(0.5f, [&] { ++calls; }, [&](float) { ++calls; }, true, false, &o);
  Frames(3);
  EXPECT_EQ(calls, 3);
  Destroy(&o);
  EXPECT_TRUE(t.IsDone());  // at once: the owner is on its way out
  Frames(60);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(t.IsOwnerDestroyed());
  EXPECT_FALSE(t.IsCancelled());
  EXPECT_EQ(Timers::ActiveCount(), 0);
}

TEST_F(TimerTest, CallbacksMayCancelOrRegisterTimers) {
  Timer self;
  int updates = 0;
  self = Timers::Register(10.f, [] {}, [&](float) {
    if (++updates == 3) self.Cancel();
  });
  int chain = 0;
  std::function<void()> again = [&] {
    if (++chain < 3) Timers::Register(0.1f, again);
  };
  Timers::Register(0.1f, again);
  Frames(60);
  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(self.IsCancelled());
  EXPECT_EQ(chain, 3);
  // An empty handle answers as a finished timer.
  Timer empty;
  EXPECT_TRUE(empty.IsDone());
  EXPECT_EQ(empty.Ratio(), 0.f);
}

TEST_F(TimerTest, RegisteredInAFrameFirstStepsInTheNext) {
  std::vector<float> ratios;
  Timers::Register(0.1f, nullptr, [&](float r) { ratios.push_back(r); });
  Frames(1);
  ASSERT_EQ(ratios.size(), 1u);
  EXPECT_NEAR(ratios[0], 1.f / 6.f, 1e-4);  // one frame of 1/60 s
}

}  // namespace
