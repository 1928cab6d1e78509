#include "combat/arena/EntitySpawnerManager.h"

#include <algorithm>
#include <limits>
#include <cmath>

#include "combat/arena/ArenaHost.h"
#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ArenaStats.h"
#include "combat/arena/Behavior.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/EntityBirth.h"
#include "combat/arena/MonsterController.h"
#include "combat/arena/SpawnZone.h"
#include "combat/arena/Structure.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/RunStatCatalog.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/UnitMovementSource.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/PropCard.h"
#include "data/MonsterSettings.h"
#include "data/UnitStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TransformPrefetch.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/Camera.h"
#include "framework/MatchSettings.h"
#include "combat/arena/PlayerBody.h"
#include "combat/units/PlayerEntry.h"

namespace {

using engine::Vec2;
using SpawnDelegate = RunEvents::SpawnEnemyEvent::DelegateType;

// The scene when it is still loaded (a handle kept across an unload is not used).
engine::Scene* LoadedOrNull(engine::Scene* scene) {
  if (!scene) return nullptr;
  for (engine::Scene* s : engine::SceneManager::allScenes())
    if (s == scene) return scene;
  return nullptr;
}

template <typename T>
bool IsLiving(const engine::Ref<T>& ref) {
  const T* e = ref.get();
  return e && !e->IsDead;
}

// The units' steps are bound by memory: each unit's fields, and the parts its steps read, lie
// apart from the next one's. What a step reads is asked for this many units ahead, so that the
// loads overlap the steps before. Only hints to the processor: nothing is read through them.
constexpr size_t kLookAhead = 4;

// The helpers are always inlined: a function whose only work is a prefetch counts to the compiler
// as one without effects, and a call of it left standing is dropped, prefetch and all.
[[gnu::always_inline]] inline void Ask(const void* p, uintptr_t offset = 0) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + offset));
}

// The unit's first four lines and the first fields of its kind, where a monster keeps those of
// its steps.
[[gnu::always_inline]] inline void AskUnit(const Unit* unit) {
  for (uintptr_t offset = 0; offset < 256; offset += 64) Ask(unit, offset);
  Ask(unit, sizeof(Unit));
  Ask(unit, sizeof(Unit) + 63);
}

// The record four places ahead of i in a walk from the back, with its unit asked for; none near
// the front.
[[gnu::always_inline]] inline const UnitStepLines* AskUnitAhead(const std::vector<UnitStepLines>& ahead, size_t i) {
  if (i < kLookAhead) return nullptr;
  const UnitStepLines& a = ahead[i - kLookAhead];
  AskUnit(a.unit);
  Ask(a.life);
  return &a;
}

[[gnu::always_inline]] inline void AskAheadOfFrame(const std::vector<UnitStepLines>& ahead, size_t i) {
  const UnitStepLines* a = AskUnitAhead(ahead, i);
  if (!a) return;
  Ask(a->movement);
  Ask(a->movement, 64);
  Ask(a->pose, engine::kTransformPoseLine);
  Ask(a->pivot, engine::kTransformPoseLine);
  Ask(a->body);
  Ask(a->bodyLife);
}

[[gnu::always_inline]] inline void AskAheadOfFixedStep(const std::vector<UnitStepLines>& ahead, size_t i) {
  const UnitStepLines* a = AskUnitAhead(ahead, i);
  if (!a) return;
  Ask(a->attack);
  Ask(a->attack, 64);
  Ask(a->area);
}

UnitStepLines StepLinesOf(const Unit& unit) {
  UnitStepLines a;
  a.unit = &unit;
  a.life = unit.life().get();
  if (unit.Movement) a.movement = dynamic_cast<const void*>(unit.Movement);
  a.pose = &unit.transform();
  if (const engine::Body2D* body = unit.Rigidbody.get()) {
    a.body = body;
    a.bodyLife = body->life().get();
  }
  if (unit.IsMonsterUnit) {
    const auto& monster = static_cast<const MonsterController&>(unit);
    a.pivot = monster.BodyPivot;
    if (monster.Attack) a.attack = dynamic_cast<const void*>(monster.Attack);
    a.area = monster.OwnContactArea();
  }
  return a;
}

}  // namespace

EntitySpawnerManager::Hooks& EntitySpawnerManager::hooks() {
  static Hooks h;
  return h;
}

int EntitySpawnerManager::ReduceCooldown(float cooldown, const EffectList<Effect>& effects) {
  if (hooks().applyCooldownReduction) return hooks().applyCooldownReduction(cooldown, effects);
  return engine::math::TruncToInt(cooldown);
}

int EntitySpawnerManager::StructurePeriod(const StructureEffect& effect, const EffectList<Effect>* reduction) {
  if (effect.SpawnCooldown == -1) return 0;
  if (reduction && !reduction->empty()) return ReduceCooldown(static_cast<float>(effect.SpawnCooldown), *reduction);
  return effect.SpawnCooldown;
}

int EntitySpawnerManager::StructurePlacings(int period, float seconds) {
  return period > 0 ? 1 + static_cast<int>(std::max(seconds, 0.f) / static_cast<float>(period)) : 1;
}

// --- life cycle ---

void EntitySpawnerManager::Start() {
  ResolveSceneRefs();
  if (!subscribed_) {
    RunEvents::SpawnEnemyRequested.Add(SpawnDelegate::Bind<&EntitySpawnerManager::OnSpawnEnemyRequested>(this));
    subscribed_ = true;
  }
}

void EntitySpawnerManager::OnDestroy() {
  if (subscribed_) {
    RunEvents::SpawnEnemyRequested.Remove(SpawnDelegate::Bind<&EntitySpawnerManager::OnSpawnEnemyRequested>(this));
    subscribed_ = false;
  }
  BehaviourBase::OnDestroy();
}

void EntitySpawnerManager::ResolveSceneRefs() {
  ArenaHost& run = ArenaHost::Current();
  if (!PlayerTransform) PlayerTransform = run.PlayerTransform();
  if (!camera_) camera_ = run.MainCamera();
}

void EntitySpawnerManager::EnterWave(const WaveData& wave) {
  ArenaHost& run = ArenaHost::Current();
  BirthesSceneHandle = run.CreateCacheScene("BirthesScene");
  UnitsSceneHandle = run.CreateCacheScene("UnitsScene");
  EntitiesSceneHandle = run.CreateCacheScene("EntitiesScene");
  if (!BirthesSceneHandle || !UnitsSceneHandle || !EntitiesSceneHandle)
    engine::log::Warn("no run manager: the wave's objects stay in the active scene");
  CurrentWave = wave;
  StructuresSpawnedThisWave = false;
  IsCleaningUp = false;
  ResolveSceneRefs();
  SweepRecords();
}

void EntitySpawnerManager::StartStructureTimer() {
  structureTimerRunning_ = true;
  structureTimerLeft_ = 1.f;
}

int EntitySpawnerManager::CleanUpRoom() {
  structureTimerRunning_ = false;
  IsCleaningUp = true;
  while (!pending_.empty()) RecycleRequest(pending_.pop());
  EnemiesRemovedForPerf = 0;
  for (size_t i = activeBirths_.size(); i-- > 0;) {
    EntityBirth* marker = activeBirths_[i].get();
    if (!marker) continue;
    SpawnRequest* request = marker->Request;
    marker->QueueFree();
    marker->OnBirthTimeout = nullptr;
    marker->activeIndex = -1;
    freeBirths_.push(marker);
    if (request) RecycleRequest(request);
  }
  activeBirths_.clear();

  int died = 0;
  for (LiveList* list : {&enemies_, &bosses_, &neutrals_}) {
    died += KillAllLiving(list->units);
    for (uint32_t slot : list->slots) records_[slot].listIndex = -1;
    list->units.clear();
    list->slots.clear();
    list->ahead.clear();
  }
  died += KillAllLiving(structures_);
  structures_.clear();
  return died;
}

void EntitySpawnerManager::ClearCache() {
  // The most markers shown at once so far: the next wave starts with as many idle ones.
  markersAhead_ = std::max(markersAhead_, birthPeak_);
  birthPeak_ = 0;
  enemyPools_.clear();
  bossPools_.clear();
  neutralPools_.clear();
  structurePools_.clear();
  structuresAhead_.clear();
  freeBirths_.clear();
  // Pooled units go with their scene; their records are given up.
  for (uint32_t slot = 0; slot < records_.size(); ++slot)
    if (records_[slot].used && records_[slot].pooled) FreeRecord(slot);
  SweepRecords();
}

// --- records of the units made in the wave ---

uint32_t EntitySpawnerManager::NewRecord() {
  uint32_t slot;
  if (!freeRecords_.empty()) {
    slot = freeRecords_.back();
    freeRecords_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  UnitRecord& r = records_[slot];
  r.used = true;
  r.pooled = false;
  r.listIndex = -1;
  return slot;
}

void EntitySpawnerManager::FreeRecord(uint32_t slot) {
  UnitRecord& r = records_[slot];
  if (!r.used) return;
  r.used = false;
  r.pooled = false;
  r.listIndex = -1;
  r.unit.reset();
  r.prefab = nullptr;
  r.ownListeners.clear();
  ++r.generation;  // the unit's death action now names a record that is gone
  freeRecords_.push_back(slot);
}

void EntitySpawnerManager::SweepRecords() {
  for (uint32_t slot = 0; slot < records_.size(); ++slot) {
    UnitRecord& r = records_[slot];
    if (r.used && !r.unit && r.listIndex < 0) FreeRecord(slot);
  }
}

EntitySpawnerManager::LiveList* EntitySpawnerManager::ListOf(UnitType kind) {
  switch (kind) {
    case UnitType::ENEMY: return &enemies_;
    case UnitType::BOSS: return &bosses_;
    case UnitType::NEUTRAL: return &neutrals_;
    default: return nullptr;
  }
}

const EntitySpawnerManager::UnitPools* EntitySpawnerManager::PoolsOf(UnitType kind) const {
  switch (kind) {
    case UnitType::ENEMY: return &enemyPools_;
    case UnitType::BOSS: return &bossPools_;
    case UnitType::NEUTRAL: return &neutralPools_;
    default: return nullptr;
  }
}

EntitySpawnerManager::UnitPools* EntitySpawnerManager::PoolsOf(UnitType kind) {
  return const_cast<UnitPools*>(std::as_const(*this).PoolsOf(kind));
}

int EntitySpawnerManager::PooledCount(UnitType kind, const engine::Prefab* prefab) const {
  if (kind == UnitType::STRUCTURE) {
    size_t n = 0;
    for (const auto* pools : {&structurePools_, &structuresAhead_})
      if (const auto it = pools->find(prefab); it != pools->end()) n += it->second.size();
    return static_cast<int>(n);
  }
  const UnitPools* pools = PoolsOf(kind);
  if (!pools) return 0;
  const auto it = pools->find(prefab);
  return it == pools->end() ? 0 : static_cast<int>(it->second.size());
}

void EntitySpawnerManager::ListAdd(LiveList& list, uint32_t slot) {
  records_[slot].listIndex = static_cast<int>(list.units.size());
  list.units.push_back(records_[slot].unit);
  list.slots.push_back(slot);
  list.ahead.push_back(StepLinesOf(*records_[slot].unit.get()));
}

void EntitySpawnerManager::ListRemoveAt(LiveList& list, size_t index) {
  records_[list.slots[index]].listIndex = -1;
  const size_t last = list.units.size() - 1;
  if (index != last) {
    list.units[index] = std::move(list.units[last]);
    list.slots[index] = list.slots[last];
    list.ahead[index] = list.ahead[last];
    records_[list.slots[index]].listIndex = static_cast<int>(index);
  }
  list.units.pop_back();
  list.slots.pop_back();
  list.ahead.pop_back();
}

void EntitySpawnerManager::OnUnitDeathFinished(uint32_t slot, uint32_t generation) {
  if (slot >= records_.size()) return;
  UnitRecord& r = records_[slot];
  if (!r.used || r.generation != generation || r.pooled) return;
  Unit* unit = r.unit.get();
  if (!unit) {
    if (r.listIndex >= 0) ListRemoveAt(*ListOf(r.kind), static_cast<size_t>(r.listIndex));
    FreeRecord(slot);
    return;
  }
  if (r.listIndex >= 0) ListRemoveAt(*ListOf(r.kind), static_cast<size_t>(r.listIndex));
  // Listeners that others added during this life (a turret's, say) do not follow it into the pool.
  if (unit->UnitDeadListeners != r.ownListeners) unit->UnitDeadListeners = r.ownListeners;
  UnitPools* pools = PoolsOf(r.kind);
  const auto it = pools->find(r.prefab);
  if (it == pools->end()) {
    FreeRecord(slot);
    return;
  }
  it->second.returned.push({slot, r.generation});
  r.pooled = true;
}

// --- pools ---

engine::GameObject& EntitySpawnerManager::Make(const engine::Prefab& prefab, engine::Scene* scene) const {
  engine::GameObject& object = engine::Instantiate(prefab);
  if (engine::Scene* target = LoadedOrNull(scene)) engine::SceneManager::MoveGameObjectToScene(object, *target);
  return object;
}

bool EntitySpawnerManager::TakeFrom(RingQueue<PoolEntry>& queue, LiveList& list, uint32_t& slot) {
  while (!queue.empty()) {
    const PoolEntry e = queue.pop();
    UnitRecord& r = records_[e.slot];
    if (!r.used || r.generation != e.generation || !r.pooled) continue;
    r.pooled = false;
    if (!r.unit) {
      FreeRecord(e.slot);
      continue;
    }
    ListAdd(list, e.slot);
    slot = e.slot;
    return true;
  }
  return false;
}

int64_t EntitySpawnerManager::MakeUnit(UnitType kind, const engine::Prefab& prefab) {
  engine::GameObject& object = Make(prefab, UnitsSceneHandle);
  Unit* unit = object.GetComponent<Unit>();
  if (!unit) {
    engine::log::Error("unit template '{}' has no unit", prefab.name());
    engine::Destroy(&object);
    return -1;
  }
  const uint32_t slot = NewRecord();
  UnitRecord& r = records_[slot];
  r.unit = unit;
  r.kind = kind;
  r.prefab = &prefab;
  const uint32_t generation = r.generation;
  unit->AddDeadAction(Unit::DeadAction::Lambda(
      this, unit, [this, slot, generation](Unit*) { OnUnitDeathFinished(slot, generation); }, this));
  OnEntitySpawn(unit, kind);
  records_[slot].ownListeners = unit->UnitDeadListeners;
  // Room for the listeners others add during a life (turrets watching it), kept across its reuse.
  unit->UnitDeadListeners.reserve(unit->UnitDeadListeners.size() + 8);
  return slot;
}

Unit* EntitySpawnerManager::TakeOrCreateUnit(UnitType kind, const engine::Prefab& prefab) {
  LiveList& list = *ListOf(kind);
  UnitPool& pool = (*PoolsOf(kind))[&prefab];
  uint32_t slot = 0;
  if (TakeFrom(pool.returned, list, slot) || TakeFrom(pool.madeAhead, list, slot)) return records_[slot].unit.get();
  const int64_t made = MakeUnit(kind, prefab);
  if (made < 0) return nullptr;
  ListAdd(list, static_cast<uint32_t>(made));
  return records_[static_cast<size_t>(made)].unit.get();
}

namespace {

// The most units one firing of a wave entry can bring in: its count with the player's extra trees,
// and every extra an enemy-count bonus can add.
int MostPerFiring(const WaveUnitData& entry) {
  int count = entry.min_number;
  if (entry.UnitType == UnitType::NEUTRAL) {
    const int extra = arena_stats::Value(arena_stats::Trees);
    count += MatchSettings::mode == GameMode::Live ? std::max(5, extra) * 3 : extra;
  }
  const float c = static_cast<float>(arena_stats::Value(arena_stats::NumberOfEnemies)) / 100.f;
  if (entry.UnitType == UnitType::ENEMY && c > 0.f)
    count += engine::math::CeilToInt(static_cast<float>(count) + std::max(0.f, (c - 1.f) * static_cast<float>(count)));
  return std::max(0, count);
}

// How often a group can fire in a wave of `seconds`: once, and each repeat that comes due before
// the timer runs out (the interval shrinking to its minimum at once, the soonest it can).
int MostFirings(const WaveGroupData& group, float seconds) {
  if (group.repeating < 1) return 1;
  const int left = engine::math::CeilToInt(seconds) - group.spawn_timing;
  const int soonest = std::max(1, std::min(group.repeating_interval, group.min_repeating_interval));
  return 1 + std::clamp(left / soonest + 1, 0, group.repeating);
}

}  // namespace

int EntitySpawnerManager::PrefillPools(const std::vector<const WaveGroupData*>& groups, float waveSeconds) {
  struct Demand {
    UnitType kind;
    const engine::Prefab* prefab;
    int64_t wave = 0;    // every unit the wave can bring in
    int64_t firing = 0;  // one firing of each of its groups
  };
  std::vector<Demand> demands;
  const int difficulty = PlayerRunData::Difficulty ? PlayerRunData::Difficulty->Level() : 0;
  for (const WaveGroupData* group : groups) {
    if (!group || group->min_difficulty > difficulty || group->spawn_chance <= 0.f) continue;
    const int firings = MostFirings(*group, waveSeconds);
    for (const WaveUnitData& entry : group->wave_units_data) {
      if (!entry.UnitData || entry.spawn_chance <= 0.f) continue;
      if (entry.UnitType != UnitType::ENEMY && entry.UnitType != UnitType::BOSS && entry.UnitType != UnitType::NEUTRAL)
        continue;
      const engine::Prefab* prefab = UnitTemplates::Find(entry.UnitData->Settings.PrefabPath);
      if (!prefab) continue;
      auto it = std::find_if(demands.begin(), demands.end(),
                             [&](const Demand& d) { return d.kind == entry.UnitType && d.prefab == prefab; });
      if (it == demands.end()) it = demands.insert(demands.end(), Demand{entry.UnitType, prefab});
      const int most = MostPerFiring(entry);
      it->wave += static_cast<int64_t>(most) * firings;
      it->firing += most;
    }
  }

  // The making's draws are left to the units' first Init; what a part draws when it is switched on
  // (a circling projectile's distance) it draws again when the unit comes in, so the draws made
  // here are taken back.
  const KeepRandomState kept;
  MonsterController::DrawAtFirstInit = true;
  int made = 0;
  // Spawn requests for the most ever in use at once (every marker shown, a backlog of firings, the
  // monsters' own spawns) and every group firing at once besides; the queues they wait in have
  // room for all of them.
  size_t firings = 0;  // units of one firing of every group at once
  for (const Demand& d : demands) firings += static_cast<size_t>(d.firing);
  const size_t requests = std::max(markersAhead_, requestsPeak_) + firings;
  freeRequests_.reserve(requests);
  while (requestStore_.size() < requests) {
    requestStore_.push_back(std::make_unique<SpawnRequest>());
    freeRequests_.push(requestStore_.back().get());
  }
  pending_.reserve(requestStore_.size());
  // The first unit to come in reads the health scaling, whose data may load on its first use.
  if (Unit::hooks().enemyHealthScaling) Unit::hooks().enemyHealthScaling();
  for (const Demand& d : demands) {
    int64_t want = d.wave;
    if (d.kind == UnitType::ENEMY && PlayerRunData::Difficulty)
      want = std::min<int64_t>(want, static_cast<int64_t>(PlayerRunData::LiveEnemyCap()) + d.firing);
    UnitPool& pool = (*PoolsOf(d.kind))[d.prefab];
    for (int64_t have = static_cast<int64_t>(pool.size()); have < want; ++have) {
      const int64_t slot = MakeUnit(d.kind, *d.prefab);
      if (slot < 0) break;
      UnitRecord& r = records_[static_cast<size_t>(slot)];
      // Its own copy of the slots' material, with room for the flash's value, made now: its Init
      // fills them again in place.
      r.unit->SetSlotsMaterial(Unit::hooks().flashMaterial ? Unit::hooks().flashMaterial() : nullptr);
      r.unit->SetHintRange(r.unit->HintRange());
      r.unit->gameObject().SetActive(false);
      r.pooled = true;
      pool.madeAhead.push({static_cast<uint32_t>(slot), r.generation});
      ++made;
    }
  }
  MonsterController::DrawAtFirstInit = false;
  // The shots of the wave's gunners are held ahead too, as many as all of a kind made ahead fire at once.
  if (ProjectilesPool* shots = ProjectilesPool::Instance()) {
    for (const Demand& d : demands) {
      const UnitPool& pool = (*PoolsOf(d.kind))[d.prefab];
      const RingQueue<PoolEntry>& any = pool.madeAhead.empty() ? pool.returned : pool.madeAhead;
      if (any.empty()) continue;
      const UnitRecord& r = records_[any.front().slot];
      if (const Unit* unit = r.unit.get()) shots->ExpectShotsOf(unit->gameObject(), static_cast<int>(pool.size()));
    }
    shots->ExpectStructureShots(waveSeconds);
    shots->PrefillHeldProjectiles();
  }
  // Room in the live lists for every unit made so far in play at once, and in each template's
  // return queue for all of them back from their deaths at once.
  for (const UnitType kind : {UnitType::ENEMY, UnitType::BOSS, UnitType::NEUTRAL}) {
    LiveList& list = *ListOf(kind);
    size_t all = list.units.size();
    for (auto& [prefab, pool] : *PoolsOf(kind)) {
      all += pool.size();
      pool.returned.reserve(pool.size() + list.units.size());
    }
    // Enemies past those made ahead are made in the fight up to the wave's cap: room for them too.
    if (kind == UnitType::ENEMY && PlayerRunData::Difficulty) {
      const int64_t cap = static_cast<int64_t>(PlayerRunData::LiveEnemyCap());
      if (cap < std::numeric_limits<int>::max()) all = std::max(all, static_cast<size_t>(cap) + firings);
    }
    list.units.reserve(all);
    list.slots.reserve(all);
    list.ahead.reserve(all);
  }
  PrefillStructures(waveSeconds, enemies_.units.capacity() + bosses_.units.capacity() + neutrals_.units.capacity());
  // The list of every live enemy and boss handed to the run's per-frame checks.
  allEnemiesBuffer_.reserve(enemies_.units.capacity() + bosses_.units.capacity());
  // The caps' picks: every unit of the biggest list, or every structure and the one over the cap.
  killScratch_.reserve(std::max({enemies_.units.capacity(), bosses_.units.capacity(), neutrals_.units.capacity(),
                                 structures_.size() + MaxStructures + 1}));
  for (size_t have = freeBirths_.size() + activeBirths_.size(); have < markersAhead_; ++have) {
    EntityBirth* marker = MakeMarker();
    if (!marker) break;
    marker->QueueFree();
    freeBirths_.push(marker);
  }
  PrefillHeldMarkers();
  // Every marker there is can be shown at once, and back among the free ones at once.
  const size_t markers = freeBirths_.size() + activeBirths_.size() + heldBirths_.size();
  activeBirths_.reserve(markers);
  freeBirths_.reserve(markers);
  return made;
}

size_t EntitySpawnerManager::HeldMarkersAhead(size_t mostShown, size_t requests) {
  // Each marker shown holds a request: with as many markers as requests, a wave that makes no
  // request makes no marker either.
  return std::max(mostShown / 4 + 4, requests > mostShown ? requests - mostShown : 0);
}

void EntitySpawnerManager::PrefillHeldMarkers() {
  // Past the most shown at once so far: more held back unwoken, in the scene that makes them (the
  // run's), taken only once the wave's own are all out.
  heldBirths_.erase_if([](const engine::Ref<EntityBirth>& held) { return !held; });  // less any that went with their scene
  const size_t want = HeldMarkersAhead(markersAhead_, requestStore_.size());
  if (heldBirths_.size() < want) {
    const engine::Prefab& prefab = EntityBirthPrefabe ? *EntityBirthPrefabe : EntityBirth::DefaultTemplate();
    engine::SceneManager::Suspend();
    while (heldBirths_.size() < want) {
      engine::GameObject& object = engine::Instantiate(prefab);
      object.SetActive(false);
      EntityBirth* marker = object.GetComponent<EntityBirth>();
      if (!marker) {
        engine::log::Error("marker template '{}' has no EntityBirth", prefab.name());
        engine::Destroy(&object);
        break;
      }
      marker->Listen();
      heldBirths_.push(engine::Ref<EntityBirth>(marker));
    }
    engine::SceneManager::Resume();
  }
  // The wave's marker scene gets room for every held one taken into it: all go in, then back out
  // to where they wait, in the same order.
  engine::Scene* birthes = LoadedOrNull(BirthesSceneHandle);
  if (!birthes) return;
  std::vector<engine::Scene*> homes(heldBirths_.size());
  for (size_t i = 0; i < heldBirths_.size(); ++i) {
    engine::GameObject& object = heldBirths_.at(i)->gameObject();
    homes[i] = object.scene();
    if (homes[i] && homes[i] != birthes) engine::SceneManager::MoveGameObjectToScene(object, *birthes);
  }
  for (size_t i = 0; i < heldBirths_.size(); ++i)
    if (homes[i] && homes[i] != birthes) engine::SceneManager::MoveGameObjectToScene(heldBirths_.at(i)->gameObject(), *homes[i]);
}

EntityBirth* EntitySpawnerManager::TakeHeldMarker() {
  EntityBirth* marker = nullptr;
  while (!marker && !heldBirths_.empty()) marker = heldBirths_.pop().get();
  if (!marker) return nullptr;
  // It joins the wave's markers where one made now would, and wakes.
  if (engine::Scene* target = LoadedOrNull(BirthesSceneHandle)) engine::SceneManager::MoveGameObjectToScene(marker->gameObject(), *target);
  marker->gameObject().SetActive(true);
  return marker;
}

Structure* EntitySpawnerManager::TakeOrCreateStructure(const engine::Prefab& prefab) {
  RingQueue<engine::Ref<Structure>>& pool = structurePools_[&prefab];
  while (!pool.empty()) {
    engine::Ref<Structure> s = pool.pop();
    if (!s) continue;
    structures_.push_back(s);
    return s.get();
  }
  // One made ahead wakes where it waits, in the wave's scene, as one made now would.
  if (const auto ahead = structuresAhead_.find(&prefab); ahead != structuresAhead_.end()) {
    while (!ahead->second.empty()) {
      Structure* s = ahead->second.pop().get();
      if (!s) continue;
      s->gameObject().SetActive(true);
      structures_.emplace_back(s);
      return s;
    }
  }
  engine::GameObject& object = Make(prefab, EntitiesSceneHandle);
  Structure* structure = object.GetComponent<Structure>();
  if (!structure) {
    engine::log::Error("structure template '{}' has no structure", prefab.name());
    engine::Destroy(&object);
    return nullptr;
  }
  structures_.emplace_back(structure);
  return structure;
}

namespace {

// What the structure timer asks for of one structure effect: `count` of its template at its first
// tick, and again every `period` seconds (0: never again).
struct StructureAsk {
  const engine::Prefab* prefab = nullptr;
  size_t count = 0;
  int period = 0;
};

StructureAsk AskOf(const StructureEffect& effect, const EffectList<Effect>* reduction) {
  StructureAsk ask;
  ask.prefab = UnitTemplates::Find(effect.PrefabPath);
  ask.count = static_cast<size_t>(std::max(effect.value, 0));
  ask.period = std::max(EntitySpawnerManager::StructurePeriod(effect, reduction), 0);
  return ask;
}

// Every structure effect of the items a run can be given in the fight.
template <typename F>
void ForEachItemStructure(F&& f) {
  const GameData* db = GameData::Loaded() ? GameData::Instance() : nullptr;
  if (!db) return;
  for (const PropCard* card : db->AllProp) {
    if (!card) continue;
    for (const EffectDef& def : card->Effects)
      if (const Effect* e = Effect::Of(def); e && e->IsA(EffectKind::StructureEffect))
        f(static_cast<const StructureEffect&>(*e));
  }
}

}  // namespace

void EntitySpawnerManager::PrefillStructures(float seconds, size_t unitsAtOnce) {
  for (auto& [prefab, ahead] : structuresAhead_)  // less any that went with their scene
    ahead.erase_if([](const engine::Ref<Structure>& s) { return !s; });
  // Without a wave scene to go with, those never taken would outlive the wave: none are made.
  engine::Scene* scene = LoadedOrNull(EntitiesSceneHandle);
  if (!scene) return;
  const PlayerRunData* mine = PlayerRunData::Mine();
  const auto* effects = mine ? mine->GetList<EffectList<StructureEffect>>(RunStats::Structures) : nullptr;
  const auto* reduction = mine ? mine->GetList<EffectList<Effect>>(arena_stats::StructuresCooldownReduction) : nullptr;
  const int last = engine::math::CeilToInt(seconds);

  // The local player's structures: the timer's first tick asks for every effect's, each later
  // second for those of the effects due on it.
  std::vector<StructureAsk> asks;
  if (effects)
    for (const EffectRef<StructureEffect>& ref : *effects)
      if (const StructureEffect* effect = ref.get())
        if (StructureAsk ask = AskOf(*effect, reduction); ask.prefab && ask.count > 0) asks.push_back(ask);
  // An item given in the fight (a level's choice, a box, the arena's shop) brings its structures
  // from the timer's next tick on: of every template a card names, as many as the card that asks for
  // the most of it asks for in a whole wave, after the player's own.
  std::vector<std::pair<const engine::Prefab*, size_t>> given;
  size_t mostGivenAtOnce = 0;
  ForEachItemStructure([&](const StructureEffect& effect) {
    const StructureAsk ask = AskOf(effect, reduction);
    if (!ask.prefab || ask.count == 0) return;
    const auto times = static_cast<size_t>(StructurePlacings(ask.period, static_cast<float>(last)));
    auto it = std::find_if(given.begin(), given.end(), [&](const auto& g) { return g.first == ask.prefab; });
    if (it == given.end()) it = given.insert(given.end(), {ask.prefab, 0});
    it->second = std::max(it->second, ask.count * times);
    mostGivenAtOnce = std::max(mostGivenAtOnce, ask.count);
  });
  if (asks.empty() && given.empty()) return;

  // The cap keeps MaxStructures standing and one over it at each birth: no more of a template stand
  // at once than that and one tick's asks on their way in.
  size_t firstTick = mostGivenAtOnce;
  for (const StructureAsk& ask : asks) firstTick += ask.count;
  const size_t most = static_cast<size_t>(MaxStructures) + 1 + firstTick;
  std::vector<const engine::Prefab*> order;
  const auto countOf = [&](const engine::Prefab* prefab) {
    return static_cast<size_t>(std::count(order.begin(), order.end(), prefab));
  };
  for (int t = 0; t <= last && order.size() < most; ++t)
    for (const StructureAsk& ask : asks)
      if (t == 0 || (ask.period > 0 && t % ask.period == 0))
        for (size_t k = 0; k < ask.count && order.size() < most; ++k) order.push_back(ask.prefab);
  for (const auto& [prefab, count] : given) {
    const size_t room = most - std::min(most, countOf(prefab));
    order.insert(order.end(), std::min(count, room), prefab);
  }

  // Those idle already stand for the first asks of their template.
  std::vector<std::pair<const engine::Prefab*, size_t>> idle;
  for (const engine::Prefab* prefab : order)
    if (std::none_of(idle.begin(), idle.end(), [&](const auto& e) { return e.first == prefab; }))
      idle.emplace_back(prefab, static_cast<size_t>(PooledCount(UnitType::STRUCTURE, prefab)));
  engine::SceneManager::Suspend();
  for (const engine::Prefab* prefab : order) {
    auto have = std::find_if(idle.begin(), idle.end(), [&](const auto& e) { return e.first == prefab; });
    if (have->second > 0) {
      --have->second;
      continue;
    }
    engine::GameObject& object = engine::Instantiate(*prefab);
    object.SetActive(false);
    Structure* structure = object.GetComponent<Structure>();
    if (!structure) {
      engine::log::Error("structure template '{}' has no structure", prefab->name());
      engine::Destroy(&object);
      have->second = std::numeric_limits<size_t>::max();  // none more of it
      continue;
    }
    engine::SceneManager::MoveGameObjectToScene(object, *scene);
    structure->MakeReady(unitsAtOnce);
    structuresAhead_[prefab].push(engine::Ref<Structure>(structure));
  }
  engine::SceneManager::Resume();
  // Room for every structure standing at once, and for each back in its template's queue at once.
  size_t all = structures_.size();
  for (const auto& entry : idle) all += static_cast<size_t>(PooledCount(UnitType::STRUCTURE, entry.first));
  structures_.reserve(std::max(all, most));
  for (const auto& entry : idle)
    structurePools_[entry.first].reserve(static_cast<size_t>(PooledCount(UnitType::STRUCTURE, entry.first)) +
                                         structures_.capacity());
}

void EntitySpawnerManager::OnStructureDied(Entity* entity) {
  auto* structure = dynamic_cast<Structure*>(entity);
  if (!structure) return;
  const auto it = std::find(structures_.begin(), structures_.end(), engine::Ref<Structure>(structure));
  if (it != structures_.end()) structures_.erase(it);
  if (structure->Owner) structurePools_[structure->Owner].push(structure);
}

// --- requests and markers ---

SpawnRequest* EntitySpawnerManager::TakeRequest() {
  SpawnRequest* request = nullptr;
  if (!freeRequests_.empty()) {
    request = freeRequests_.pop();
  } else {
    requestStore_.push_back(std::make_unique<SpawnRequest>());
    request = requestStore_.back().get();
  }
  requestsPeak_ = std::max(requestsPeak_, requestStore_.size() - freeRequests_.size());
  return request;
}

void EntitySpawnerManager::RecycleRequest(SpawnRequest* request) {
  request->Data = std::monostate{};
  freeRequests_.push(request);
}

void EntitySpawnerManager::AddEntityToSpawn(UnitType kind, Vec2 position, SpawnRequest::DataRef data) {
  SpawnRequest* request = TakeRequest();
  request->Set(kind, position, data);
  pending_.push(request);
}

void EntitySpawnerManager::OnSpawnEnemyRequested(const UnitStats* stats, Vec2 position) {
  SpawnRequest* request = TakeRequest();
  request->Set(UnitType::ENEMY, position, stats);
  StartBirth(request);
}

void EntitySpawnerManager::StartBirth(SpawnRequest* request) {
  EntityBirth* marker = nullptr;
  while (!marker && !freeBirths_.empty()) marker = freeBirths_.pop().get();
  if (!marker) marker = TakeHeldMarker();
  if (!marker) marker = MakeMarker();
  if (!marker) {
    RecycleRequest(request);
    return;
  }
  marker->activeIndex = static_cast<int>(activeBirths_.size());
  activeBirths_.emplace_back(marker);
  birthPeak_ = std::max(birthPeak_, activeBirths_.size());

  switch (request->Kind) {
    case UnitType::ENEMY:
    case UnitType::BOSS: marker->Color = engine::Color::Red(); break;
    case UnitType::NEUTRAL: marker->Color = engine::Color::Green(); break;
    case UnitType::STRUCTURE: marker->Color = StructureBirthColor; break;
    default: break;
  }
  if (request->Kind == UnitType::STRUCTURE) {
    const int c = static_cast<int>(structures_.size());
    if (c >= MaxStructures + 1) KillRandomLiving(structures_, c - MaxStructures, true);
  }
  marker->CachedTransform().SetPosition(request->Position);
  marker->SetEntity(request);
  marker->SetBirthTimeoutCall([this](EntityBirth* b, SpawnRequest* r) { OnBirthFinished(b, r); });
}

EntityBirth* EntitySpawnerManager::MakeMarker() {
  const engine::Prefab& prefab = EntityBirthPrefabe ? *EntityBirthPrefabe : EntityBirth::DefaultTemplate();
  engine::GameObject& object = Make(prefab, BirthesSceneHandle);
  EntityBirth* marker = object.GetComponent<EntityBirth>();
  if (!marker) {
    engine::log::Error("marker template '{}' has no EntityBirth", prefab.name());
    engine::Destroy(&object);
  }
  return marker;
}

void EntitySpawnerManager::OnBirthFinished(EntityBirth* marker, SpawnRequest* request) {
  if (marker) {
    const int i = marker->activeIndex;
    if (i >= 0 && static_cast<size_t>(i) < activeBirths_.size() && activeBirths_[static_cast<size_t>(i)] == marker) {
      const size_t last = activeBirths_.size() - 1;
      if (static_cast<size_t>(i) != last) {
        activeBirths_[static_cast<size_t>(i)] = std::move(activeBirths_[last]);
        if (EntityBirth* moved = activeBirths_[static_cast<size_t>(i)].get()) moved->activeIndex = i;
      }
      activeBirths_.pop_back();
    }
    marker->activeIndex = -1;
    marker->Request = nullptr;
    freeBirths_.push(marker);
  }
  if (!request) return;
  SpawnEntity(*request);
  RecycleRequest(request);
}

Entity* EntitySpawnerManager::SpawnEntity(const SpawnRequest& request) {
  Entity* entity = nullptr;
  switch (request.Kind) {
    case UnitType::STRUCTURE: {
      const StructureEffect* effect = request.GetData<StructureEffect>();
      const engine::Prefab* prefab = effect ? UnitTemplates::Find(effect->PrefabPath) : nullptr;
      Structure* structure = prefab ? TakeOrCreateStructure(*prefab) : nullptr;
      if (!structure) return nullptr;
      structure->Init();
      structure->SetData(*effect);
      entity = structure;
      break;
    }
    case UnitType::ENEMY:
    case UnitType::BOSS:
    case UnitType::NEUTRAL: {
      const UnitStats* stats = request.GetData<UnitStats>();
      const engine::Prefab* prefab = stats ? UnitTemplates::Find(stats->PrefabPath) : nullptr;
      Unit* unit = prefab ? TakeOrCreateUnit(request.Kind, *prefab) : nullptr;
      if (!unit) return nullptr;
      unit->Stats = stats;
      unit->Init();
      entity = unit;
      break;
    }
    default: return nullptr;
  }
  entity->transform().SetPosition(request.Position);
  if (request.Kind != UnitType::STRUCTURE) OnUnitPlaced(static_cast<Unit*>(entity), request.Kind);
  return entity;
}

// --- caps ---

template <typename T>
int EntitySpawnerManager::KillRandomLiving(const std::vector<engine::Ref<T>>& list, int count, bool withLoot) {
  killScratch_.clear();
  for (const engine::Ref<T>& ref : list)
    if (IsLiving(ref)) killScratch_.emplace_back(ref.get());
  int died = 0;
  for (int k = 0; k < count && !killScratch_.empty(); ++k) {
    const int j = ArenaRandom::Range(0, static_cast<int>(killScratch_.size()));
    Entity* e = killScratch_[static_cast<size_t>(j)].get();
    killScratch_[static_cast<size_t>(j)] = std::move(killScratch_.back());
    killScratch_.pop_back();
    if (!e || e->IsDead) {
      --k;  // it died meanwhile (a death it caused): not a pick
      continue;
    }
    if (!withLoot)
      if (auto* unit = dynamic_cast<Unit*>(e)) unit->CanDropLoot = false;
    e->Die(nullptr, {}, true);
    if (e->IsDead) ++died;
  }
  killScratch_.clear();
  return died;
}

template <typename T>
int EntitySpawnerManager::KillAllLiving(const std::vector<engine::Ref<T>>& list) {
  killScratch_.clear();
  for (size_t i = list.size(); i-- > 0;)
    if (IsLiving(list[i])) killScratch_.emplace_back(list[i].get());
  int died = 0;
  for (const engine::Ref<Entity>& ref : killScratch_) {
    Entity* e = ref.get();
    if (!e || e->IsDead) continue;
    e->Die(nullptr, {}, true);
    if (e->IsDead) ++died;
  }
  killScratch_.clear();
  return died;
}

int EntitySpawnerManager::CountLiving(const std::vector<engine::Ref<Unit>>& units) const {
  int n = 0;
  for (const engine::Ref<Unit>& ref : units)
    if (IsLiving(ref)) ++n;
  return n;
}

// --- wave groups ---

void EntitySpawnerManager::OnGroupSpawnTimingReached(const WaveGroupData& group, bool) {
  if (PlayerRunData::Difficulty) {
    const int n = CountLiving(enemies_.units);
    const int m = PlayerRunData::LiveEnemyCap();
    if (n > m) EnemiesRemovedForPerf += KillRandomLiving(enemies_.units, n - m, false);
  } else {
    LOG_WARN_LIMITED("no difficulty: live enemies are not capped");
  }

  const std::vector<WaveUnitData>& entries = group.wave_units_data;
  if (entries.empty()) return;
  const bool lastWave = PlayerRunData::WaveIndex == PlayerRunData::MaxWave - 1;
  if (group.is_boss && arena_stats::Stat(arena_stats::DoubleBoss) <= 0.f && lastWave) {
    SpawnEntry(entries[static_cast<size_t>(ArenaRandom::Range(0, static_cast<int>(entries.size())))]);
    return;
  }
  for (const WaveUnitData& entry : entries) SpawnEntry(entry);
}

void EntitySpawnerManager::SpawnEntry(const WaveUnitData& entry) {
  int extra = 0;
  float c = 0.f;
  if (entry.UnitType == UnitType::ENEMY) {
    c = static_cast<float>(arena_stats::Value(arena_stats::NumberOfEnemies)) / 100.f;
  } else if (entry.UnitType == UnitType::NEUTRAL) {
    extra = arena_stats::Value(arena_stats::Trees);
    if (MatchSettings::mode == GameMode::Live) extra = std::max(5, extra) * 3;
  }
  int count = entry.min_number + extra;
  if (c < 0.f && count >= 2) {
    int removed = 0;
    for (int i = 0; i < count; ++i)
      if (ArenaRandom::Value() < std::fabs(c)) ++removed;
    count = std::max(1, count - removed);
  }
  if (c > 0.f) {
    const float total = static_cast<float>(count) + std::max(0.f, (c - 1.f) * static_cast<float>(count));
    const int trials = engine::math::CeilToInt(total);
    int added = 0;
    for (int i = 0; i < trials; ++i)
      if (ArenaRandom::Value() < c) ++added;
    count += added;
  }
  if (!entry.UnitData) {
    LOG_ERROR_LIMITED("wave entry '{}' names no monster; nothing is spawned", entry.Number);
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (ArenaRandom::Value() > entry.spawn_chance) continue;
    AddEntityToSpawn(entry.UnitType, DrawVisibleSpawnPoint(), &entry.UnitData->Settings);
  }
}

Vec2 EntitySpawnerManager::DrawVisibleSpawnPoint() {
  SpawnZone* zone = SpawnZone::Instance();
  if (!zone) {
    LOG_ERROR_LIMITED("no spawn zone is loaded; units spawn at the origin");
    return {};
  }
  Vec2 p;
  for (int i = 0; i < kVisibleDraws; ++i) {
    p = zone->GetRandomPointDistanceEdge(0.f);
    if (IsVisibleToCamera(p)) return p;
  }
  LOG_WARN_LIMITED("no spawn point in the camera's view after {} draws; the last one is used", kVisibleDraws);
  return p;
}

bool EntitySpawnerManager::IsVisibleToCamera(Vec2 point) const {
  const engine::Camera* camera = camera_.get();
  if (!camera) return true;
  const Vec2 v = camera->WorldToViewportPoint(point);
  return v.x >= 0.f && v.x <= 1.f;
}

Vec2 EntitySpawnerManager::GetGroupData(const WaveGroupData& group) {
  SpawnZone* zone = SpawnZone::Instance();
  if (!zone) return {};
  if (group.area == -1) return zone->GetRandomPoint();
  return zone->GetRandomPointDistanceEdge(static_cast<float>(group.area + group.spawn_dist_away_from_edges));
}

Vec2 EntitySpawnerManager::GetSpawnPosition(Vec2 centre, int radius, int edgeDistance, bool atEdge) {
  SpawnZone* zone = SpawnZone::Instance();
  if (!zone) return centre;
  if (atEdge) return zone->GetRandPosAtEdge(static_cast<float>(EDGE_MAP_DIST));
  if (radius == -1) return zone->GetRandomPointDistanceEdge(static_cast<float>(edgeDistance));
  return SpawnZone::GetRandomPointInCircle(centre, static_cast<float>(radius), EDGE_MAP_DIST);
}

// --- structure timer ---

void EntitySpawnerManager::OnStructureTimer() {
  PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) return;
  const auto* effects = mine->GetList<EffectList<StructureEffect>>(RunStats::Structures);
  if (!effects || effects->empty()) return;

  const std::optional<ArenaHost::WaveClock> clock = ArenaHost::Current().Clock();
  const int t = clock ? clock->elapsedSeconds : 0;
  const int r = std::min(600, static_cast<int>(effects->size()) * 10 + 400);
  const Vec2 p = SpawnZone::GetRandomPointNearEdge(664);
  const bool first = !StructuresSpawnedThisWave;
  StructuresSpawnedThisWave = true;

  const auto* reduction = mine->GetList<EffectList<Effect>>(arena_stats::StructuresCooldownReduction);
  const bool grouped = arena_stats::Stat(arena_stats::GroupStructures) >= 1.f;
  const Vec2 player = PlayerTransform ? PlayerTransform->position() : Vec2{};
  for (const EffectRef<StructureEffect>& ref : *effects) {
    const StructureEffect* effect = ref.get();
    if (!effect) continue;
    const int period = StructurePeriod(*effect, reduction);
    const bool due = period > 0 && t % period == 0;
    if (!due && !first) continue;
    for (int k = 0; k < effect->value; ++k) {
      Vec2 position;
      if (effect->SpawnAroundPlayer != -1) position = GetSpawnPosition(player, effect->SpawnAroundPlayer, 0, false);
      else if (grouped && effect->CanBeGrouped) position = GetSpawnPosition(p, r, 0, false);
      else position = SpawnZone::GetRandomPointNearEdge(EDGE_MAP_DIST);
      AddEntityToSpawn(UnitType::STRUCTURE, position, effect);
    }
  }
}

// --- queries ---

const std::vector<Entity*>& EntitySpawnerManager::GetllAllEnemies() {
  allEnemiesBuffer_.clear();
  for (const LiveList* list : {&enemies_, &bosses_})
    for (const engine::Ref<Unit>& ref : list->units)
      if (Unit* u = ref.get()) allEnemiesBuffer_.push_back(u);
  return allEnemiesBuffer_;
}

bool EntitySpawnerManager::CheckHaveEnemyLive() const {
  for (const LiveList* list : {&enemies_, &bosses_})
    for (const engine::Ref<Unit>& ref : list->units)
      if (IsLiving(ref)) return true;
  return false;
}

Unit* EntitySpawnerManager::GetRandEnemy(const Unit* exclude) {
  const std::vector<engine::Ref<Unit>>& units = enemies_.units;
  const int n = static_cast<int>(units.size());
  if (n == 0) return nullptr;
  if (n == 1) return exclude ? nullptr : units[0].get();
  int skip = -1;
  if (exclude) {
    for (int i = 0; i < n; ++i)
      if (units[static_cast<size_t>(i)].get() == exclude) skip = i;
  }
  if (skip < 0) return units[static_cast<size_t>(ArenaRandom::Range(0, n))].get();
  // A uniform pick among the others: one draw over n - 1 places, stepping over the excluded one.
  int i = ArenaRandom::Range(0, n - 1);
  if (i >= skip) ++i;
  return units[static_cast<size_t>(i)].get();
}

engine::Transform* EntitySpawnerManager::GetRandEnemy(const engine::Transform* exclude) {
  const Unit* excluded = nullptr;
  if (exclude) {
    for (const engine::Ref<Unit>& ref : enemies_.units) {
      if (ref && &ref->transform() == exclude) {
        excluded = ref.get();
        break;
      }
    }
    if (!excluded) {
      // An excluded transform that is no listed enemy excludes nothing, but still counts as given.
      const std::vector<engine::Ref<Unit>>& units = enemies_.units;
      if (units.size() <= 1) return nullptr;
      Unit* u = units[static_cast<size_t>(ArenaRandom::Range(0, static_cast<int>(units.size())))].get();
      return u ? &u->transform() : nullptr;
    }
  }
  Unit* u = GetRandEnemy(excluded);
  return u ? &u->transform() : nullptr;
}

// --- per frame ---

void EntitySpawnerManager::OnUpdate() {
  if (structureTimerRunning_) {
    structureTimerLeft_ -= engine::Time::deltaTime();
    if (structureTimerLeft_ <= 0.f) {
      structureTimerLeft_ += 1.f;
      OnStructureTimer();
    }
  }
  // From the end: a marker that finishes leaves the list (the last entry takes its slot).
  for (size_t i = activeBirths_.size(); i-- > 0;) {
    if (i >= activeBirths_.size()) continue;
    if (EntityBirth* marker = activeBirths_[i].get()) {
      marker->FlickerUpdate();
    } else {
      activeBirths_[i] = std::move(activeBirths_.back());
      if (EntityBirth* moved = activeBirths_[i].get()) moved->activeIndex = static_cast<int>(i);
      activeBirths_.pop_back();
    }
  }
  UpdateEntities();
}

void EntitySpawnerManager::UpdateEntities() {
  // Each list from the end: a unit whose death ends in its own update leaves the list.
  for (LiveList* list : {&enemies_, &bosses_}) {
    for (size_t i = list->units.size(); i-- > 0;) {
      if (i >= list->units.size()) continue;
      AskAheadOfFrame(list->ahead, i);
      if (Unit* u = list->units[i].get()) u->OnUpdate();
      else ListRemoveAt(*list, i);
    }
  }
  for (size_t i = structures_.size(); i-- > 0;)
    if (i < structures_.size())
      if (Structure* s = structures_[i].get()) s->OnUpdate();
  for (size_t i = neutrals_.units.size(); i-- > 0;) {
    if (i >= neutrals_.units.size()) continue;
    if (Unit* u = neutrals_.units[i].get()) u->OnUpdate();
    else ListRemoveAt(neutrals_, i);
  }
  for (const auto& entry : PlayerRoster::players)
    if (entry && entry->Controller) entry->Controller->OnUpdate();
}

void EntitySpawnerManager::OnFixedUpdate() {
  if (++FixedStepCounter >= BirthEveryFixedSteps) {
    if (!pending_.empty()) StartBirth(pending_.pop());
    FixedStepCounter = 0;
  }
  for (LiveList* list : {&enemies_, &bosses_}) {
    for (size_t i = list->units.size(); i-- > 0;) {
      if (i >= list->units.size()) continue;
      AskAheadOfFixedStep(list->ahead, i);
      if (Unit* u = list->units[i].get()) u->OnFixUpdate();
    }
  }
  for (size_t i = structures_.size(); i-- > 0;)
    if (i < structures_.size())
      if (Structure* s = structures_[i].get()) s->OnFixUpdate();
  for (const auto& entry : PlayerRoster::players)
    if (entry && entry->Controller) entry->Controller->OnFixUpdate();
}
