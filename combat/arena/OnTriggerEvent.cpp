/*
 * Binds itself to the object's trigger area for its whole life and passes each contact on to the
 * stored callbacks. Listeners can therefore change at any time without touching the area.
 */
#include "combat/arena/OnTriggerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"

namespace {
using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;
}

void OnTriggerEvent::Awake() {
  collider_ = GetComponent<engine::TriggerArea2D>();
  if (!collider_) return;
  collider_->onTriggerEnter.Add(AreaDelegate::Bind<&OnTriggerEvent::Entered>(this));
  collider_->onTriggerExit.Add(AreaDelegate::Bind<&OnTriggerEvent::Left>(this));
}

void OnTriggerEvent::OnDestroy() {
  // The area may be destroyed before this component; its events must not be touched then.
  if (!collider_ || !collider_->IsAlive()) return;
  collider_->onTriggerEnter.Remove(AreaDelegate::Bind<&OnTriggerEvent::Entered>(this));
  collider_->onTriggerExit.Remove(AreaDelegate::Bind<&OnTriggerEvent::Left>(this));
}

void OnTriggerEvent::AddTriggerEnterListener(const void* owner, Callback callback) {
  OnTriggerEnter = std::move(callback);
  enterOwner_ = owner;
}

void OnTriggerEvent::RemoveTriggerEnterListener(const void* owner) {
  // An owner whose listener has since been replaced changes nothing here, so the newer listener
  // stays.
  if (enterOwner_ != owner) return;
  OnTriggerEnter = nullptr;
  enterOwner_ = nullptr;
}

void OnTriggerEvent::SetColliderState(bool enabled) {
  if (collider_) collider_->SetEnabled(enabled);
}

void OnTriggerEvent::Entered(engine::TriggerArea2D* other) {
  // Calling an empty std::function throws, so a contact without a listener is dropped.
  if (OnTriggerEnter) OnTriggerEnter(other);
}

void OnTriggerEvent::Left(engine::TriggerArea2D* other) {
  if (OnTriggerExit) OnTriggerExit(other);
}
