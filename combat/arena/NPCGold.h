#pragma once
// A miner of the tower-defence arena. While the arena is calm (the countdown before play runs, or
// the miners' "ignore enemies" upgrade is bought) it walks from the base to its mine, works there
// (its mine's bar shows the progress), walks back and credits its load on arrival: wood to the
// run's wood, gold to the run's silver. When the calm ends on the way to the mine it turns back
// (and is credited when it arrives, as from any return); a miner at work finishes its work first.
#include "combat/arena/TowerMiner.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "framework/BehaviourBase.h"

namespace engine {
class Figure;
class FigureSlot;
class GameObject;
class Prefab;
}  // namespace engine

class NPCGold : public BehaviourBase {
  DECLARE_BEHAVIOUR(NPCGold)

 public:
  enum State : int { AtHome = 0, GoingToMine = 1, Working = 2, ReturningHome = 3 };

  ::MinerType MinerType = ::MinerType::Gold;
  engine::GameObject* BonesContainer = nullptr;  // made as a child when the template has none
  engine::Figure* Armature = nullptr;
  int MinerState = AtHome;
  engine::Vec2 MoveTarget;
  float WorkTimer = 0.f;
  float WorkDuration = 5.f;
  float MinerSpeedOffset = 0.f;

  // A miner of the built-in look.
  static const engine::Prefab& DefaultTemplate();
  // The run manager's AddMiner: one frame after it starts, `gold` gold miners and `wood` wood
  // miners of the template (null: the built-in one) at the tower base.
  static engine::Routine AddMiners(const engine::Prefab* prefab, int gold, int wood);

  void Start() override;
  void Init();
  void OnUpdate() override;
  // One frame of `dt` seconds (OnUpdate passes the frame time).
  void Step(float dt);
  void SwitchForward(bool right);
  bool MoveToTarget(float dt);
  void ShowMineProgress();

  static float GetCollectTime();
  static float GetCollectAmount();
  static float GetMoveSpeed();
  static bool MinersIgnoreEnemies();

 private:
  void ShowBones(bool show);
  void ArriveHome();
};
