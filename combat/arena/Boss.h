#pragma once
// A monster with phases: BossState components among its children, each naming a movement and an
// attack behaviour, entered once health falls to a fraction of the maximum or a number of seconds
// has passed (checked once per second of game time; at most one phase a tick; a phase is never
// left). A boss shows its own life bar, takes extra damage from a run stat, is weaker in early
// waves and when two come at once, and takes a tenth of the critical-health bonus.
//
// Every spawn starts the boss afresh: the behaviours found at creation, no phase, its seconds
// counted from that spawn.
#include <vector>

#include "combat/arena/ArenaSounds.h"
#include "combat/arena/MonsterController.h"

class AttackBehavior;
class MovementBehavior;
class Pivot;
class UIProgressBar;

class BossState : public engine::Component {
 public:
  float HpStart = 0.5f;     // health fraction that enters the phase
  float TimerStart = 45.f;  // seconds that enter the phase
  ::MovementBehavior* MovementBehavior = nullptr;
  ::AttackBehavior* AttackBehavior = nullptr;
};

class Boss : public MonsterController {
  DECLARE_BEHAVIOUR(Boss)

 public:
  ArenaSounds::Clip ChangeStateSound;
  UIProgressBar* LifeBar = nullptr;
  std::vector<BossState*> Phases;
  float ElapsedSeconds = 0.f;
  int PhaseIndex = -1;
  double LastTick = 0.0;

  void StartUp() override;
  void Init() override;
  void OnUpdate() override;
  std::array<int, 3> TakeDamage(int damage, HitBox* hit, bool dodgeable, bool armourApplies,
                                const engine::AudioClip* clip, float effectChance, bool forceThrough) override;
  float GiantCritFactor() const override;
  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  bool IsBoss() const override { return true; }
  void OnDestroy() override;

  virtual void OnStateChange(int phaseIndex);
  void OnHealthUpdated(float current, float maximum);
  // The once-a-second phase check.
  void CheckPhases();
};

class Predator : public Boss {
  DECLARE_BEHAVIOUR(Predator)

 public:
  ::Pivot* Pivot = nullptr;

  void Init() override;
  void OnUpdate() override;
  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void OnStateChange(int phaseIndex) override;
};

class InvokeBoss : public Boss {
  DECLARE_BEHAVIOUR(InvokeBoss)

 public:
  void OnStateChange(int phaseIndex) override;
};

class MonkBoss : public Boss {
  DECLARE_BEHAVIOUR(MonkBoss)

 public:
  void OnStateChange(int phaseIndex) override;
};

class RhinoBoss : public Boss {
  DECLARE_BEHAVIOUR(RhinoBoss)

 public:
  static constexpr float kShotPeriod = 15.f;  // sixtieths of a second

  AttackBehavior* CharginShootProjectilesBehavior = nullptr;
  AttackBehavior* CharginShootProjectilesBehavior_2 = nullptr;
  float UnusedShotSpread = 0.f;
  float ShotCooldown = 0.f;  // kept across reuse
  AttackBehavior* ChargeShot = nullptr;

  void Init() override;
  void OnUpdate() override;
  void OnStateChange(int phaseIndex) override;
};
