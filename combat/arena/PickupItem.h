#pragma once
// An item card lying on the ground after an item box was picked up. It is inert until its drop
// tween has finished (OpenTriggerCall); then the player standing on it sees the card in the NPC
// panel, which lets the player take or recycle it (OnUsed). Only the local player's character
// counts. Not reused.
#include "engine/core/Component.h"

namespace engine {
class Prefab;
class SpriteRenderer;
class TriggerArea2D;
}  // namespace engine
class PropCard;

class PickupItem : public engine::Component {
 public:
  engine::SpriteRenderer* Sprite = nullptr;      // the first among the object and its children
  engine::TriggerArea2D* TriggerArea = nullptr;  // the first among the object and its children
  bool TriggerOpen = false;
  PropCard* Card = nullptr;

  // A pickup of the built-in look (a small square, a circle trigger of radius 40).
  static const engine::Prefab& DefaultTemplate();

  void SetData(PropCard* card);
  void OpenTriggerCall() { TriggerOpen = true; }
  // Off the run service's pending item cards, and the object deactivated.
  void OnUsed();

  void OnPlayerEnter(engine::TriggerArea2D* other);
  void OnPlayerExit(engine::TriggerArea2D* other);

  void Awake() override;
};
