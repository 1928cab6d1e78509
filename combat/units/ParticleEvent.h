#pragma once
// On every particle template and instance: its particle system, the template it was made from,
// and the callback told when the system stops (the pool's return).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
class Prefab;
}  // namespace engine

class ParticleEvent : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ParticleSystem;
  const engine::Prefab* Template = nullptr;
  std::function<void(ParticleEvent&)> onParticleStoped;

  void Awake() override;
  // Stores both and has the system tell its stop.
  void Init(const engine::Prefab* from, std::function<void(ParticleEvent&)> callback);
};
