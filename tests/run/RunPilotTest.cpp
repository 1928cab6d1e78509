#include "run/RunPilot.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec2;

namespace {

const RunPilot::Arena kArena{{0.f, 0.f}, 1000.f};

struct Case {
  const char* what;
  Vec2 player;
  std::vector<Vec2> threats;
  std::vector<Vec2> drops;
  Vec2 expected;  // the way, to within a few degrees
};

TEST(RunPilotTest, SteersAwayFromThreatsTowardDropsAndInsideTheArena) {
  const Case cases[] = {
      {"a threat on the right sends it left", {0, 0}, {{100, 0}}, {}, {-1, 0}},
      {"threats on two sides add up", {0, 0}, {{100, 0}, {0, 100}}, {}, {-0.7071f, -0.7071f}},
      {"the nearer threat weighs more", {0, 0}, {{50, 0}, {-300, 0}}, {}, {-1, 0}},
      {"a threat out of reach is ignored for the drop", {0, 0}, {{500, 0}}, {{0, 300}}, {0, 1}},
      {"the nearest drop pulls", {0, 0}, {}, {{0, -600}, {200, 0}}, {1, 0}},
      {"a close threat outweighs the drop", {0, 0}, {{0, 80}}, {{0, 300}}, {0, -1}},
      {"past the safe share the centre pulls back", {900, 0}, {}, {}, {-1, 0}},
      {"standing on a threat still leaves", {10, 10}, {{10, 10}}, {}, {1, 0}},
  };
  for (const Case& c : cases) {
    const Vec2 way = RunPilot::Steer(c.player, c.threats, c.drops, kArena);
    EXPECT_NEAR(way.Magnitude(), 1.f, 1e-4f) << c.what;
    EXPECT_GT(way.x * c.expected.x + way.y * c.expected.y, 0.99f)
        << c.what << ": went (" << way.x << ", " << way.y << ")";
  }
}

TEST(RunPilotTest, WithNothingAroundItCirclesTheCentre) {
  const Vec2 way = RunPilot::Steer({300, 0}, {}, {}, kArena);
  EXPECT_NEAR(way.x, 0.f, 1e-5f);
  EXPECT_NEAR(way.y, 1.f, 1e-5f);
  const Vec2 atCentre = RunPilot::Steer({0, 0}, {}, {}, kArena);
  EXPECT_NEAR(atCentre.Magnitude(), 1.f, 1e-5f);
}

}  // namespace
