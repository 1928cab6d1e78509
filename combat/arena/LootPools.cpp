#include "combat/arena/LootPools.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/PickupLoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// How many drops ahead of its step a drop's memory is asked for.
constexpr size_t kLookAhead = 6;

// A uniform point of the unit disc, drawn as the engine draws it (angle, then radius).
engine::Vec2 InsideUnitCircle() {
  const float angle = ArenaRandom::Range(0.f, 2.f * engine::math::kPi);
  const float radius = std::sqrt(ArenaRandom::Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}
}  // namespace

PickupLoot* LootPools::Take(bool gold) {
  RingQueue<engine::Ref<PickupLoot>>& queue = gold ? freeGold_ : free_;
  while (!queue.empty()) {
    engine::Ref<PickupLoot> loot = queue.pop();
    if (loot) return loot.get();
  }
  if (!gold)
    if (PickupLoot* held = TakeHeld()) return held;
  const engine::Prefab& prefab = Template ? *Template : PickupLoot::DefaultTemplate();
  engine::GameObject& object = engine::Instantiate(prefab);
  if (CacheScene) engine::SceneManager::MoveGameObjectToScene(object, *CacheScene);
  PickupLoot* loot = object.GetComponent<PickupLoot>();
  if (!loot) {
    engine::log::Error("loot template '{}' has no PickupLoot", prefab.name());
    engine::Destroy(&object);
    return nullptr;
  }
  Connect(*loot);
  return loot;
}

PickupLoot* LootPools::TakeHeld() {
  while (!held_.empty()) {
    PickupLoot* loot = held_.pop().get();
    if (!loot) continue;  // went with its scene
    engine::GameObject& object = loot->gameObject();
    if (CacheScene) engine::SceneManager::MoveGameObjectToScene(object, *CacheScene);
    object.SetActive(true);
    return loot;
  }
  return nullptr;
}

void LootPools::Connect(PickupLoot& loot) {
  loot.OnPickup += engine::Delegate<PickupLoot*>::Lambda(this, &kPickedKey, [self = std::weak_ptr<LootPools*>(self_)](PickupLoot* l) {
    if (const auto pools = self.lock()) (*pools)->OnPicked(l);
  });
}

PickupLoot* LootPools::NextHeld() {
  while (!held_.empty() && !held_.front()) held_.pop();
  return held_.empty() ? nullptr : held_.front().get();
}

void LootPools::HoldAhead(size_t count) {
  const size_t want = std::max(count, mostListed_);
  held_.erase_if([](const engine::Ref<PickupLoot>& loot) { return !loot; });  // less any that went with their scene
  if (held_.size() < want) {
    const engine::Prefab& prefab = Template ? *Template : PickupLoot::DefaultTemplate();
    // Switched off before the hooks run: no part wakes until the drop is taken.
    engine::SceneManager::Suspend();
    while (held_.size() < want) {
      engine::GameObject& object = engine::Instantiate(prefab);
      object.SetActive(false);
      PickupLoot* loot = object.GetComponent<PickupLoot>();
      if (!loot) {
        engine::log::Error("loot template '{}' has no PickupLoot", prefab.name());
        engine::Destroy(&object);
        break;
      }
      Connect(*loot);
      held_.push(engine::Ref<PickupLoot>(loot));
    }
    engine::SceneManager::Resume();
  }
  const size_t room = active_.size() + free_.size() + held_.size();
  active_.reserve(room);
  activeLines_.reserve(room);
  free_.reserve(room);
  MakeRoomInCache();
}

void LootPools::MakeRoomInCache() {
  // Every held drop is moved into the cache scene and then back to its own, in the order held,
  // which leaves the cache's list the room for all of them at once. The list of moves is kept
  // between calls: a call that holds no more drops than before makes no heap call.
  if (!CacheScene || !CacheScene->isLoaded()) return;
  static std::vector<std::pair<engine::GameObject*, engine::Scene*>> moved;
  moved.clear();
  for (size_t i = 0; i < held_.size(); ++i) {
    PickupLoot* loot = held_.at(i).get();
    if (!loot) continue;
    engine::GameObject& object = loot->gameObject();
    engine::Scene* home = object.scene();
    if (!home || home == CacheScene) continue;
    moved.emplace_back(&object, home);
    engine::SceneManager::MoveGameObjectToScene(object, *CacheScene);
  }
  for (const auto& [object, home] : moved) engine::SceneManager::MoveGameObjectToScene(*object, *home);
}

PickupLoot* LootPools::Spawn(PickupType type, std::shared_ptr<const engine::Sprite> sprite, engine::Vec2 source,
                             int radiusMin, int radiusMax, bool toBeProcessedAtEndOfWave) {
  const bool gold = type == PickupType::Gold;
  PickupLoot* loot = Take(gold);
  if (!loot) return nullptr;
  loot->PickupType = type;
  if (loot->Sprite) loot->Sprite->SetSprite(std::move(sprite));
  loot->ToBeProcessedAtEndOfWave = toBeProcessedAtEndOfWave;
  engine::Transform& t = loot->CachedTransform();
  t.SetPosition(source);
  const engine::Vec2 direction = InsideUnitCircle();
  loot->PushBackDestination = source + direction * static_cast<float>(ArenaRandom::Range(radiusMin, radiusMax));
  t.SetLocalRotation(type == PickupType::Diamond ? static_cast<float>(ArenaRandom::Range(-180, 180)) : 0.f);
  loot->InitData();
  Add(gold ? GoldList() : ActiveList(), loot);
  if (!gold) mostListed_ = std::max(mostListed_, active_.size());
  return loot;
}

void LootPools::Drive() {
  Step(ActiveList());
  Step(GoldList());
}

void LootPools::Step(List list) {
  std::vector<engine::Ref<PickupLoot>>& drops = list.drops;
  for (size_t i = drops.size(); i-- > 0;) {
    if (i >= drops.size()) continue;  // a pick removed more than itself
    // Most drops lie still and their step reads two scattered lines: asked for ahead, their loads
    // overlap the steps before.
    if (i >= kLookAhead) {
      const StepLines& ahead = list.lines[i - kLookAhead];
      __builtin_prefetch(ahead.life);
      __builtin_prefetch(ahead.first);
      __builtin_prefetch(ahead.last);
    }
    if (PickupLoot* loot = drops[i].get()) loot->OnUpdate();
  }
}

void LootPools::Add(List list, PickupLoot* loot) {
  loot->poolIndex = static_cast<int>(list.drops.size());
  list.drops.emplace_back(loot);
  list.lines.push_back({loot->life().get(), &loot->PushBack, &loot->AttractedPos});
}

bool LootPools::RemoveFrom(List list, PickupLoot* loot) {
  std::vector<engine::Ref<PickupLoot>>& drops = list.drops;
  const int i = loot->poolIndex;
  if (i < 0 || static_cast<size_t>(i) >= drops.size() || drops[static_cast<size_t>(i)].get() != loot) return false;
  const size_t last = drops.size() - 1;
  if (static_cast<size_t>(i) != last) {
    drops[static_cast<size_t>(i)] = std::move(drops[last]);
    list.lines[static_cast<size_t>(i)] = list.lines[last];
    if (PickupLoot* moved = drops[static_cast<size_t>(i)].get()) moved->poolIndex = i;
  }
  drops.pop_back();
  list.lines.pop_back();
  loot->poolIndex = -1;
  return true;
}

void LootPools::OnPicked(PickupLoot* loot) {
  if (!loot) return;
  const bool gold = loot->PickupType == PickupType::Gold;
  // Out of whichever list holds it; a drop no list holds was booked already.
  if (!RemoveFrom(gold ? GoldList() : ActiveList(), loot) && !RemoveFrom(gold ? ActiveList() : GoldList(), loot)) return;
  (gold ? freeGold_ : free_).push(loot);
  if (OnBooked) OnBooked(*loot);
}

void LootPools::AttractAtWaveEnd(engine::Vec2 materialsCounter, engine::Transform* localPlayer, bool liveMode) {
  for (const engine::Ref<PickupLoot>& ref : gold_) {
    PickupLoot* loot = ref.get();
    if (!loot) continue;
    loot->AttractedBy.reset();
    if (loot->TriggerArea) loot->TriggerArea->SetEnabled(false);
    loot->AttractedPos = materialsCounter;
  }
  if (liveMode) return;
  for (const engine::Ref<PickupLoot>& ref : active_)
    if (PickupLoot* loot = ref.get()) loot->SetConsumablesAttractedBy(localPlayer);
}

void LootPools::ClearCache() {
  for (const auto* list : {&active_, &gold_})
    for (const engine::Ref<PickupLoot>& ref : *list)
      if (PickupLoot* loot = ref.get()) loot->poolIndex = -1;
  active_.clear();
  gold_.clear();
  activeLines_.clear();
  goldLines_.clear();
  free_.clear();
  freeGold_.clear();
}
