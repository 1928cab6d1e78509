/*
 * Checks how coroutine routines are started, resumed, awaited and stopped by the component that
 * owns them. The small routines at the top write to counters, flags or logs passed by reference,
 * and each test starts them on a Host, runs frames and compares what was written. Those locals
 * must outlive the routines, which hold references to them. The last test also watches the routine
 * frame counts to show that ended routines give their memory back for reuse.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

using namespace engine;

namespace {
struct Host : Component {};

// Counts before it waits, so n is 1 as soon as the routine starts and grows by one with each later
// frame; it ends only by being stopped.
Routine CountFrames(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame{};
  }
}
Routine AfterGameSeconds(float s, bool& done) {
  co_await WaitForSeconds{s};
  done = true;
}
Routine AfterRealSeconds(float s, bool& done) {
  co_await WaitForSecondsRealtime{s};
  done = true;
}
Routine Child(std::vector<int>& log) {
  log.push_back(2);
  co_await NextFrame{};
  log.push_back(3);
}
Routine Parent(std::vector<int>& log) {
  log.push_back(1);
  co_await Child(log);
  log.push_back(4);
}
}  // namespace

TEST_F(CoreTest, RoutineRunsToFirstWaitAtOnceThenOncePerFrame) {
  auto& h = GameObject::Create("h").AddComponent<Host>();
  int n = 0;
  h.StartRoutine(CountFrames(n));
  EXPECT_EQ(n, 1);
  Frames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(CoreTest, GameTimeWaitStandsStillAtTimeScaleZeroRealTimeDoesNot) {
  auto& h = GameObject::Create("h").AddComponent<Host>();
  bool game = false, real = false;
  h.StartRoutine(AfterGameSeconds(0.5f, game));
  h.StartRoutine(AfterRealSeconds(0.5f, real));
  Time::SetTimeScale(0.f);
  // With frames of a sixtieth of a second, 60 frames are a full real second, twice the wait, while
  // game time gains nothing. The 31 frames below cover the 30 that 0.5 s needs, and one more.
  Frames(60);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1.f);
  Frames(31);
  EXPECT_TRUE(game);
}

TEST_F(CoreTest, AwaitedRoutineRunsInsideItsCaller) {
  auto& h = GameObject::Create("h").AddComponent<Host>();
  std::vector<int> log;
  h.StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  // One frame adds both 3 and 4: when the child ends, its parent goes on in that same frame and
  // not in the next.
  Frames(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CoreTest, RoutinesStopWhenOwnerIsDisabledOrDestroyed) {
  auto& a = GameObject::Create("a").AddComponent<Host>();
  auto& b = GameObject::Create("b");
  auto& hb = b.AddComponent<Host>();
  int na = 0, nb = 0;
  a.StartRoutine(CountFrames(na));
  hb.StartRoutine(CountFrames(nb));
  a.SetEnabled(false);
  Destroy(&b);
  Frames(3);
  EXPECT_EQ(na, 1);
  // Destroy may let the routine run one more frame, so 2 is allowed here; disabling stops at once,
  // hence exactly 1 for the other. After that the count must stand still.
  EXPECT_LE(nb, 2);
  const int after = nb;
  Frames(3);
  EXPECT_EQ(nb, after);
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(CoreTest, WaitUntilAndStopById) {
  auto& h = GameObject::Create("h").AddComponent<Host>();
  bool open = false, passed = false;
  // The lambda captures nothing and takes its state as parameters, which are kept in the coroutine
  // frame. Captures would live in the temporary lambda object, gone before the routine resumes.
  h.StartRoutine([](bool& open, bool& passed) -> Routine {
    co_await WaitUntil{[&open] { return open; }};
    passed = true;
  }(open, passed));
  Frames(3);
  EXPECT_FALSE(passed);
  open = true;
  Frames(1);
  EXPECT_TRUE(passed);

  int n = 0;
  const RoutineId id = h.StartRoutine(CountFrames(n));
  h.StopRoutine(id);
  Frames(2);
  EXPECT_EQ(n, 1);
}

TEST_F(CoreTest, InvokeCallsOnceAfterDelayAndCanBeCancelled) {
  auto& h = GameObject::Create("h").AddComponent<Host>();
  int calls = 0, cancelled = 0;
  h.Invoke([&] { ++calls; }, 0.1f);
  const RoutineId id = h.Invoke([&] { ++cancelled; }, 0.1f);
  h.StopRoutine(id);
  // Five times the 0.1 s delay, so a call that repeated would show as more than one.
  Frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(CoreTest, RoutineThatDisablesItsOwnerEndsSafely) {
  auto& h = GameObject::Create("h").AddComponent<Host>();
  int after = 0;
  h.StartRoutine([](Host& h, int& after) -> Routine {
    co_await NextFrame{};
    h.SetEnabled(false);  // stops this very routine
    co_await NextFrame{};
    ++after;
  }(h, after));
  Frames(4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

namespace {
// A routine whose frame is far bigger than the others (over 4 KB): a size class of its own.
Routine WideFrame(int& sum) {
  // The array is used on both sides of the wait, so it has to live in the coroutine frame: 1500
  // ints of 4 bytes are 6000 bytes.
  std::array<int, 1500> cells{};
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
  co_await NextFrame{};
  for (int c : cells) sum += c;
}
Routine AwaitForever(int& n) { co_await CountFrames(n); }
}  // namespace

// Routines that run out, are stopped, or are dropped with their owner while inside a routine they
// await: a round played again takes the frames the first one gave back, and every frame is given
// back by the end of the round.
TEST_F(CoreTest, RoutinesStartedAgainTakeTheFramesOfEndedOnes) {
  const size_t inUse = Routines::FramesInUse();
  const auto round = [&] {
    auto& keep = GameObject::Create("keep").AddComponent<Host>();
    auto& doomed = GameObject::Create("doomed");
    auto& doomedHost = doomed.AddComponent<Host>();
    std::vector<int> ranOut;
    int counted = 0, sum = 0, dropped = 0;
    keep.StartRoutine(Parent(ranOut));
    const RoutineId stopped = keep.StartRoutine(CountFrames(counted));
    keep.StartRoutine(WideFrame(sum));
    doomedHost.StartRoutine(AwaitForever(dropped));
    // Parent and Child make two, CountFrames and WideFrame one each, AwaitForever and the
    // CountFrames it awaits two more: 6.
    EXPECT_EQ(Routines::FramesInUse(), inUse + 6) << "each of the two awaiting routines holds its child's frame";
    keep.StopRoutine(stopped);
    Destroy(&doomed);
    Frames(3);
    EXPECT_EQ(ranOut, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_LE(dropped, 2) << "dropped inside its child with its owner";
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(sum, 1499 * 1500 / 2) << "a routine on a frame taken again runs as on a new one";
    EXPECT_EQ(Routines::FramesInUse(), inUse);
    Destroy(&keep.gameObject());
    // Lets the destruction take effect before the next round starts.
    Frames(1);
  };
  round();
  // Read after the first round, which makes the frames that later rounds must find ready for
  // reuse.
  const size_t made = Routines::FramesMade();
  round();
  round();
  EXPECT_EQ(Routines::FramesMade(), made) << "the second and third rounds made no frame";
  EXPECT_EQ(Routines::FramesInUse(), inUse);
}
