/*
 * Listens on the collider's trigger from Awake to OnDestroy and passes an entering hit area to the
 * owning unit. The listening flag records that the delegate was added, so teardown removes only
 * what was registered.
 */
#include "combat/units/HurtBox.h"

#include "combat/units/HitBox.h"
#include "combat/units/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"

void HurtBox::Awake() {
  owner = gameObject().GetComponentInParent<Unit>();
  if (engine::TriggerArea2D* area = collider()) {
    area->onTriggerEnter.Add(engine::Delegate<engine::TriggerArea2D*>::Bind<&HurtBox::OnAreaEntered>(this));
    listening_ = true;
  }
}

void HurtBox::OnDestroy() {
  if (listening_ && collider_) {
    // The delegate is built again from the same method and object, which is how it matches the one
    // added in Awake.
    collider_->onTriggerEnter.Remove(engine::Delegate<engine::TriggerArea2D*>::Bind<&HurtBox::OnAreaEntered>(this));
  }
  listening_ = false;
}

engine::TriggerArea2D* HurtBox::collider() {
  if (!collider_) collider_ = GetComponent<engine::TriggerArea2D>();
  return collider_.get();
}

void HurtBox::EnableCollider() {
  if (engine::TriggerArea2D* c = collider()) c->SetEnabled(true);
}
void HurtBox::DisableCollider() {
  if (engine::TriggerArea2D* c = collider()) c->SetEnabled(false);
}
bool HurtBox::ColliderIsDisable() {
  engine::TriggerArea2D* c = collider();
  return !c || !c->enabled();
}

void HurtBox::OnAreaEntered(engine::TriggerArea2D* other) {
  // The owner is null when no parent is a unit or the unit is already gone; the hit is then
  // dropped.
  if (!other || !owner) return;
  HitBox* hit = HitBox::Of(*other);
  if (!hit) return;
  owner->OnHurtBoxAreaEntered(*hit);
}
