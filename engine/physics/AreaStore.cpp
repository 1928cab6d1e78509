/*
 * Keeps trigger areas as slots in parallel arrays and answers exact overlap, containment and
 * distance questions about them. Setting a shape stores box and polygon pieces in local space, in
 * shared pools where a record owns a range. UpdateWorld then applies offset, scale, rotation and
 * position to fill the world pieces, bounds and search spot. The overlap and containment tests
 * read that result, so a pose or shape changed since does not show in them. Released slots keep
 * their pool ranges for the next area.
 */
#include "engine/physics/AreaStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

// Waste must exceed both this count and half the pool before a rebuild: a pool of 6000 waits for
// more than 4096, one of 20000 for more than 10000.
constexpr uint64_t kCompactThreshold = 4096;

bool Finite(const geom::Aabb& b) {
  return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

// The offset is added first and so is scaled too: x = 1 with offset 1 and scale 2 gives 4.
Vec2 Scaled(Vec2 v, Vec2 offset, Vec2 scale) { return {(v.x + offset.x) * scale.x, (v.y + offset.y) * scale.y}; }

// Gives a slot room for `count` items in a pool: in place when its range is big enough, else a
// new range at the end (the old one is counted as waste until the pools are compacted).
template <typename T>
void Reserve(std::vector<T>& pool, uint32_t& first, uint32_t& capacity, uint64_t& wasted, uint32_t count) {
  // A range never shrinks here. When it grows, old items are not copied, so the caller must fill
  // it: capacity 3 asked for 5 in a pool of 10 adds 3 to the waste and takes items 10 to 14.
  if (count <= capacity) return;
  wasted += capacity;
  first = static_cast<uint32_t>(pool.size());
  capacity = count;
  pool.resize(pool.size() + count);
}

}  // namespace

// Takes the last released slot first. Generation and pool ranges survive the reset: one keeps old
// handles stale, the other reuses storage already set aside. The epoch is left as it was.
uint32_t AreaStore::Allocate() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records.size());
    records.emplace_back();
    spots.emplace_back();
    epochs.push_back(0);
    placedFrom.push_back(0);
    wantsStay.push_back(0);
    audience.emplace_back();
    heard.push_back(kAllPhases);
  }
  placedFrom[index] = steps + 1;
  AreaRecord& r = records[index];
  AreaRecord fresh;
  fresh.generation = r.generation;
  fresh.pieceFirst = r.pieceFirst;
  fresh.pieceCapacity = r.pieceCapacity;
  fresh.outlineFirst = r.outlineFirst;
  fresh.outlineCapacity = r.outlineCapacity;
  r = fresh;
  r.alive = true;
  wantsStay[index] = 0;
  audience[index] = AreaAudience{};
  audience[index].generation = r.generation;
  audience[index].alive = true;
  heard[index] = kAllPhases;
  return index;
}

void AreaStore::ReserveSlots(size_t slots) {
  if (slots <= records.capacity()) return;
  const size_t more = slots - records.size();
  records.reserve(slots);
  spots.reserve(slots);
  epochs.reserve(slots);
  placedFrom.reserve(slots);
  wantsStay.reserve(slots);
  audience.reserve(slots);
  heard.reserve(slots);
  free_.reserve(slots);
  localPieces.reserve(localPieces.size() + more);
  worldPieces.reserve(worldPieces.size() + more);
}

void AreaStore::Release(uint32_t index) {
  AreaRecord& r = records[index];
  r.alive = false;
  // Zero is skipped on wrap-around: 4294967295 is followed by 1.
  if (++r.generation == 0) r.generation = 1;
  audience[index] = AreaAudience{};
  audience[index].generation = r.generation;
  free_.push_back(index);
}

void AreaStore::ReservePieces(AreaRecord& r, uint32_t count) {
  Reserve(localPieces, r.pieceFirst, r.pieceCapacity, wastedPieces_, count);
  // Both piece pools are addressed by the same range, so their lengths must match.
  worldPieces.resize(localPieces.size());
  r.pieceCount = count;
  // Compaction moves this slot's range as well. As r refers into records, r.pieceFirst is right
  // afterwards, but a copy of it taken earlier is not.
  if (wastedPieces_ > std::max<uint64_t>(kCompactThreshold, localPieces.size() / 2)) CompactPools();
}

void AreaStore::ReserveOutline(AreaRecord& r, uint32_t count) {
  Reserve(outlines, r.outlineFirst, r.outlineCapacity, wastedOutline_, count);
  r.outlineCount = count;
  if (wastedOutline_ > std::max<uint64_t>(kCompactThreshold, outlines.size() / 2)) CompactPools();
}

// Rebuilds both pools without the ranges that were given up; every slot keeps its content.
void AreaStore::CompactPools() {
  std::vector<geom::ConvexPiece> local, world;
  std::vector<Vec2> outline;
  // Released slots are walked too, and capacity is copied rather than count, because a slot may
  // later fill its whole range without reserving again.
  for (AreaRecord& r : records) {
    const uint32_t pieceFirst = static_cast<uint32_t>(local.size());
    local.insert(local.end(), localPieces.begin() + r.pieceFirst, localPieces.begin() + r.pieceFirst + r.pieceCapacity);
    world.insert(world.end(), worldPieces.begin() + r.pieceFirst, worldPieces.begin() + r.pieceFirst + r.pieceCapacity);
    r.pieceFirst = pieceFirst;
    const uint32_t outlineFirst = static_cast<uint32_t>(outline.size());
    outline.insert(outline.end(), outlines.begin() + r.outlineFirst, outlines.begin() + r.outlineFirst + r.outlineCapacity);
    r.outlineFirst = outlineFirst;
  }
  localPieces.swap(local);
  worldPieces.swap(world);
  outlines.swap(outline);
  wastedPieces_ = 0;
  wastedOutline_ = 0;
}

void AreaStore::SetCircle(uint32_t index, float radius) {
  AreaRecord& r = records[index];
  r.shape = AreaShape::Circle;
  r.radius = std::fabs(radius);
  r.pieceCount = 0;
  r.outlineCount = 0;
  r.shapeValid = true;
}

void AreaStore::SetBox(uint32_t index, Vec2 size) {
  AreaRecord& r = records[index];
  r.shape = AreaShape::Box;
  r.size = {std::fabs(size.x), std::fabs(size.y)};
  ReservePieces(r, 1);
  localPieces[r.pieceFirst] = geom::MakeBox({}, r.size * 0.5f);
  r.outlineCount = 0;
  r.shapeValid = true;
}

bool AreaStore::SetPolygon(uint32_t index, std::span<const Vec2> points) {
  AreaRecord& r = records[index];
  r.shape = AreaShape::Polygon;
  geom::CleanOutline(points, scratchOutline_);
  scratchPieces_.clear();
  if (!scratchOutline_.empty()) geom::Decompose(scratchOutline_, scratchPieces_);
  // An outline that is empty after cleaning or yields no pieces leaves a polygon with zero pieces,
  // marked invalid; its old ranges stay reserved.
  if (scratchPieces_.empty()) {
    r.pieceCount = 0;
    r.outlineCount = 0;
    r.shapeValid = false;
    return false;
  }
  ReservePieces(r, static_cast<uint32_t>(scratchPieces_.size()));
  std::copy(scratchPieces_.begin(), scratchPieces_.end(), localPieces.begin() + r.pieceFirst);
  ReserveOutline(r, static_cast<uint32_t>(scratchOutline_.size()));
  std::copy(scratchOutline_.begin(), scratchOutline_.end(), outlines.begin() + r.outlineFirst);
  r.shapeValid = true;
  return true;
}

geom::ConvexPiece AreaStore::ScaledPiece(uint32_t index, uint32_t piece) const {
  const AreaRecord& r = records[index];
  const geom::ConvexPiece& src = localPieces[r.pieceFirst + piece];
  geom::ConvexPiece out;
  out.count = src.count;
  // A scale negative on one axis flips the winding, so vertices 0, 1, 2 are written to 2, 1, 0.
  // Negative on both axes is a half turn, which keeps the order.
  const bool mirrored = r.scale.x * r.scale.y < 0.f;
  for (int i = 0; i < src.count; ++i)
    out.v[mirrored ? src.count - 1 - i : i] = Scaled(src.v[i], r.offset, r.scale);
  return out;
}

Vec2 AreaStore::ScaledCircleCenter(uint32_t index) const {
  const AreaRecord& r = records[index];
  return Scaled({}, r.offset, r.scale);
}

float AreaStore::ScaledRadius(uint32_t index) const {
  const AreaRecord& r = records[index];
  // The larger axis keeps a circle round under uneven scale: radius 1 with scale (2, -3) becomes
  // 3.
  return r.radius * std::max(std::fabs(r.scale.x), std::fabs(r.scale.y));
}

bool AreaStore::UpdateWorld(uint32_t index) {
  AreaRecord& r = records[index];
  // MoveUnturnedCircle reads this flag to leave out the offset, so a changed offset needs this
  // full update first.
  r.centred = r.offset.x == 0.f && r.offset.y == 0.f;
  if (r.shape == AreaShape::Circle && r.rotation == 0.f) {
    // Unturned: the same sums as the pose below, without its products by one and zero.
    const Vec2 local = ScaledCircleCenter(index);
    r.worldCenter = {local.x + r.position.x, local.y + r.position.y};
    r.worldRadius = ScaledRadius(index);
    r.bounds = geom::CircleBounds(r.worldCenter, r.worldRadius);
    AreaSpot& spot = spots[index];
    spot.center = r.worldCenter;
    spot.half = {r.worldRadius, r.worldRadius};
    spot.radius = r.worldRadius;
    return Finite(r.bounds);
  }
  const geom::Pose pose = geom::Pose::From(r.position, r.rotation);
  if (r.shape == AreaShape::Circle) {
    r.worldCenter = pose.Apply(ScaledCircleCenter(index));
    r.worldRadius = ScaledRadius(index);
    r.bounds = geom::CircleBounds(r.worldCenter, r.worldRadius);
  } else {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Inverted bounds let the first piece set all four sides. With no pieces they stay infinite,
    // so a polygon that failed to decompose makes this return false.
    r.bounds = {kInf, kInf, -kInf, -kInf};
    for (uint32_t k = 0; k < r.pieceCount; ++k) {
      geom::ConvexPiece p = ScaledPiece(index, k);
      for (int i = 0; i < p.count; ++i) p.v[i] = pose.Apply(p.v[i]);
      worldPieces[r.pieceFirst + k] = p;
      r.bounds.Include(geom::Bounds(p));
    }
  }
  AreaSpot& spot = spots[index];
  if (r.shape == AreaShape::Circle) {
    spot.center = r.worldCenter;
    spot.half = {r.worldRadius, r.worldRadius};
    spot.radius = r.worldRadius;
  } else {
    const geom::Aabb& b = r.bounds;
    spot.center = {(b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f};
    // A half of 5 about a centre at 100 becomes roughly 5.00015. The centre's size counts because
    // float rounding grows with it.
    spot.half = {WidenedHalf((b.maxX - b.minX) * 0.5f, spot.center.x), WidenedHalf((b.maxY - b.minY) * 0.5f, spot.center.y)};
    spot.radius = -1.f;
  }
  return Finite(r.bounds);
}

bool AreaStore::OverlapCircle(uint32_t a, Vec2 c, float radius) const {
  const AreaRecord& r = records[a];
  if (r.shape == AreaShape::Circle) return geom::CircleCircle(r.worldCenter, r.worldRadius, c, radius);
  const geom::Aabb cb = geom::CircleBounds(c, radius);
  // A lone piece goes straight to the exact test; the cheaper bounds check only sorts out pieces
  // when there are several.
  for (const geom::ConvexPiece& p : WorldPieces(a))
    if (r.pieceCount == 1 || geom::Bounds(p).Overlaps(cb))
      if (geom::CircleConvex(c, radius, p)) return true;
  return false;
}

bool AreaStore::OverlapPiece(uint32_t a, const geom::ConvexPiece& q) const {
  const AreaRecord& r = records[a];
  if (r.shape == AreaShape::Circle) return geom::CircleConvex(r.worldCenter, r.worldRadius, q);
  const geom::Aabb qb = geom::Bounds(q);
  for (const geom::ConvexPiece& p : WorldPieces(a))
    if (r.pieceCount == 1 || geom::Bounds(p).Overlaps(qb))
      if (geom::ConvexConvex(p, q)) return true;
  return false;
}

bool AreaStore::Overlap(uint32_t a, uint32_t b) const {
  const AreaRecord& rb = records[b];
  // A circle as b is settled here, whatever a is. If a is the circle, its piece count of 0 would
  // win the comparison below and leave nothing to loop over, hence the shape check there. With 2
  // pieces against 5, OverlapPiece runs at most twice.
  if (rb.shape == AreaShape::Circle) return OverlapCircle(a, rb.worldCenter, rb.worldRadius);
  // Test each piece of the area with fewer pieces against the other area.
  const bool swap = records[a].shape != AreaShape::Circle && records[a].pieceCount < rb.pieceCount;
  const uint32_t many = swap ? b : a, few = swap ? a : b;
  for (const geom::ConvexPiece& p : WorldPieces(few))
    if (OverlapPiece(many, p)) return true;
  return false;
}

bool AreaStore::ContainsPoint(uint32_t a, Vec2 p) const {
  const AreaRecord& r = records[a];
  if (r.shape == AreaShape::Circle) return (p - r.worldCenter).SqrMagnitude() <= r.worldRadius * r.worldRadius;
  for (const geom::ConvexPiece& piece : WorldPieces(a))
    if (geom::ConvexContains(piece, p)) return true;
  return false;
}

OutlineDistance AreaStore::DistanceToOutline(uint32_t a, Vec2 p) const {
  const AreaRecord& r = records[a];
  OutlineDistance out;
  if (r.shape == AreaShape::Circle) {
    const Vec2 d = p - r.worldCenter;
    const float len = d.Magnitude();
    // At the exact centre there is no direction, so +x is taken and the distance is one radius.
    const Vec2 dir = len > 0.f ? d / len : Vec2{1.f, 0.f};
    out.closest = r.worldCenter + dir * r.worldRadius;
    out.distance = std::fabs(len - r.worldRadius);
    out.inside = len <= r.worldRadius;
    return out;
  }
  // Box: the outline is its one piece; polygon: the stored outline under the current pose.
  const geom::Pose pose = geom::Pose::From(r.position, r.rotation);
  // A polygon is measured on its outline because the inner edges between its pieces are not
  // border. It takes the record's present pose, while a box takes the vertices of the last
  // UpdateWorld.
  const bool isBox = r.shape == AreaShape::Box;
  const uint32_t n = isBox ? worldPieces[r.pieceFirst].count : r.outlineCount;
  auto vertex = [&](uint32_t i) {
    return isBox ? worldPieces[r.pieceFirst].v[i] : pose.Apply(Scaled(outlines[r.outlineFirst + i], r.offset, r.scale));
  };
  float best = std::numeric_limits<float>::infinity();
  bool inside = false;
  // Starting from the last vertex includes the closing edge. The shape must be valid: n - 1 wraps
  // when n is 0.
  Vec2 prev = vertex(n - 1);
  for (uint32_t i = 0; i < n; ++i) {
    const Vec2 cur = vertex(i);
    const Vec2 q = geom::ClosestOnSegment(prev, cur, p);
    const float d2 = (q - p).SqrMagnitude();
    if (d2 < best) {
      best = d2;
      out.closest = q;
    }
    // Each crossing flips the answer, so an odd count means inside. This holds for concave
    // outlines and either winding, so mirrored vertices need no reordering.
    if (geom::CrossesRay(cur, prev, p)) inside = !inside;
    prev = cur;
  }
  out.distance = std::sqrt(best);
  out.inside = inside;
  return out;
}

}  // namespace engine::physics_detail
