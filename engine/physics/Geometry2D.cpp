/*
 * Turns outlines into convex pieces and tests circles, pieces and points against each other. An
 * outline goes through CleanOutline before Decompose, because the convexity and ear tests take the
 * inside to lie left of each edge. The piece tests rely on the same winding. CleanOutline replaces
 * what its output vector holds, while Decompose appends, and no state is kept between calls.
 */
#include "engine/physics/Geometry2D.h"

#include <algorithm>
#include <cmath>

namespace engine::geom {
namespace {

constexpr float kWeldDistanceSq = 1e-10f;

// Outward normal of the edge a->b of a counter-clockwise outline (not normalised).
constexpr Vec2 OutwardNormal(Vec2 a, Vec2 b) { return {b.y - a.y, a.x - b.x}; }

// True when some edge of `a` has every vertex of `b` strictly on its outer side.
bool HasSeparatingEdge(const ConvexPiece& a, const ConvexPiece& b) {
  // A vertex outside the edge has a positive projection on its normal, so the smallest projection
  // decides and the scan stops once that is not positive. If the edge lies at x = 1 and the other
  // piece begins at x = 1, the smallest is 0 and nothing is separated.
  for (int i = 0; i < a.count; ++i) {
    const Vec2 p = a.v[i];
    const Vec2 n = OutwardNormal(p, a.v[(i + 1) % a.count]);
    float minProj = Vec2::Dot(n, b.v[0] - p);
    for (int j = 1; j < b.count && minProj > 0.f; ++j) minProj = std::min(minProj, Vec2::Dot(n, b.v[j] - p));
    if (minProj > 0.f) return true;
  }
  return false;
}

// Appends the triangle when it turns counter-clockwise; a flat one makes no piece.
void AddTriangle(Vec2 a, Vec2 b, Vec2 c, std::vector<ConvexPiece>& out) {
  // The negated test also drops a triangle whose turn is NaN.
  if (!(Cross(b - a, c - b) > 0.f)) return;
  ConvexPiece t;
  t.count = 3;
  t.v[0] = a;
  t.v[1] = b;
  t.v[2] = c;
  out.push_back(t);
}

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(b - a, p - a) >= 0.f && Cross(c - b, p - b) >= 0.f && Cross(a - c, p - c) >= 0.f;
}

}  // namespace

void Aabb::Include(const Aabb& o) {
  minX = std::min(minX, o.minX);
  minY = std::min(minY, o.minY);
  maxX = std::max(maxX, o.maxX);
  maxY = std::max(maxY, o.maxY);
}

Pose Pose::From(Vec2 position, float degrees) {
  Pose p;
  p.position = position;
  // Zero degrees keeps the exact defaults c = 1 and s = 0.
  if (degrees != 0.f) {
    const float r = degrees * math::kDeg2Rad;
    p.c = std::cos(r);
    p.s = std::sin(r);
  }
  return p;
}

float SignedArea2(std::span<const Vec2> points) {
  float a = 0.f;
  const size_t n = points.size();
  // The unit square gives 0 + 1 + 1 + 0 = 2, twice its area.
  for (size_t i = 0; i < n; ++i) a += Cross(points[i], points[(i + 1) % n]);
  return a;
}

void CleanOutline(std::span<const Vec2> points, std::vector<Vec2>& out) {
  // `points` must not view `out`, which is emptied before the points are read.
  out.clear();
  for (const Vec2 p : points)
    if (out.empty() || (p - out.back()).SqrMagnitude() > kWeldDistanceSq) out.push_back(p);
  while (out.size() > 1 && (out.front() - out.back()).SqrMagnitude() <= kWeldDistanceSq) out.pop_back();
  if (out.size() < 3) {
    out.clear();
    return;
  }
  const float area = SignedArea2(out);
  if (!(std::fabs(area) > 1e-9f)) {
    out.clear();
    return;
  }
  if (area < 0.f) std::reverse(out.begin(), out.end());
}

bool IsConvex(std::span<const Vec2> ccw) {
  const size_t n = ccw.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = ccw[i], b = ccw[(i + 1) % n], c = ccw[(i + 2) % n];
    // A zero turn passes, so extra points along a straight edge do not make an outline concave.
    if (Cross(b - a, c - b) < 0.f) return false;
  }
  return true;
}

void Decompose(std::span<const Vec2> ccw, std::vector<ConvexPiece>& out) {
  const size_t n = ccw.size();
  if (n < 3) return;
  if (IsConvex(ccw)) {
    // Fan pieces sharing vertex 0: [0, k .. k+6], each next piece starting at the last one's end.
    size_t k = 1;
    // Ten vertices give [0, 1..7] and then [0, 7, 8, 9]: k stops at 8 and steps back to 7, so that
    // the two pieces share the edge 0-7 and leave no gap.
    while (k + 1 < n) {
      ConvexPiece piece;
      piece.v[piece.count++] = ccw[0];
      while (k < n && piece.count < kMaxPieceVertices) piece.v[piece.count++] = ccw[k++];
      out.push_back(piece);
      if (k < n) --k;  // the next piece starts with this piece's last vertex
    }
    return;
  }
  // Ear clipping on an index ring; degenerate ears are dropped without making a piece.
  std::vector<uint32_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint32_t>(i);
  size_t guard = 0;
  size_t i = 0;
  while (ring.size() > 3) {
    const size_t m = ring.size();
    const Vec2 a = ccw[ring[(i + m - 1) % m]], b = ccw[ring[i % m]], c = ccw[ring[(i + 1) % m]];
    const float turn = Cross(b - a, c - b);
    bool ear = turn > 0.f;
    for (size_t j = 0; ear && j < m; ++j) {
      const Vec2 p = ccw[ring[j]];
      if (j == (i + m - 1) % m || j == i % m || j == (i + 1) % m) continue;
      // Where the outline touches itself, another vertex can sit exactly on a corner of the ear.
      // PointInTriangle counts the border as inside, so that vertex would block the ear.
      if (p == a || p == b || p == c) continue;
      if (PointInTriangle(p, a, b, c)) ear = false;
    }
    // A ring that has no ear left (self-touching outline, rounding) still ends: after a full lap
    // without an ear the current vertex is clipped anyway.
    if (ear || turn == 0.f || guard >= m) {
      AddTriangle(a, b, c, out);
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
      guard = 0;
      // After the erase, i already names the following vertex; it wraps only when the last one was
      // removed.
      if (i >= ring.size()) i = 0;
    } else {
      ++guard;
      i = (i + 1) % m;
    }
  }
  AddTriangle(ccw[ring[0]], ccw[ring[1]], ccw[ring[2]], out);
}

ConvexPiece MakeBox(Vec2 center, Vec2 h) {
  ConvexPiece p;
  p.count = 4;
  p.v[0] = {center.x - h.x, center.y - h.y};
  p.v[1] = {center.x + h.x, center.y - h.y};
  p.v[2] = {center.x + h.x, center.y + h.y};
  p.v[3] = {center.x - h.x, center.y + h.y};
  return p;
}

Aabb Bounds(const ConvexPiece& p) {
  // Starts from a real vertex, since a zeroed box would always take in the origin.
  Aabb b{p.v[0].x, p.v[0].y, p.v[0].x, p.v[0].y};
  for (int i = 1; i < p.count; ++i) {
    b.minX = std::min(b.minX, p.v[i].x);
    b.minY = std::min(b.minY, p.v[i].y);
    b.maxX = std::max(b.maxX, p.v[i].x);
    b.maxY = std::max(b.maxY, p.v[i].y);
  }
  return b;
}

bool CircleCircle(Vec2 a, float ra, Vec2 b, float rb) {
  const float r = ra + rb;
  return (b - a).SqrMagnitude() <= r * r;
}

bool CircleConvex(Vec2 c, float r, const ConvexPiece& p) {
  // A centre deep inside can be farther than r from every edge: with r = 1 in the middle of a 20
  // by 20 box, the nearest edge is 10 away.
  if (ConvexContains(p, c)) return true;
  const float r2 = r * r;
  for (int i = 0; i < p.count; ++i)
    if ((ClosestOnSegment(p.v[i], p.v[(i + 1) % p.count], c) - c).SqrMagnitude() <= r2) return true;
  return false;
}

bool ConvexConvex(const ConvexPiece& a, const ConvexPiece& b) {
  // Both directions are needed, as the only separating edge may belong to either piece.
  return !HasSeparatingEdge(a, b) && !HasSeparatingEdge(b, a);
}

bool ConvexContains(const ConvexPiece& p, Vec2 point) {
  for (int i = 0; i < p.count; ++i)
    if (Cross(p.v[(i + 1) % p.count] - p.v[i], point - p.v[i]) < 0.f) return false;
  return true;
}

Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
  const Vec2 e = b - a;
  const float len2 = e.SqrMagnitude();
  // A segment of no length would divide by zero below.
  if (len2 <= 0.f) return a;
  // For a = (0, 0), b = (4, 0) and p = (6, 3), 24 / 16 = 1.5 is clamped to 1, which gives b.
  const float t = std::clamp(Vec2::Dot(p - a, e) / len2, 0.f, 1.f);
  return a + e * t;
}

bool OutlineContains(std::span<const Vec2> outline, Vec2 p) {
  bool inside = false;
  const size_t n = outline.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    if (CrossesRay(outline[i], outline[j], p)) inside = !inside;
  return inside;
}

}  // namespace engine::geom
