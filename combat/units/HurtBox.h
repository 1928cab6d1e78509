#pragma once
// The area of a unit in which hits are received: when a collider that carries a HitBox enters its
// trigger, the hit area is handed to the owning unit. Colliders without a hit area are ignored.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TriggerArea2D;
}
class Unit;

class HurtBox final : public engine::Component {
 public:
  // The first unit among the parents, found at creation.
  engine::Ref<Unit> owner;

  void Awake() override;
  void OnDestroy() override;

  void EnableCollider();
  void DisableCollider();
  bool ColliderIsDisable();
  engine::TriggerArea2D* collider();

 private:
  void OnAreaEntered(engine::TriggerArea2D* other);
  engine::Ref<engine::TriggerArea2D> collider_;
  bool listening_ = false;
};
