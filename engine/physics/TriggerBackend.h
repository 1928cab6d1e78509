#pragma once
// What a world asks of the structure that finds overlapping areas. The world tells it which
// areas are active and when their geometry or layer changed (always after refreshing the world
// geometry in the store); it answers with the overlapping pairs and with candidates for queries.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/AreaStore.h"
#include "engine/physics/CollisionLayers.h"

namespace engine::physics_detail {

// Key of an unordered pair of slots: the lower index in the high half.
constexpr uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}
constexpr uint32_t PairLow(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
constexpr uint32_t PairHigh(uint64_t key) { return static_cast<uint32_t>(key); }

// Told the candidates of a nearest-first search one by one, each with the distance from the
// searched point to its centre; answers the caller's best distance so far (infinity for none yet).
class NearestVisitor {
 public:
  virtual float Visit(uint32_t index, float distance) = 0;

 protected:
  ~NearestVisitor() = default;
};

class TriggerBackend {
 public:
  virtual ~TriggerBackend() = default;
  virtual void Add(uint32_t index) = 0;
  virtual void Remove(uint32_t index) = 0;
  // Pose moved only / shape or scale changed. A backend that does not track each move is told
  // only once per sync that something moved (`AnyMoved`), never of each moved area.
  virtual void Moved(uint32_t index) = 0;
  virtual bool TracksEachMove() const { return true; }
  virtual void AnyMoved() {}
  virtual void Reshaped(uint32_t index) = 0;
  virtual void LayerChanged(uint32_t index) = 0;
  virtual void MatrixChanged() = 0;
  // The world holds room for `slots` areas: the backend sizes what it keeps per area (and per
  // contact, about one an area) to match, so that a step does not grow it.
  virtual void Reserve(size_t /*slots*/) {}
  // Every pair of active areas whose layers collide and whose shapes overlap, as pair keys, in
  // any order; a pair may be given more than once. Held by the backend until its next call.
  virtual std::span<const uint64_t> FindPairs() = 0;
  // Appends active areas of the layers in `mask` whose bounds may overlap `box` (areas of other
  // layers may come too); an area may be given more than once.
  virtual void Query(const geom::Aabb& box, LayerMask mask, std::vector<uint32_t>& out) = 0;
  // Nearest first: the areas of the layers in `mask` whose circle (or bounds) comes within `reach`
  // of `point`, nearer ones before farther ones as far as the structure can tell cheaply; the search
  // may stop once no area left can be nearer than the visitor's best by more than `slack`. False
  // when the backend cannot search so (the world then sorts the areas of a query).
  virtual bool VisitNearest(Vec2 /*point*/, float /*reach*/, LayerMask /*mask*/, float /*slack*/, NearestVisitor& /*visit*/) {
    return false;
  }
};

}  // namespace engine::physics_detail
