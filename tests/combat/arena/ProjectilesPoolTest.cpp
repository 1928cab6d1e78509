// The projectile pool and the projectile base: queues by template, the active list, retiring,
// leaving the screen, explosions counted down, and the monsters' projectile kinds.
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "WeaponFixture.h"
#include "framework/GameUtils.h"
#include "combat/arena/EnemyProjectile.h"
#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "combat/units/HitBox.h"
#include "combat/units/SpecialEffects.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "framework/AudioManager.h"
#include "engine/physics/TriggerArea2D.h"

#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/WeaponStats.h"
#include "combat/arena/WeaponStatsRecords.h"
#include "combat/units/RunEvents.h"
#include "combat/units/RunStatCatalog.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace weapons {
namespace {

using engine::Vec2;

// Counts its wakings, each with a draw, as a shot's parts that draw when they wake.
class Waking final : public engine::Component {
 public:
  void Awake() override {
    ++wakes;
    ArenaRandom::Value();
  }
  static inline int wakes = 0;
};

class ProjectilePool : public WeaponTest {
 protected:
  // As the game links it: the screen test of a shot reads the run's camera.
  void SetUp() override {
    WeaponTest::SetUp();
    GameUtils::runCamera = [this]() -> const engine::Camera* { return manager->MainCamera(); };
  }
  void TearDown() override {
    GameUtils::runCamera = nullptr;
    WeaponTest::TearDown();
  }
  // A template of a projectile kind with its hit area on the root.
  template <typename P>
  const engine::Prefab& Template(const char* name) {
    templates.push_back(std::make_unique<engine::Prefab>(name, [](engine::GameObject& o) {
      o.AddComponent<engine::TriggerArea2D>().SetCircle(5.f);
      o.AddComponent<HitBox>();
      o.AddComponent<P>();
    }));
    return *templates.back();
  }
  // A player's shot template registered under `path`, as the weapons' stats find theirs.
  static const engine::Prefab* RegisterShot(const char* path, const char* name) {
    ProjectileTemplates::Register(path, std::make_shared<engine::Prefab>(name, [](engine::GameObject& o) {
      o.AddComponent<engine::TriggerArea2D>().SetCircle(5.f);
      o.AddComponent<HitBox>();
      o.AddComponent<PlayerProjectile>();
    }));
    return ProjectileTemplates::Find(path);
  }
  Projectile& Take(const engine::Prefab* prefab, Vec2 at = {}, Vec2 velocity = {}) {
    Projectile* p = pool->DequeueProjectile(prefab);
    EXPECT_NE(p, nullptr);
    p->InitData(velocity, at, prefab, nullptr);
    return *p;
  }
  std::vector<std::unique_ptr<engine::Prefab>> templates;
};

TEST_F(ProjectilePool, EachTemplateHasItsOwnQueueAndIdleProjectilesAreHandedOutAgain) {
  const engine::Prefab& a = Template<Projectile>("A");
  const engine::Prefab& b = Template<Projectile>("B");
  Projectile& first = Take(&a);
  EXPECT_EQ(first.gameObject().scene(), pool->CacheScene()) << "pooled objects live in the wave's cache scene";
  EXPECT_EQ(pool->CacheScene()->name(), "ProjectilesScene");
  first.SetTobeDisabled();
  EXPECT_EQ(pool->IdleCount(&a), 1);
  EXPECT_EQ(pool->ActiveCount(), 0);

  Projectile& other = Take(&b);
  EXPECT_NE(&other, &first) << "a projectile retired by A is handed out only for A";
  EXPECT_EQ(&Take(&a), &first);
  EXPECT_EQ(pool->IdleCount(&a), 0);

  // No template asked: the default one.
  Projectile& fallback = Take(nullptr);
  EXPECT_EQ(fallback.Prefab(), pool->DefaultProjectileTemplate());
  EXPECT_NE(dynamic_cast<PlayerProjectile*>(&fallback), nullptr);

  // Retiring twice must not queue it twice (it would be handed out to two shooters).
  fallback.SetTobeDisabled();
  fallback.SetTobeDisabled();
  EXPECT_EQ(pool->IdleCount(nullptr), 1);
}

TEST_F(ProjectilePool, RetiringLeavesTheActiveListInPlaceAndEveryOtherProjectileMovesOncePerFrame) {
  const engine::Prefab& a = Template<Projectile>("A");
  std::vector<Projectile*> shots;
  for (int i = 0; i < 5; ++i) shots.push_back(&Take(&a, {0.f, 10.f * i}, {100.f, 0.f}));
  shots[1]->SetTobeDisabled();
  shots[4]->SetTobeDisabled();
  ASSERT_EQ(pool->ActiveCount(), 3);
  for (const auto& ref : pool->ActiveProjectiles()) {
    ASSERT_TRUE(ref);
    EXPECT_EQ(pool->ActiveProjectiles()[static_cast<size_t>(ref->poolIndex)].get(), ref.get());
  }
  pool->Tick(0.5f);
  for (int i : {0, 2, 3}) EXPECT_FLOAT_EQ(shots[static_cast<size_t>(i)]->CachedTransform().position().x, 50.f);
  EXPECT_FLOAT_EQ(shots[1]->CachedTransform().position().x, 0.f);
}

// A handle names its shot for one flight: retired, destroyed or forgotten with the cache, it names
// nothing, and the same object or slot handed out again never answers to the old handle.
TEST_F(ProjectilePool, AHandleNamesItsShotForOneFlightOnly) {
  const engine::Prefab& a = Template<EnemyProjectile>("Spit");
  std::vector<Projectile*> shots;
  std::vector<ShotHandle> handles;
  for (int i = 0; i < 4; ++i) {
    shots.push_back(&Take(&a, {0.f, 10.f * i}, {100.f, 0.f}));
    handles.push_back(shots.back()->Handle());
    EXPECT_EQ(pool->Resolve(handles.back()), shots.back());
  }
  // Retired while its handle is held; the last in the list takes its slot, and keeps its handle.
  shots[1]->SetTobeDisabled();
  EXPECT_EQ(pool->Resolve(handles[1]), nullptr);
  EXPECT_EQ(shots[1]->Handle(), ShotHandle{});
  for (int i : {0, 2, 3}) EXPECT_EQ(pool->Resolve(handles[static_cast<size_t>(i)]), shots[static_cast<size_t>(i)]);

  // Handed out again: the same object, a new handle; the stale one still names nothing, even when
  // the slot it named is taken again.
  Projectile& again = Take(&a, {}, {0.f, 50.f});
  ASSERT_EQ(&again, shots[1]);
  EXPECT_EQ(pool->Resolve(handles[1]), nullptr);
  EXPECT_EQ(pool->Resolve(again.Handle()), &again);
  EXPECT_NE(again.Handle(), handles[1]);
  EXPECT_EQ(again.Handle().slot, handles[1].slot) << "the freed slot is taken again";
  // The stale holder's retiring (as a timer would) cannot end the new flight.
  if (Projectile* stale = pool->Resolve(handles[1])) stale->SetTobeDisabled();
  pool->Tick(0.5f);
  EXPECT_FALSE(again.IsDisabled);
  EXPECT_FLOAT_EQ(again.CachedTransform().position().y, 25.f) << "the new flight's velocity, not the old one's";

  // Destroyed in flight.
  engine::DestroyImmediate(&shots[2]->gameObject());
  EXPECT_EQ(pool->Resolve(handles[2]), nullptr);
  EXPECT_EQ(pool->Resolve(handles[3]), shots[3]);
  // Forgotten with the cache: no handle of the wave names a shot afterwards.
  const ShotHandle last = shots[3]->Handle();
  pool->ClearCache();
  EXPECT_EQ(pool->Resolve(last), nullptr);
  EXPECT_EQ(pool->Resolve(again.Handle()), nullptr);
  EXPECT_EQ(pool->Resolve(ShotHandle{}), nullptr);
}

// The pool moves a straight shot from its own record of the flight: what is set on the shot before
// it is handed out, in flight, and after it retired is the one flight, and the kinds with a frame
// step of their own run theirs (a monster's orbiting shot moves out along its parent, never off
// screen).
TEST_F(ProjectilePool, AShotsFlightIsOneRecordWhereverItIsKept) {
  const engine::Prefab& a = Template<EnemyProjectile>("Spit");
  Projectile& shot = Take(&a, {0.f, 0.f}, {100.f, 0.f});
  pool->Tick(0.5f);
  shot.SetVelocity({0.f, -40.f});
  shot.SetDestroyOnLeavingScreen(false);
  pool->Tick(0.5f);
  EXPECT_EQ(shot.CachedTransform().position(), (Vec2{50.f, -20.f}));
  // Moved by something else between frames: it flies on from where it was put.
  shot.CachedTransform().SetPosition({5.f, 5.f});
  pool->Tick(0.25f);
  EXPECT_EQ(shot.CachedTransform().position(), (Vec2{5.f, -5.f}));
  shot.SetTobeDisabled();
  EXPECT_EQ(shot.Velocity(), (Vec2{0.f, -40.f})) << "the flight goes back to the shot with it";
  EXPECT_FALSE(shot.DestroyOnLeavingScreen());
  // Handed out again: the velocity given, the setting kept, the off-screen clock from the start.
  Projectile& again = Take(&a, {}, {10.f, 0.f});
  ASSERT_EQ(&again, &shot);
  EXPECT_EQ(again.Velocity(), (Vec2{10.f, 0.f}));
  EXPECT_FALSE(again.DestroyOnLeavingScreen());
  EXPECT_FALSE(again.LeavingScreen());
  EXPECT_FLOAT_EQ(again.OffScreenTime(), Projectile::kOffScreenTime);
  again.SetTobeDisabled();

  templates.push_back(std::make_unique<engine::Prefab>("Orbit", [](engine::GameObject& o) {
    o.AddComponent<engine::TriggerArea2D>().SetCircle(5.f);
    o.AddComponent<HitBox>();
    o.AddComponent<EnemyProjectileRotating>().Speed = 100;
  }));
  const engine::Prefab* orbit = templates.back().get();
  Projectile& ring = Take(orbit, {0.f, 0.f}, {1000.f, 0.f});
  auto& rotating = static_cast<EnemyProjectileRotating&>(ring);
  rotating.OrbitDistance = 30.f;
  const float edge = camera->worldRect().xMax();
  ring.CachedTransform().SetPosition({edge + 50.f, 0.f});
  for (int i = 0; i < 40; ++i) pool->Tick(0.125f);
  EXPECT_FALSE(ring.IsDisabled) << "its own step, not the straight flight with its clock";
  EXPECT_FLOAT_EQ(ring.CachedTransform().localPosition().x, edge + 50.f) << "past its orbit: it stays";
}

TEST_F(ProjectilePool, ARetiredProjectileKeepsNoIgnoredUnitsAndLeavesItsBoundUnit) {
  const engine::Prefab& a = Template<EnemyProjectile>("Spit");
  Unit& monster = MakeUnit("monster", 10, {});
  Unit& hero = MakeUnit("hero", 10, {});
  Projectile* p = pool->DequeueProjectile(&a);
  p->InitData({}, {}, &a, &monster);
  monster.AddDeadAction(Unit::DeadAction::Bind<&Projectile::OnEntityDied>(p));
  std::vector<Unit*> ignored{&monster};
  p->SetIgnoredObjects(ignored);
  EXPECT_TRUE(p->GetHitBox()->Ignores(&monster));
  p->GetHitBox()->HitSomething(&hero);  // a monster's shot retires on its hit
  EXPECT_TRUE(p->IsDisabled);
  EXPECT_TRUE(p->GetHitBox()->IgnoredObjects.empty());
  EXPECT_FALSE(p->GetHitBox()->Active);
  EXPECT_EQ(monster.DeadActions.Count(), 0u);
}

TEST_F(ProjectilePool, AShotRetiresTwoAndAHalfSecondsAfterItFirstLeavesTheScreen) {
  const engine::Prefab& a = Template<Projectile>("A");
  const float edge = camera->worldRect().xMax();
  struct Row {
    bool destroyOnLeaving;
    bool comesBack;
    int wantFrames;  // frames of 1/8 s until retired; 0 = never (within 100 frames)
  };
  const Row rows[] = {{true, false, 21}, {true, true, 21}, {false, false, 0}};
  for (const Row& r : rows) {
    Projectile& p = Take(&a, {edge - 5.f, 0.f}, {100.f, 0.f});
    p.SetDestroyOnLeavingScreen(r.destroyOnLeaving);
    int frames = 0;
    while (!p.IsDisabled && frames < 100) {
      pool->Tick(0.125f);
      ++frames;
      if (r.comesBack && frames == 3) p.SetVelocity({-100.f, 0.f});  // back on screen from the fifth frame
    }
    // Off screen in the first frame; 2.5 s more are 20 frames.
    EXPECT_EQ(p.IsDisabled ? frames : 0, r.wantFrames)
        << (r.destroyOnLeaving ? "" : "kept on leaving, ") << (r.comesBack ? "coming back" : "flying on");
    if (!p.IsDisabled) p.SetTobeDisabled();
  }
}

TEST_F(ProjectilePool, ClearingTheCacheForgetsQueuesAndActiveProjectiles) {
  const engine::Prefab& a = Template<Projectile>("A");
  Take(&a);
  Take(&a).SetTobeDisabled();
  pool->ClearCache();
  EXPECT_EQ(pool->ActiveCount(), 0);
  EXPECT_EQ(pool->IdleCount(&a), 0);
  // The next wave's cache scene; the old one goes with its objects.
  engine::Scene* old = pool->CacheScene();
  engine::SceneManager::UnloadScene(old);
  pool->CreateCache();
  Projectile& fresh = Take(&a);
  EXPECT_EQ(fresh.gameObject().scene(), pool->CacheScene());
  pool->Tick(0.1f);
}

TEST_F(ProjectilePool, ProjectilesDestroyedWhileActiveLeaveTheListAndTheRestKeepMoving) {
  const engine::Prefab& a = Template<Projectile>("A");
  std::vector<Projectile*> shots;
  for (int i = 0; i < 4; ++i) shots.push_back(&Take(&a, {0.f, 10.f * i}, {100.f, 0.f}));
  engine::DestroyImmediate(&shots[0]->gameObject());
  engine::DestroyImmediate(&shots[2]->gameObject());
  ASSERT_EQ(pool->ActiveCount(), 2);
  for (const auto& ref : pool->ActiveProjectiles()) {
    ASSERT_TRUE(ref);
    EXPECT_EQ(pool->ActiveProjectiles()[static_cast<size_t>(ref->poolIndex)].get(), ref.get());
  }
  pool->Tick(0.5f);
  for (int i : {1, 3}) EXPECT_FLOAT_EQ(shots[static_cast<size_t>(i)]->CachedTransform().position().x, 50.f);
  Frames(1);  // the destroyed ones' memory goes

  // A whole cache scene unloaded under active projectiles, the pool kept.
  engine::SceneManager::UnloadScene(pool->CacheScene());
  EXPECT_EQ(pool->ActiveCount(), 0);
  Frames(1);
  pool->Tick(0.5f);
  pool->CreateCache();
  Projectile& fresh = Take(&a, {}, {100.f, 0.f});
  pool->Tick(0.5f);
  EXPECT_FLOAT_EQ(fresh.CachedTransform().position().x, 50.f);
}

TEST_F(ProjectilePool, ExplosionsLastThreeSecondsAndComeBackEmptied) {
  Unit& spared = MakeUnit("spared", 10, {});
  const ExplodingEffect effect;
  std::vector<Unit*> ignored{&spared};
  PlayerExplosion* blast = WeaponStatsCalculator::SpawnExplosion(nullptr, effect, {40.f, 50.f}, 12, 1.f, 0.1f, 2.f,
                                                                 std::nullopt, false, ignored, nullptr);
  ASSERT_NE(blast, nullptr);
  ASSERT_NE(blast->ExplosionHitBox, nullptr);
  EXPECT_EQ(blast->ExplosionHitBox->Damage, 12);
  EXPECT_TRUE(blast->ExplosionHitBox->Ignores(&spared));
  EXPECT_EQ(blast->CachedTransform().localPosition(), (Vec2{40.f, 50.f}));
  EXPECT_EQ(pool->ActiveExplosionCount(), 1);
  for (int i = 0; i < 29; ++i) pool->Tick(0.1f);
  EXPECT_TRUE(blast->gameObject().activeSelf());
  pool->Tick(0.11f);
  EXPECT_FALSE(blast->gameObject().activeSelf());
  EXPECT_TRUE(blast->ExplosionHitBox->IgnoredObjects.empty());
  EXPECT_EQ(pool->IdleExplosionCount(), 1);
  EXPECT_EQ(pool->DequeueExplosion(), blast);
  EXPECT_TRUE(blast->gameObject().activeSelf());
}

// An explosion made ahead for the next wave: making it sounds nothing, draws nothing and wakes
// nothing; taken in the fight, it sounds, hurts and shows its smoke as one made then does.
TEST_F(ProjectilePool, AnExplosionMadeAheadActsWhenTakenAsOneMadeOnTheSpot) {
  RunLayers::Install();
  engine::GameObject::Create("Sounds").AddComponent<AudioManager>();
  const auto boom = std::make_shared<engine::AudioClip>("boom", 0.2, 8000, 1);
  const engine::Prefab loud("LoudExplosion", [&](engine::GameObject& o) {
    o.SetLayer(RunLayers::IndexOf("Player_Projectiles"));
    engine::GameObject& area = engine::GameObject::Create("HitBox", &o.transform());
    area.SetLayer(RunLayers::IndexOf("Player_Projectiles"));
    area.AddComponent<engine::TriggerArea2D>().SetCircle(60.f);
    area.AddComponent<HitBox>();
    engine::GameObject::Create("Smoke", &o.transform()).AddComponent<engine::ParticleSystem>();
    o.AddComponent<PlayerExplosion>().ExplosionSounds = {boom, boom};
  });
  pool->DefaultExploionPrefabe = &loud;
  PlayerRunData::CurMaxEnemies = 0;  // no cap: the most seen alone sizes the next wave's
  const ExplodingEffect effect;
  struct Case {
    const char* name;
    bool ahead;
  };
  int x = 0;
  for (const Case& c : {Case{"made on the spot", false}, Case{"made ahead", true}}) {
    SCOPED_TRACE(c.name);
    // The next wave: its cache made with the explosions seen at once so far.
    if (c.ahead) pool->ExpectExplosions(1);
    pool->ClearCache();
    engine::SceneManager::UnloadScene(pool->CacheScene());
    Frames(1);
    AudioManager* audio = AudioManager::Instance();
    const size_t soundsBefore = audio->pendingCount();
    random.ints = {1, 0, 0};
    pool->CreateCache();
    EXPECT_EQ(pool->HeldExplosionCount(), c.ahead ? 3 : 0) << "a quarter more than the most at once, and two";
    EXPECT_EQ(random.ints.size(), 3u) << "making ahead draws nothing";
    EXPECT_EQ(audio->pendingCount(), soundsBefore) << "making ahead plays nothing";

    x += 5000;
    Unit& monster = MakeUnit("monster", 50, {static_cast<float>(x), 0.f});
    monster.MainCollider->gameObject().SetLayer(RunLayers::IndexOf("Enemy"));
    engine::PhysicsSystem2D::FixedStep(0.02f);
    PlayerExplosion* blast = WeaponStatsCalculator::SpawnExplosion(nullptr, effect, {static_cast<float>(x), 0.f}, 12,
                                                                   1.f, 0.f, 0.f, std::nullopt, false, {}, nullptr);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->gameObject().scene(), pool->CacheScene());
    EXPECT_EQ(random.ints.size(), 2u) << "switched on, it draws its sound";
    EXPECT_EQ(audio->pendingCount(), soundsBefore + 1) << "and plays it";
    for (int i = 0; i < 3; ++i) engine::PhysicsSystem2D::FixedStep(0.02f);
    EXPECT_EQ(monster.CurrentStats.health, 50 - 12) << "the blast hurt the monster it covers";
    Frames(1);
    ASSERT_NE(blast->ExplosionParticles, nullptr);
    EXPECT_TRUE(blast->ExplosionParticles->isPlaying());
    EXPECT_GT(blast->ExplosionParticles->particleCount(), 0) << "its smoke shows";
    EXPECT_EQ(pool->PeakExplosions(), 1);
    EXPECT_EQ(pool->HeldExplosionCount(), c.ahead ? 2 : 0) << "the others wait for the next";
  }
  PlayerRunData::CurMaxEnemies = -1;
}

// How many explosions a wave makes ahead: a quarter more than the most counting down at once in
// any wave so far, and two; once any was seen or with an item that explodes on deaths, at least the
// live monsters' cap.
TEST_F(ProjectilePool, ExplosionsMadeAheadFollowTheMostSeenAndTheCap) {
  struct Case {
    const char* name;
    int mostSeen;
    bool explodesOnDeath;
    int cap;
    int held;
  };
  bool itemHeld = false;
  for (const Case& c : {Case{"none seen", 0, false, 40, 0}, Case{"one seen", 1, false, 40, 40},
                        Case{"eight seen, a small cap", 8, false, 5, 12}, Case{"none seen, an item on deaths", 0, true, 40, 40},
                        Case{"more seen than the cap", 40, true, 20, 52}}) {
    SCOPED_TRACE(c.name);
    if (c.explodesOnDeath && !itemHeld) {
      local->AddItem(&Prop(100410, {rundata::Def(EffectKind::ItemExplodingEffect, "explode_on_death", 0, {{"Chance", 0.2}})}));
      itemHeld = true;
    }
    PlayerRunData::CurMaxEnemies = c.cap;
    engine::GameObject& host = engine::GameObject::Create(c.name);
    ProjectilesPool& fresh = host.AddComponent<ProjectilesPool>();
    fresh.ExpectExplosions(c.mostSeen);
    fresh.CreateCache();
    EXPECT_EQ(fresh.HeldExplosionCount(), c.held);
    EXPECT_EQ(fresh.IdleExplosionCount(), 0) << "held apart until first taken";
    fresh.ClearCache();
    engine::SceneManager::UnloadScene(fresh.CacheScene());
    engine::DestroyImmediate(&host);
  }
  PlayerRunData::CurMaxEnemies = -1;
}

// Each death with an exploding item sets off a blast of the same strength: the effect computed on
// the first death is not used up by it.
// A shot made ahead past the last wave's peak waits switched off outside the wave; taken once the
// wave's own are all out, it joins the wave's cache, hits and retires as one made then.
TEST_F(ProjectilePool, AShotMadeAheadActsWhenTakenAsOneMadeOnTheSpot) {
  RunLayers::Install();
  struct Case {
    const char* name;
    int peak;  // at once in the wave before
  };
  float x = 0.f;
  for (const Case& c : {Case{"made on the spot", 0}, Case{"made ahead", 4}}) {
    SCOPED_TRACE(c.name);
    std::vector<Projectile*> before;
    for (int i = 0; i < c.peak; ++i) before.push_back(&Take(nullptr, {-9000.f, 0.f}));
    for (Projectile* p : before) p->SetTobeDisabled();
    pool->ClearCache();
    engine::SceneManager::UnloadScene(pool->CacheScene());
    Frames(1);
    pool->CreateCache();
    const int held = pool->HeldProjectileCount(nullptr);
    EXPECT_EQ(held, c.peak > 0 ? ProjectilesPool::HeldAhead(c.peak) : 0);
    // The wave's own first.
    for (int i = pool->IdleCount(nullptr); i > 0; --i) Take(nullptr, {-9000.f, 0.f});
    EXPECT_EQ(pool->HeldProjectileCount(nullptr), held);

    x += 5000.f;
    Unit& monster = MakeUnit("monster", 50, {x, 0.f});
    monster.MainCollider->gameObject().SetLayer(RunLayers::IndexOf("Enemy"));
    engine::PhysicsSystem2D::FixedStep(0.02f);
    Projectile& shot = Take(nullptr, {x, 0.f}, {1.f, 0.f});
    EXPECT_EQ(pool->HeldProjectileCount(nullptr), std::max(held - 1, 0));
    EXPECT_EQ(shot.gameObject().scene(), pool->CacheScene()) << "it sits with the wave's shots";
    EXPECT_TRUE(shot.gameObject().activeInHierarchy());
    shot.SetDamage(9, 1.f, 0.f, 0.f, std::nullopt, false);
    const int idle = pool->IdleCount(nullptr);
    for (int i = 0; i < 3; ++i) engine::PhysicsSystem2D::FixedStep(0.02f);
    Frames(1);
    EXPECT_EQ(monster.CurrentStats.health, 50 - 9) << "the shot hurt the monster it touched";
    EXPECT_EQ(pool->IdleCount(nullptr), idle + 1) << "and retired to its queue";
  }
}

// Shots held ahead by template: a quarter of the most in play at once in any wave so far, and four;
// made switched off, they wake nothing: no draw, no physics area.
TEST_F(ProjectilePool, ShotsHeldAheadFollowTheMostInPlayAndWakeNothing) {
  const engine::Prefab& loud = *templates.emplace_back(std::make_unique<engine::Prefab>("Loud", [](engine::GameObject& o) {
    o.AddComponent<engine::TriggerArea2D>().SetCircle(5.f);
    o.AddComponent<HitBox>();
    o.AddComponent<Projectile>();
    o.AddComponent<Waking>();
  }));
  struct Case {
    int peak;  // in play at once in the wave
    int held;  // held after it, by the most so far
  };
  for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{8, 6}, Case{3, 6}, Case{40, 14}}) {
    SCOPED_TRACE(c.peak);
    std::vector<Projectile*> shots;
    for (int i = 0; i < c.peak; ++i) shots.push_back(&Take(&loud, {-9000.f, 0.f}));
    for (Projectile* p : shots) p->SetTobeDisabled();
    pool->ClearCache();
    engine::SceneManager::UnloadScene(pool->CacheScene());
    Frames(1);
    const int wakes = Waking::wakes;
    pool->CreateCache();
    EXPECT_EQ(pool->HeldProjectileCount(&loud), c.held);
    EXPECT_EQ(Waking::wakes - wakes, c.peak > 0 ? c.peak + c.peak / 4 + 2 : 0)
        << "only the wave's own idle shots are made awake (and their making's draws taken back)";
  }
}

// Shots in the air at once from one gunner: the volleys still flying when the next leaves, and that
// one; a cooldown under a frame fires once a frame.
TEST_F(ProjectilePool, AGunnersShotsInTheAirFollowItsVolleyCooldownAndFlight) {
  struct Case {
    int volley;
    float cooldown;
    float flight;
    int inTheAir;
  };
  for (const Case& c : {Case{1, 1.f, 0.5f, 2}, Case{2, 0.5f, 1.f, 6}, Case{3, 0.f, 0.5f, 3 * 31}, Case{0, 1.f, 2.f, 0},
                        Case{4, 1.f, 0.f, 0}}) {
    SCOPED_TRACE(c.volley * 100 + c.flight * 10);
    EXPECT_EQ(ProjectilesPool::ShotsInFlight(c.volley, c.cooldown, c.flight), c.inTheAir);
  }
}

// The shots a wave is known to fire before its fight (the players' weapons, the monsters' shooting
// parts) are held before its first shot, even of a kind the run never fired, as many as its gunners
// have in the air at once. Taken in the fight they make no new shot: each joins the wave's cache,
// switched on, as one made then.
TEST_F(ProjectilePool, ShotsAWaveIsKnownToFireAreHeldBeforeItsFirstShot) {
  RunLayers::Install();
  const engine::Prefab* bolt = RegisterShot("Shots/Bolt", "Bolt");
  const engine::Prefab* spit = RegisterShot("Shots/Spit", "Spit");
  // Two a volley every half second, each out 400 and back at 1000 a second: three volleys in the air.
  local->AddWeapon(&Card(20900, {{"ProjectilePrefabPath", "Shots/Bolt"}, {"NbProjectiles", 2}, {"coolDown", 30},
                                {"maxRange", 400}, {"ProjectileSpeed", 1000}}),
                   false);
  engine::GameObject& gunner = engine::GameObject::Create("Gunner");
  ShootingAttackBehavior& part = gunner.AddComponent<ShootingAttackBehavior>();
  part.ProjectileScene = spit;
  part.CoolDown = 60.f;
  part.ProjectileSpeed = 1000;

  struct Case {
    const char* name;
    const engine::Prefab* prefab;
    int inTheAir;  // at once in the wave
  };
  for (const Case& c : {Case{"a player's weapon", bolt, 6}, Case{"three monsters' shooting parts", spit, 3 * 6}}) {
    SCOPED_TRACE(c.name);
    pool->ClearCache();
    engine::SceneManager::UnloadScene(pool->CacheScene());
    Frames(1);
    pool->CreateCache();  // the players' weapons
    pool->ExpectShotsOf(gunner, 3);
    pool->PrefillHeldProjectiles();
    const int held = pool->HeldProjectileCount(c.prefab);
    EXPECT_GE(held, c.inTheAir);
    EXPECT_EQ(pool->IdleCount(c.prefab), 0) << "a kind the last wave never fired";
    std::vector<Projectile*> all;
    engine::SceneManager::FindObjectsOfType(all, true);
    const size_t made = all.size();
    for (int i = 0; i < c.inTheAir; ++i) {
      Projectile& p = Take(c.prefab, {-9000.f, 0.f});
      EXPECT_EQ(p.gameObject().scene(), pool->CacheScene());
      EXPECT_TRUE(p.gameObject().activeInHierarchy());
    }
    EXPECT_EQ(pool->HeldProjectileCount(c.prefab), held - c.inTheAir);
    all.clear();
    engine::SceneManager::FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), made) << "every shot of the fight was one held";
  }
  ProjectileTemplates::Clear();
}

// A structure that shoots has its shots, the shots fired from the units they hit and the stats
// records those carry made before its first shot: at the wave's prefill for one the player has, and
// when it is gained for one gained in the wave's fight. Its shots then make no shot and no record,
// and the stats they carry for the units they hit compute as new ones.
TEST_F(ProjectilePool, AStructuresShotsAndTheShotsOfItsHitsAreMadeBeforeItsFirstShot) {
  RunLayers::Install();
  struct Case {
    const char* name;
    bool gainedInTheFight;
  };
  int n = 0;
  for (const Case& c : {Case{"had before the wave", false}, Case{"gained in the wave's fight", true}}) {
    SCOPED_TRACE(c.name);
    // Templates and stat blocks of the case's own: nothing is left from the other case.
    const std::string boltPath = fmt::format("Shots/TurretBolt{}", n), sparkPath = fmt::format("Shots/Spark{}", n);
    const engine::Prefab* bolt = RegisterShot(boltPath.c_str(), "TurretBolt");
    const engine::Prefab* spark = RegisterShot(sparkPath.c_str(), "Spark");
    // A shot every half second, out 400 and back at 1000 a second: three in the air.
    EffectDef def = rundata::Def(EffectKind::StructureEffect, "structures", 1,
                                 {{"SpawnCooldown", -1},
                                  {"Stats", {{"ProjectilePrefabPath", boltPath}, {"coolDown", 30}, {"maxRange", 400},
                                             {"ProjectileSpeed", 1000}, {"damage", 20 + n}}}});
    // Two sparks from each unit hit, out 300 and back: six in the air.
    const nlohmann::json sparkStats = {{"ProjectilePrefabPath", sparkPath}, {"maxRange", 300}, {"ProjectileSpeed", 1000},
                                       {"damage", 4 + n}, {"Remarks", "sparks that leap from the unit hit"},
                                       {"ScalingStats", {{{"StatName", "stat_range"}, {"StatScale", 0.5}}}}};
    def.Effects.push_back(rundata::Def(EffectKind::ProjectilesOnHitEffect, "projectiles_on_hit", 2, {{"weaponStats", sparkStats}}));
    ++n;
    const auto& structure = static_cast<const StructureEffect&>(*Live(std::move(def)));
    const auto gain = [&] {
      structure.Apply(*local, {local->NewEffectOwner(), 0});
      RunEvents::RaiseStatChanged(*local, StatKey(), 0);
    };

    pool->ClearCache();
    engine::SceneManager::UnloadScene(pool->CacheScene());
    Frames(1);
    if (!c.gainedInTheFight) gain();
    pool->CreateCache();
    pool->ExpectStructureShots(60.f);
    pool->PrefillHeldProjectiles();
    if (c.gainedInTheFight) {
      EXPECT_EQ(pool->HeldProjectileCount(bolt), 0);
      gain();
    }
    EXPECT_GE(pool->HeldProjectileCount(bolt), 3);
    EXPECT_GE(pool->HeldProjectileCount(spark), 6);

    local->SetStat("stat_range", 40);  // the sparks' stats follow the run when they are fired
    const auto asset = WeaponStatsAssetOf(structure.Stats, WeaponStats::Kind::Ranged);
    const std::shared_ptr<const RangedWeaponStats> live = WeaponStatsCalculator::CalculateRangedStats(
        local, static_cast<const RangedWeaponStats*>(asset.get()), -1, nullptr, &structure.Effects, true, nullptr);
    const auto sparkAsset = WeaponStatsAssetOf(sparkStats, WeaponStats::Kind::Ranged);
    const std::unique_ptr<RangedWeaponStats> fresh = WeaponStatsCalculator::CalculateRangedStats(
        local, static_cast<const RangedWeaponStats*>(sparkAsset.get()), -1, nullptr, nullptr, false, nullptr);
    Unit& target = MakeUnit("Target", 1000, {-9000.f, 0.f});
    PlayerBody& owner = Player();  // a structure fires for the local player
    std::vector<Projectile*> all;
    engine::SceneManager::FindObjectsOfType(all, true);
    const size_t made = all.size();
    const size_t records = WeaponStatsRecords::Made();
    for (int shot = 0; shot < 3; ++shot) {
      PlayerProjectile* p = WeaponStatsCalculator::SpawnProjectile(0.f, live, {-9000.f, 0.f}, {-1.f, 0.f},
                                                                   &structure.Effects, &owner, true, nullptr);
      ASSERT_NE(p, nullptr);
      ASSERT_TRUE(p->GetHitBox()->ProjectilesOnHit);
      const ProjectileSpawnData onHit = *p->GetHitBox()->ProjectilesOnHit;
      EXPECT_EQ(onHit.Count, 2);
      const RangedWeaponStats& carried = *onHit.Stats;
      EXPECT_EQ(carried.damage, fresh->damage);
      EXPECT_EQ(carried.maxRange, fresh->maxRange);
      EXPECT_EQ(carried.ProjectileSpeed, fresh->ProjectileSpeed);
      EXPECT_EQ(carried.Remarks, fresh->Remarks);
      EXPECT_EQ(carried.ProjectileScene(), spark);
      ASSERT_EQ(carried.ScalingStats.size(), 1u);
      EXPECT_FLOAT_EQ(carried.ScalingStats[0].StatScale, fresh->ScalingStats[0].StatScale);
      // The hit's sparks, as the units layer fires them.
      for (int i = 0; i < onHit.Count; ++i) Unit::hooks().spawnProjectileFromUnit(nullptr, target, onHit);
    }
    all.clear();
    engine::SceneManager::FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), made) << "every shot of the fight was one held";
    EXPECT_EQ(WeaponStatsRecords::Made(), records) << "every record they carry was one kept";
    EXPECT_EQ(pool->PeakInPlay(spark), 6);
  }
  ProjectileTemplates::Clear();
}

// A kind the wave is known to fire is held for the most it ever had in play at once, past the wave's
// own (sized by the last wave alone); a kind it is not known to fire keeps the margin past that peak.
TEST_F(ProjectilePool, AKindTheWaveFiresIsHeldForItsMostInPlayInAnyWave) {
  const engine::Prefab* fired = RegisterShot("Shots/Fired", "Fired");
  const engine::Prefab* unknown = RegisterShot("Shots/Unknown", "Unknown");
  local->AddWeapon(&Card(20902, {{"ProjectilePrefabPath", "Shots/Fired"}, {"maxRange", 400}, {"ProjectileSpeed", 1000}}), false);
  // A wave with 30 of each in play at once, then one with 2.
  for (const int peak : {30, 2}) {
    for (const engine::Prefab* prefab : {fired, unknown}) {
      std::vector<Projectile*> shots;
      for (int i = 0; i < peak; ++i) shots.push_back(&Take(prefab, {-9000.f, 0.f}));
      for (Projectile* p : shots) p->SetTobeDisabled();
    }
    pool->ClearCache();
    engine::SceneManager::UnloadScene(pool->CacheScene());
    Frames(1);
    pool->CreateCache();
  }
  EXPECT_GE(pool->IdleCount(fired) + pool->HeldProjectileCount(fired), 30);
  EXPECT_EQ(pool->HeldProjectileCount(unknown), ProjectilesPool::HeldAhead(30));
  ProjectileTemplates::Clear();
}

// A weapon that explodes on hits has the wave's blasts made before its first wave, as many as the
// monsters that may live at once.
TEST_F(ProjectilePool, AWeaponThatExplodesHasItsBlastsMadeBeforeItsFirstWave) {
  PlayerRunData::CurMaxEnemies = 30;
  local->AddWeapon(&Card(20901, {{"maxRange", 400}}, AttackType::SHOOT,
                         {rundata::Def(EffectKind::ExplodingEffect, "explode", 0)}),
                   false);
  engine::GameObject& host = engine::GameObject::Create("Fresh");
  ProjectilesPool& fresh = host.AddComponent<ProjectilesPool>();
  fresh.CreateCache();
  EXPECT_EQ(fresh.HeldExplosionCount(), 30);
  fresh.ClearCache();
  engine::SceneManager::UnloadScene(fresh.CacheScene());
  engine::DestroyImmediate(&host);
  PlayerRunData::CurMaxEnemies = -1;
}

// A player's shot held ahead has the room its first wake-up makes before it wakes, and a stunning
// kind has found its second hit area; woken, each hits as one made on the spot.
TEST_F(ProjectilePool, AShotHeldAheadIsReadyBeforeItWakesAndWakesAsOneMadeOnTheSpot) {
  RunLayers::Install();
  const auto twoAreas = [](engine::GameObject& o) {
    o.AddComponent<engine::TriggerArea2D>().SetCircle(5.f);
    o.AddComponent<HitBox>();
    engine::GameObject& slow = engine::GameObject::Create("Slow", &o.transform());
    slow.AddComponent<engine::TriggerArea2D>().SetCircle(50.f);
    slow.AddComponent<HitBox>();
  };
  // A template of its own for every case: none has a peak or a queue from an earlier one.
  const auto make = [&](bool stuns, bool ahead) -> const engine::Prefab& {
    static constexpr const char* kNames[2][2] = {{"Plain on the spot", "Plain ahead"}, {"Taser on the spot", "Taser ahead"}};
    const char* name = kNames[stuns][ahead];
    return *templates.emplace_back(std::make_unique<engine::Prefab>(name, [twoAreas, stuns](engine::GameObject& o) {
      twoAreas(o);
      if (stuns) o.AddComponent<TaserProjectile>();
      else o.AddComponent<PlayerProjectile>();
    }));
  };
  for (const bool stuns : {false, true}) {
    SCOPED_TRACE(stuns ? "a stunning shot" : "a plain shot");
    for (const bool ahead : {false, true}) {
      SCOPED_TRACE(ahead ? "held ahead" : "made on the spot");
      const engine::Prefab* prefab = &make(stuns, ahead);
      if (ahead) {
        pool->ExpectShots(prefab, 1);
        pool->PrefillHeldProjectiles();
        std::vector<PlayerProjectile*> held;
        engine::SceneManager::FindObjectsOfType(held, true);
        const auto it = std::find_if(held.begin(), held.end(), [&](PlayerProjectile* p) { return p->gameObject().name() == prefab->name(); });
        ASSERT_NE(it, held.end());
        EXPECT_FALSE((*it)->gameObject().activeSelf());
        EXPECT_NE((*it)->gameObject().scene(), pool->CacheScene()) << "held apart from the wave's cache until taken";
        EXPECT_GE((*it)->GetHitBox()->Effects.capacity(), 8u) << "its room is made unwoken";
        EXPECT_GE((*it)->GetHitBox()->IgnoredObjects.capacity(), 8u);
        if (auto* t = dynamic_cast<TaserProjectile*>(*it)) {
          EXPECT_NE(t->SlowHitBox, nullptr) << "its second hit area found unwoken";
        }
      }
      const int heldBefore = pool->HeldProjectileCount(prefab);
      Projectile& p = Take(prefab, {-9000.f, 0.f});
      EXPECT_EQ(pool->HeldProjectileCount(prefab), ahead ? heldBefore - 1 : 0);
      EXPECT_EQ(p.gameObject().scene(), pool->CacheScene());
      std::vector<HitBox*> areas;
      p.gameObject().GetComponentsInChildren(areas, true);
      ASSERT_EQ(areas.size(), 2u);
      EXPECT_EQ(areas[1]->Deals_damage, !stuns) << "the second area of a stunning shot only slows";
      EXPECT_TRUE(static_cast<bool>(areas[0]->OnHitSomeThins)) << "the shot hears its hits";
      EXPECT_EQ(static_cast<bool>(areas[1]->OnHitSomeThins), stuns);
      p.SetTobeDisabled();
    }
  }
}

TEST_F(ProjectilePool, EveryDeathWithAnExplodingItemExplodesAlike) {
  local->AddItem(&Prop(100400, {rundata::Def(EffectKind::ItemExplodingEffect, "explode_on_death", 0,
                                             {{"Chance", 1.0}, {"WeaponStats", {{"damage", 7}}}})}));
  for (int death = 1; death <= 2; ++death) {
    local->TriggerExplodingEffects(StatKey("explode_on_death"), {100.f * static_cast<float>(death), 0.f});
    ASSERT_EQ(pool->ActiveExplosionCount(), death);
  }
  pool->Tick(PlayerExplosion::kLifetime + 0.1f);
  ASSERT_EQ(pool->IdleExplosionCount(), 2);
  const PlayerExplosion* first = pool->DequeueExplosion();
  const PlayerExplosion* second = pool->DequeueExplosion();
  ASSERT_TRUE(first && second && first != second);
  EXPECT_EQ(first->ExplosionHitBox->Damage, 7);
  EXPECT_EQ(second->ExplosionHitBox->Damage, first->ExplosionHitBox->Damage);
}

// Weapon stats look their shot's template up once and keep it; the registry is emptied when a run's
// scene goes, so the template they kept must still be there to read afterwards.
TEST_F(ProjectilePool, AShotTemplateKeptByWeaponStatsOutlivesTheRegistrysClear) {
  const nlohmann::json block = {{"ProjectilePrefabPath", "Shots/Kept"}};
  ProjectileTemplates::Register("Shots/Kept", std::make_shared<engine::Prefab>("Kept", [](engine::GameObject&) {}));
  const auto stats = std::static_pointer_cast<const RangedWeaponStats>(WeaponStatsAssetOf(block, WeaponStats::Kind::Ranged));
  const engine::Prefab* seen = stats->ProjectileScene();
  ASSERT_NE(seen, nullptr);
  ProjectileTemplates::Clear();
  ProjectileTemplates::Register("Shots/Kept", std::make_shared<engine::Prefab>("Kept again", [](engine::GameObject&) {}));
  ProjectileTemplates::Register("Shots/Kept", std::make_shared<engine::Prefab>("Kept a third time", [](engine::GameObject&) {}));
  ASSERT_EQ(stats->ProjectileScene(), seen) << "looked up once";
  EXPECT_EQ(seen->name(), "Kept") << "the template it kept is still there";
  EXPECT_EQ(ProjectileTemplates::Find("Shots/Kept")->name(), "Kept a third time");
  ProjectileTemplates::Clear();
}

// The built-in shot and blast on the run's layers, with nothing set by hand: a blast hurts the
// monster it covers, and a shot is on the layer that touches monsters.
TEST_F(ProjectilePool, TheBuiltInShotAndBlastHitMonstersOnTheRunLayers) {
  RunLayers::Install();
  Unit& monster = MakeUnit("monster", 50, {5000.f, 0.f});
  monster.MainCollider->gameObject().SetLayer(RunLayers::IndexOf("Enemy"));
  engine::PhysicsSystem2D::FixedStep(0.02f);
  const ExplodingEffect effect;
  PlayerExplosion* blast = WeaponStatsCalculator::SpawnExplosion(nullptr, effect, {5000.f, 0.f}, 12, 1.f, 0.f, 0.f,
                                                                 std::nullopt, false, {}, nullptr);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->ExplosionHitBox->gameObject().layer(), RunLayers::IndexOf("Player_Projectiles"));
  for (int i = 0; i < 3; ++i) engine::PhysicsSystem2D::FixedStep(0.02f);
  EXPECT_EQ(monster.CurrentStats.health, 50 - 12) << "the blast hurt the monster it covers";

  Projectile* shot = pool->DequeueProjectile(nullptr);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->gameObject().layer(), RunLayers::IndexOf("Player_Projectiles"));
}

TEST_F(ProjectilePool, ExplosionSizeGrowsWithTheRunAndNeverFallsUnderATenth) {
  PlayerBody& player = Player();
  ExplodingEffect effect;
  effect.Scale = 1.f;
  struct Row {
    int size;
    float want;
  };
  for (const Row& r : {Row{0, 1.f}, Row{50, 1.5f}, Row{-200, 0.1f}}) {
    local->SetStat(StatKey("explosion_size"), r.size);
    PlayerExplosion* blast = WeaponStatsCalculator::SpawnExplosion(&player, effect, {}, 1, 1.f, 0.f, 0.f, std::nullopt,
                                                                   false, {}, nullptr);
    ASSERT_NE(blast, nullptr);
    EXPECT_FLOAT_EQ(blast->CachedTransform().localScale().x, r.want) << r.size;
  }
}

TEST_F(ProjectilePool, MonsterShotsScaleWithTheEnemyHealthStatAndTheWave) {
  const engine::Prefab& spit = Template<EnemyProjectile>("Spit");
  local->SetStat(StatKey("enemy_health"), 20);
  struct Row {
    int waveIndex, want;
  };
  for (const Row& r : {Row{0, 12}, Row{23, 14}}) {  // wave 24 scales by 0.2
    PlayerRunData::WaveIndex = r.waveIndex;
    Projectile& p = Take(&spit);
    p.SetDamage(10, 1.f, 0.f, 0.f, std::nullopt, false);
    EXPECT_EQ(p.GetDamage(), r.want) << "wave index " << r.waveIndex;
    p.SetTobeDisabled();
  }
}

TEST_F(ProjectilePool, OrbitingShotsMoveOutToTheirDistanceAndOnlyDeactivateWhenRetired) {
  engine::GameObject& monster = engine::GameObject::Create("Monster");
  engine::GameObject& arm = engine::GameObject::Create("Orbit", &monster.transform());
  arm.AddComponent<engine::TriggerArea2D>().SetCircle(5.f);
  arm.AddComponent<HitBox>();
  auto& orbit = arm.AddComponent<EnemyProjectileRotating>();
  orbit.DetroyOnHit = true;
  EXPECT_FLOAT_EQ(orbit.OrbitDistance, 100.f);
  for (int i = 0; i < 30; ++i) orbit.OnUpdate(0.1f);
  EXPECT_FLOAT_EQ(orbit.CachedTransform().localPosition().x, 100.f);
  EXPECT_FLOAT_EQ(orbit.CachedTransform().localPosition().y, 0.f);
  Unit& hero = MakeUnit("hero", 10, {});
  orbit.GetHitBox()->HitSomething(&hero);
  EXPECT_TRUE(orbit.IsDisabled);
  EXPECT_FALSE(arm.activeSelf());
  EXPECT_EQ(pool->ActiveCount(), 0);
}

}  // namespace
}  // namespace weapons
