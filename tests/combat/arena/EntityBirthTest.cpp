// The spawn marker: the frame its countdown hands the request back, the flicker, relocation of an
// occupied enemy marker, and the occupied flag from trigger contacts.
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;

class EntityBirthTest : public MonsterTest {
 protected:
  EntityBirth& Marker() {
    engine::GameObject& o = engine::Instantiate(EntityBirth::DefaultTemplate());
    return *o.GetComponent<EntityBirth>();
  }
  // Starts the marker for the request and counts its callbacks.
  void Start(EntityBirth& marker, SpawnRequest& request) {
    marker.Color = engine::Color::Red();
    marker.SetEntity(&request);
    marker.SetBirthTimeoutCall([this](EntityBirth*, SpawnRequest* r) {
      ++timeouts;
      handedBack = r;
    });
  }
  // Frames until the callback, at most `limit`; the frame it came on (0: never).
  int FramesToTimeout(EntityBirth& marker, int limit) {
    const int before = timeouts;
    for (int frame = 1; frame <= limit; ++frame) {
      marker.FlickerUpdate();
      if (timeouts != before) return frame;
    }
    return 0;
  }
  int timeouts = 0;
  SpawnRequest* handedBack = nullptr;
};

TEST_F(EntityBirthTest, HandsBackOnTheFrameAfterTheCountdownEnds) {
  struct Case {
    float countdown;
    int frame;
  };
  for (const Case& c : {Case{60.f, 61}, Case{30.f, 31}, Case{6.f, 7}}) {
    SCOPED_TRACE(c.countdown);
    EntityBirth& marker = Marker();
    marker.TimeBeforeSpawn = c.countdown;
    SpawnRequest request;
    request.Set(UnitType::NEUTRAL, {10.f, 20.f}, std::monostate{});
    Start(marker, request);
    EXPECT_EQ(FramesToTimeout(marker, 200), c.frame);
    EXPECT_EQ(handedBack, &request);
    EXPECT_FALSE(marker.gameObject().activeSelf());
    EXPECT_FALSE(static_cast<bool>(marker.OnBirthTimeout));
    // Used again, it counts the full 60.
    Start(marker, request);
    EXPECT_EQ(FramesToTimeout(marker, 200), 61);
  }
}

TEST_F(EntityBirthTest, StaysSteadyThenFlickersDimAndBright) {
  EntityBirth& marker = Marker();
  SpawnRequest request;
  Start(marker, request);
  std::vector<float> alphas;
  for (int frame = 1; frame <= 40; ++frame) {
    marker.FlickerUpdate();
    alphas.push_back(marker.Alpha());
  }
  // Steady for 60 / 3.25 ≈ 18.5 frames, then dim for 6 and bright for 1, in turn.
  for (int frame = 1; frame <= 40; ++frame) {
    SCOPED_TRACE(frame);
    float expected = 1.f;
    if (frame >= 19) expected = (frame - 19) % 7 == 6 ? 1.f : EntityBirth::DimAlpha;
    EXPECT_FLOAT_EQ(alphas[static_cast<size_t>(frame - 1)], expected);
  }
}

TEST_F(EntityBirthTest, AnOccupiedEnemyMarkerMovesAndCountsAgain) {
  struct Case {
    UnitType kind;
    bool moves;
  };
  for (const Case& c : {Case{UnitType::ENEMY, true}, Case{UnitType::BOSS, false}, Case{UnitType::NEUTRAL, false},
                        Case{UnitType::STRUCTURE, false}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EntityBirth& marker = Marker();
    const Vec2 start{0.f, 990.f};
    marker.CachedTransform().SetPosition(start);
    SpawnRequest request;
    request.Set(c.kind, start, std::monostate{});
    Start(marker, request);
    marker.Occupied = true;
    if (!c.moves) {
      EXPECT_EQ(FramesToTimeout(marker, 61), 61);
      continue;
    }
    EXPECT_EQ(FramesToTimeout(marker, 61), 0);
    const Vec2 moved = marker.CachedTransform().position();
    EXPECT_NE(moved, start);
    EXPECT_EQ(request.Position, moved);
    EXPECT_GE(EdgeDistance(moved), 64.f);
    EXPECT_TRUE(marker.gameObject().activeSelf());
    // Still occupied: it moves again; once free, it hands back after another full countdown.
    EXPECT_EQ(FramesToTimeout(marker, 61), 0);
    marker.Occupied = false;
    EXPECT_EQ(FramesToTimeout(marker, 100), 61);
  }
}

TEST_F(EntityBirthTest, OneColliderLeavingClearsTheFlag) {
  EntityBirth& marker = Marker();
  SpawnRequest request;
  Start(marker, request);
  auto probe = [](Vec2 at) -> engine::Transform& {
    engine::GameObject& o = engine::GameObject::Create("Probe");
    o.transform().SetPosition(at);
    o.AddComponent<engine::TriggerArea2D>().SetCircle(10.f);
    return o.transform();
  };
  engine::Transform& a = probe({0.f, 0.f});
  probe({5.f, 0.f});
  Frames(1);
  EXPECT_TRUE(marker.Occupied);
  a.SetPosition({500.f, 0.f});
  Frames(1);
  EXPECT_FALSE(marker.Occupied);  // a flag, not a count: the other one is still inside
}

}  // namespace
}  // namespace monsters
