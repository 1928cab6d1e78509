/*
 * Repeats a cooldown, a "Shoot" animation and a batch of spawn requests. Shoot creates no unit
 * itself: it passes stats and a position to OnWantToSpawn, which Init binds to the owning monster
 * unless a callback is already set.
 */
#include "combat/arena/SpawningAttackBehavior.h"

#include <algorithm>

#include "combat/arena/MonsterController.h"
#include "combat/arena/SpawnZone.h"
#include "data/GameData.h"
#include "data/MonsterSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

const MonsterSettings* SpawningAttackBehavior::FindMonsterNamed(const std::string& name) {
  const GameData* data = GameData::Instance();
  if (!data) return nullptr;
  for (const MonsterSettings* m : data->AllMonsters)
    if (m && m->Name == name) return m;
  return nullptr;
}

void SpawningAttackBehavior::Init(Unit* unit) {
  AttackBehavior::Init(unit);
  // The owner's spawn request (an egg also hatches by it), bound once.
  if (!OnWantToSpawn) {
    if (MonsterController* monster = OwnerMonster()) {
      OnWantToSpawn = [monster](const UnitStats* stats, engine::Vec2 position) {
        monster->OnAttackBehaviorWantedToSpawnAnEnemy(stats, position);
      };
    }
  }
  IsAttacking = false;
  CooldownLeft = NextCooldown();
}

void SpawningAttackBehavior::OnFixUpdate() {
  if (IsAttacking) return;
  CooldownLeft = std::max(CooldownLeft - engine::Time::fixedDeltaTime() * 60.f, 0.f);
  if (CooldownLeft != 0.f) return;
  PlayShootAnimation(attackAnimSpeed);
  IsAttacking = true;
}

void SpawningAttackBehavior::AnimationFinished(std::string_view name) {
  if (name != "Shoot") return;
  CooldownLeft = NextCooldown();
  IsAttacking = false;
}

void SpawningAttackBehavior::Shoot() {
  // The name is looked up at the first shot only, and a miss is remembered too: the warning
  // appears once, and changing EnemyToSpawnName later has no effect.
  if (!lookedUp_) {
    lookedUp_ = true;
    SpawnedMonster = FindMonsterNamed(EnemyToSpawnName);
    if (!SpawnedMonster) engine::log::Warn("no monster is named '{}'; nothing is spawned", EnemyToSpawnName);
  }
  if (!SpawnedMonster) return;
  for (int i = 0; i < nbToSpawn; ++i) {
    engine::Vec2 position = OwnerPosition();
    if (spawnAtRandomPos) {
      position = SpawnZone::GetRandomPointNearEdge(64);
    } else if (spawnInRadiusAroundUnit != -1) {
      // The helper halves the size it is given, so 200 draws from a circle of radius 100, pushed
      // toward the arena's centre first if it comes within 64 of the outline.
      position = SpawnZone::GetRandomPointInCircle(position, static_cast<float>(spawnInRadiusAroundUnit), 64);
    }
    if (OnWantToSpawn) OnWantToSpawn(&SpawnedMonster->Settings, position);
  }
}
