/*
 * Moves one drop through its life as a chain of early returns in Step: slide, settle, then fly,
 * each phase holding back the next until it is over. The phase is not stored as such but follows
 * from PushBack, AttractDelay, AttractedBy and AttractedPos, which InitData resets together. A
 * drop bound for a point picks itself, while one bound for a collector relies on a call to Pickup
 * from outside.
 */
#include "combat/arena/PickupLoot.h"

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ArenaSounds.h"
#include "combat/arena/RunLayers.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "data/EquipData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "framework/MatchSettings.h"

namespace {
const StatKey kConsumableHeal{"consumable_heal"};
constexpr float kSlideStopSqr = 400.f;  // 20 units
constexpr float kArriveSqr = 900.f;     // 30 units
constexpr float kSpeedGainPerFrame = 20.f;

// The result is a reference, so the empty clip has to be static. An empty list yields that null
// clip; otherwise the index is valid because Range leaves out its upper bound.
const PickupLoot::Clip& PickOne(const std::vector<PickupLoot::Clip>& clips) {
  static const PickupLoot::Clip none;
  if (clips.empty()) return none;
  return clips[static_cast<size_t>(ArenaRandom::Range(0, static_cast<int32_t>(clips.size())))];
}
}  // namespace

const engine::Prefab& PickupLoot::DefaultTemplate() {
  static const engine::Prefab prefab("Pickup", [](engine::GameObject& o) {
    // On the drops' layer, where the players' loot areas meet it.
    o.SetLayer(RunLayers::IndexOf("Pickup"));
    o.AddComponent<engine::SpriteRenderer>().SetPlaceholderSize({24.f, 24.f});
    o.AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
    o.AddComponent<PickupLoot>();
  });
  return prefab;
}

void PickupLoot::Awake() {
  if (!Sprite) Sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!TriggerArea) TriggerArea = gameObject().GetComponentInChildren<engine::TriggerArea2D>(true);
  if (!NameLabel) NameLabel = gameObject().GetComponentInChildren<engine::Text>(true);
}

engine::Transform& PickupLoot::CachedTransform() {
  if (!cachedTransform_) cachedTransform_ = &transform();
  return *cachedTransform_;
}

bool PickupLoot::TriggerEnabled() const { return TriggerArea && TriggerArea->enabled(); }

void PickupLoot::SetTriggerEnabled(bool on) {
  if (TriggerArea) TriggerArea->SetEnabled(on);
}

void PickupLoot::ShowLabel(bool show) {
  if (!NameLabel) return;
  if (engine::Transform* parent = NameLabel->transform().parent()) parent->gameObject().SetActive(show);
}

bool PickupLoot::IsBobbing() const { return engine::Tweens::IsTweening(&transform()); }

// Has to run before each reuse, since Pickup does nothing while picked_ is set. It leaves Sprite,
// PickupType and PushBackDestination as they are, so whoever reuses the drop sets those, including
// the image that Disable cleared.
void PickupLoot::InitData() {
  AttractedBy.reset();
  AttractSpeed = 500.f;
  Value = 1;
  Boosted = 1;
  PushBack = true;
  AttractedPos = kNoPoint;
  AttractDelay = 10.f;
  SetTriggerEnabled(false);
  ShowLabel(false);
  picked_ = false;
}

void PickupLoot::OnUpdate() { Step(engine::Time::deltaTime()); }

void PickupLoot::Step(float dt) {
  // The transform is read only by the steps that move the drop: a drop lying still reads none.
  // Slide to the landing point.
  if (PushBack) {
    engine::Transform& t = CachedTransform();
    const engine::Vec2 position = t.position();
    // Each frame covers dt × PushBackSpeed of the distance left: at 60 frames a second and speed 5
    // that is 1/12, so a drop 120 units away moves 10. Such steps keep shrinking, hence the stop
    // within 20 units instead of at the exact point.
    if ((position - PushBackDestination).SqrMagnitude() > kSlideStopSqr) {
      t.SetPosition(engine::Vec2::Lerp(position, PushBackDestination, dt * PushBackSpeed));
      t.SetZ(0.f);
      return;
    }
  }
  // Settle: the trigger opens, food starts to bob.
  if (AttractDelay > 0.f) {
    engine::Transform& t = CachedTransform();
    if (!TriggerEnabled()) {
      // The bob and the flight both write the position, so food already claimed by a collector
      // does not start to bob.
      if (PickupType == ::PickupType::Food && !AttractedBy) {
        engine::Tweens::LocalMoveY(t, t.localPosition().y + 20.f, ArenaRandom::Range(0.3f, 0.5f))
            .SetLoops(-1, engine::LoopType::Yoyo);
      }
      SetTriggerEnabled(true);
    }
    // Left on, the slide would drag the drop back to its landing point as soon as a flight took it
    // more than 20 units away.
    PushBack = false;
    // The 10 ticks from InitData last about ten frames at 60 frames a second; a collector set
    // meanwhile has to wait for them.
    AttractDelay -= 60.f * dt;
    return;
  }
  // Fly to a collector; its pickup area picks the drop.
  if (engine::Transform* collector = AttractedBy.get()) {
    engine::Transform& t = CachedTransform();
    t.SetPosition(engine::Vec2::MoveTowards(t.position(), collector->position(), dt * AttractSpeed));
    AttractSpeed += kSpeedGainPerFrame;
    return;
  }
  // Fly to a point and pick itself there.
  if (AttractedPos != kNoPoint) {
    engine::Transform& t = CachedTransform();
    const engine::Vec2 next = engine::Vec2::MoveTowards(t.position(), AttractedPos, dt * AttractSpeed);
    t.SetPosition(next);
    if ((next - AttractedPos).SqrMagnitude() < kArriveSqr) return Pickup();
    AttractSpeed += kSpeedGainPerFrame;
  }
}

void PickupLoot::Pickup() {
  if (picked_) return;
  // Set before the event is raised, so that a listener calling Pickup again changes nothing.
  picked_ = true;
  // Comes before Disable, while EquipData is still there for the listeners to read.
  OnPickup(this);
  switch (PickupType) {
    case ::PickupType::Gold: ArenaSounds::Play2D(PickOne(GoldPickClip), 0.f, 0.2f); break;
    case ::PickupType::Food:
      HealPlayer(3);
      ArenaSounds::Play2D(PickOne(FruitPickClips), 0.f, 0.f);
      break;
    case ::PickupType::Box:
      HealPlayer(3);
      ArenaSounds::Play2D(BoxPickClip, 0.f, 0.f);
      break;
    case ::PickupType::LegendaryBox:
      HealPlayer(100);
      ArenaSounds::Play2D(BoxPickClip, 0.f, 0.f);
      break;
    case ::PickupType::Diamond:
    case ::PickupType::Equip:
    case ::PickupType::Wood: ArenaSounds::Play2D(BoxPickClip, 0.f, 0.f); break;
    case ::PickupType::None: break;
  }
  Disable();
}

void PickupLoot::Disable() {
  // The bob loops without end and would go on moving the transform if it were not killed here.
  if (PickupType == ::PickupType::Food) engine::Tweens::Kill(&CachedTransform());
  SetTriggerEnabled(false);
  if (Sprite) Sprite->SetSprite(nullptr);
  EquipData.reset();
  ShowLabel(false);
}

void PickupLoot::SetConsumablesAttractedBy(engine::Transform* collector) {
  if (PickupType == ::PickupType::Food) engine::Tweens::Kill(&CachedTransform());
  AttractedBy = collector;
}

void PickupLoot::HealPlayer(int base) {
  const PlayerRunData* mine = PlayerRunData::Mine();
  const int* bonus = mine ? mine->Stats.FindInt(kConsumableHeal) : nullptr;
  // The floor of 1 applies before the Live factor: base 3 with a bonus of -5 heals 1, or 10 in
  // Live mode.
  int amount = std::max(1, base + (bonus ? *bonus : 0));
  if (MatchSettings::mode == GameMode::Live) amount *= 10;
  RunEvents::RaiseHeal(amount);
}
