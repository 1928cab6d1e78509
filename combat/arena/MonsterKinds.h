#pragma once
// The monsters that need a mechanism of their own, each a MonsterController with one addition: a
// pursuer that speeds up until it touches something, a support monster that boosts a neighbour, a
// healer, a spawner that bursts into monsters when killed, a fly that shoots back when hit, a
// lamprey that shoots while it charges, an egg that hatches, a corrupted tree with a turning part,
// and the tentacle. Per-spawn state is reset by Init; timers live from Init to death.
#include <string>
#include <vector>

#include "combat/arena/ArenaSounds.h"
#include "combat/arena/MonsterController.h"

class OnTriggerEvent;
class Pivot;
class ShootingAttackBehavior;
struct MonsterSettings;
namespace engine {
class TriggerArea2D;
}

class Pursuer : public MonsterController {
  DECLARE_BEHAVIOUR(Pursuer)

 public:
  ArenaSounds::Clip SpeedBoostSound;
  int MaxSpeedBoosts = 10;
  int SpeedOnBoost = 45;
  float BoostCount = 0.f;

  void Init() override;
  void OnUpdate() override;
  void OnHitSomething(Unit* unit) override;
  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void OnBoostimerTimeout();
  bool BoostTimerRunning() const { return boostTimerRunning_; }

 private:
  bool boostTimerRunning_ = false;
  float boostTimerLeft_ = 0.f;  // seconds of game time to the next tick
};

namespace ENEMY {

class Buffer : public MonsterController {
  DECLARE_BEHAVIOUR(Buffer)

 public:
  static constexpr float kBoostPeriod = 4.f;

  ArenaSounds::Clip BoostSound;
  ::OnTriggerEvent* OnTriggerEvent = nullptr;  // the aura (the first relay among the children when unset)
  float HpBoost = 1.5f;
  float DamageBoost = 0.25f;
  float SpeedBoost = 0.5f;
  std::vector<engine::Ref<MonsterController>> InAura;
  static constexpr size_t kAuraRoom = 32;
  static constexpr size_t kAuraMost = 1024;  // a cap above this is taken as none
  float BoostTimer = 0.f;
  float UnusedBoostSpread = 0.f;

  void StartUp() override;
  void Init() override;
  void OnUpdate() override;
  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;

 private:
  void OnAuraEntered(engine::TriggerArea2D* other);
  void OnAuraLeft(engine::TriggerArea2D* other);
};

}  // namespace ENEMY

class HealerEnemy : public MonsterController {
  DECLARE_BEHAVIOUR(HealerEnemy)

 public:
  ArenaSounds::Clip HealSound;
  float Heal = 100.f;
  float HealIncreaseEachWave = 10.f;
  ::OnTriggerEvent* OnTriggerEvent = nullptr;  // the aura (the first relay among the children when unset)

  void StartUp() override;
  void Init() override;
  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void HealStep(engine::TriggerArea2D* other);
};

class SpawnerEnemy : public MonsterController {
  DECLARE_BEHAVIOUR(SpawnerEnemy)

 public:
  static constexpr int kBurst = 3;
  std::string EnemyToSpawnName;
  const MonsterSettings* SpawnedMonster = nullptr;

  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;

 private:
  bool lookedUp_ = false;
};

class Fly : public MonsterController {
  DECLARE_BEHAVIOUR(Fly)

 public:
  float ProjChance = 0.25f;

  void OnHurt() override;
};

class LampreyEnemy : public MonsterController {
  DECLARE_BEHAVIOUR(LampreyEnemy)

 public:
  ShootingAttackBehavior* CharginShootProjectilesBehavior = nullptr;
  float ShotCooldown = 0.f;  // kept across reuse
  AttackBehavior* ChargeShot = nullptr;

  void Init() override;
  void OnFixUpdate() override;
};

class SlasherEgg : public MonsterController {
  DECLARE_BEHAVIOUR(SlasherEgg)

 public:
  void OnAttackBehaviorWantedToSpawnAnEnemy(const UnitStats* stats, engine::Vec2 position) override;
};

class CorruptedTree : public MonsterController {
  DECLARE_BEHAVIOUR(CorruptedTree)

 public:
  ::Pivot* Pivot = nullptr;

  void OnUpdate() override;
};

class TentacleEnemy : public MonsterController {
  DECLARE_BEHAVIOUR(TentacleEnemy)
};
