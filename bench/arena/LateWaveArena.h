#pragma once
// A run scene in a late wave at a given scale of the enemy cap (see LateWaveLoad): the spawner with
// its monsters, gunners (players) walking about with six ranged weapons each, the projectile pool,
// the drops and the trigger world on the run's layers. Weapons aim and fire, shots hit and retire,
// damage applies, monsters die and drop a coin, the spawner brings a new monster for each one that
// died, and the gunners draw and pick the drops near them, so the population stays level from
// frame to frame.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/arena/LateWaveLoad.h"
#include "combat/arena/ShotFlight.h"
#include "combat/arena/LootPools.h"
#include "data/DifficultyCard.h"
#include "data/UnitStats.h"
#include "data/WeaponCard.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {
class Prefab;
class Transform;
class TriggerArea2D;
}  // namespace engine
class EntitySpawnerManager;
class GameData;
class PickupLoot;
class PlayerController;
class Projectile;
class ProjectilesPool;
class Unit;
class WeaponBase;

namespace bench {

class LateWaveArena {
 public:
  explicit LateWaveArena(const LateWaveLoad& load);
  ~LateWaveArena();
  LateWaveArena(const LateWaveArena&) = delete;
  LateWaveArena& operator=(const LateWaveArena&) = delete;

  // One frame: the gunners walk and their weapons step, then the main loop's frame (the spawner's
  // monsters and markers, the pool's shots, the trigger world's step with every hit, death and
  // pickup it causes), then the drops' frame.
  void Frame();
  // One part of the frame alone: 0 the gunners and their weapons, 1 the spawner's frame and fixed
  // step, 2 the pool's move of every shot, 3 the trigger world's step, 4 the drops' frame.
  void Part(int part);

  // Seconds spent in the trigger world's step (overlaps found, contacts told, with every hit, death
  // and pickup they cause) inside the frames so far, read from the clock round the main loop's
  // physics hook.
  double StepSeconds() const { return stepSeconds_; }

  // What happened so far.
  struct Tally {
    uint64_t attacks = 0, deaths = 0, pickups = 0;
  };
  Tally tally() const;
  // What is in the arena now.
  size_t LiveMonsters() const;
  size_t ShotsInFlight() const;  // the gunners' and the monsters'
  size_t MonsterShotsInFlight() const { return flyingCount_; }
  // The health of a monster in the arena after the wave's scaling (0 when none is there).
  int MonsterHealth() const;
  size_t DropsLying() const;
  size_t Markers() const;
  size_t IdleMarkers() const;

 private:
  struct Gunner {
    PlayerController* player = nullptr;
    engine::Transform* transform = nullptr;
    engine::Vec2 target;
  };
  void AddGunner(int index);
  void OnMonsterMade(Unit* unit);
  void OnMonsterDied(Unit* unit, Unit* killer);
  void OnMagnetEntered(engine::Transform* gunner, engine::TriggerArea2D* other);
  void OnBodyEntered(engine::TriggerArea2D* other);
  void StepGunners();
  // The monsters' shots of this frame, and the retiring of those that flew their time.
  void MonsterShots();
  engine::Vec2 RandomPoint();

  LateWaveLoad load_;
  engine::Random random_{11};
  std::shared_ptr<GameData> db_;
  DifficultyCard difficulty_;
  UnitStats monsterStats_;
  WeaponCard gunCard_;
  ProjectilesPool* pool_ = nullptr;
  EntitySpawnerManager* spawner_ = nullptr;
  std::shared_ptr<engine::Prefab> monsterTemplate_;
  std::unique_ptr<engine::Prefab> shotTemplate_, dropTemplate_, weaponTemplate_, sparksTemplate_, monsterShotTemplate_;
  // The monsters' shots in flight, oldest first, in a ring: all fly the same time. A handle names
  // nothing once its shot retired, so a shot handed out again is never retired for an old flight.
  struct Flying {
    ShotHandle shot;
    uint64_t until;
  };
  std::vector<Flying> flying_;
  size_t flyingHead_ = 0, flyingCount_ = 0;
  uint64_t frame_ = 0;
  std::vector<Gunner> gunners_;
  std::vector<WeaponBase*> weapons_;
  LootPools loot_;
  uint64_t deaths_ = 0, pickups_ = 0;
  double stepSeconds_ = 0.;
  std::chrono::steady_clock::time_point stepStart_;
  uint32_t stepHooks_[2] = {0, 0};
};

}  // namespace bench
