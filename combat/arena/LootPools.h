#pragma once
// The run service's drops: the active drops of every kind but gold and their free queue, the
// active gold drops and theirs. A drop is taken from its queue (or made from the loot template in
// the run's loot cache scene and connected once), placed, initialised and listed; each frame every
// listed drop moves (each list walked from its last entry to its first, so a drop that leaves
// during its own step makes no other skip its step); a picked drop leaves its list for its queue
// before its gain is booked, in constant time: the last listed drop takes its slot. Queues keep
// their storage, so the steady state allocates nothing.
//
// Drops of the main list can be made before the fight (HoldAhead): made switched off, before any
// of their parts wakes (no physics area, no draw), connected, and held outside the wave's cache
// scene, in the scene that made them. A drop is taken from the free queue first, then from those
// held, and only then made on the spot; a held one joins the cache scene and wakes there, where
// one made then would. Held drops outlive the wave's cache scene: ClearCache keeps them.
#include <functional>
#include <memory>
#include <vector>

#include "data/PickupType.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/RingQueue.h"

namespace engine {
class Prefab;
class Scene;
struct Sprite;
class Transform;
}  // namespace engine
class PickupLoot;

class LootPools {
 public:
  LootPools() = default;
  LootPools(const LootPools&) = delete;
  LootPools& operator=(const LootPools&) = delete;

  // The loot template (null: PickupLoot::DefaultTemplate) and the scene new drops go into (null:
  // the active scene).
  const engine::Prefab* Template = nullptr;
  engine::Scene* CacheScene = nullptr;
  // Books the gain of a picked drop (the run service's handler by kind); the drop is back in its
  // queue by then.
  std::function<void(PickupLoot&)> OnBooked;

  // A drop of the kind at `source`, landing at source + a uniform point of the unit circle × a
  // whole number drawn from [radiusMin, radiusMax). A diamond is turned by a whole number of
  // degrees from [−180, 180); the others stand upright.
  PickupLoot* Spawn(PickupType type, std::shared_ptr<const engine::Sprite> sprite, engine::Vec2 source, int radiusMin,
                    int radiusMax, bool toBeProcessedAtEndOfWave);
  // One frame of every listed drop: the main list, then the gold list.
  void Drive();
  // End of a wave: gold flies to the materials counter and picks itself there; outside Live mode
  // every other drop flies to the local player.
  void AttractAtWaveEnd(engine::Vec2 materialsCounter, engine::Transform* localPlayer, bool liveMode);
  // Forgets every drop but the held ones (before the loot cache scene is unloaded).
  void ClearCache();

  // Holds drops of the main list ahead, up to `count` or the most listed at once in any wave so
  // far if that is more, and makes room for all of them listed and free at once, in the lists, the
  // free queue and the cache scene (when set). Draws nothing from the random source.
  void HoldAhead(size_t count);
  size_t HeldCount() const { return held_.size(); }
  // The held drop the next take wakes (null: none held).
  PickupLoot* NextHeld();
  // The most drops of the main list listed at once, in any wave so far.
  size_t MostListed() const { return mostListed_; }

  const std::vector<engine::Ref<PickupLoot>>& Active() const { return active_; }
  const std::vector<engine::Ref<PickupLoot>>& ActiveGold() const { return gold_; }
  size_t FreeCount() const { return free_.size(); }
  size_t FreeGoldCount() const { return freeGold_.size(); }

 private:
  // Where a listed drop's frame step reads (its life token and its step's fields), noted when it
  // is listed: the walk asks for them a few drops ahead. Never read through.
  struct StepLines {
    const void* life = nullptr;
    const void* first = nullptr;
    const void* last = nullptr;
  };
  struct List {
    std::vector<engine::Ref<PickupLoot>>& drops;
    std::vector<StepLines>& lines;
  };

  PickupLoot* Take(bool gold);
  PickupLoot* TakeHeld();
  void Connect(PickupLoot& loot);
  void MakeRoomInCache();
  void OnPicked(PickupLoot* loot);
  List ActiveList() { return {active_, activeLines_}; }
  List GoldList() { return {gold_, goldLines_}; }
  static void Add(List list, PickupLoot* loot);
  static bool RemoveFrom(List list, PickupLoot* loot);
  static void Step(List list);

  std::vector<engine::Ref<PickupLoot>> active_, gold_;
  std::vector<StepLines> activeLines_, goldLines_;
  RingQueue<engine::Ref<PickupLoot>> free_, freeGold_;
  RingQueue<engine::Ref<PickupLoot>> held_;
  size_t mostListed_ = 0;
  // Drops outlive nothing of the pools: their pickup handler holds this weakly.
  std::shared_ptr<LootPools*> self_ = std::make_shared<LootPools*>(this);
  static inline const char kPickedKey = 0;
};
