#pragma once
// The size and the rules of a late wave's frame, shared by the arena scene and the flat reference
// loop so that both do the same work. `scale` is the number of times the enemy cap: 100 monsters,
// one gunner (a player with six ranged weapons) and 50 drops lying about per unit of scale, in a
// square arena whose area grows with the scale so that the crowd keeps its density (2,000 × 2,000
// at twenty times the cap). Every monster shoots at a gunner now and then, which keeps about 250
// monster shots per unit of scale in flight; every death drops several coins, and while fewer drops
// lie about than at the start a picked one is replaced by one at a random point.
#include <cmath>

namespace bench {

struct LateWaveLoad {
  explicit LateWaveLoad(int scale)
      : scale(scale), monsters(100 * scale), gunners(scale), drops(50 * scale),
        half(1000.f * std::sqrt(static_cast<float>(scale) / 20.f)) {}

  int scale, monsters, gunners, drops;
  float half;  // half the arena's side

  static constexpr float kFrame = 1.f / 60.f;
  // Monsters: walk to a random point at 150 units/s; contact and hurt circles of radius 30; 40
  // health in their stats, which the wave's scaling (wave 16) makes 70 in the arena, so that a
  // monster takes seven shots. A dead monster drops kDropsPerDeath coins where it fell and a new
  // one is asked of the spawner at a random point (it appears after its marker's second).
  static constexpr float kMonsterSpeed = 150.f;
  static constexpr float kMonsterRadius = 30.f;
  static constexpr int kMonsterHealth = 40;
  static constexpr int kMonsterHealthInWave = 70;
  static constexpr int kDropsPerDeath = 4;
  // Every monster fires one shot of radius 8 at 300 units/s at a gunner every 48 frames (the
  // monsters take turns: the one at place k of the list fires when (frame + k) is a multiple of
  // 48); a shot flies two seconds and retires. The gunners' bodies have no hurt area: the shots
  // touch them and their pickup reach, and fly on.
  static constexpr int kEnemyShotTicks = 48;
  static constexpr int kEnemyShotFrames = 120;
  static constexpr float kEnemyShotSpeed = 300.f;
  static constexpr float kEnemyShotRadius = 8.f;
  static constexpr float kBirthSeconds = 1.f;
  // Gunners walk to random points at 250 units/s; each carries six ranged weapons that aim at the
  // nearest monster in range and fire two shots every twelve sixtieths of a second.
  static constexpr float kGunnerSpeed = 250.f;
  static constexpr int kWeaponsPerGunner = 6;
  static constexpr int kShotDamage = 10;
  static constexpr int kCooldownTicks = 12;
  // What the flat loop waits between attacks: the game's weapon lets its recoil play out before
  // its cooldown runs (about one attack every 25 frames at these stats, as the arena counts them).
  static constexpr int kAttackTicks = 25;
  static constexpr int kShotsPerAttack = 2;
  static constexpr int kWeaponRange = 300;   // a shot retires past its range (+100)
  static constexpr float kShotSpeed = 900.f;
  static constexpr float kShotRadius = 8.f;
  // Drops: a circle of radius 20; a gunner draws the drops within 100 of it and picks those that
  // touch its body (radius 24).
  static constexpr float kDropRadius = 20.f;
  static constexpr float kMagnetRadius = 100.f;
  static constexpr float kBodyRadius = 24.f;
};

}  // namespace bench
