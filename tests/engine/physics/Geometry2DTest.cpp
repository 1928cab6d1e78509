/*
 * Checks the 2D shape helpers on small outlines with known answers: cleaning an outline, cutting
 * it into convex pieces, and the overlap and containment tests.
 */
#include "engine/physics/Geometry2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::geom {
namespace {

float PiecesArea(const std::vector<ConvexPiece>& pieces) {
  float a = 0.f;
  for (const ConvexPiece& p : pieces) a += SignedArea2({p.v, p.count});
  // SignedArea2 gives twice the area, so the sum is halved once at the end.
  return a * 0.5f;
}

TEST(Geometry2D, CleanOutlineTurnsCounterClockwiseAndDropsRepeats) {
  // Clockwise, with one corner doubled and the first point repeated at the end: six points clean
  // down to four.
  const Vec2 cw[] = {{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
  std::vector<Vec2> out;
  CleanOutline(cw, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_GT(SignedArea2(out), 0.f);

  const Vec2 line[] = {{0, 0}, {5, 0}, {10, 0}};
  CleanOutline(line, out);
  EXPECT_TRUE(out.empty());
  const Vec2 two[] = {{0, 0}, {5, 5}, {5, 5}};
  CleanOutline(two, out);
  EXPECT_TRUE(out.empty());
}

// Decomposition keeps the area, gives only convex pieces of at most eight vertices.
TEST(Geometry2D, DecomposeCoversTheOutlineWithConvexPieces) {
  std::vector<std::vector<Vec2>> outlines;
  std::vector<Vec2> circle;
  // 40 steps of 0.15707963 rad make one full turn. The circle is convex but has too many vertices
  // for one piece, so it must still be cut.
  for (int i = 0; i < 40; ++i) circle.push_back({100.f * std::cos(i * 0.15707963f), 100.f * std::sin(i * 0.15707963f)});
  outlines.push_back(circle);
  outlines.push_back({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}});                 // L
  outlines.push_back({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});  // U
  outlines.push_back({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}});                             // collinear point
  for (const auto& outline : outlines) {
    std::vector<ConvexPiece> pieces;
    Decompose(outline, pieces);
    ASSERT_FALSE(pieces.empty());
    EXPECT_NEAR(PiecesArea(pieces), SignedArea2(outline) * 0.5f, 1e-2f * std::fabs(SignedArea2(outline)));
    for (const ConvexPiece& p : pieces) {
      EXPECT_GE(p.count, 3);
      EXPECT_LE(p.count, kMaxPieceVertices);
      EXPECT_TRUE(IsConvex({p.v, p.count}));
    }
  }
}

TEST(Geometry2D, TouchingCountsAsOverlapping) {
  // The second argument is the half size: a ends at x = 5 where b begins, while c begins at 5.01.
  const ConvexPiece a = MakeBox({0, 0}, {5, 5});
  const ConvexPiece b = MakeBox({10, 0}, {5, 5});
  const ConvexPiece c = MakeBox({10.01f, 0}, {5, 5});
  EXPECT_TRUE(ConvexConvex(a, b));
  EXPECT_FALSE(ConvexConvex(a, c));
  EXPECT_TRUE(CircleCircle({0, 0}, 1, {2, 0}, 1));
  EXPECT_TRUE(CircleConvex({7, 0}, 2, a));
  EXPECT_FALSE(CircleConvex({7.01f, 0}, 2, a));
  EXPECT_TRUE(ConvexContains(a, {5, 5}));
}

TEST(Geometry2D, OutlineContainsUsesEvenOdd) {
  const Vec2 u[] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
  EXPECT_TRUE(OutlineContains(u, {5, 25}));
  // The point lies in the notch of the U. A ray to the right crosses the edges at x = 20 and x =
  // 30, an even count, so it is outside. From (5, 25) it crosses three.
  EXPECT_FALSE(OutlineContains(u, {15, 25}));
  EXPECT_TRUE(OutlineContains(u, {15, 5}));
}

}  // namespace
}  // namespace engine::geom
