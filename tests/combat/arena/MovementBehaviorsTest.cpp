// Movement behaviours: follow, keep a distance, random points around the player or in the arena,
// a fixed offset, and the target taken once.
#include "combat/arena/MovementBehaviors.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;

class MovementTest : public MonsterTest {
 protected:
  // Behaviours make their random draws while the unit is spawned, so a test must script the random
  // source before calling this. The configure callback runs inside the template builder, early
  // enough for a setting such as AllowWithin to affect those draws.
  template <typename B>
  B& Walker(Vec2 at, std::function<void(B&)> configure = {}) {
    const std::string path = "Prefabs/Monsters/Walker" + std::to_string(next++);
    MonsterTemplate(path, [configure](engine::GameObject& o) {
      B& b = o.AddComponent<B>();
      if (configure) configure(b);
    });
    MonsterController* m = Spawn(UnitType::ENEMY, StatsFor(path), at);
    EXPECT_NE(m, nullptr);
    return *m->gameObject().GetComponent<B>();
  }
  // Reduces a movement to its direction, so the cases do not depend on speed. Standing still
  // remains the zero vector.
  static Vec2 Dir(Vec2 v) { return v.Normalized(); }
  int next = 0;
};

TEST_F(MovementTest, FollowStandsNearWalksTowardAndGoesDownFromFar) {
  struct Case {
    Vec2 monster;
    Vec2 expected;  // direction
  };
  playerTransform->SetPosition({0.f, 0.f});
  // The player is at the origin. At 100 the monster stands, at 1000 it walks toward the player,
  // and at 1300 it heads straight down. The last case starts below the player and still goes down,
  // so the far direction is fixed and does not point at the player.
  for (const Case& c : {Case{{100.f, 0.f}, {0.f, 0.f}}, Case{{1000.f, 0.f}, {-1.f, 0.f}}, Case{{0.f, -1000.f}, {0.f, 1.f}},
                        Case{{1300.f, 0.f}, {0.f, -1.f}}, Case{{0.f, -1300.f}, {0.f, -1.f}}}) {
    SCOPED_TRACE(c.monster.x + c.monster.y);
    auto& b = Walker<FollowPlayerMovementBehavior>(c.monster);
    const Vec2 d = Dir(b.GetMovement());
    EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
  }
}

TEST_F(MovementTest, StayInRangeBacksAwayApproachesAndStops) {
  playerTransform->SetPosition({0.f, 0.f});
  random.ints = {0};  // KeepRange = 300 + 0
  auto& b = Walker<StayInRangeFromPlayerMovementBehavior>({50.f, 0.f});
  EXPECT_FLOAT_EQ(b.KeepRange, 300.f);
  // One unit is moved through the cases, so they share the kept distance of 300 drawn when it was
  // made.
  Unit* owner = b.OwnerUnit;
  struct Case {
    float x, direction;
  };
  // The unit is on the positive x side, so +1 is away from the player and -1 toward it. At 295 and
  // 305 it rests, at 280 it backs off: the tolerance covers a gap of 5 but not one of 20. Without
  // such a band it would jitter around 300.
  for (const Case& c : {Case{50.f, 1.f}, Case{600.f, -1.f}, Case{295.f, 0.f}, Case{305.f, 0.f}, Case{280.f, 1.f}}) {
    SCOPED_TRACE(c.x);
    owner->transform().SetPosition({c.x, 0.f});
    EXPECT_NEAR(Dir(b.GetMovement()).x, c.direction, 1e-5f);
  }
  // The spread of the kept distance: [300 - 100, 300 + 100).
  random.ints = {-100};
  EXPECT_FLOAT_EQ(Walker<StayInRangeFromPlayerMovementBehavior>({0.f, 50.f}).KeepRange, 200.f);
}

TEST_F(MovementTest, RandomPointAroundThePlayerIsKeptUntilReached) {
  // The player is 50 from the bottom edge, so many points around it would lie too close to the
  // edge or outside. The chosen point must still keep 50 from each side, with 0.05 allowed for
  // rounding.
  playerTransform->SetPosition({0.f, -950.f});  // near the bottom edge
  auto& b = Walker<TargetRandPosAroundPlayerMovementBehavior>({0.f, 0.f});
  EXPECT_EQ(b.AroundRadius, 300 - 100);  // the scripted draw is the range's lower bound
  b.GetMovement();
  const Vec2 first = b.CurrentPoint;
  EXPECT_GE(EdgeDistance(first), 50.f - 0.05f);
  // Repeated calls must not draw again while the point is unreached, or the monster would keep
  // changing course.
  for (int i = 0; i < 5; ++i) b.GetMovement();
  EXPECT_EQ(b.CurrentPoint, first);
  b.OwnerUnit->transform().SetPosition(first + Vec2{5.f, 0.f});  // within 10: reached
  // Fresh draws make the next point differ; repeating the earlier ones could land on the same spot
  // and hide the change.
  random.values = {0.9f, 0.1f};
  b.GetMovement();
  EXPECT_NE(b.CurrentPoint, first);
  EXPECT_GE(EdgeDistance(b.CurrentPoint), 50.f - 0.05f);
}

TEST_F(MovementTest, RandomArenaPointInLiveModeFollowsTheShrinkingCircle) {
  engine::GameObject& circle = engine::GameObject::Create("LiveCircle");
  engine::TriggerArea2D& area = circle.AddComponent<engine::TriggerArea2D>();
  area.SetCircle(400.f);
  // The run's circle: its area, and new points drawn in the square between its markers.
  manager->liveCircle = true;
  // The area is captured by reference, so the smaller radius set later counts at the next query.
  manager->inLiveCircle = [&area](Vec2 p) { return area.OverlapPoint(p); };
  manager->pointInLiveCircle = [] {
    engine::Random& random = engine::Random::Global();
    return Vec2{random.Range(-100.f, 100.f), random.Range(-100.f, 100.f)};
  };
  Frames(1);
  MatchSettings::mode = GameMode::Live;
  auto& b = Walker<TargetRandPosMovementBehavior>({0.f, 0.f});
  // The target is set by hand, 300 from the walker, so it cannot count as reached. The replacement
  // below can then come only from the circle: 300 is inside a radius of 400 and outside 200.
  b.m_CurrentTarget = {300.f, 0.f};  // inside the circle
  b.GetMovement();
  EXPECT_EQ(b.m_CurrentTarget, (Vec2{300.f, 0.f}));
  area.SetCircle(200.f);  // the circle shrinks past it
  b.GetMovement();
  // Both coordinates within 100 show that the new target came from the run's own draw. Its
  // farthest corner is about 141 from the centre, still inside the circle of 200.
  EXPECT_LE(std::fabs(b.m_CurrentTarget.x), 100.f);
  EXPECT_LE(std::fabs(b.m_CurrentTarget.y), 100.f);
}

TEST_F(MovementTest, OffsetOnTheCircleHasTheRadiusAsLength) {
  random.ints = {50, 30, -40};  // AroundRadius = 200 + 50; offset (30, -40) put on the circle
  // The draws are used in order: radius, then x and y. The raw offset (30, -40) has length 50 and
  // is stretched by 250 / 50 = 5 to (150, -200), whose length is 250.
  auto& b = Walker<FollowRandPosAroundPlayerMovementBehavior>({0.f, 0.f}, [](auto& f) { f.AllowWithin = false; });
  EXPECT_EQ(b.AroundRadius, 250);
  EXPECT_NEAR(b.AroundOffset.Magnitude(), 250.f, 1e-3f);
  EXPECT_NEAR(b.AroundOffset.x, 150.f, 1e-3f);
  playerTransform->SetPosition({10.f, 10.f});
  // Standing exactly on the player's position plus the offset counts as arrived, so the movement
  // is zero.
  b.OwnerUnit->transform().SetPosition(Vec2{10.f, 10.f} + b.AroundOffset);
  EXPECT_EQ(b.GetMovement(), (Vec2{}));
}

TEST_F(MovementTest, TheTargetIsTakenOnceAndKept) {
  auto& b = Walker<FollowPlayerMovementBehavior>({500.f, 0.f});
  EXPECT_EQ(b.TargetTransform.get(), playerTransform);
  engine::Transform& elsewhere = engine::GameObject::Create("Other").transform();
  manager->PlayerReferences.transform = &elsewhere;
  // A second Init with a different player transform in the manager must not replace the target
  // taken at the first one.
  b.Init(b.OwnerUnit);
  EXPECT_EQ(b.TargetTransform.get(), playerTransform);
}

}  // namespace
}  // namespace monsters
