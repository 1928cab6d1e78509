#pragma once
// The 32 physics layers: their names and the symmetric matrix of which layers touch which.
// Layer 0 is "Default"; every pair of layers touches until told otherwise.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CollisionLayers {
 public:
  CollisionLayers();

  // Names a layer; false (with a log line) for an index outside 0..31 or a name another layer has.
  bool SetName(int layer, std::string_view name);
  // The layer of that name, or -1.
  int IndexOf(std::string_view name) const;
  // The mask of the named layers; unknown names are logged and left out.
  LayerMask MaskOf(std::initializer_list<std::string_view> names) const;
  const std::string& NameOf(int layer) const;

  void SetCollides(int a, int b, bool collides);
  // Sets one layer against every layer (itself included).
  void SetCollidesWithAll(int layer, bool collides);
  bool Collides(int a, int b) const {
    return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && ((rows_[a] >> b) & 1u) != 0;
  }
  // The layers that layer `a` touches.
  LayerMask Row(int a) const { return a >= 0 && a < kLayerCount ? rows_[a] : 0u; }
  // Grows whenever the matrix changes, so a user can see that pairs must be filtered again.
  uint32_t version() const { return version_; }

 private:
  void Set(int a, int b, bool collides);

  std::array<std::string, kLayerCount> names_;
  std::array<LayerMask, kLayerCount> rows_;
  uint32_t version_ = 0;
};

}  // namespace engine
