#include "combat/arena/ProjectilesPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ArenaStats.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "combat/arena/WeaponStats.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/arena/WeaponStatsRecords.h"
#include "combat/units/BagShape.h"
#include "combat/units/HitBox.h"
#include "combat/units/PlayerEntry.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/RunStatCatalog.h"
#include "combat/units/SpecialEffects.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformPrefetch.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "combat/arena/ArenaHost.h"

namespace {

// The built-in shots and blasts hit on the players' projectile layer, which touches the monsters
// (a Live rival's move to the neutral one when they fire).
constexpr int kShotLayer = RunLayers::IndexOf("Player_Projectiles");
static_assert(kShotLayer > 0);

// A small round player projectile: the hit area on the root.
const engine::Prefab& BuiltInProjectile() {
  static const engine::Prefab prefab("PlayerProjectile", [](engine::GameObject& o) {
    o.SetLayer(kShotLayer);
    o.AddComponent<engine::TriggerArea2D>().SetCircle(8.f);
    o.AddComponent<HitBox>();
    o.AddComponent<engine::SpriteRenderer>(engine::Sprite::Placeholder("PlayerProjectile", {16.f, 16.f}))
        .SetSortingOrder(ProjectileTemplates::kDrawOrder);
    o.AddComponent<PlayerProjectile>();
  });
  return prefab;
}

// A round blast: the hit area and the smoke on a child.
const engine::Prefab& BuiltInExplosion() {
  static const engine::Prefab prefab("PlayerExplosion", [](engine::GameObject& o) {
    o.SetLayer(kShotLayer);
    engine::GameObject& area = engine::GameObject::Create("HitBox", &o.transform());
    area.SetLayer(kShotLayer);
    area.AddComponent<engine::TriggerArea2D>().SetCircle(60.f);
    area.AddComponent<HitBox>();
    // The smoke takes the map's colour (PlayerExplosion); the flash over it is fire-bright, so
    // that a blast reads on any ground.
    engine::ParticleSettings smoke;
    smoke.bursts = {{0.f, 40}};
    smoke.sizeMin = 16.f;
    smoke.sizeMax = 28.f;
    smoke.endSize = 0.4f;
    smoke.speedMin = 60.f;
    smoke.speedMax = 160.f;
    smoke.lifetimeMin = 0.5f;
    smoke.lifetimeMax = 0.9f;
    smoke.drag = 1.5f;
    smoke.colorOverLifetime.keys = {{0.f, {1.f, 1.f, 1.f, 0.9f}}, {1.f, {0.5f, 0.5f, 0.5f, 0.f}}};
    engine::GameObject& particles = engine::GameObject::Create("Smoke", &o.transform());
    particles.AddComponent<engine::ParticleSystem>(smoke);
    engine::ParticleSettings fire;
    fire.bursts = {{0.f, 28}};
    fire.maxParticles = 32;
    fire.sizeMin = 22.f;
    fire.sizeMax = 36.f;
    fire.endSize = 0.2f;
    fire.speedMin = 120.f;
    fire.speedMax = 300.f;
    fire.lifetimeMin = 0.25f;
    fire.lifetimeMax = 0.45f;
    fire.drag = 2.f;
    fire.startColor = {1.f, 0.9f, 0.45f, 1.f};
    fire.colorOverLifetime.keys = {{0.f, {1.f, 1.f, 1.f, 1.f}}, {0.5f, {1.f, 0.6f, 0.2f, 1.f}}, {1.f, {0.7f, 0.15f, 0.05f, 0.f}}};
    engine::GameObject& flash = engine::GameObject::Create("Flash", &o.transform());
    flash.AddComponent<engine::ParticleSystem>(fire);
    o.AddComponent<PlayerExplosion>();
  });
  return prefab;
}

// Projectiles of a template made ahead for a wave: a quarter more than the last wave's peak (the
// weapons and their fire rates grow from wave to wave).
int MadeAhead(int peak) { return peak + peak / 4 + 2; }

// Explosions at once in a wave: at most one blast a death from an item that explodes on deaths, each
// counting down 3 s, so the wave's cap on live monsters; weapons' blasts come one a hit, and once a
// run has seen any the same cap is the measure (more only when they come faster than that).
const StatKey kExplodeOnDeath{"explode_on_death"};
size_t BlastsByTheCap(bool seenAny) {
  if (!seenAny) {
    const PlayerRunData* mine = PlayerRunData::Mine();
    const auto* onDeath = mine ? mine->GetList<EffectList<ItemExplodingEffect>>(kExplodeOnDeath) : nullptr;
    if (!onDeath || onDeath->empty()) return 0;
  }
  const int cap = PlayerRunData::LiveEnemyCap();
  return cap > 0 && cap < std::numeric_limits<int>::max() ? static_cast<size_t>(cap) : 0;
}

// The units one shot may hit: the first, then each pierce and bounce.
int HitsPerShot(const RangedWeaponStats& stats) {
  return 1 + std::max(stats.Piercing, 0) + std::max(stats.Bounce, 0);
}

// Cooldowns shorter than a frame fire once a frame.
constexpr float kShortestCooldown = 1.f / 60.f;
// A player's shot retires this far past its weapon's range.
constexpr float kRangeMargin = 100.f;
// The longest way from a monster to the screen's edge.
constexpr float kAcrossTheScreen = 2000.f;

// A player's shot flies out to its range and past it by the margin (a returning kind comes back as
// far); a bounce sends it on without a range, across the screen and on until its time off screen
// runs out.
float FlightSeconds(const RangedWeaponStats& stats) {
  const float speed = static_cast<float>(std::max(stats.ProjectileSpeed, 1));
  return 2.f * (static_cast<float>(std::max(stats.maxRange, 0)) + kRangeMargin) / speed +
         static_cast<float>(std::max(stats.Bounce, 0)) * (kAcrossTheScreen / speed + ShotFlight::kOffScreenTime);
}

// Room in the wave's cache scene for every object held for it to join it: each moves in and straight
// back to its own scene, so that its first move in the fight finds the cache's list grown.
void MakeRoomForHeld(engine::Scene* cache,
                     std::unordered_map<const engine::Prefab*, RingQueue<engine::Ref<Projectile>>>& shots,
                     RingQueue<engine::Ref<PlayerExplosion>>& blasts) {
  if (!cache) return;
  std::vector<std::pair<engine::GameObject*, engine::Scene*>> moved;
  const auto move = [&](engine::GameObject& object) {
    engine::Scene* home = object.scene();
    if (!home || home == cache) return;
    moved.emplace_back(&object, home);
    engine::SceneManager::MoveGameObjectToScene(object, *cache);
  };
  // By template name, so that they come back to their scene in the same order every run.
  std::vector<std::pair<const engine::Prefab*, RingQueue<engine::Ref<Projectile>>*>> byName;
  for (auto& [prefab, held] : shots) byName.emplace_back(prefab, &held);
  std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.first->name() < b.first->name(); });
  for (const auto& [prefab, held] : byName)
    for (size_t i = 0; i < held->size(); ++i)
      if (Projectile* p = held->at(i).get()) move(p->gameObject());
  for (size_t i = 0; i < blasts.size(); ++i)
    if (PlayerExplosion* e = blasts.at(i).get()) move(e->gameObject());
  for (const auto& [object, home] : moved) engine::SceneManager::MoveGameObjectToScene(*object, *home);
}

// The shots' transforms are scattered in memory: the move asks for the one this many shots ahead.
constexpr size_t kPrefetchAhead = 8;

}  // namespace

// --- pool ---

ProjectilesPool* ProjectilesPool::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<ProjectilesPool>();
  return instance_.get();
}

// A copy shares the idle queues, not the active projectiles: each is in one pool's list.
ProjectilesPool::ProjectilesPool(const ProjectilesPool& other)
    : BehaviourBase(other),
      DefaulPlayerProjectile(other.DefaulPlayerProjectile),
      DefaultExploionPrefabe(other.DefaultExploionPrefabe),
      projectiles_(other.projectiles_),
      explosions_(other.explosions_),
      liveExplosions_(other.liveExplosions_),
      explosionsAhead_(other.explosionsAhead_),
      cacheScene_(other.cacheScene_) {}

ProjectilesPool::~ProjectilesPool() { ReleaseActive(); }

void ProjectilesPool::Awake() {
  BehaviourBase::Awake();
  RunEvents::StatChanged += RunEvents::StatChangedEvent::DelegateType::Bind<&ProjectilesPool::OnRunStatChanged>(this);
  WeaponStatsCalculator::InstallUnitHooks();
  ReserveActive(256);
  liveExplosions_.reserve(32);
}

void ProjectilesPool::OnDestroy() {
  RunEvents::StatChanged -= RunEvents::StatChangedEvent::DelegateType::Bind<&ProjectilesPool::OnRunStatChanged>(this);
  if (instance_.get() == this) instance_.reset();
  ReleaseActive();
  BehaviourBase::OnDestroy();
}

const engine::Prefab* ProjectilesPool::DefaultProjectileTemplate() const {
  return DefaulPlayerProjectile ? DefaulPlayerProjectile : &BuiltInProjectile();
}

const engine::Prefab* ProjectilesPool::DefaultExplosionTemplate() const {
  return DefaultExploionPrefabe ? DefaultExploionPrefabe : &BuiltInExplosion();
}

void ProjectilesPool::CreateCache() {
  cacheScene_ = ArenaHost::Current().CreateCacheScene("ProjectilesScene");
  if (!cacheScene_) engine::log::Warn("projectiles: no run manager; pooled objects go to the active scene");
  Prefill();
}

void ProjectilesPool::Prefill() {
  // What a template draws when it is switched on it draws again when it is fired; the draws of
  // this making are taken back, so that the run's sequence is the one of a pool made on demand.
  const KeepRandomState kept;
  // The active list and its arrays, sized for every projectile made ahead in play at once.
  size_t all = active_.size();
  for (const auto& entry : lastPeaks_) all += static_cast<size_t>(MadeAhead(entry.second));
  ReserveActive(all);
  for (const auto& [prefab, peak] : lastPeaks_) {
    RingQueue<engine::Ref<Projectile>>& idle = projectiles_[prefab];
    InPlay& count = inPlay_[prefab];
    const int want = MadeAhead(peak);
    while (count.made < want) {
      engine::GameObject& object = Make(*prefab);
      Projectile* projectile = object.GetComponent<Projectile>();
      if (!projectile) {
        engine::Destroy(&object);
        break;
      }
      ++count.made;
      object.SetActive(false);
      idle.push(engine::Ref<Projectile>(projectile));
    }
  }
  ExpectWeaponShots();
  HoldProjectiles();
  PrefillExplosions();
  MakeRoomForHeld(LiveCacheScene(), heldProjectiles_, heldExplosions_);
}

int ProjectilesPool::HeldAhead(int peak) { return peak / 4 + 4; }

int ProjectilesPool::ShotsInFlight(int volley, float cooldownSeconds, float flightSeconds) {
  if (volley <= 0 || flightSeconds <= 0.f) return 0;
  const float between = std::max(cooldownSeconds, kShortestCooldown);
  return volley * (1 + static_cast<int>(std::ceil(flightSeconds / between)));
}

void ProjectilesPool::ExpectShots(const engine::Prefab* prefab, int atOnce) {
  if (atOnce <= 0) return;
  if (!prefab) prefab = DefaultProjectileTemplate();
  const auto it = std::find_if(expected_.begin(), expected_.end(), [prefab](const auto& e) { return e.first == prefab; });
  if (it == expected_.end()) expected_.emplace_back(prefab, atOnce);
  else it->second = std::max(it->second, atOnce);
}

int ProjectilesPool::ExpectedShots(const engine::Prefab* prefab) const {
  if (!prefab) prefab = DefaultProjectileTemplate();
  const auto it = std::find_if(expected_.begin(), expected_.end(), [prefab](const auto& e) { return e.first == prefab; });
  return it == expected_.end() ? 0 : it->second;
}

void ProjectilesPool::ExpectWeaponShots() {
  // The weapon bodies come in one a frame once the wave has started: their cards are read.
  for (const auto& player : PlayerRoster::players)
    if (player && player->RunData) ExpectWeaponShots(*player->RunData);
}

void ProjectilesPool::ExpectWeaponShots(const PlayerRunData& data) {
  // A card held more than once is a weapon each time; a placed shape's weapon is one of the list's
  // or a weapon of its own.
  std::vector<const WeaponCard*> armed(data.Weapons.begin(), data.Weapons.end());
  std::vector<const WeaponCard*> shaped;
  for (const BagShape* shape : data.BagShapes)
    if (const WeaponCard* card = shape ? shape->Weapon() : nullptr) shaped.push_back(card);
  for (const WeaponCard* card : shaped) {
    const auto it = std::find(armed.begin(), armed.end(), card);
    if (it != armed.end()) *it = nullptr;
  }
  std::erase(armed, nullptr);
  armed.insert(armed.end(), shaped.begin(), shaped.end());
  WeaponStatsCalculator::EffectPtrs effects;
  for (const WeaponCard* card : armed) {
    effects.clear();
    WeaponStatsCalculator::CardEffects(*card, effects);
    if (!card->IsRangedWeapon()) {
      const auto melee = WeaponStatsAssetOf(card->Stats, WeaponStats::Kind::Melee);
      if (melee) ExpectShotsFromHits(effects, 1, static_cast<float>(melee->coolDown) / 60.f, 1);
      continue;
    }
    const auto asset = WeaponStatsAssetOf(card->Stats, WeaponStats::Kind::Ranged);
    const auto* stats = static_cast<const RangedWeaponStats*>(asset.get());
    if (!stats) continue;
    const float cooldown = static_cast<float>(stats->coolDown) / 60.f;
    ExpectShots(stats->ProjectileScene(), ShotsInFlight(stats->NbProjectiles, cooldown, FlightSeconds(*stats)));
    ExpectShotsFromHits(effects, stats->NbProjectiles * HitsPerShot(*stats), cooldown, 1);
    for (const Effect* effect : effects)
      if (effect && effect->IsA(EffectKind::ExplodingEffect)) weaponBlasts_ = true;
  }
}

void ProjectilesPool::ExpectShotsFromHits(const std::vector<const Effect*>& effects, int hits, float cooldownSeconds,
                                          int gunners) {
  if (gunners <= 0) return;
  for (const Effect* e : effects) {
    if (!e || !e->IsA(EffectKind::ProjectilesOnHitEffect)) continue;
    const auto* onHit = static_cast<const ProjectilesOnHitEffect*>(e);
    const auto asset = WeaponStatsAssetOf(onHit->weaponStats, WeaponStats::Kind::Ranged);
    const auto* stats = static_cast<const RangedWeaponStats*>(asset.get());
    if (!stats) continue;
    ExpectShots(stats->ProjectileScene(), gunners * ShotsInFlight(hits * onHit->value, cooldownSeconds, FlightSeconds(*stats)));
  }
}

void ProjectilesPool::OnRunStatChanged(PlayerRunData& data, StatKey, int) {
  if (!structuresHeld_ || &data != PlayerRunData::Mine()) return;
  const auto* structures = data.GetList<EffectList<StructureEffect>>(RunStats::Structures);
  if (!structures || structures->size() <= *structuresHeld_) return;
  ExpectStructureShots(structureWaveSeconds_);
  PrefillHeldProjectiles();
}

void ProjectilesPool::ExpectStructureShots(float waveSeconds) {
  PlayerRunData* mine = PlayerRunData::Mine();
  const auto* structures = mine ? mine->GetList<EffectList<StructureEffect>>(RunStats::Structures) : nullptr;
  structureWaveSeconds_ = waveSeconds;
  structuresHeld_ = structures ? structures->size() : 0;
  if (!structures) return;
  const auto* reduction = mine->GetList<EffectList<Effect>>(arena_stats::StructuresCooldownReduction);
  for (const EffectRef<StructureEffect>& ref : *structures) {
    const StructureEffect* effect = ref.get();
    if (!effect || effect->value <= 0) continue;
    const int placings =
        EntitySpawnerManager::StructurePlacings(EntitySpawnerManager::StructurePeriod(*effect, reduction), waveSeconds);
    const int gunners = std::min(effect->value * placings, EntitySpawnerManager::MaxStructures + 1);
    // Its stats asset is made now, not at its first placing in the fight.
    const auto asset = WeaponStatsAssetOf(effect->Stats, WeaponStats::Kind::Ranged);
    const auto* stats = static_cast<const RangedWeaponStats*>(asset.get());
    if (!stats) continue;
    const float cooldown = static_cast<float>(stats->coolDown) / 60.f;
    const int volley = std::max(stats->NbProjectiles, 1);
    const int shots = gunners * ShotsInFlight(volley, cooldown, FlightSeconds(*stats));
    ExpectShots(stats->ProjectileScene(), shots);
    ExpectShotsFromHits(effect->Effects, volley * HitsPerShot(*stats), cooldown, gunners);
    // Each shot of a structure computes the stats of its projectiles-on-hit effects into a record
    // of its own, which stays with the shot until it is fired again and goes on with the shots
    // fired from the units it hits: records for all of its shots, held or in flight.
    for (const Effect* e : effect->Effects) {
      if (!e || !e->IsA(EffectKind::ProjectilesOnHitEffect)) continue;
      const auto* onHit = static_cast<const ProjectilesOnHitEffect*>(e);
      const auto onHitAsset = WeaponStatsAssetOf(onHit->weaponStats, WeaponStats::Kind::Ranged);
      const auto* onHitStats = static_cast<const RangedWeaponStats*>(onHitAsset.get());
      const std::unique_ptr<RangedWeaponStats> like =
          WeaponStatsCalculator::CalculateRangedStats(mine, onHitStats, -1, nullptr, nullptr, false, nullptr);
      const size_t most = std::max(WeaponStatsRecords::MostHeld(onHitStats),
                                   static_cast<size_t>(2 * shots + HeldAhead(shots)));
      WeaponStatsRecords::KeepFreeLike(*like, onHitStats, most + 1);
    }
  }
}

void ProjectilesPool::ExpectShotsOf(const engine::GameObject& monster, int gunners) {
  if (gunners <= 0) return;
  std::vector<ShootingAttackBehavior*> parts;
  monster.GetComponentsInChildren(parts, true);
  for (const ShootingAttackBehavior* part : parts) {
    // A monster's shot flies to the screen's edge and on until its time off screen runs out.
    const float flight = kAcrossTheScreen / static_cast<float>(std::max(part->ProjectileSpeed, 1)) + ShotFlight::kOffScreenTime;
    ExpectShots(part->ProjectileScene, gunners * ShotsInFlight(part->NumberProjectiles, part->CoolDown / 60.f, flight));
  }
}

void ProjectilesPool::PrefillHeldProjectiles() {
  HoldProjectiles();
  MakeRoomForHeld(LiveCacheScene(), heldProjectiles_, heldExplosions_);
}

void ProjectilesPool::HoldProjectiles() {
  // Past the wave's own idle shots: more held back unwoken, taken only once those are all out.
  for (const auto& [prefab, peak] : lastPeaks_) {
    int& most = mostInPlay_[prefab];
    most = std::max(most, peak);
  }
  bool suspended = false;
  size_t all = active_.size();
  const auto hold = [&](const engine::Prefab* prefab) {
    RingQueue<engine::Ref<Projectile>>& held = heldProjectiles_[prefab];
    held.erase_if([](const engine::Ref<Projectile>& p) { return !p; });  // less any that went with their scene
    const auto most = mostInPlay_.find(prefab);
    const int expected = ExpectedShots(prefab);
    // Its entries in this wave's tables are made now, not at its first shot.
    RingQueue<engine::Ref<Projectile>>& idle = projectiles_[prefab];
    const int made = inPlay_[prefab].made;
    // A kind the wave is known to fire is held for the most it may have in play at once, this wave's
    // gunners or any wave's peak, past the wave's own; any other for a margin past its peak.
    const int mostSoFar = most == mostInPlay_.end() ? 0 : most->second;
    const int need = std::max(mostSoFar, expected);
    const size_t want = static_cast<size_t>(expected > 0 ? std::max(need - made, 0) + HeldAhead(need) : HeldAhead(mostSoFar));
    if (held.size() < want) {
      if (!suspended) engine::SceneManager::Suspend();
      suspended = true;
      while (held.size() < want) {
        engine::GameObject& object = engine::Instantiate(*prefab);
        object.SetActive(false);
        Projectile* projectile = object.GetComponent<Projectile>();
        if (!projectile) {
          engine::Destroy(&object);
          break;
        }
        if (auto* shot = dynamic_cast<PlayerProjectile*>(projectile)) shot->MakeReady();
        held.push(engine::Ref<Projectile>(projectile));
      }
    }
    // Room in the wave's queue for all of them back at once.
    const size_t room = static_cast<size_t>(made) + held.size();
    idle.reserve(room);
    all += room;
  };
  for (const auto& entry : lastPeaks_) hold(entry.first);
  for (const auto& entry : expected_)
    if (std::none_of(lastPeaks_.begin(), lastPeaks_.end(), [&](const auto& p) { return p.first == entry.first; })) hold(entry.first);
  if (suspended) engine::SceneManager::Resume();
  // The active list and its arrays, for every one of them in play at once.
  ReserveActive(all);
}

int ProjectilesPool::HeldProjectileCount(const engine::Prefab* prefab) const {
  const auto it = heldProjectiles_.find(prefab ? prefab : DefaultProjectileTemplate());
  return it == heldProjectiles_.end() ? 0 : static_cast<int>(it->second.size());
}

void ProjectilesPool::PrefillExplosions() {
  const size_t want = std::max(explosionsAhead_ > 0 ? static_cast<size_t>(MadeAhead(explosionsAhead_)) : size_t{0},
                               BlastsByTheCap(explosionsAhead_ > 0 || weaponBlasts_));
  // Those held from earlier waves, less any that went with their scene.
  heldExplosions_.erase_if([](const engine::Ref<PlayerExplosion>& held) { return !held; });
  // Room for all of them back in this wave's queue and counting down at once.
  liveExplosions_.reserve(std::max(want, liveExplosions_.capacity()));
  if (explosions_.capacity() < want) explosions_ = RingQueue<engine::Ref<PlayerExplosion>>(want);
  if (heldExplosions_.size() >= want) return;
  // Made switched off before any part wakes: no sound, no draw, no physics area. They wait in the
  // scene that makes them (the run's) until first taken, when they wake and join the wave's cache
  // as one made then would, in the order they were made.
  engine::SceneManager::Suspend();
  while (heldExplosions_.size() < want) {
    engine::GameObject& object = engine::Instantiate(*DefaultExplosionTemplate());
    object.SetActive(false);
    PlayerExplosion* explosion = object.GetComponent<PlayerExplosion>();
    if (!explosion) {
      engine::log::Error("explosions: the template has no explosion on its root");
      engine::Destroy(&object);
      break;
    }
    explosion->MakeReady();
    heldExplosions_.push(engine::Ref<PlayerExplosion>(explosion));
  }
  engine::SceneManager::Resume();
}

int ProjectilesPool::PeakInPlay(const engine::Prefab* prefab) const {
  const auto it = inPlay_.find(prefab ? prefab : DefaultProjectileTemplate());
  return it == inPlay_.end() ? 0 : it->second.peak;
}

void ProjectilesPool::ClearCache() {
  // This wave's peaks are the next wave's start.
  lastPeaks_.clear();
  for (const auto& [prefab, count] : inPlay_)
    if (count.peak > 0) lastPeaks_.emplace_back(prefab, count.peak);
  // In template order by name, so that the next wave makes them in the same order every run.
  std::sort(lastPeaks_.begin(), lastPeaks_.end(), [](const auto& a, const auto& b) { return a.first->name() < b.first->name(); });
  inPlay_.clear();
  expected_.clear();
  structuresHeld_.reset();
  weaponBlasts_ = false;
  explosionsAhead_ = std::max(explosionsAhead_, explosionPeak_);
  explosionPeak_ = 0;
  explosions_.clear();
  projectiles_.clear();
  ReleaseActive();
  liveExplosions_.clear();
}

void ProjectilesPool::ReleaseActive() {
  while (!moving_.empty()) {
    Projectile* p = moving_.back();
    RemoveActiveAt(moving_.size() - 1);
    p->poolIndex = -1;
    p->activeIn_.pool = nullptr;
  }
}

engine::Scene* ProjectilesPool::LiveCacheScene() const {
  if (!cacheScene_) return nullptr;
  for (engine::Scene* s : engine::SceneManager::allScenes())
    if (s == cacheScene_) return s;
  return nullptr;  // unloaded since
}

engine::GameObject& ProjectilesPool::Make(const engine::Prefab& prefab) {
  engine::GameObject& object = engine::Instantiate(prefab);
  if (engine::Scene* scene = LiveCacheScene()) engine::SceneManager::MoveGameObjectToScene(object, *scene);
  return object;
}

void ProjectilesPool::ReserveActive(size_t count) {
  active_.reserve(count);
  moving_.reserve(count);
  flights_.reserve(count);
  transforms_.reserve(count);
  handles_.reserve(count);
  freeHandles_.reserve(count);
}

void ProjectilesPool::AddActive(Projectile* projectile) {
  if (!projectile->cachedTransform_) projectile->cachedTransform_ = &projectile->transform();
  ShotFlight flight = projectile->ownFlight_;
  flight.SetBit(ShotFlight::kOwnFrameStep, projectile->HasOwnFrameStep());
  uint32_t slot;
  if (freeHandles_.empty()) {
    slot = static_cast<uint32_t>(handles_.size());
    handles_.emplace_back();
  } else {
    slot = freeHandles_.back();
    freeHandles_.pop_back();
  }
  HandleSlot& h = handles_[slot];
  h.shot = projectile;
  ++h.generation;
  projectile->activeIn_.handle = {slot, h.generation};
  projectile->poolIndex = static_cast<int>(active_.size());
  projectile->activeIn_.pool = this;
  active_.emplace_back(projectile);
  moving_.push_back(projectile);
  flights_.push_back(flight);
  transforms_.push_back(projectile->cachedTransform_);
}

void ProjectilesPool::RemoveActiveAt(size_t i) {
  // The flight goes back to the projectile, and its handle names nothing from now on.
  Projectile* leaving = moving_[i];
  leaving->ownFlight_ = flights_[i];
  HandleSlot& h = handles_[leaving->activeIn_.handle.slot];
  h.shot = nullptr;
  ++h.generation;
  freeHandles_.push_back(leaving->activeIn_.handle.slot);
  leaving->activeIn_.handle = {};
  const size_t last = moving_.size() - 1;
  if (i != last) {
    active_[i] = std::move(active_[last]);
    moving_[i] = moving_[last];
    flights_[i] = flights_[last];
    transforms_[i] = transforms_[last];
    moving_[i]->poolIndex = static_cast<int>(i);
  }
  active_.pop_back();
  moving_.pop_back();
  flights_.pop_back();
  transforms_.pop_back();
}

void ProjectilesPool::ForgetActive(Projectile* projectile) {
  const int i = projectile->poolIndex;
  if (i >= 0 && i < static_cast<int>(moving_.size()) && moving_[static_cast<size_t>(i)] == projectile)
    RemoveActiveAt(static_cast<size_t>(i));
  projectile->poolIndex = -1;
  projectile->activeIn_.pool = nullptr;
}

Projectile* ProjectilesPool::DequeueProjectile(const engine::Prefab* prefab) {
  if (!prefab) prefab = DefaultProjectileTemplate();
  auto it = projectiles_.find(prefab);
  if (it != projectiles_.end()) {
    while (!it->second.empty()) {
      engine::Ref<Projectile> idle = it->second.pop();
      if (Projectile* p = idle.get()) {  // skips one destroyed with an unloaded scene
        AddActive(p);
        InPlay& count = inPlay_[prefab];
        count.peak = std::max(count.peak, count.made - static_cast<int>(it->second.size()));
        return p;
      }
    }
  } else {
    it = projectiles_.try_emplace(prefab).first;
  }
  // One held back from before the fight joins the cache where one made now would, and wakes.
  Projectile* projectile = nullptr;
  if (const auto held = heldProjectiles_.find(prefab); held != heldProjectiles_.end()) {
    while (!projectile && !held->second.empty()) projectile = held->second.pop().get();
    if (projectile) {
      if (engine::Scene* scene = LiveCacheScene()) engine::SceneManager::MoveGameObjectToScene(projectile->gameObject(), *scene);
      projectile->gameObject().SetActive(true);
    }
  }
  engine::GameObject& object = projectile ? projectile->gameObject() : Make(*prefab);
  if (!projectile) projectile = object.GetComponent<Projectile>();
  if (!projectile) {
    engine::log::Error("projectiles: template \"{}\" has no projectile on its root", prefab->name());
    engine::Destroy(&object);
    return nullptr;
  }
  AddActive(projectile);
  InPlay& count = inPlay_[prefab];
  ++count.made;
  count.peak = std::max(count.peak, count.made - static_cast<int>(it->second.size()));
  return projectile;
}

void ProjectilesPool::EnqueueProjectile(Projectile* projectile) {
  if (!projectile) return;
  ForgetActive(projectile);
  const engine::Prefab* prefab = projectile->Prefab();
  const auto it = prefab ? projectiles_.find(prefab) : projectiles_.end();
  if (it == projectiles_.end()) return;  // no known template: it stays off, outside every queue
  it->second.push(engine::Ref<Projectile>(projectile));
}

PlayerExplosion* ProjectilesPool::DequeueExplosion() {
  PlayerExplosion* explosion = nullptr;
  while (!explosion && !explosions_.empty()) explosion = explosions_.pop().get();
  while (!explosion && !heldExplosions_.empty()) {
    explosion = heldExplosions_.pop().get();
    if (explosion)
      if (engine::Scene* scene = LiveCacheScene()) engine::SceneManager::MoveGameObjectToScene(explosion->gameObject(), *scene);
  }
  if (!explosion) {
    engine::GameObject& object = Make(*DefaultExplosionTemplate());
    explosion = object.GetComponent<PlayerExplosion>();
    if (!explosion) {
      engine::log::Error("explosions: the template has no explosion on its root");
      engine::Destroy(&object);
      return nullptr;
    }
  }
  explosion->gameObject().SetActive(true);
  liveExplosions_.push_back({engine::Ref<PlayerExplosion>(explosion), PlayerExplosion::kLifetime});
  explosionPeak_ = std::max(explosionPeak_, static_cast<int>(liveExplosions_.size()));
  return explosion;
}

void ProjectilesPool::EnqueueExplosion(PlayerExplosion* explosion) {
  if (explosion) explosions_.push(engine::Ref<PlayerExplosion>(explosion));
}

int ProjectilesPool::IdleCount(const engine::Prefab* prefab) const {
  const auto it = projectiles_.find(prefab ? prefab : DefaultProjectileTemplate());
  return it == projectiles_.end() ? 0 : static_cast<int>(it->second.size());
}

void ProjectilesPool::OnUpdate() { Tick(engine::Time::deltaTime()); }

void ProjectilesPool::Tick(float dt) {
  // From the end: a projectile that retires leaves its slot to the last one, already moved.
  // A straight shot's step reads its flight record and writes its transform; the object itself is
  // read only by a kind with its own frame step, or to retire the shot.
  for (size_t i = flights_.size(); i-- > 0;) {
    if (i >= flights_.size()) continue;
    if (i >= kPrefetchAhead) engine::PrefetchPose(transforms_[i - kPrefetchAhead]);
    ShotFlight& flight = flights_[i];
    if (flight.state & ShotFlight::kOwnFrameStep) [[unlikely]] {
      moving_[i]->OnUpdate(dt);
    } else if (flight.Step(*transforms_[i], dt, true)) {
      moving_[i]->SetTobeDisabled();
    }
  }
  for (size_t i = liveExplosions_.size(); i-- > 0;) {
    LiveExplosion& live = liveExplosions_[i];
    PlayerExplosion* e = live.explosion.get();
    live.timeLeft -= dt;
    if (e && live.timeLeft > 0.f) continue;
    engine::Ref<PlayerExplosion> done = std::move(live.explosion);
    liveExplosions_[i] = std::move(liveExplosions_.back());
    liveExplosions_.pop_back();
    if (PlayerExplosion* finished = done.get()) finished->Recycle();
  }
}
