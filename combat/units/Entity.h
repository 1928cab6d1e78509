#pragma once
// Everything in the arena that takes part in combat: a scene behaviour with a dead flag. The
// kinds override the virtual operations; the bodies here are the base behaviour.
#include <string_view>

#include "engine/core/Math.h"
#include "framework/BehaviourBase.h"

class Unit;

class Entity : public BehaviourBase {
 public:
  bool IsDead = false;       // set by Die, cleared by Init
  bool InitSuccess = false;  // set at start-up

  // Start-up runs once, when the scene object is created (its Awake). Entities are driven by
  // their owner (the spawner, the run manager), never by the update dispatcher: they do not
  // register with it, so no entity is updated twice in a frame.
  void Awake() override;
  void OnEnable() override {}

  // Virtual operations, in slot order.
  virtual void Die(Unit* killer, engine::Vec2 knockback, bool cleanUp);
  virtual void OnFixUpdate() {}
  // Alive and active again.
  virtual void Init();
  // OnUpdate is the dispatcher's per-frame call (BehaviourBase); empty here.
  virtual void DeathAniamtionFinished();
  virtual void OnAnimationFinished(std::string_view) {}
  virtual void OnHurt() {}
  virtual void StartUp();
  virtual void DeactivateBurningSpread() {}
};
