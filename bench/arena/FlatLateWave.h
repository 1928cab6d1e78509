#pragma once
// The work of a late wave's frame (LateWaveLoad) over flat arrays, as the lower bound of what the
// arena's objects could cost: gunners walk and their weapons take the nearest monster within their
// reach (range + 200, as the game's weapons look) and fire at it when it is within range + 50;
// shots move, retire past their range, and hit the first monster they touch; monsters fire at the
// gunners, and their shots fly their time, tested against the gunners' bodies and pickup reach; a
// monster that loses its health drops its coins and comes back after a marker's second at a random
// point; drops slide, settle, fly to a gunner that comes near and are picked when they touch it;
// the monsters' contact circles are tested against the gunners. Searches look only at the cells of
// a uniform grid that the searching circle's reach covers; the weapons' look ring by ring, nearest
// first, as the arena's do.
#include <cstdint>
#include <vector>

#include "bench/arena/LateWaveLoad.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace bench {

class FlatLateWave {
 public:
  explicit FlatLateWave(const LateWaveLoad& load);
  // One frame; the count of contacts found (so that nothing is optimised away).
  int Frame();

  uint64_t deaths() const { return deaths_; }
  uint64_t pickups() const { return pickups_; }
  size_t ShotsInFlight() const { return shots_.size() + monsterShots_.size(); }
  size_t MonsterShotsInFlight() const { return monsterShots_.size(); }
  uint64_t attacks() const { return attacks_; }
  size_t DropsLying() const { return drops_.size(); }

 private:
  struct Monster {
    engine::Vec2 position, target;
    int health;
    float birth;  // seconds until it appears; <= 0 when in the arena
  };
  struct Gunner {
    engine::Vec2 position, target;
  };
  struct Weapon {
    int gunner;
    engine::Vec2 offset;
    float cooldown;
  };
  struct Shot {
    engine::Vec2 position, velocity, start;
  };
  struct MonsterShot {
    engine::Vec2 position, velocity;
    uint64_t until;
  };
  struct Drop {
    engine::Vec2 position, landing;
    bool sliding;
    float delay;
    int collector;  // -1 while none draws it
    float speed;
  };
  // A counting-sort grid of points over the arena.
  struct Grid {
    float origin = 0.f, cell = 64.f;
    int cells = 0;
    std::vector<int> start, fill, sorted, cellOf;
    void Resize(float half, size_t capacity);
    int CellX(float v) const;
    template <typename Position>
    void Build(size_t count, Position&& position);
  };

  engine::Vec2 RandomPoint();
  void Kill(size_t monster);

  LateWaveLoad load_;
  engine::Random random_;
  std::vector<Monster> monsters_;
  std::vector<Gunner> gunners_;
  std::vector<Weapon> weapons_;
  std::vector<Shot> shots_;
  std::vector<MonsterShot> monsterShots_;
  std::vector<Drop> drops_;
  Grid monsterGrid_, gunnerGrid_;
  uint64_t deaths_ = 0, pickups_ = 0, attacks_ = 0, frame_ = 0;
};

}  // namespace bench
