#pragma once
// A drop lying in the arena for the players to collect: food, an item box, a legendary box, a
// diamond, an equipment piece, gold or wood. It slides a short way from where it dropped, settles
// (its trigger area opens; food bobs), waits for a collector, then flies to that collector (a
// player's transform) or to a fixed point, and is picked: consumables heal, the kind's sound
// plays, OnPickup is raised (the run service books the gain and puts the drop back in its pool)
// and the drop turns invisible and inert until it is initialised again.
//
// A drop is picked once per life: a second Pickup before the next InitData (two collectors
// touching it in the same physics step) does nothing.
//
// It does not run by itself: the run service's loot pools call OnUpdate once per frame. Timings
// are in game time; AttractDelay counts sixtieths of a second.
#include <memory>
#include <vector>

#include "data/PickupType.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class GameObject;
class Prefab;
class SpriteRenderer;
class Text;
class TriggerArea2D;
class Transform;
}  // namespace engine
struct EquipData;

class PickupLoot : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr engine::Vec2 kNoPoint{0.f, 10000.f};

  // --- state read by every frame's step: kept together at the front, so that a drop lying still
  // is passed over by reading one or two cache lines ---
  bool PushBack = true;
  float AttractDelay = 0.f;    // sixtieths of a second
  engine::Ref<engine::Transform> AttractedBy;
  engine::Vec2 AttractedPos = kNoPoint;

 private:
  engine::Transform* cachedTransform_ = nullptr;

 public:
  engine::Vec2 PushBackDestination;
  float AttractSpeed = 500.f;  // units per second; grows by 20 per flying frame
  float PushBackSpeed = 5.f;
  ::PickupType PickupType = ::PickupType::Gold;

  // --- template ---
  Clip BoxPickClip;                   // boxes, diamonds, equipment, wood
  std::vector<Clip> FruitPickClips;   // one is chosen for food
  std::vector<Clip> GoldPickClip;     // one is chosen for gold
  engine::SpriteRenderer* Sprite = nullptr;      // the first among the object and its children
  engine::TriggerArea2D* TriggerArea = nullptr;  // the first among the object and its children
  engine::Text* NameLabel = nullptr;             // may be absent; its parent is shown or hidden

  // --- state ---
  bool ToBeProcessedAtEndOfWave = false;
  int Value = 1;
  int Boosted = 1;
  engine::Event<PickupLoot*> OnPickup;
  std::shared_ptr<::EquipData> EquipData;

  // A drop of the built-in look (a small square, a circle trigger of radius 20, no sounds).
  static const engine::Prefab& DefaultTemplate();

  virtual void InitData();
  // One frame of movement of `dt` game seconds (OnUpdate passes the frame time).
  void Step(float dt);
  void OnUpdate();
  void Pickup();
  void Disable();
  void SetConsumablesAttractedBy(engine::Transform* collector);
  void HealPlayer(int base);

  bool IsPicked() const { return picked_; }
  bool IsBobbing() const;

  // Slot in its pools' active list (-1: not listed); the pools' own book-keeping.
  int poolIndex = -1;

  engine::Transform& CachedTransform();

  void Awake() override;

 private:
  bool TriggerEnabled() const;
  void SetTriggerEnabled(bool on);
  void ShowLabel(bool show);

  bool picked_ = false;
};
