#pragma once
// Dense storage of the trigger areas of one world, shared by the world and its overlap backends.
// Slots are reused; a slot's generation grows when it is released, which makes old handles stale.
// World geometry (bounds, circle centre, convex pieces) is refreshed by `UpdateWorld`.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/Geometry2D.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics_detail {

enum DirtyBits : uint8_t {
  kDirtyPose = 1 << 0,
  kDirtyShape = 1 << 1,
  kDirtyLayer = 1 << 2,
  kDirtyActivity = 1 << 3,
};

// What a step reads and writes of every area (flags, pose, circle geometry and bounds) lies in the
// first cache line; the rest is read on changes of shape, by queries and in delivery.
struct alignas(64) AreaRecord {
  uint32_t generation = 1;
  bool alive = false;       // created and not destroyed
  bool enabled = false;
  bool solid = false;
  bool shapeValid = false;  // the shape has a usable outline
  bool active = false;      // known to the backend: alive, enabled, with finite, usable geometry
  bool inDirtyList = false;
  bool inBodyList = false;
  uint8_t dirty = 0;
  AreaShape shape = AreaShape::Circle;
  BodyType body = BodyType::None;
  uint8_t layer = 0;
  bool centred = true;      // no offset (as the world geometry was last made)
  Vec2 position;
  float rotation = 0.f;
  Vec2 scale{1.f, 1.f};
  // World geometry of a circle.
  float worldRadius = 0.f;
  Vec2 worldCenter;
  geom::Aabb bounds;  // world bounds of every shape

  Vec2 offset;
  float radius = 0.f;
  Vec2 velocity;
  Vec2 size;
  // Box and polygon: local pieces (before offset, scale and pose) in `localPieces`, mirrored by
  // `worldPieces`; polygon outline in `outlines`.
  uint32_t pieceFirst = 0, pieceCount = 0, pieceCapacity = 0;
  uint32_t outlineFirst = 0, outlineCount = 0, outlineCapacity = 0;
  uint32_t bodySlot = 0;
};
static_assert(offsetof(AreaRecord, bounds) + sizeof(geom::Aabb) <= 64, "a step's fields fit one cache line");

// Bounds of shapes other than circles are searched as centre ± half; the half is widened a little
// so that rounding never drops a touching pair before the exact test.
inline float WidenedHalf(float half, float center) {
  return half + half * 1e-5f + (center < 0.f ? -center : center) * 1e-6f + 1e-6f;
}

// What the overlap search reads of every active area, packed for a pass over all of them: the
// centre and half size of its bounds (widened for shapes other than circles), its radius (negative
// for other shapes) and its layer.
struct AreaSpot {
  Vec2 center;
  Vec2 half;
  float radius = -1.f;
  uint32_t layer = 0;
};

// What delivery reads of an area, packed so that telling one contact reads one entry per side:
// the listener and user data, and copies of the record's generation, life and layer.
struct AreaAudience {
  TriggerListener* listener = nullptr;
  void* userData = nullptr;
  uint32_t generation = 1;
  uint8_t layer = 0;
  bool alive = false;
};

class AreaStore {
 public:
  // A fresh or reused slot, alive, with its generation set.
  uint32_t Allocate();
  // Room in every per-slot list for `slots` slots, so that allocating up to that many grows none.
  void ReserveSlots(size_t slots);
  // Makes the slot reusable and its handles stale.
  void Release(uint32_t index);
  bool IsCurrent(AreaId id) const {
    return id.index < records.size() && records[id.index].generation == id.generation && records[id.index].alive;
  }
  AreaId IdOf(uint32_t index) const { return {index, records[index].generation}; }
  void SetLayer(uint32_t index, uint8_t layer) {
    records[index].layer = layer;
    spots[index].layer = layer;
    audience[index].layer = layer;
  }

  // Shape storage; false when the outline has no area (the shape is then unusable).
  void SetCircle(uint32_t index, float radius);
  void SetBox(uint32_t index, Vec2 size);
  bool SetPolygon(uint32_t index, std::span<const Vec2> points);

  // Recomputes world geometry from pose, scale and shape; false when it is not finite.
  bool UpdateWorld(uint32_t index);
  // The same for an unturned circle whose world geometry is up to date but for a new position:
  // the radius and the bounds' half size stay, only the centre moves.
  // False when the bounds may not be finite (the caller then asks for the full update, which tells).
  bool MoveUnturnedCircle(uint32_t index) {
    AreaRecord& r = records[index];
    const Vec2 local = r.centred ? Vec2{0.f * r.scale.x, 0.f * r.scale.y} : ScaledCircleCenter(index);
    const Vec2 c{local.x + r.position.x, local.y + r.position.y};
    const float radius = r.worldRadius;
    r.worldCenter = c;
    r.bounds = {c.x - radius, c.y - radius, c.x + radius, c.y + radius};
    spots[index].center = c;
    // Every bound lies within |x| + |y| + radius of zero: finite when that sum is (NaN fails too).
    return std::fabs(c.x) + std::fabs(c.y) + radius <= std::numeric_limits<float>::max();
  }
  // A local piece with offset and scale applied (counter-clockwise also under a mirroring scale).
  geom::ConvexPiece ScaledPiece(uint32_t index, uint32_t piece) const;
  // Circle centre and radius with offset and scale applied, before the pose.
  Vec2 ScaledCircleCenter(uint32_t index) const;
  float ScaledRadius(uint32_t index) const;

  // Exact tests on world geometry.
  bool Overlap(uint32_t a, uint32_t b) const;
  bool OverlapCircle(uint32_t a, Vec2 c, float r) const;
  bool OverlapPiece(uint32_t a, const geom::ConvexPiece& p) const;
  bool ContainsPoint(uint32_t a, Vec2 p) const;
  OutlineDistance DistanceToOutline(uint32_t a, Vec2 p) const;

  std::span<const geom::ConvexPiece> WorldPieces(uint32_t index) const {
    const AreaRecord& r = records[index];
    return {worldPieces.data() + r.pieceFirst, r.pieceCount};
  }

  std::vector<AreaRecord> records;
  std::vector<AreaSpot> spots;       // by slot, refreshed with the world geometry (layer: by the world)
  std::vector<uint32_t> epochs;      // grows when an area's contacts must end (disable, destroy)
  // The first step whose placing counts for the area: after the step count at its making, its last
  // enabling or disabling and its last change of layer (what searches of the last step's places
  // read, so that they see what that step's contacts saw).
  std::vector<uint32_t> placedFrom;
  uint32_t steps = 0;                // steps taken by the world
  std::vector<uint8_t> wantsStay;
  std::vector<AreaAudience> audience;  // by slot; kept in step with the records
  std::vector<uint8_t> heard;          // phases the listener is told (PhaseBit), apart: most are not
  std::vector<geom::ConvexPiece> localPieces;
  std::vector<geom::ConvexPiece> worldPieces;
  std::vector<Vec2> outlines;

 private:
  void ReservePieces(AreaRecord& r, uint32_t count);
  void ReserveOutline(AreaRecord& r, uint32_t count);
  void CompactPools();

  std::vector<uint32_t> free_;
  std::vector<Vec2> scratchOutline_;
  std::vector<geom::ConvexPiece> scratchPieces_;
  uint64_t wastedPieces_ = 0;
  uint64_t wastedOutline_ = 0;
};

}  // namespace engine::physics_detail
