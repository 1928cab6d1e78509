#pragma once
// Exact overlap tests of trigger shapes: circles and convex pieces of at most eight vertices,
// wound counter-clockwise. Touching counts as overlapping everywhere in this file.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine::geom {

inline constexpr int kMaxPieceVertices = 8;

struct Aabb {
  float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
  constexpr bool Overlaps(const Aabb& o) const {
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
  constexpr bool Contains(Vec2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
  void Include(const Aabb& o);
};

// A convex polygon, counter-clockwise, 3..8 vertices.
struct ConvexPiece {
  uint8_t count = 0;
  Vec2 v[kMaxPieceVertices];
};

// Rotation by an angle in degrees (counter-clockwise) followed by a translation.
struct Pose {
  Vec2 position;
  float c = 1.f;
  float s = 0.f;
  static Pose From(Vec2 position, float degrees);
  Vec2 Apply(Vec2 local) const { return {c * local.x - s * local.y + position.x, s * local.x + c * local.y + position.y}; }
};

constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Twice the signed area; positive for a counter-clockwise outline.
float SignedArea2(std::span<const Vec2> points);
// The outline with repeated neighbours removed (the last also against the first) and turned
// counter-clockwise; empty when fewer than three distinct points or no area remain.
void CleanOutline(std::span<const Vec2> points, std::vector<Vec2>& out);
bool IsConvex(std::span<const Vec2> ccw);
// Splits a clean counter-clockwise simple outline into convex pieces appended to `out`: a convex
// outline into fan pieces of at most eight vertices, any other by ear clipping into triangles.
void Decompose(std::span<const Vec2> ccw, std::vector<ConvexPiece>& out);

ConvexPiece MakeBox(Vec2 center, Vec2 halfExtents);
Aabb Bounds(const ConvexPiece& p);
inline Aabb CircleBounds(Vec2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }

bool CircleCircle(Vec2 a, float ra, Vec2 b, float rb);
bool CircleConvex(Vec2 c, float r, const ConvexPiece& p);
bool ConvexConvex(const ConvexPiece& a, const ConvexPiece& b);
bool ConvexContains(const ConvexPiece& p, Vec2 point);

Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p);
// Whether the edge a-b crosses the ray going from p toward +x (one step of the even-odd test).
inline bool CrossesRay(Vec2 a, Vec2 b, Vec2 p) {
  return (a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
}
// Even-odd test of a closed outline (any winding).
bool OutlineContains(std::span<const Vec2> outline, Vec2 p);

}  // namespace engine::geom
