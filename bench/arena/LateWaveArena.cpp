/*
 * Runs the wave on the game's own objects, with physics, spawner, projectile pool and loot all
 * live. The constructor resets the engine's global state, installs the run's singletons, builds
 * the templates in code and fills the arena; the destructor takes the scene and singletons down
 * again. As that state is global, only one instance may exist at a time. Frame() fires for the
 * monsters and walks the gunners, lets the main loop run, then drives the loot. Deaths and pickups
 * come back through callbacks, which spawn replacements to keep the load up.
 */
#include "bench/arena/LateWaveArena.h"

#include <cmath>

#include "bench/common/LocalPlayer.h"
#include "combat/arena/EnemyProjectile.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/MonsterController.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/RangeWeapon.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/SpawnZone.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/units/EffectPoolManager.h"
#include "combat/units/HitBox.h"
#include "combat/units/ParticleEvent.h"
#include "combat/units/HurtBox.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "framework/UpdateManager.h"
#include "combat/units/PlayerEntry.h"
#include "run/GameManager.h"
#include "run/RunArenaHost.h"
#include "combat/arena/ArenaHost.h"
#include "framework/GameUtils.h"
#include "run/PlayerController.h"
#include "run/PlayerManager.h"

namespace bench {

using engine::Vec2;
using L = LateWaveLoad;

namespace {
int LayerOf(const char* name) { return RunLayers::IndexOf(name); }

// Each object carries its own layer, so setting the parent's alone would leave the children on
// theirs.
void SetLayerDeep(engine::GameObject& o, int layer) {
  o.SetLayer(layer);
  for (engine::Transform* child : o.transform().children()) SetLayerDeep(child->gameObject(), layer);
}
}  // namespace

LateWaveArena::LateWaveArena(const LateWaveLoad& load) : load_(load) {
  engine::MainLoop::ResetForTests();
  engine::Time::SetFixedDeltaTime(L::kFrame);
  engine::PhysicsSystem2D::ResetForTests();
  // The clock round the physics hook: the first hook runs before the world's, the second after.
  stepHooks_[0] = engine::MainLoop::AddHook(engine::LoopPhase::FixedStep,
                                            [this] { stepStart_ = std::chrono::steady_clock::now(); });
  // Has to stay between the two AddHook calls: the clocks bracket whatever is hooked between them.
  engine::PhysicsSystem2D::Install();
  stepHooks_[1] = engine::MainLoop::AddHook(engine::LoopPhase::FixedStep, [this] {
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart_).count();
  });
  RunLayers::Install();
  // The arena reaches the run through the run's own implementation, as in the game.
  static RunArenaHost host;
  // The host is static because its pointer stays installed after this object is gone; the
  // destructor does not take it back.
  ArenaHost::Install(&host);
  GameUtils::runCamera = []() -> const engine::Camera* { return ArenaHost::Current().MainCamera(); };
  engine::Random::Global().Seed(7);

  db_ = std::make_shared<GameData>();
  GameData::SetInstance(db_);
  // Emptied first so that the local player is the front entry, which gunner 0 takes over in
  // AddGunner().
  PlayerManager::players.clear();
  AddLocalPlayer();
  difficulty_.LevelTime = std::vector<int>(20, 20);
  difficulty_.CurMaxEnemies = 1 << 20;
  // Points into this object, so the destructor has to set it back to null.
  PlayerRunData::Difficulty = &difficulty_;
  PlayerRunData::WaveIndex = 15;

  engine::GameObject::Create("Updates").AddComponent<UpdateManager>();
  engine::GameObject& run = engine::GameObject::Create("Run");
  GameManager& manager = run.AddComponent<GameManager>();
  manager.MainRenderCamera = &run.AddComponent<engine::Camera>();
  GameManager::SetMatchState(MatchState::Playing);
  // The hit particles' pool, as a run scene has it.
  sparksTemplate_ = std::make_unique<engine::Prefab>("Sparks", [](engine::GameObject& o) {
    o.AddComponent<engine::ParticleSystem>();
    o.AddComponent<ParticleEvent>();
  });
  // The templates are members handed out as raw pointers. They have to outlive the scene, which
  // the destructor shuts down before the members go.
  engine::GameObject::Create("Effects").AddComponent<EffectPoolManager>().HitPartycle = sparksTemplate_.get();

  shotTemplate_ = std::make_unique<engine::Prefab>("Shot", [](engine::GameObject& o) {
    o.SetLayer(LayerOf("Player_Projectiles"));
    o.AddComponent<engine::TriggerArea2D>().SetCircle(L::kShotRadius);
    o.AddComponent<HitBox>();
    o.AddComponent<PlayerProjectile>().SetDestroyOnLeavingScreen(false);  // the gunners roam the whole arena
  });
  monsterShotTemplate_ = std::make_unique<engine::Prefab>("MonsterShot", [](engine::GameObject& o) {
    o.SetLayer(LayerOf("Enemy_Projectiles"));
    o.AddComponent<engine::TriggerArea2D>().SetCircle(L::kEnemyShotRadius);
    o.AddComponent<HitBox>();
    o.AddComponent<EnemyProjectile>().SetDestroyOnLeavingScreen(false);  // retired by its flight time
  });
  // A ring with room for the shots in the air at once: a monster fires every kEnemyShotTicks
  // frames and a shot lives kEnemyShotFrames. With 200 monsters, 40 and 120, that would be 600
  // plus 64 spare. It does not grow; MonsterShots() holds fire when it is full.
  flying_.resize(static_cast<size_t>(load_.monsters) * L::kEnemyShotFrames / L::kEnemyShotTicks + 64);
  pool_ = &run.AddComponent<ProjectilesPool>();
  pool_->DefaulPlayerProjectile = shotTemplate_.get();
  ProjectilesPool::SetInstance(pool_);
  pool_->CreateCache();
  spawner_ = &run.AddComponent<EntitySpawnerManager>();
  manager.EntitySpawnerManager = spawner_;

  engine::GameObject& zoneObject = engine::GameObject::Create("SpawnZone");
  zoneObject.SetLayer(LayerOf("SpawnZone"));
  const float h = load_.half;
  const Vec2 outline[] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  zoneObject.AddComponent<engine::TriggerArea2D>().SetPolygon(outline);
  zoneObject.AddComponent<SpawnZone>().Setup();

  // Monsters as a template would build them: a kinematic body, the controller and its walk, and
  // one area that is both the contact area (touches players) and the hurt area (touched by shots
  // and found by the weapons' search), as the templates build a monster whose two are one circle.
  monsterTemplate_ = std::make_shared<engine::Prefab>("Walker", [](engine::GameObject& o) {
    o.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
    o.AddComponent<MonsterController>();
    o.AddComponent<TargetRandPosMovementBehavior>();
    engine::GameObject& body = engine::GameObject::Create("Body", &o.transform());
    body.SetLayer(LayerOf("Enemy_Body"));
    body.AddComponent<engine::TriggerArea2D>().SetCircle(L::kMonsterRadius);
    body.AddComponent<HitBox>();
    body.AddComponent<HurtBox>();
  });
  UnitTemplates::Register("Bench/Walker", monsterTemplate_);
  monsterStats_.PrefabPath = "Bench/Walker";
  monsterStats_.Speed = static_cast<int>(L::kMonsterSpeed);
  monsterStats_.Health = L::kMonsterHealth;
  // Subscribed before the first spawn: a monster made earlier would have no death listener, so its
  // death would not be counted, drop nothing and bring no successor.
  spawner_->OnEntitySpawn += engine::Delegate<Unit*, UnitType>::Lambda(this, this, [this](Unit* u, UnitType) {
    OnMonsterMade(u);
  });
  for (int i = 0; i < load_.monsters; ++i) {
    SpawnRequest request;
    request.Set(UnitType::ENEMY, RandomPoint(), &monsterStats_);
    spawner_->SpawnEntity(request);
  }

  // A ranged weapon that fires two shots at the nearest monster within its range.
  gunCard_.CardNumber = 20001;
  gunCard_.ItemName = "bench_gun";
  gunCard_.AttackType = AttackType::SHOOT;
  gunCard_.Stats = {{"damage", L::kShotDamage},     {"coolDown", L::kCooldownTicks},
                    {"maxRange", L::kWeaponRange},  {"Piercing", 0},
                    {"ProjectileSpeed", static_cast<int>(L::kShotSpeed)}, {"NbProjectiles", L::kShotsPerAttack}};
  weaponTemplate_ = std::make_unique<engine::Prefab>("Gun", [](engine::GameObject& o) {
    RangeWeapon::BuildTemplate(o);
    // Comes after BuildTemplate(), so that any children it adds get the layer too.
    SetLayerDeep(o, LayerOf("Player_Weapon"));
  });
  for (int g = 0; g < load_.gunners; ++g) AddGunner(g);

  dropTemplate_ = std::make_unique<engine::Prefab>("Coin", [](engine::GameObject& o) {
    o.SetLayer(LayerOf("Pickup"));
    auto& area = o.AddComponent<engine::TriggerArea2D>();
    area.SetCircle(L::kDropRadius);
    // The link from area to loot: the gunners' trigger callbacks are handed only the area and read
    // the PickupLoot back from its attachment.
    area.SetAttachment(&o.AddComponent<PickupLoot>());
  });
  loot_.Template = dropTemplate_.get();
  // While fewer drops lie about than at the start, a picked one is replaced by one at a random point.
  loot_.OnBooked = [this](PickupLoot&) {
    ++pickups_;
    if (DropsLying() < static_cast<size_t>(load_.drops)) loot_.Spawn(PickupType::Gold, nullptr, RandomPoint(), 20, 40, false);
  };
  for (int i = 0; i < load_.drops; ++i) loot_.Spawn(PickupType::Gold, nullptr, RandomPoint(), 20, 40, false);
}

// Gives a gunner two areas: the one on the child object starts drops flying to the gunner, the one
// on the body picks them up. It needs the weapon template and the card, so the constructor calls
// it once both are set up.
void LateWaveArena::AddGunner(int index) {
  engine::GameObject& body = engine::GameObject::Create("Gunner");
  body.SetLayer(LayerOf("Player"));
  body.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
  auto& area = body.AddComponent<engine::TriggerArea2D>();
  area.SetCircle(L::kBodyRadius);
  area.onTriggerEnter += engine::Delegate<engine::TriggerArea2D*>::Bind<&LateWaveArena::OnBodyEntered>(this);
  engine::GameObject& magnet = engine::GameObject::Create("Magnet", &body.transform());
  magnet.SetLayer(LayerOf("Player_Reach"));
  auto& reach = magnet.AddComponent<engine::TriggerArea2D>();
  reach.SetCircle(L::kMagnetRadius);
  engine::Transform* at = &body.transform();
  // The event names only the area that came in, so the lambda carries the gunner's transform
  // along.
  reach.onTriggerEnter += engine::Delegate<engine::TriggerArea2D*>::Lambda(
      this, at, [this, at](engine::TriggerArea2D* other) { OnMagnetEntered(at, other); });

  // Gunner 0 uses the local player's entry; the others get their own, gunner 3 with account 103.
  // `entry` stays valid after the move below, as moving a unique_ptr leaves the object where it
  // is.
  PlayerEntry* entry = index == 0 ? PlayerManager::players.front().get() : nullptr;
  if (!entry) {
    auto made = std::make_unique<PlayerEntry>();
    made->AccountId = 100 + index;
    made->RunData = std::make_unique<PlayerRunData>(made.get());
    made->RunData->ResetRun(false);
    entry = made.get();
    PlayerManager::players.push_back(std::move(made));
  }
  PlayerController& player = body.AddComponent<PlayerController>();
  player.Info = entry;
  entry->Controller = &player;
  body.transform().SetPosition(RandomPoint());
  for (int w = 0; w < L::kWeaponsPerGunner; ++w) {
    const float angle = static_cast<float>(w) * 2.f * engine::math::kPi / L::kWeaponsPerGunner;
    engine::GameObject& object =
        engine::Instantiate(*weaponTemplate_, &body.transform());
    object.transform().SetLocalPosition(Vec2{std::cos(angle), std::sin(angle)} * 30.f);
    auto* gun = object.GetComponent<RangeWeapon>();
    player.CurrentWeapons.push_back(gun);
    weapons_.push_back(gun);
  }
  // A loop of its own, so that CurrentWeapons is complete before the first weapon is enabled.
  for (WeaponBase* gun : player.CurrentWeapons) gun->WeaponEnable(&player, &gunCard_);
  gunners_.push_back({&player, &body.transform(), RandomPoint()});
}

LateWaveArena::~LateWaveArena() {
  // The hooks go first, as their lambdas hold `this`, and the loot lets go of its cache while the
  // scene still stands. The players are cleared only after the scene, because the controllers in
  // it point at their entries.
  for (uint32_t hook : stepHooks_) engine::MainLoop::RemoveHook(hook);
  loot_.ClearCache();
  engine::SceneManager::Shutdown();
  engine::PhysicsSystem2D::ResetForTests();
  UnitTemplates::Clear();
  ProjectilesPool::SetInstance(nullptr);
  SpawnZone::SetInstance(nullptr);
  PlayerManager::players.clear();
  PlayerRunData::Difficulty = nullptr;
  PlayerRunData::WaveIndex = 0;
  GameData::SetInstance(nullptr);
  engine::MainLoop::ResetForTests();
}

Vec2 LateWaveArena::RandomPoint() {
  const float h = load_.half - 50.f;
  return {random_.Range(-h, h), random_.Range(-h, h)};
}

void LateWaveArena::OnMonsterMade(Unit* unit) {
  unit->AddUnitDead(Unit::UnitDeadListener::Bind<&LateWaveArena::OnMonsterDied>(this));
}

void LateWaveArena::OnMonsterDied(Unit* unit, Unit* killer) {
  if (!killer) return;  // cleared by the wave's end, not killed
  ++deaths_;
  for (int i = 0; i < L::kDropsPerDeath; ++i)
    loot_.Spawn(PickupType::Gold, nullptr, unit->transform().position(), 20, 40, false);
  // One request for each kill makes up for the monster lost. The stats are passed by address, so
  // they have to stay a member, not a local.
  spawner_->OnSpawnEnemyRequested(&monsterStats_, RandomPoint());
}

void LateWaveArena::OnMagnetEntered(engine::Transform* gunner, engine::TriggerArea2D* other) {
  PickupLoot* loot = other ? other->attachment<PickupLoot>() : nullptr;
  // The first magnet to touch a drop keeps it; a second gunner's does not pull it away.
  if (loot && !loot->IsPicked() && !loot->AttractedBy) loot->SetConsumablesAttractedBy(gunner);
}

void LateWaveArena::OnBodyEntered(engine::TriggerArea2D* other) {
  if (PickupLoot* loot = other ? other->attachment<PickupLoot>() : nullptr) loot->Pickup();
}

void LateWaveArena::StepGunners() {
  const float step = L::kGunnerSpeed * L::kFrame;
  for (Gunner& g : gunners_) {
    const Vec2 at = g.transform->position();
    Vec2 to = g.target - at;
    if (to.SqrMagnitude() < step * step) {
      g.target = RandomPoint();
      to = g.target - at;
    }
    g.transform->SetPosition(at + to.Normalized() * step);
  }
  // The weapons are stepped by hand after the walk, so they aim from where their gunner now
  // stands.
  for (WeaponBase* w : weapons_) {
    w->OnFixedUpdate();
    w->OnUpdate();
  }
}

void LateWaveArena::MonsterShots() {
  ++frame_;
  // The shots all get the same flight time, so they run out in the order they were added and
  // looking at the head is enough.
  while (flyingCount_ > 0 && flying_[flyingHead_].until <= frame_) {
    // A shot may be gone before its time; the handle then resolves to null and only the ring slot
    // is freed.
    if (Projectile* shot = pool_->Resolve(flying_[flyingHead_].shot)) shot->SetTobeDisabled();
    flyingHead_ = (flyingHead_ + 1) % flying_.size();
    --flyingCount_;
  }
  const std::vector<engine::Ref<Unit>>& monsters = spawner_->Enemies();
  // The same turns as in FlatLateWave, but k is a place in the spawner's list, not a fixed slot.
  // Were the interval 40, frame 1 would start at place 39 and frame 40 at place 0.
  for (size_t k = (L::kEnemyShotTicks - frame_ % L::kEnemyShotTicks) % L::kEnemyShotTicks; k < monsters.size();
       k += L::kEnemyShotTicks) {
    Unit* monster = monsters[k].get();
    // With the ring full, the write below would land on the head and lose track of a shot still
    // flying.
    if (!monster || monster->IsDead || flyingCount_ == flying_.size()) continue;
    const Vec2 from = monster->transform().position();
    const Vec2 to = gunners_[k % gunners_.size()].transform->position() - from;
    const float length = to.Magnitude();
    const Vec2 direction = length > 0.f ? to / length : Vec2{1.f, 0.f};
    Projectile* shot = pool_->DequeueProjectile(monsterShotTemplate_.get());
    if (!shot) continue;
    shot->SetFrom(monster, false, nullptr);
    shot->InitData(direction * L::kEnemyShotSpeed, from, monsterShotTemplate_.get(), nullptr);
    shot->SetDamage(5, 1.f, 0.f, 0.f, std::nullopt, false);
    // Wraps round: with 664 slots, the head at 660 and 10 in flight, the new entry goes to 670 %
    // 664 = 6. A failed dequeue has left the loop before this, so it takes no slot.
    flying_[(flyingHead_ + flyingCount_++) % flying_.size()] = {shot->Handle(), frame_ + L::kEnemyShotFrames};
  }
}

// Reads the first monster still there, which stands for the others, as they are spawned from one
// set of stats; 0 when there is none.
int LateWaveArena::MonsterHealth() const {
  for (const engine::Ref<Unit>& u : spawner_->Enemies())
    if (const Unit* m = u.get()) return m->MaxStats.health;
  return 0;
}

// Gunners and new shots are put in place before RunFrame(), so the physics step inside it sees
// where they are now. The loot follows, once that step's triggers have started flights and
// pickups.
void LateWaveArena::Frame() {
  MonsterShots();
  StepGunners();
  engine::MainLoop::RunFrame(L::kFrame);
  loot_.Drive();
}

// Runs one piece of the frame alone. No part calls MonsterShots(), so frame_ stands still and no
// monster shot is fired or timed out here. A number outside 0 to 3 drives the loot.
void LateWaveArena::Part(int part) {
  switch (part) {
    case 0: StepGunners(); break;
    case 1:
      spawner_->OnFixedUpdate();
      spawner_->OnUpdate();
      break;
    case 2: pool_->Tick(L::kFrame); break;
    // Called directly, not through the main loop, so the clock hooks do not run and stepSeconds_
    // does not grow.
    case 3: engine::PhysicsSystem2D::FixedStep(L::kFrame); break;
    default: loot_.Drive(); break;
  }
}

LateWaveArena::Tally LateWaveArena::tally() const {
  Tally t;
  // The weapons count their own attacks, so the total is summed on demand, while deaths and
  // pickups are counted in the callbacks.
  for (const WeaponBase* w : weapons_) t.attacks += static_cast<uint64_t>(w->AttackTimes);
  t.deaths = deaths_;
  t.pickups = pickups_;
  return t;
}

size_t LateWaveArena::LiveMonsters() const { return spawner_->Enemies().size(); }
// Monster shots are taken from the same pool, so they are in this count too.
size_t LateWaveArena::ShotsInFlight() const { return pool_->ActiveProjectiles().size(); }
size_t LateWaveArena::DropsLying() const { return loot_.Active().size() + loot_.ActiveGold().size(); }
size_t LateWaveArena::Markers() const { return spawner_->ActiveBirths().size(); }
size_t LateWaveArena::IdleMarkers() const { return static_cast<size_t>(spawner_->FreeBirthCount()); }

}  // namespace bench
