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

// A timer started again, after it ran or after it was cancelled, fires as a fresh one; the handle of
// the ended timer keeps naming that ended timer, so nothing done through it reaches the new one.
TEST_F(TimerTest, TimerStartedAgainFiresAsAFreshOneAndTheEndedHandleNamesNothing) {
  struct Case {
    const char* name;
    bool cancelFirst;
  };
  for (const Case c : {Case{"after it ran", false}, Case{"after it was cancelled", true}}) {
    SCOPED_TRACE(c.name);
    int first = 0;
    int second = 0;
    Timer t = Timers::Register(0.25f, [&] { ++first; });
    if (c.cancelFirst) {
      Frames(5);
      t.Cancel();
    } else {
      Frames(15);
      ASSERT_EQ(first, 1);
    }
    const Timer ended = t;
    t = Timers::Register(0.5f, [&] { ++second; });
    EXPECT_TRUE(ended.IsDone());
    EXPECT_EQ(ended.IsCancelled(), c.cancelFirst);
    // Cancelling or pausing the ended one leaves the new one alone.
    Timer stale = ended;
    stale.Cancel();
    stale.Pause();
    EXPECT_FALSE(t.IsDone());
    EXPECT_FALSE(t.IsPaused());
    Frames(29);
    EXPECT_EQ(second, 0);
    Frames(1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, c.cancelFirst ? 0 : 1);
    EXPECT_TRUE(ended.IsDone());
    EXPECT_EQ(ended.Duration(), 0.25f);
    Reset();
  }
}

// Started again and again, as the player's hit protection is, the timers take their states from the
// pool: it stops growing once the states in use at one time are made.
TEST_F(TimerTest, RestartedTimersReuseThePooledStates) {
  GameObject& owner = GameObject::Create("owner");
  Timer protection;
  Timer music;
  int ended = 0;
  const auto restart = [&] {
    protection.Cancel();
    protection = Timers::Register(0.05f, [&] { ++ended; }, nullptr, false, false, &owner);
    music.Cancel();
    music = Timers::Register(1.f, [] {}, nullptr, false, true, &owner);
  };
  for (int i = 0; i < 10; ++i) {
    restart();
    Frames(2);
  }
  const int made = Timers::PoolSize();
  for (int i = 0; i < 500; ++i) {
    restart();
    Frames(i % 5);
  }
  EXPECT_EQ(Timers::PoolSize(), made);
  Frames(10);
  EXPECT_GT(ended, 0);
  EXPECT_EQ(Timers::ActiveCount(), 1);  // the last music timer
}

}  // namespace
