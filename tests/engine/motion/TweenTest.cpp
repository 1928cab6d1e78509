/*
 * Checks the easing curves and the tweens by stepping frames and comparing the results with values
 * worked out by hand. A test starts tweens or sequences on floats, transforms or components, runs
 * Frames, then reads the value, the callback counts or the pool size. A default frame is 1/60 s,
 * so 30 frames are half a second, and most frame counts are chosen to land on the moment under
 * test. Getters, setters and callbacks often capture a test's locals by reference, so frames are
 * stepped only while those locals live.
 */
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/motion/Ease.h"
#include "engine/motion/UiTweens.h"
#include "tests/engine/motion/MotionFixture.h"

using namespace engine;

namespace {

TEST(EaseTest, KeyPointsOfEveryCurve) {
  struct Case {
    Ease ease;
    float mid;
  };
  // The middle values follow from the curve formulas: in-cubic gives 0.5^3 = 0.125, in-expo gives
  // 2^(10 * 0.5 - 10) = 2^-5 = 0.03125, and each out curve is one minus its in curve.
  const Case cases[] = {
      {Ease::Linear, 0.5f},       {Ease::InQuad, 0.25f},     {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},   {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},   {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},    {Ease::InExpo, 0.03125f},  {Ease::OutExpo, 0.96875f},
      {Ease::InOutExpo, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The ends are compared exactly. The plain exponential 2^(10x - 10) would give about 0.001 at
    // x = 0, so the expo curves have to hold their ends apart from the formula.
    EXPECT_EQ(Evaluate(c.ease, 0.f), 0.f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-5);
    EXPECT_EQ(Evaluate(c.ease, 1.f), 1.f);
    // Outside [0, 1] the curve holds its ends.
    EXPECT_EQ(Evaluate(c.ease, -1.f), 0.f);
    EXPECT_EQ(Evaluate(c.ease, 2.f), 1.f);
  }
  // Back curves overshoot: past 1 on the way out, below 0 on the way in.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
}

using TweenTest = MotionTest;

// At half time out-quad has covered 1 - 0.5^2 = 0.75 of the way, while the linear tween stands at
// 10 + 0.5 * 10 = 15.
TEST_F(TweenTest, FloatThroughGetterAndSetterWithDefaultAndLinearEase) {
  float a = 0.f, b = 10.f;
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.f, 1.f);  // default: out-quad
  Tweens::To([&] { return b; }, [&](float v) { b = v; }, 20.f, 1.f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(a, 0.75f, 1e-4);
  EXPECT_NEAR(b, 15.f, 1e-3);
  Frames(30);
  // Exact equality on purpose: the last step has to land on the end value itself, not on a rounded
  // neighbour of it.
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(b, 20.f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TransformTweens) {
  Transform& t = NewTransform();
  // The object has no parent, so its world and local positions agree: y runs from 20 to 600 and is
  // 310 half way.
  t.SetPosition({10, 20});
  t.SetLocalRotation(350.f);
  Tweens::LocalMoveY(t, 600.f, 0.5f).SetEase(Ease::Linear);
  Tweens::Scale(t, 2.f, 0.5f).SetEase(Ease::Linear);
  Tweens::LocalRotate(t, 10.f, 0.5f).SetEase(Ease::Linear);  // the short way: +20 degrees
  Frames(15);
  EXPECT_NEAR(t.localPosition().y, 310.f, 1e-2);
  EXPECT_EQ(t.localPosition().x, 10.f);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-4);
  EXPECT_NEAR(t.localRotation(), 360.f, 1e-3);
  Frames(15);
  EXPECT_EQ(t.localPosition(), (Vec2{10, 600}));
  EXPECT_EQ(t.localScale(), (Vec2{2, 2}));
  // The angle is left unwrapped at 350 + 20 = 370 rather than folded back to 10, so code that
  // compares rotations after such a tween must allow for full turns.
  EXPECT_NEAR(t.localRotation(), 370.f, 1e-3);

  // World moves under a moved parent.
  Transform& child = NewTransform("child");
  // The parent now stands at (10, 600), turned and scaled by 2, so the world origin is not the
  // child's local origin. Writing the target straight into the local position would miss it.
  child.SetParent(&t, false);
  Tweens::Move(child, {0, 0}, 0.25f);
  Frames(15);
  EXPECT_NEAR(child.position().x, 0.f, 1e-3);
  EXPECT_NEAR(child.position().y, 0.f, 1e-3);
}

TEST_F(TweenTest, DelayThenStartFromTheValueAtThatMoment) {
  float v = 0.f;
  bool done = false;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { done = true; });
  // The delay lasts 30 frames, so the tween is still waiting here and must not have written
  // anything.
  Frames(15);
  EXPECT_EQ(v, 0.f);
  v = 4.f;  // changed while the tween waits
  // The first 15 of these frames use up the delay and the other 30 run half of the tween: 4 + 0.5
  // * (10 - 4) = 7. A start value read at creation would give 5 instead.
  Frames(45);
  EXPECT_NEAR(v, 7.f, 1e-3);  // half way from 4 to 10
  Frames(29);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(v, 10.f);
}

TEST_F(TweenTest, FromPutsTheTargetThereAtOnce) {
  Transform& t = NewTransform();
  t.SetLocalScale({1, 1});
  // From writes the start value when it is called, even though the delay of 18 frames is set after
  // it. Without that the object would show at full size until the tween began.
  Tweens::Scale(t, 1.f, 0.3f).From(0.f).SetEase(Ease::OutBack).SetDelay(0.3f);
  EXPECT_EQ(t.localScale(), (Vec2{0, 0}));
  Frames(18);
  EXPECT_EQ(t.localScale(), (Vec2{0, 0}));
  // 14 of the tween's 18 frames: at 14 / 18 the out-back curve is at about 1.05.
  Frames(14);
  EXPECT_GT(t.localScale().x, 1.f);  // overshoots before it settles
  Frames(4);
  EXPECT_EQ(t.localScale(), (Vec2{1, 1}));
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
  struct Case {
    LoopType type;
    int loops;
    float end;
  };
  // The end value tells the loop types apart: an even number of yoyo passes ends back at the start
  // value 0, an odd number ends at 1, and Restart ends at 1.
  for (const Case c : {Case{LoopType::Restart, 3, 1.f}, Case{LoopType::Yoyo, 2, 0.f}, Case{LoopType::Yoyo, 3, 1.f}}) {
    SCOPED_TRACE(c.loops);
    float v = 0.f;
    int steps = 0, completes = 0;
    std::vector<float> atLoopEnds;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; atLoopEnds.push_back(v); })
        .OnComplete([&] { ++completes; });
    Frames(45);  // 1.5 loops in
    // Half way through the second pass both types read 0.5: Restart is climbing from 0 again, Yoyo
    // is on its way down from 1.
    EXPECT_NEAR(v, c.type == LoopType::Yoyo ? 0.5f : 0.5f, 1e-3);
    // This runs past the last loop, so a step or completion called again after the end would show
    // in the counts.
    Frames(30 * c.loops);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, c.end);
    Reset();
  }

  float v = 0.f;
  int steps = 0;
  bool completed = false;
  Tween forever = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.1f)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { completed = true; });
  // Ten seconds hold 100 passes of 0.1 s. The check below asks for 99, which leaves room for
  // rounding in the summed frame times.
  Frames(600);
  EXPECT_TRUE(forever.IsActive());
  EXPECT_GE(steps, 99);
  EXPECT_FALSE(completed);
  // A kill ends the tween without completing it, so OnComplete stays silent even here.
  forever.Kill();
  EXPECT_FALSE(forever.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeStandsStill) {
  float game = 0.f, real = 0.f;
  Tweens::To([&] { return game; }, [&](float x) { game = x; }, 1.f, 0.5f).SetEase(Ease::Linear);
  Tweens::To([&] { return real; }, [&](float x) { real = x; }, 1.f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0.f);
  Frames(15);
  EXPECT_EQ(game, 0.f);
  EXPECT_NEAR(real, 0.5f, 1e-4);
  Time::SetTimeScale(2.f);
  Frames(6);  // 0.2 s of game time, 0.1 s of real time
  // Game time has moved only in the last six frames: 0.2 / 0.5 = 0.4. Real time ran through both
  // stretches: (0.25 + 0.1) / 0.5 = 0.7.
  EXPECT_NEAR(game, 0.4f, 1e-4);
  EXPECT_NEAR(real, 0.7f, 1e-4);
}

TEST_F(TweenTest, TweensDieWithTheirTargetWithoutAnyCall) {
  Transform& t = NewTransform();
  int calls = 0;
  Tweens::LocalMove(t, {100, 0}, 1.f)
      .OnUpdate([&] { ++calls; })
      .OnComplete([&] { ++calls; })
      .OnKill([&] { ++calls; });

  // A getter and setter owned by a component: dead with the component.
  GameObject& o = GameObject::Create("owner");
  auto& owner = o.AddComponent<Component>();
  float* sink = new float(0.f);  // stands for memory that goes with the owner
  int setterCalls = 0;
  // The last argument ties the tween to the component. The lambdas hold a bare pointer, so nothing
  // else would stop them when the memory goes.
  Tweens::To([sink] { return *sink; }, [sink, &setterCalls](float x) { *sink = x; ++setterCalls; }, 5.f, 1.f, &owner);
  Frames(10);
  // OnUpdate ran once in each of the ten frames. The total has to stay at 10, which shows that
  // OnKill and OnComplete are not called when a target dies.
  EXPECT_EQ(calls, 10);
  const int setsBefore = setterCalls;

  Destroy(&t.gameObject());  // asked: takes effect at the end of the frame, the tween stops now
  // Only the component is destroyed here, not its object. The memory is freed before the next
  // frame, so a single further getter or setter call would touch freed memory.
  Destroy(&owner);
  delete sink;
  Frames(60);
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(setterCalls, setsBefore);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_FALSE(Tweens::IsTweening(&t));
}

TEST_F(TweenTest, KillAndCompleteByTargetAndById) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  std::vector<std::string> log;
  Tweens::LocalMoveX(a, 100.f, 1.f).OnComplete([&] { log.push_back("a complete"); }).OnKill([&] { log.push_back("a kill"); });
  Tweens::LocalMoveX(b, 100.f, 1.f).SetId(7).OnComplete([&] { log.push_back("b complete"); });
  float v = 0.f;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 3.f, 1.f).SetId(7);
  Frames(6);
  EXPECT_TRUE(Tweens::IsTweening(&a));

  // The return value counts the tweens affected. OnComplete runs before OnKill, and both have run
  // by the time the call returns, since no frame is stepped before the log is read.
  EXPECT_EQ(Tweens::Complete(&a), 1);  // to the end at once, completion, then removed
  EXPECT_EQ(a.localPosition().x, 100.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a complete", "a kill"}));
  EXPECT_FALSE(Tweens::IsTweening(&a));

  const float bAt = b.localPosition().x;
  // Id 7 is shared by a transform tween and a plain float tween, so one call ends both whatever
  // their targets.
  EXPECT_EQ(Tweens::KillById(7), 2);  // left where they are, no completion
  EXPECT_EQ(b.localPosition().x, bAt);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(Tweens::Kill(&a), 0);
}

TEST_F(TweenTest, SequenceRunsItsTimelineInOrder) {
  Transform& t = NewTransform();
  std::vector<std::string> log;
  auto mark = [&](const char* s) { return [&log, s] { log.push_back(s); }; };
  float x = 0.f;
  Sequence seq = Tweens::NewSequence();
  // Join starts its tween together with the move appended before it, and InsertCallback takes an
  // absolute time and leaves the end of the timeline alone. The y move therefore covers 1 to 1.5
  // s, the interval runs to 2 s, and "end" falls on 2 s.
  seq.Append(Tweens::LocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).OnComplete(mark("move done")))
      .Join(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.f, 0.5f).OnComplete(mark("float done")))
      .AppendCallback(mark("after move"))
      .Append(Tweens::LocalMoveY(t, 5.f, 0.5f).OnComplete(mark("up done")))
      .InsertCallback(0.25f, mark("quarter"))
      .AppendInterval(0.5f)
      .AppendCallback(mark("end"));
  seq.OnComplete(mark("sequence done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.f);
  Frames(30);
  EXPECT_NEAR(t.localPosition().x, 5.f, 1e-3);
  EXPECT_EQ(x, 1.f);
  Frames(60);
  EXPECT_EQ(t.localPosition(), (Vec2{10, 5}));
  Frames(30);
  // At 1 s the move's own completion comes before the callback appended after it, and at 2 s the
  // last callback comes before the completion of the sequence.
  EXPECT_EQ(log, (std::vector<std::string>{"quarter", "float done", "move done", "after move", "up done", "end",
                                           "sequence done"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceLoopsRewindAndYoyoBack) {
  Transform& t = NewTransform();
  int callbacks = 0, steps = 0;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalMoveX(t, 10.f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .Append(Tweens::LocalMoveY(t, 10.f, 0.5f).SetEase(Ease::Linear));
  seq.SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++steps; });
  Frames(75);  // 1.25 s: the second pass, a quarter in
  // The second pass is 0.25 s into the x move of 0.5 s, so x is at 5 again. The y move has not
  // started in this pass, so y must be back at 0.
  EXPECT_NEAR(t.localPosition().x, 5.f, 1e-3);
  EXPECT_NEAR(t.localPosition().y, 0.f, 1e-3);  // rewound
  Frames(45);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(t.localPosition(), (Vec2{10, 10}));

  Transform& u = NewTransform("u");
  Sequence yoyo = Tweens::NewSequence();
  yoyo.Append(Tweens::LocalMoveX(u, 8.f, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveY(u, 8.f, 0.5f).SetEase(Ease::Linear));
  yoyo.SetLoops(2, LoopType::Yoyo);
  Frames(75);  // back through the second tween first
  EXPECT_NEAR(u.localPosition().x, 8.f, 1e-3);
  // At 1.25 s the way back stands at 0.75 s of the timeline. The y move fills 0.5 to 1 s and is
  // half undone, 8 to 4, while x stays at 8 until the timeline drops below 0.5 s.
  EXPECT_NEAR(u.localPosition().y, 4.f, 1e-3);
  Frames(45);
  EXPECT_EQ(u.localPosition(), (Vec2{0, 0}));
}

TEST_F(TweenTest, ASequenceGoesOnWhenOneTargetDies) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  bool done = false;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalMoveX(a, 10.f, 0.5f)).Append(Tweens::LocalMoveX(b, 10.f, 0.5f));
  seq.OnComplete([&] { done = true; });
  Frames(10);
  // The first target dies 10 frames into its 30. The 70 frames in all outlast the timeline of 60,
  // so the second move has time to finish.
  Destroy(&a.gameObject());
  Frames(60);
  EXPECT_TRUE(done);
  EXPECT_EQ(b.localPosition().x, 10.f);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  float v = 0.f;
  Tween self;
  // The callback reads self by reference when a frame runs, by which time the assignment is done.
  // With out-quad v is 0.19 after six frames and about 0.22 after seven, so the kill comes in the
  // seventh.
  self = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).OnUpdate([&] {
    if (v > 0.2f) self.Kill();
  });
  Transform& t = NewTransform();
  int chained = 0;
  std::function<void()> next = [&] {
    // The first move goes to 5, then the callback starts moves to 10 and 20. The third call starts
    // nothing, so x ends at 20.
    if (++chained < 3) Tweens::LocalMoveX(t, chained * 10.f, 0.1f).OnComplete(next);
  };
  Tweens::LocalMoveX(t, 5.f, 0.1f).OnComplete(next);
  Frames(60);
  EXPECT_FALSE(self.IsActive());
  EXPECT_LT(v, 0.3f);
  EXPECT_EQ(chained, 3);
  EXPECT_EQ(t.localPosition().x, 20.f);
  // Complete from inside a callback of another tween.
  float w = 0.f;
  Tween target = Tweens::To([&] { return w; }, [&](float x) { w = x; }, 9.f, 5.f);
  Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 0.1f).OnComplete([&] { target.Complete(); });
  // Ten frames are about 0.17 s of a tween of 5 s, so w can reach 9 only through Complete.
  Frames(10);
  EXPECT_EQ(w, 9.f);
  EXPECT_FALSE(target.IsActive());
}

TEST_F(TweenTest, RecordsAreReusedSoThePoolStopsGrowing) {
  Transform& t = NewTransform();
  for (int i = 0; i < 5; ++i) Tweens::LocalMoveX(t, 1.f, 0.05f);
  Frames(5);
  // Each move lasts 3 frames and each round 5, so all five records are free again before the next
  // round asks for five.
  const int pool = Tweens::PoolSize();
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 5; ++i) Tweens::LocalMoveX(t, float(round), 0.05f);
    Frames(5);
  }
  EXPECT_EQ(Tweens::PoolSize(), pool);
  // A handle to a reused record is inert.
  Tween old = Tweens::LocalMoveX(t, 1.f, 0.01f);
  Frames(2);
  Tween fresh = Tweens::LocalMoveX(t, 3.f, 1.f);
  EXPECT_FALSE(old.IsActive());
  // The old handle must not reach the later tween, even if that tween now uses the same record.
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

// Room made ahead of a busy moment: as many tweens as it was made for start at once without the
// pool growing, and each kind runs on a record made ahead as on one made for it on the spot.
TEST_F(TweenTest, RoomMadeAheadTakesABusyMomentWithoutGrowing) {
  // Both members are plain function pointers, which only lambdas without captures convert to. The
  // transform and the float are therefore passed in as arguments.
  struct Kind {
    const char* name;
    Tween (*start)(Transform&, float&);
    bool (*ended)(const Transform&, float);
  };
  const Kind kinds[] = {
      {"move", [](Transform& t, float&) { return Tweens::Move(t, {3.f, 4.f}, 0.2f); },
       [](const Transform& t, float) { return Vec2::Distance(t.position(), {3.f, 4.f}) < 1e-4f; }},
      {"scale", [](Transform& t, float&) { return Tweens::Scale(t, 2.f, 0.2f); },
       [](const Transform& t, float) { return Vec2::Distance(t.localScale(), {2.f, 2.f}) < 1e-4f; }},
      {"value", [](Transform&, float& v) { return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 5.f, 0.2f); },
       [](const Transform&, float v) { return std::abs(v - 5.f) < 1e-4f; }},
      {"delayed move", [](Transform& t, float&) { return Tweens::Move(t, {-1.f, 2.f}, 0.1f).SetDelay(0.1f); },
       [](const Transform& t, float) { return Vec2::Distance(t.position(), {-1.f, 2.f}) < 1e-4f; }},
  };
  const int busy = Tweens::PoolSize() + 150;  // more than the pool holds: it must grow for them
  Tweens::Reserve(busy);
  const int pool = Tweens::PoolSize();
  EXPECT_GE(pool, busy);
  // Reserve asks for a total, not for an addition: a second call with the same number must leave
  // the pool as it is.
  Tweens::Reserve(busy);
  EXPECT_EQ(Tweens::PoolSize(), pool) << "the room is there already";

  std::vector<Transform*> targets;
  // Sized up front because the getters and setters keep references to its elements, and growth
  // would move them.
  std::vector<float> values(static_cast<size_t>(busy), 0.f);
  int completed = 0;
  for (int i = 0; i < busy; ++i) {
    targets.push_back(&NewTransform());
    kinds[i % std::size(kinds)].start(*targets.back(), values[static_cast<size_t>(i)]).OnComplete([&] { ++completed; });
  }
  EXPECT_EQ(Tweens::PoolSize(), pool) << "every tween took a record made ahead";
  // Every kind ends after 0.2 s, the delayed move too with 0.1 s of delay and 0.1 s of motion, so
  // 20 frames are enough.
  Frames(20);
  EXPECT_EQ(completed, busy);
  for (int i = 0; i < busy; ++i) {
    const Kind& kind = kinds[i % std::size(kinds)];
    EXPECT_TRUE(kind.ended(*targets[static_cast<size_t>(i)], values[static_cast<size_t>(i)])) << kind.name << " " << i;
  }
  EXPECT_EQ(Tweens::PoolSize(), pool);
}

TEST_F(TweenTest, PathPassesThroughItsPointsAndEndsOnTheLast) {
  Transform& t = NewTransform();
  t.SetLocalPosition({-40, 0});
  const Vec2 points[] = {{0, 40}, {40, 0}};
  Tweens::LocalPath(t, points, 2.f).SetEase(Ease::Linear);
  float nearest = 1e9f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // Sampled each frame because the path may pass the point between two frames. It is at least
    // 113 units long over 120 frames, about one unit a frame, which the limit of 1.5 allows for.
    nearest = std::min(nearest, Vec2::Distance(t.localPosition(), points[0]));
  }
  EXPECT_LT(nearest, 1.5f);
  EXPECT_EQ(t.localPosition(), points[1]);
}

}  // namespace

namespace {

// Stand-ins with the UI's member names.
struct FakeGroup : engine::Component {
  float a = 1.f;
  float alpha() const { return a; }
  void SetAlpha(float v) { a = v; }
};
struct FakeRect : engine::Component {
  engine::Vec2 p{};
  engine::Vec2 anchoredPosition() const { return p; }
  void SetAnchoredPosition(engine::Vec2 v) { p = v; }
};

TEST_F(TweenTest, UiAlphaAndAnchoredPositionOnRealTime) {
  GameObject& o = GameObject::Create("panel");
  auto& group = o.AddComponent<FakeGroup>();
  auto& rect = o.AddComponent<FakeRect>();
  rect.p = {10, -400};
  Time::SetTimeScale(0.f);  // menus animate while the game is paused
  TweenAlpha(group, 0.f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  TweenAnchorPosY(rect, 600.f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  // Half of 0.5 s in real time: alpha falls from 1 to 0.5, and y goes from -400 to 100, half way
  // to 600.
  Frames(15);
  EXPECT_NEAR(group.a, 0.5f, 1e-4);
  EXPECT_NEAR(rect.p.y, 100.f, 1e-2);
  EXPECT_EQ(rect.p.x, 10.f);
  EXPECT_EQ(Tweens::Complete(&group), 1);
  EXPECT_EQ(group.a, 0.f);
  TweenAnchorPos(rect, {0, 0}, 1.f).SetUpdate(true);
  // Destroying the object has to end the tweens on its components. The last one needs 60 frames
  // and only 30 follow, so it cannot have ended by running out.
  Destroy(&o);
  Frames(30);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
