#pragma once
// Relays the contacts of the trigger area on its object to one enter and one exit listener
// (adding a listener replaces the previous one). Monsters' auras and structures use it.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class TriggerArea2D;
}

class OnTriggerEvent : public engine::Component {
 public:
  using Callback = std::function<void(engine::TriggerArea2D*)>;

  Callback OnTriggerEnter;
  Callback OnTriggerExit;

  // The area on this object, found at creation.
  engine::TriggerArea2D* Collider2D() const { return collider_; }

  // `owner` names the listener, so that only its owner takes it off again.
  void AddTriggerEnterListener(const void* owner, Callback callback);
  void AddTriggerExitListener(Callback callback) { OnTriggerExit = std::move(callback); }
  void RemoveTriggerEnterListener(const void* owner);
  void SetColliderState(bool enabled);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Entered(engine::TriggerArea2D* other);
  void Left(engine::TriggerArea2D* other);

  engine::TriggerArea2D* collider_ = nullptr;
  const void* enterOwner_ = nullptr;
};
