// The spawn zone: points at least a distance inside the edge, exactly at a distance, circles pushed
// inward, the closing edge, and outlines whose geometry would divide by zero.
#include <cmath>

#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

using engine::Vec2;

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

class SpawnZoneTest : public MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    Frames(1);  // the outline's area takes its place
  }
  // Seeded engine draws in place of the scripted ones.
  void UseSeed(uint32_t seed) {
    seeded.Seed(seed);
    ArenaRandom::SetSource(&seededSource);
  }
  engine::Random seeded{1};
  EngineRandomSource seededSource{seeded};
};

TEST_F(SpawnZoneTest, PointsKeepTheirDistanceFromEveryEdge) {
  UseSeed(7);
  struct Case {
    const char* what;
    float distance;
    bool exact;
  };
  for (const Case& c : {Case{"random point", 50.f, false}, Case{"at least 300 inside", 300.f, false},
                        Case{"exactly 64 inside", 64.f, true}, Case{"anywhere on the way in", 0.f, false}}) {
    SCOPED_TRACE(c.what);
    float nearest = 1e9f;
    for (int i = 0; i < 4000; ++i) {
      const Vec2 p = c.exact ? zone->GetRandPosAtEdge(c.distance)
                             : (c.distance == 50.f ? zone->GetRandomPoint() : zone->GetRandomPointDistanceEdge(c.distance));
      ASSERT_TRUE(Finite(p));
      nearest = std::min(nearest, EdgeDistance(p));
      if (c.exact) {
        ASSERT_NEAR(EdgeDistance(p), c.distance, 0.05f);
      }
    }
    EXPECT_GE(nearest, c.distance - 0.01f);
  }
}

TEST_F(SpawnZoneTest, TheLastVertexPairsWithTheFirst) {
  // Edge 3 runs from (-1000, 1000) back to the first vertex (-1000, -1000).
  EXPECT_EQ(zone->GetNextPointIndex(4), 0);
  EXPECT_EQ(zone->GetNextPointIndex(3), 3);
  random.ints = {3};
  random.values = {0.5f, 1.f};  // halfway along it; a float draw of weight 1 gives its lower bound, f = 0
  const Vec2 p = zone->GetRandomPointDistanceEdge(0.f);
  EXPECT_NEAR(p.x, -1000.f, 1e-3f);
  EXPECT_NEAR(p.y, 0.f, 1e-3f);
}

TEST_F(SpawnZoneTest, CirclesNearTheEdgeArePushedInward) {
  UseSeed(11);
  struct Case {
    const char* what;
    Vec2 centre;
    Vec2 movedTo;
  };
  // 20 inside the bottom edge: moved up by 100 + 64 - 20 = 144. Deep inside: not moved.
  for (const Case& c : {Case{"near the edge", {0.f, -980.f}, {0.f, -836.f}}, Case{"deep inside", {200.f, 100.f}, {200.f, 100.f}}}) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 500; ++i) {
      const Vec2 p = zone->GetRandomPointInsideCircle(c.centre, 100.f, 64.f);
      ASSERT_LE(Vec2::Distance(p, c.movedTo), 100.f + 0.05f);
      ASSERT_GE(EdgeDistance(p), 64.f - 0.05f);
    }
  }
  // The helper halves its size: a circle of size 200 is one of radius 100.
  const Vec2 q = SpawnZone::GetRandomPointInCircle({0.f, 0.f}, 200.f, 64);
  EXPECT_LE(q.Magnitude(), 100.f + 1e-3f);
}

TEST_F(SpawnZoneTest, DegenerateOutlinesGiveFinitePoints) {
  UseSeed(3);
  // A flat outline whose edges lie on a line through its centre, an outline with a repeated
  // vertex (an edge of length 0), and a circle centred exactly on the outline: each would divide
  // by zero.
  SpawnZone& flat = MakeZone({{-500.f, -500.f}, {500.f, 500.f}});
  SpawnZone& repeated = MakeZone({{-500.f, -500.f}, {-500.f, -500.f}, {500.f, -500.f}, {500.f, 500.f}, {-500.f, 500.f}});
  Frames(1);
  for (int i = 0; i < 200; ++i) {
    for (SpawnZone* z : {&flat, &repeated}) {
      ASSERT_TRUE(Finite(z->GetRandomPointDistanceEdge(64.f)));
      ASSERT_TRUE(Finite(z->GetRandPosAtEdge(64.f)));
      ASSERT_TRUE(Finite(z->GetRandomPoint()));
    }
    const Vec2 p = zone->GetRandomPointInsideCircle({0.f, -kHalfSide}, 100.f, 64.f);
    ASSERT_TRUE(Finite(p));
    ASSERT_GE(EdgeDistance(p), 0.f);
  }
  // On the flat outline a point d inside cannot be had along the edge: the centre is given.
  const Vec2 c = flat.GetRandomPointDistanceEdge(64.f);
  EXPECT_NEAR(c.x, 0.f, 1e-3f);
  EXPECT_NEAR(c.y, 0.f, 1e-3f);
}

TEST_F(SpawnZoneTest, TheMapScaleScalesTheOutline) {
  UseSeed(5);
  manager->mapScale = 0.5f;
  for (int i = 0; i < 1000; ++i) {
    const Vec2 p = zone->GetRandPosAtEdge(64.f);
    // The scaled square has half side 500; its centre stays where the outline's bounds put it.
    const float nearest = std::min(std::min(p.x + 500.f, 500.f - p.x), std::min(p.y + 500.f, 500.f - p.y));
    ASSERT_NEAR(nearest, 64.f, 0.05f);
  }
}

}  // namespace
}  // namespace monsters
