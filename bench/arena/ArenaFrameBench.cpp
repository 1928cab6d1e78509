// One frame of the arena: the main loop with the dispatcher stepping the spawner (every live
// monster's frame and fixed step: movement toward a random arena point, facing, contact area) and
// the projectile pool (every shot's move), the trigger world's step (bodies moved, every monster
// body, hurt area, shot and drop placed, overlaps found and told), and the drops' frame. Beside it
// a reference loop over flat arrays does the same movement and the same overlap search (a uniform
// grid of 64-unit cells over the same circles, pairs of touching layers only), so the ratio shows
// what the engine's objects cost on top of the work itself.
//
// Two loads: the cap (100 monsters, 200 shots, 100 drops) and twenty times it (2,000 monsters,
// 5,000 shots, 1,000 drops), in a 2,000 × 2,000 arena. Shots fly at 300..900 units/s and wrap
// round the arena; their hit areas are inactive, so contacts are found and told but nobody dies
// and the load stays the same from frame to frame. Each reports the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/LocalPlayer.h"
#include "combat/arena/ArenaRandom.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/LootPools.h"
#include "combat/arena/MonsterController.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/Projectile.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/SpawnZone.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "combat/units/PlayerRunData.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/UnitStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/Camera.h"
#include "framework/UpdateManager.h"
#include "run/GameManager.h"
#include "run/RunArenaHost.h"
#include "framework/GameUtils.h"
#include "combat/units/PlayerEntry.h"

namespace {

using engine::Vec2;

constexpr float kHalf = 1000.f;
constexpr float kFrame = 1.f / 60.f;
constexpr float kMonsterRadius = 30.f;
constexpr float kShotRadius = 8.f;
constexpr float kDropRadius = 20.f;
// Layers: monster contact 8 (touches the player, layer 0), monster hurt 9 (touched by shots 10),
// drops 11 and the units' burning spread areas 12 (touching nothing here), the zone 2.
constexpr int kHit = 8, kHurt = 9, kShot = 10, kDrop = 11, kSpread = 12, kZone = 2;

struct Load {
  int monsters, shots, drops;
};
Load LoadOf(const benchmark::State& state) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
}

void Report(benchmark::State& state, uint64_t since) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - since), benchmark::Counter::kAvgIterations);
}

// Shots wrap round the arena (in both loops): a teleport, as the trigger world allows.
float Wrap(float v) { return v > kHalf ? v - 2.f * kHalf : (v < -kHalf ? v + 2.f * kHalf : v); }

class ArenaScene {
 public:
  explicit ArenaScene(const Load& load) {
    engine::MainLoop::ResetForTests();
    engine::Time::SetFixedDeltaTime(kFrame);
    engine::PhysicsSystem2D::ResetForTests();
    engine::PhysicsSystem2D::Install();
    engine::CollisionLayers& layers = engine::PhysicsSystem2D::world().layers();
    for (int l : {kHit, kHurt, kShot, kDrop, kSpread, kZone}) layers.SetCollidesWithAll(l, false);
    layers.SetCollides(kShot, kHurt, true);
    layers.SetCollides(kHit, 0, true);
    engine::Random::Global().Seed(7);

    db_ = std::make_shared<GameData>();
    GameData::SetInstance(db_);
    PlayerRoster::players.clear();
    bench::AddLocalPlayer();
    difficulty_.LevelTime = std::vector<int>(20, 20);
    difficulty_.CurMaxEnemies = 1 << 20;
    PlayerRunData::Difficulty = &difficulty_;

    engine::GameObject::Create("Updates").AddComponent<UpdateManager>();
    engine::GameObject& run = engine::GameObject::Create("Run");
    // The arena reaches the run manager as the game wires it.
    static RunArenaHost host;
    ArenaHost::Install(&host);
    GameUtils::runCamera = []() -> const engine::Camera* { return ArenaHost::Current().MainCamera(); };
    GameManager& manager = run.AddComponent<GameManager>();
    manager.MainRenderCamera = &run.AddComponent<engine::Camera>();
    engine::GameObject& player = engine::GameObject::Create("Player");
    player.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
    manager.PlayerReferences.transform = &player.transform();
    pool_ = &run.AddComponent<ProjectilesPool>();
    ProjectilesPool::SetInstance(pool_);
    pool_->CreateCache();
    spawner_ = &run.AddComponent<EntitySpawnerManager>();
    manager.EntitySpawnerManager = spawner_;

    engine::GameObject& zoneObject = engine::GameObject::Create("SpawnZone");
    zoneObject.SetLayer(kZone);
    const Vec2 outline[] = {{-kHalf, -kHalf}, {kHalf, -kHalf}, {kHalf, kHalf}, {-kHalf, kHalf}};
    zoneObject.AddComponent<engine::TriggerArea2D>().SetPolygon(outline);
    zoneObject.AddComponent<SpawnZone>().Setup();

    monsterTemplate_ = std::make_shared<engine::Prefab>("Walker", [](engine::GameObject& o) {
      o.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
      o.AddComponent<MonsterController>();
      o.AddComponent<TargetRandPosMovementBehavior>();
      engine::GameObject& body = engine::GameObject::Create("Body", &o.transform());
      body.SetLayer(kHit);
      body.AddComponent<engine::TriggerArea2D>().SetCircle(kMonsterRadius);
      body.AddComponent<HitBox>();
      engine::GameObject& hurt = engine::GameObject::Create("Hurt", &o.transform());
      hurt.SetLayer(kHurt);
      hurt.AddComponent<engine::TriggerArea2D>().SetCircle(kMonsterRadius);
      hurt.AddComponent<HurtBox>();
    });
    UnitTemplates::Register("Bench/Walker", monsterTemplate_);
    stats_.PrefabPath = "Bench/Walker";
    stats_.Speed = 150;
    stats_.Health = 1000;
    for (int i = 0; i < load.monsters; ++i) {
      SpawnRequest request;
      request.Set(UnitType::ENEMY, SpawnZone::GetRandomPointNearEdge(64), &stats_);
      Entity* e = spawner_->SpawnEntity(request);
      // The spread area of burning lies on its own layer, as a template would put it.
      std::vector<engine::TriggerArea2D*> areas;
      e->gameObject().GetComponentsInChildren(areas, true);
      for (engine::TriggerArea2D* a : areas)
        if (a->gameObject().layer() == 0) a->gameObject().SetLayer(kSpread);
    }

    shotTemplate_ = std::make_unique<engine::Prefab>("Shot", [](engine::GameObject& o) {
      o.AddComponent<Projectile>().DestroyOnLeavingScreen = false;
      engine::GameObject& hit = engine::GameObject::Create("Hit", &o.transform());
      hit.SetLayer(kShot);
      hit.AddComponent<engine::TriggerArea2D>().SetCircle(kShotRadius);
      hit.AddComponent<HitBox>();
    });
    engine::Random& r = engine::Random::Global();
    for (int i = 0; i < load.shots; ++i) {
      Projectile* p = pool_->DequeueProjectile(shotTemplate_.get());
      const float angle = r.Range(0.f, 2.f * engine::math::kPi);
      const float speed = r.Range(300.f, 900.f);
      p->InitData(Vec2{std::cos(angle), std::sin(angle)} * speed, {r.Range(-kHalf, kHalf), r.Range(-kHalf, kHalf)},
                  shotTemplate_.get(), nullptr);
      p->GetHitBox()->Active = false;  // touches are found and told, but hit nobody
      shots_.push_back(p);
    }

    dropTemplate_ = std::make_unique<engine::Prefab>("Drop", [](engine::GameObject& o) {
      o.SetLayer(kDrop);
      o.AddComponent<engine::TriggerArea2D>().SetCircle(kDropRadius);
      o.AddComponent<PickupLoot>();
    });
    loot_.Template = dropTemplate_.get();
    for (int i = 0; i < load.drops; ++i)
      loot_.Spawn(PickupType::Gold, nullptr, {r.Range(-900.f, 900.f), r.Range(-900.f, 900.f)}, 50, 120, false);
  }

  ~ArenaScene() {
    loot_.ClearCache();
    engine::SceneManager::Shutdown();
    engine::PhysicsSystem2D::ResetForTests();
    UnitTemplates::Clear();
    ProjectilesPool::SetInstance(nullptr);
    SpawnZone::SetInstance(nullptr);
    PlayerRoster::players.clear();
    PlayerRunData::Difficulty = nullptr;
    GameData::SetInstance(nullptr);
    engine::MainLoop::ResetForTests();
  }

  void Frame() {
    engine::MainLoop::RunFrame(kFrame);
    loot_.Drive();
    for (Projectile* p : shots_) {
      engine::Transform& t = p->CachedTransform();
      const Vec2 at = t.position();
      const Vec2 wrapped{Wrap(at.x), Wrap(at.y)};
      if (wrapped != at) t.SetPosition(wrapped);
    }
  }

  // One part of the frame: 0 the spawner's frame and fixed step (monsters, markers, players),
  // 1 the pool's move of every shot, 2 the trigger world's step, 3 the drops' frame.
  void Part(int part) {
    switch (part) {
      case 0:
        spawner_->OnFixedUpdate();
        spawner_->OnUpdate();
        break;
      case 1: pool_->Tick(kFrame); break;
      case 2: engine::PhysicsSystem2D::FixedStep(kFrame); break;
      default: loot_.Drive(); break;
    }
  }

  size_t LiveMonsters() const { return spawner_->Enemies().size(); }

 private:
  std::shared_ptr<GameData> db_;
  DifficultyCard difficulty_;
  UnitStats stats_;
  ProjectilesPool* pool_ = nullptr;
  EntitySpawnerManager* spawner_ = nullptr;
  std::shared_ptr<engine::Prefab> monsterTemplate_;
  std::unique_ptr<engine::Prefab> shotTemplate_, dropTemplate_;
  std::vector<Projectile*> shots_;
  LootPools loot_;
};

void BM_ArenaFrame(benchmark::State& state) {
  const Load load = LoadOf(state);
  ArenaScene scene(load);
  for (int i = 0; i < 120; ++i) scene.Frame();  // drops settle, lists and pairs reach their size
  const uint64_t since = bench::Allocations();
  for (auto _ : state) scene.Frame();
  Report(state, since);
  state.counters["monsters"] = static_cast<double>(scene.LiveMonsters());
}
BENCHMARK(BM_ArenaFrame)->Args({100, 200, 100})->Args({2000, 5000, 1000})->Unit(benchmark::kMicrosecond);

// The frame's parts one at a time (the fourth argument: see ArenaScene::Part), at twenty times the cap.
void BM_ArenaFramePart(benchmark::State& state) {
  ArenaScene scene(LoadOf(state));
  for (int i = 0; i < 120; ++i) scene.Frame();
  const int part = static_cast<int>(state.range(3));
  const uint64_t since = bench::Allocations();
  for (auto _ : state) scene.Part(part);
  Report(state, since);
}
BENCHMARK(BM_ArenaFramePart)
    ->Args({2000, 5000, 1000, 0})
    ->Args({2000, 5000, 1000, 1})
    ->Args({2000, 5000, 1000, 2})
    ->Args({2000, 5000, 1000, 3})
    ->Unit(benchmark::kMicrosecond);

// The same work over flat arrays: monsters steer toward a random point (a new one within 10 of
// it), move at their speed; shots move and wrap; drops are looked at; then a uniform grid of the
// monster hurt circles answers every shot, and the monster bodies are tested against the player.
class FlatArena {
 public:
  explicit FlatArena(const Load& load) : random_(7) {
    for (int i = 0; i < load.monsters; ++i) {
      monsters_.push_back({{random_.Range(-kHalf, kHalf), random_.Range(-kHalf, kHalf)}, RandomPoint(), 150.f});
    }
    for (int i = 0; i < load.shots; ++i) {
      const float angle = random_.Range(0.f, 2.f * engine::math::kPi);
      const float speed = random_.Range(300.f, 900.f);
      shots_.push_back({{random_.Range(-kHalf, kHalf), random_.Range(-kHalf, kHalf)}, Vec2{std::cos(angle), std::sin(angle)} * speed});
    }
    for (int i = 0; i < load.drops; ++i) drops_.push_back({random_.Range(-900.f, 900.f), random_.Range(-900.f, 900.f)});
    cellStart_.assign(static_cast<size_t>(kCells * kCells + 1), 0);
    cellOf_.resize(monsters_.size());
    sorted_.resize(monsters_.size());
  }

  int Frame() {
    for (Monster& m : monsters_) {
      Vec2 to = m.target - m.position;
      if (to.SqrMagnitude() < 100.f) {
        m.target = RandomPoint();
        to = m.target - m.position;
      }
      m.position += to.Normalized() * (m.speed * kFrame);
    }
    for (Shot& s : shots_) {
      s.position += s.velocity * kFrame;
      s.position = {Wrap(s.position.x), Wrap(s.position.y)};
    }
    int settled = 0;
    for (const Vec2& d : drops_) settled += d.x > -kHalf ? 1 : 0;
    benchmark::DoNotOptimize(settled);

    // Counting sort of the monsters into cells.
    std::fill(cellStart_.begin(), cellStart_.end(), 0);
    for (size_t i = 0; i < monsters_.size(); ++i) {
      cellOf_[i] = Cell(monsters_[i].position);
      ++cellStart_[static_cast<size_t>(cellOf_[i]) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < monsters_.size(); ++i) sorted_[static_cast<size_t>(fill_[static_cast<size_t>(cellOf_[i])]++)] = static_cast<int>(i);

    int touching = 0;
    const float reach = kMonsterRadius + kShotRadius;
    for (const Shot& s : shots_) {
      const int cx = CellX(s.position.x), cy = CellX(s.position.y);
      for (int y = std::max(0, cy - 1); y <= std::min(kCells - 1, cy + 1); ++y) {
        for (int x = std::max(0, cx - 1); x <= std::min(kCells - 1, cx + 1); ++x) {
          const int c = y * kCells + x;
          for (int k = cellStart_[static_cast<size_t>(c)]; k < cellStart_[static_cast<size_t>(c) + 1]; ++k) {
            const Vec2 d = monsters_[static_cast<size_t>(sorted_[static_cast<size_t>(k)])].position - s.position;
            if (d.SqrMagnitude() <= reach * reach) ++touching;
          }
        }
      }
    }
    for (const Monster& m : monsters_)
      if (m.position.SqrMagnitude() <= (kMonsterRadius + 30.f) * (kMonsterRadius + 30.f)) ++touching;
    return touching;
  }

 private:
  static constexpr int kCells = static_cast<int>(2.f * kHalf / 64.f) + 1;
  struct Monster {
    Vec2 position, target;
    float speed;
  };
  struct Shot {
    Vec2 position, velocity;
  };
  static int CellX(float v) { return std::clamp(static_cast<int>((v + kHalf) / 64.f), 0, kCells - 1); }
  static int Cell(Vec2 p) { return CellX(p.y) * kCells + CellX(p.x); }
  Vec2 RandomPoint() { return {random_.Range(-950.f, 950.f), random_.Range(-950.f, 950.f)}; }

  engine::Random random_;
  std::vector<Monster> monsters_;
  std::vector<Shot> shots_;
  std::vector<Vec2> drops_;
  std::vector<int> cellStart_, fill_, cellOf_, sorted_;
};

void BM_ReferenceFrame(benchmark::State& state) {
  FlatArena arena(LoadOf(state));
  for (int i = 0; i < 120; ++i) arena.Frame();
  const uint64_t since = bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(arena.Frame());
  Report(state, since);
}
BENCHMARK(BM_ReferenceFrame)->Args({100, 200, 100})->Args({2000, 5000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
