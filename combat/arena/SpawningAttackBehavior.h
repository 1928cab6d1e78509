#pragma once
// A monster that brings other monsters: when its cooldown is over it plays "Shoot", and the
// animation's "Shoot" event asks for nbToSpawn monsters of EnemyToSpawnName at the monster, near
// it, or anywhere in the arena. There is no range condition.
#include <functional>
#include <string>

#include "combat/arena/Behavior.h"

struct MonsterSettings;
struct UnitStats;

class SpawningAttackBehavior : public AttackBehavior {
 public:
  using SpawnCall = std::function<void(const UnitStats*, engine::Vec2)>;

  std::string EnemyToSpawnName;
  float coolDown = 60.f;
  int maxCDRandomization = 10;
  float attackAnimSpeed = 1.f;
  int nbToSpawn = 1;
  bool spawnAtRandomPos = false;
  int spawnInRadiusAroundUnit = -1;  // -1: at the monster
  float CooldownLeft = 0.f;
  SpawnCall OnWantToSpawn;
  const MonsterSettings* SpawnedMonster = nullptr;

  void Init(Unit* unit) override;
  void OnFixUpdate() override;
  void AnimationFinished(std::string_view name) override;
  void Shoot() override;

  float NextCooldown() const { return DrawCooldown(coolDown, maxCDRandomization); }
  // The first monster of the game database named `name`, or null.
  static const MonsterSettings* FindMonsterNamed(const std::string& name);

 private:
  bool lookedUp_ = false;
};
