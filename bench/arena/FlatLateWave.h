#pragma once
// The work of a late wave's frame (LateWaveLoad) over flat arrays, as the lower bound of what the
// arena's objects could cost: gunners walk and their weapons pick the nearest monster in range and
// fire; shots move, retire past their range, and hit the first monster they touch; a monster that
// loses its health drops a coin and comes back after a marker's second at a random point; drops
// slide, settle, fly to a gunner that comes near and are picked when they touch it; the monsters'
// contact circles are tested against the gunners. Every search looks only at the cells of a
// uniform grid that the searching circle's reach covers.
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
  size_t ShotsInFlight() const { return shots_.size(); }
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
  std::vector<Drop> drops_;
  Grid monsterGrid_, gunnerGrid_;
  uint64_t deaths_ = 0, pickups_ = 0;
};

}  // namespace bench
