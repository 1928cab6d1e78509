#pragma once
// The flames of a unit (one child of every unit) and their spread area: while the owner burns
// and its burning may spread, units whose colliders are inside the area are in range, and each
// frame the owner's step may pass the burning once to a neighbour that already burns.
// Units in range are held weakly: one that is destroyed drops out.
#include <optional>
#include <vector>

#include "combat/units/BurningData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class TriggerArea2D;
}
class Unit;

class BurningParticles : public engine::Component {
 public:
  engine::ColorGradient RedColor;   // ELEMENTAL
  engine::ColorGradient BlueColor;  // ENGINEERING
  engine::Ref<engine::ParticleSystem> Particle;
  engine::Ref<engine::TriggerArea2D> Collider;  // the spread area
  std::optional<::BurningData> BurningData;     // of the last burning applied to the owner
  engine::Ref<Unit> Owner;

  void Awake() override;
  void OnDestroy() override;

  // At the owner's Init: the spread area is disabled when the local player's "burning_spread" is
  // below 1.
  void InitData();
  void StartEmitting();
  void StopEmitting();
  void UpdateColor();
  void ActivateSpread();
  void DeactivateSpread();
  bool SpreadActive() const;
  // The spread step, from the owner's frame step.
  void OnUpdate();

  const std::vector<engine::Ref<Unit>>& unitsInRange() const { return inRange_; }

 private:
  void OnAreaEnter(engine::TriggerArea2D* other);
  void OnAreaExit(engine::TriggerArea2D* other);
  void Listen();
  std::vector<engine::Ref<Unit>> inRange_;
  bool listening_ = false;
};
