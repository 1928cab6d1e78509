#pragma once
// The red screen edge that shows the local player's health: the vignette material's
// "_multiplier" follows current ÷ maximum health, kept within [0.3, 0.8].
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

class DamageVignette : public engine::Component {
 public:
  static constexpr float kMin = 0.3f;
  static constexpr float kMax = 0.8f;

  // The material of the vignette image.
  std::shared_ptr<engine::Material> Vignette;

  // A maximum of 0 or below has no ratio: the edge shows full health while current is above 0 and
  // the strongest red otherwise.
  void UpdateFromHp(float current, float maximum);
  // The multiplier for a health pair.
  static float MultiplierFor(float current, float maximum);
};
