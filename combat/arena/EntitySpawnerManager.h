#pragma once
// The one object of the run scene that brings monsters, bosses, neutral trees and structures into
// the arena and keeps them. Spawn requests come from the wave schedule's groups (paced: one marker
// per three fixed steps), from monsters (SpawnEnemyRequested, at once) and from the structure
// timer; each shows a marker first (EntityBirth), and when the marker runs out the entity is taken
// from its template's pool or made, initialised and placed. The spawner drives every live
// monster, boss, tree and structure (and the players' controllers) each frame and fixed step,
// caps live enemies by the difficulty and structures at 50, and clears the room at wave end.
//
// Pools are keyed by the template's identity, one map per kind (neutrals too). A unit leaves its
// live list in constant time (the last entry takes its slot) when its death animation ends, and
// goes back to its template's queue with only the death listeners it had when it was made. The
// caps and the clean-up tell only living entities to die, each at most once, and count what died.
// Per-frame work allocates nothing once the lists and queues have reached their working size.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "combat/arena/SpawnRequest.h"
#include "combat/units/EffectStateStore.h"
#include "combat/units/Unit.h"
#include "data/CardEnums.h"
#include "data/WaveData.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/BehaviourBase.h"
#include "framework/RingQueue.h"

namespace engine {
class Camera;
class Prefab;
class Scene;
class Transform;
}  // namespace engine
class Effect;
class EntityBirth;
class Structure;
class StructureEffect;

// Where a listed unit's frame step and fixed step read, noted when it joins its live list (its
// parts are found when it is made and stay for its life). The lists ask for this memory a few units
// ahead of each one's turn. Never read through: the unit may have been destroyed since, and asking
// for a stale or null address does no harm.
struct UnitStepLines {
  const Unit* unit = nullptr;                // its own first lines and its kind's fields
  const void* life = nullptr;                // the life token its list handle reads
  const void* movement = nullptr;            // the object of its movement source
  const engine::Transform* pose = nullptr;   // its transform, read by its movement and its step
  const engine::Transform* pivot = nullptr;  // a monster's facing pivot
  const void* body = nullptr;                // its rigidbody, which takes its velocity,
  const void* bodyLife = nullptr;            // and that body's life token
  const void* attack = nullptr;              // a monster's attack behaviour (fixed steps)
  const void* area = nullptr;                // a monster's own contact area (fixed steps)
};

class EntitySpawnerManager : public BehaviourBase {
  DECLARE_BEHAVIOUR(EntitySpawnerManager)

 public:
  static constexpr int EDGE_MAP_DIST = 64;
  static constexpr int MaxStructures = 50;
  static constexpr int BirthEveryFixedSteps = 3;
  // Draws of a spawn point before the last one is taken even if the camera does not see it.
  static constexpr int kVisibleDraws = 32;
  static constexpr engine::Color StructureBirthColor{0.392157f, 0.584314f, 0.929412f, 1.f};

  // Links to the run service (unset: nothing).
  struct Hooks {
    // MainService.ApplyCooldownReduction(cooldown, effects) (unset: the cooldown truncated).
    std::function<int(float cooldown, const EffectList<Effect>& effects)> applyCooldownReduction;
  };
  static Hooks& hooks();
  // The cooldown shortened through applyCooldownReduction (unset: truncated). Structures and the
  // structure timer use it.
  static int ReduceCooldown(float cooldown, const EffectList<Effect>& effects);
  // The seconds between the structure timer's placings of an effect's structures, its cooldown
  // shortened by `reduction` (null or empty: as it is); 0 or less: placed at the wave's first tick
  // only.
  static int StructurePeriod(const StructureEffect& effect, const EffectList<Effect>* reduction);
  // How often the timer places them in a wave of `seconds`: at its first tick and at each period.
  static int StructurePlacings(int period, float seconds);

  EntitySpawnerManager() = default;
  // One per run scene: it owns its records and queues, so it is not copied.
  EntitySpawnerManager(const EntitySpawnerManager&) = delete;
  EntitySpawnerManager& operator=(const EntitySpawnerManager&) = delete;

  // --- scene data ---
  const engine::Prefab* EntityBirthPrefabe = nullptr;  // the marker template (EntityBirth::DefaultTemplate when unset)
  float StructureTimer = 1.f;                          // not read: the structure timer ticks every second

  // Raised once per unit object, when it is first made (not when taken from a pool).
  engine::Event<Unit*, UnitType> OnEntitySpawn;
  // Raised for every unit a birth marker brings in, once it is set up and placed (pooled or new).
  engine::Event<Unit*, UnitType> OnUnitPlaced;
  int EnemiesRemovedForPerf = 0;
  engine::Scene* BirthesSceneHandle = nullptr;
  engine::Scene* EntitiesSceneHandle = nullptr;
  engine::Scene* UnitsSceneHandle = nullptr;
  WaveData CurrentWave;
  engine::Ref<engine::Transform> PlayerTransform;
  bool IsCleaningUp = false;
  bool StructuresSpawnedThisWave = false;
  int FixedStepCounter = 0;

  // --- lists ---
  const std::vector<engine::Ref<Unit>>& Enemies() const { return enemies_.units; }
  const std::vector<engine::Ref<Unit>>& Bosses() const { return bosses_.units; }
  const std::vector<engine::Ref<Unit>>& Neutrals() const { return neutrals_.units; }
  std::vector<engine::Ref<Structure>>& StructuresList() { return structures_; }
  const std::vector<engine::Ref<EntityBirth>>& ActiveBirths() const { return activeBirths_; }
  size_t PendingCount() const { return pending_.size(); }
  // Idle objects of a template (units of that kind; structures for STRUCTURE, made ahead or back).
  int PooledCount(UnitType kind, const engine::Prefab* prefab) const;
  int FreeBirthCount() const { return static_cast<int>(freeBirths_.size()); }
  // Spawn requests made so far (in use or free) and how many of them are free.
  size_t RequestCount() const { return requestStore_.size(); }
  size_t FreeRequestCount() const { return freeRequests_.size(); }
  // Markers made ahead and never yet taken, and how many are held beside the most shown at once so
  // far: a quarter of those and four, and at least enough that every spawn request made ahead can
  // show its marker at once.
  int HeldBirthCount() const { return static_cast<int>(heldBirths_.size()); }
  static size_t HeldMarkersAhead(size_t mostShown, size_t requests = 0);

  // --- called from outside ---
  void EnterWave(const WaveData& wave);
  // Makes, ahead of the wave, the idle units its spawn groups can have in play at once, so that the
  // fight takes them from the pools instead of making them: each template's every firing and
  // repeat within `waveSeconds`, but enemies no more than the live-enemy cap and one firing of
  // their groups besides; as many idle markers as were ever shown at once; spawn requests for the
  // most ever in use at once and one firing of every group besides; and room in the lists and
  // queues the fight fills, for all of them at once; and the structures the local player's
  // structure timer would make in the wave, and those an item given in the fight may bring
  // (PrefillStructures). Making them does
  // not draw from the run's random source (a unit draws the values of its making when it first
  // comes in). Returns how many units were made.
  int PrefillPools(const std::vector<const WaveGroupData*>& groups, float waveSeconds);
  void StartStructureTimer();
  bool StructureTimerRunning() const { return structureTimerRunning_; }
  void OnGroupSpawnTimingReached(const WaveGroupData& group, bool repeat);
  void AddEntityToSpawn(UnitType kind, engine::Vec2 position, SpawnRequest::DataRef data);
  // Ends the wave: the timer stops, pending and shown spawns are dropped, every living unit and
  // structure is told to die (no loot). Returns how many died.
  int CleanUpRoom();
  // Forgets every pool and idle marker (before the cache scenes are unloaded).
  void ClearCache();
  // Enemies, then bosses. The same list object every call: do not hold it across calls.
  const std::vector<Entity*>& GetllAllEnemies();
  bool CheckHaveEnemyLive() const;
  // A random live-list enemy (bosses are not candidates) other than `exclude`; null with no enemy,
  // and with one enemy whenever `exclude` is given. One draw, whatever the list holds.
  Unit* GetRandEnemy(const Unit* exclude);
  engine::Transform* GetRandEnemy(const engine::Transform* exclude);
  engine::Vec2 GetGroupData(const WaveGroupData& group);

  // --- internal steps, public for the run flow and tests ---
  void OnSpawnEnemyRequested(const UnitStats* stats, engine::Vec2 position);
  void StartBirth(SpawnRequest* request);
  void OnBirthFinished(EntityBirth* marker, SpawnRequest* request);
  Entity* SpawnEntity(const SpawnRequest& request);
  void OnStructureTimer();
  void OnStructureDied(Entity* structure);
  bool IsVisibleToCamera(engine::Vec2 point) const;
  engine::Vec2 GetSpawnPosition(engine::Vec2 centre, int radius, int edgeDistance, bool atEdge);
  // A point at least 0 inside the edge that the camera sees (the last draw after kVisibleDraws).
  engine::Vec2 DrawVisibleSpawnPoint();
  void UpdateEntities();

  // --- dispatcher ---
  void Start() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnDestroy() override;

 private:
  struct UnitRecord {
    engine::Ref<Unit> unit;
    UnitType kind = UnitType::ENEMY;
    const engine::Prefab* prefab = nullptr;
    int listIndex = -1;  // in its kind's live list
    bool pooled = false;
    bool used = false;
    uint32_t generation = 0;
    std::vector<Unit::UnitDeadListener> ownListeners;  // as the unit had them once it was made
  };
  struct PoolEntry {
    uint32_t slot = 0;
    uint32_t generation = 0;
  };
  // Units back from their death first, in the order they died; then those made ahead of the wave.
  struct UnitPool {
    RingQueue<PoolEntry> returned;
    RingQueue<PoolEntry> madeAhead;
    size_t size() const { return returned.size() + madeAhead.size(); }
  };
  using UnitPools = std::unordered_map<const engine::Prefab*, UnitPool>;
  struct LiveList {
    std::vector<engine::Ref<Unit>> units;
    std::vector<uint32_t> slots;
    // Where the same units' steps read, only to ask for that memory ahead of their turns.
    std::vector<UnitStepLines> ahead;
  };

  LiveList* ListOf(UnitType kind);
  UnitPools* PoolsOf(UnitType kind);
  const UnitPools* PoolsOf(UnitType kind) const;
  void ListAdd(LiveList& list, uint32_t slot);
  void ListRemoveAt(LiveList& list, size_t index);
  uint32_t NewRecord();
  void FreeRecord(uint32_t slot);
  void SweepRecords();
  void OnUnitDeathFinished(uint32_t slot, uint32_t generation);
  Unit* TakeOrCreateUnit(UnitType kind, const engine::Prefab& prefab);
  bool TakeFrom(RingQueue<PoolEntry>& queue, LiveList& list, uint32_t& slot);
  // A new unit of the template with its record; -1 when the template has no unit.
  int64_t MakeUnit(UnitType kind, const engine::Prefab& prefab);
  Structure* TakeOrCreateStructure(const engine::Prefab& prefab);
  // Makes, in the wave's scene, switched off and unwoken, the structures the timer can ask for in a
  // wave of `seconds`, in the order it asks for them (so that their parts run in the order of ones
  // made on the spot), less the idle ones there are; each made with room for `unitsAtOnce` units.
  void PrefillStructures(float seconds, size_t unitsAtOnce);
  engine::GameObject& Make(const engine::Prefab& prefab, engine::Scene* scene) const;
  EntityBirth* MakeMarker();
  EntityBirth* TakeHeldMarker();
  void PrefillHeldMarkers();
  SpawnRequest* TakeRequest();
  void RecycleRequest(SpawnRequest* request);
  void ResolveSceneRefs();
  int CountLiving(const std::vector<engine::Ref<Unit>>& units) const;
  // Tells up to `count` distinct living entries of the list to die (cleanUp, no killer); false
  // `withLoot` takes their loot away first. Returns how many died.
  template <typename T>
  int KillRandomLiving(const std::vector<engine::Ref<T>>& list, int count, bool withLoot);
  template <typename T>
  int KillAllLiving(const std::vector<engine::Ref<T>>& list);
  void SpawnEntry(const WaveUnitData& entry);

  LiveList enemies_, bosses_, neutrals_;
  UnitPools enemyPools_, bossPools_, neutralPools_;
  std::vector<engine::Ref<Structure>> structures_;
  std::unordered_map<const engine::Prefab*, RingQueue<engine::Ref<Structure>>> structurePools_;
  // Made before the wave's fight and never yet taken, oldest first: taken after the returned ones.
  std::unordered_map<const engine::Prefab*, RingQueue<engine::Ref<Structure>>> structuresAhead_;
  std::vector<UnitRecord> records_;
  std::vector<uint32_t> freeRecords_;
  std::vector<engine::Ref<EntityBirth>> activeBirths_;
  RingQueue<engine::Ref<EntityBirth>> freeBirths_;
  // Made ahead, never yet taken: off, unwoken, in the run's scene, oldest first.
  RingQueue<engine::Ref<EntityBirth>> heldBirths_;
  RingQueue<SpawnRequest*> pending_;
  RingQueue<SpawnRequest*> freeRequests_;
  std::vector<std::unique_ptr<SpawnRequest>> requestStore_;
  std::vector<Entity*> allEnemiesBuffer_;
  std::vector<engine::Ref<Entity>> killScratch_;
  engine::Ref<engine::Camera> camera_;
  bool structureTimerRunning_ = false;
  float structureTimerLeft_ = 0.f;
  bool subscribed_ = false;
  size_t birthPeak_ = 0;      // the most markers shown at once in this wave
  size_t markersAhead_ = 0;   // idle markers made before a wave: the most shown at once so far
  size_t requestsPeak_ = 0;   // the most spawn requests in use at once so far
};
