#pragma once
// Overlap finding with Box2D sensors: one dynamic body per area, one sensor fixture per circle or
// convex piece. Only Box2D's broad phase and contact update run; nothing is ever solved.
// Positions are divided by `unitsPerMeter` on the way in, so that Box2D's fixed margins (fat bounds
// of 0.1 m) suit the game's units. Polygon skins are set to zero so that outlines are exact.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/TriggerBackend.h"

class b2World;
class b2Body;

namespace engine::physics_detail {

class Box2DBackend final : public TriggerBackend {
 public:
  Box2DBackend(const AreaStore& store, const CollisionLayers& layers, float unitsPerMeter);
  ~Box2DBackend() override;

  void Add(uint32_t index) override;
  void Remove(uint32_t index) override;
  void Moved(uint32_t index) override;
  void Reshaped(uint32_t index) override;
  void LayerChanged(uint32_t index) override;
  void MatrixChanged() override;
  std::span<const uint64_t> FindPairs() override;
  void Query(const geom::Aabb& box, LayerMask mask, std::vector<uint32_t>& out) override;

 private:
  class Filter;
  void CreateFixtures(uint32_t index, b2Body* body);
  bool UpdateFixturesInPlace(uint32_t index, b2Body* body);
  void Refilter(b2Body* body);
  void Place(uint32_t index, b2Body* body);

  const AreaStore& store_;
  float toBox_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<b2World> world_;
  std::vector<b2Body*> bodies_;  // by slot index
  std::vector<uint64_t> pairs_;
};

}  // namespace engine::physics_detail
