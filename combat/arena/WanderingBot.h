#pragma once
// A turret that circles the local player: each frame it moves along its orbit (radius, speed and
// starting angle drawn at each placement), it targets and shoots as a turret, and every unit its
// hit box touches is slowed and shocked without damage.
#include <memory>

#include "combat/arena/Turret.h"

namespace engine { class AudioClip; }
class HitBox;

class WanderingBot : public Turret {
  DECLARE_BEHAVIOUR(WanderingBot)

 public:
  std::shared_ptr<engine::AudioClip> SlowSound;
  float OrbitRadius = 0.f;
  float OrbitSpeed = 0.f;  // radians per second
  float OrbitAngle = 0.f;  // radians
  engine::Ref<engine::Transform> OrbitCentre;
  HitBox* BotHitBox = nullptr;

  void StartUp() override;
  void Init() override;
  void OnUpdate() override;
  // One frame of orbit of `dt` game seconds.
  void Orbit(float dt);
  void OnBotHitUnit(Unit* unit);

 private:
  void FindCentre();
};
