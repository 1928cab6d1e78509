/*
 * Runs a miner as a small state machine that Step advances once per frame: home, way out, work,
 * way back. MoveToTarget does the walking for both ways, WorkTimer drives the work, and ArriveHome
 * pays out and returns the miner to its first state. The figure is visible only while walking.
 * Collect time, load and speed come from TowerLevels when they are needed.
 */
#include "combat/arena/NPCGold.h"

#include <cmath>

#include "combat/arena/ArenaFigures.h"
#include "combat/arena/ArenaRandom.h"
#include "combat/arena/TowerHome.h"
#include "combat/arena/TowerLevels.h"
#include "combat/units/PlayerRunData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Figure.h"
#include "combat/arena/ArenaHost.h"

const engine::Prefab& NPCGold::DefaultTemplate() {
  static const engine::Prefab prefab("Miner", [](engine::GameObject& o) {
    o.AddComponent<NPCGold>().BonesContainer = &engine::GameObject::Create("Bones", &o.transform());
  });
  return prefab;
}

// The template is read after the wait of one frame, so a prefab passed in must still exist then.
// Without a tower base the miners appear at the origin.
engine::Routine NPCGold::AddMiners(const engine::Prefab* prefab, int gold, int wood) {
  co_await engine::NextFrame{};
  const TowerHome* home = TowerHome::Instance();
  const engine::Vec2 at = home ? home->transform().position() : engine::Vec2{};
  const engine::Prefab& from = prefab ? *prefab : DefaultTemplate();
  for (int i = 0; i < gold + wood; ++i) {
    engine::GameObject& miner = engine::Instantiate(from, at);
    // The first `gold` miners dig gold and the rest wood: with gold 2 and wood 1, numbers 0 and 1
    // are gold and 2 is wood.
    if (NPCGold* npc = miner.GetComponent<NPCGold>()) npc->MinerType = i < gold ? ::MinerType::Gold : ::MinerType::Wood;
  }
}

float NPCGold::GetCollectTime() { return TowerLevels::Miner(MinerProperty::Time).CollectTime; }
float NPCGold::GetCollectAmount() { return TowerLevels::Miner(MinerProperty::Cost).AddNum; }
float NPCGold::GetMoveSpeed() { return TowerLevels::Miner(MinerProperty::Speed).MoveSpeed; }
bool NPCGold::MinersIgnoreEnemies() { return TowerLevels::Miner(MinerProperty::Ignore).IgnoreEnemy; }

void NPCGold::Start() {
  Init();
  // The offset is added to the walking speed, so miners that set out together drift apart.
  MinerSpeedOffset = static_cast<float>(ArenaRandom::Range(-20, 20));
}

// Can run again: the container and the figure are built only when missing. MinerState is left as
// it is.
void NPCGold::Init() {
  if (!BonesContainer) BonesContainer = &engine::GameObject::Create("Bones", &transform());
  if (!Armature) Armature = ArenaFigures::Build("Character_001", *BonesContainer, 25.f, true, "Player", 0);
  if (Armature) {
    Armature->animation().Play("Idle", -1);
    if (engine::FigureSlot* body = Armature->GetSlot("Body")) body->SetDisplayIndex(static_cast<int>(MinerType));
  }
  ShowBones(false);
}

void NPCGold::ShowBones(bool show) {
  if (BonesContainer) BonesContainer->SetActive(show);
}

void NPCGold::SwitchForward(bool right) {
  if (!BonesContainer) return;
  engine::Transform& t = BonesContainer->transform();
  const engine::Vec2 s = t.localScale();
  // The sign is set from the absolute value, so repeated calls with the same direction do not flip
  // the figure back.
  t.SetLocalScale({right ? std::fabs(s.x) : -std::fabs(s.x), s.y});
}

// Returns true once the miner is within 1 unit, after snapping it onto the target. The step that
// brings it that close still returns false, so arrival is noticed on the next call.
bool NPCGold::MoveToTarget(float dt) {
  engine::Transform& t = transform();
  const engine::Vec2 p = t.position();
  if (engine::Vec2::Distance(p, MoveTarget) < 1.f) {
    t.SetPosition(MoveTarget);
    return true;
  }
  SwitchForward(MoveTarget.x - p.x > 0.f);
  t.SetPosition(engine::Vec2::MoveTowards(p, MoveTarget, dt * (GetMoveSpeed() + MinerSpeedOffset)));
  return false;
}

void NPCGold::ShowMineProgress() {
  // The bar gets the time already worked: with a duration of 5 and 2 seconds left it shows 3 of 5.
  if (TowerMiner* mine = TowerMiner::Of(MinerType)) mine->SetProgressBar(WorkDuration - WorkTimer, WorkDuration);
}

void NPCGold::OnUpdate() { Step(engine::Time::deltaTime()); }

void NPCGold::Step(float dt) {
  const std::optional<ArenaHost::WaveClock> clock = ArenaHost::Current().Clock();
  // Without a wave clock everything stands still, a running work timer included.
  if (!clock) return;
  const TowerHome* home = TowerHome::Instance();
  const engine::Vec2 homePosition = home ? home->transform().position() : transform().position();

  const bool calm = clock->waitSeconds > 0.f || MinersIgnoreEnemies();
  if (calm) {
    if (MinerState == AtHome) {
      MinerState = GoingToMine;
      const TowerMiner* mine = TowerMiner::Of(MinerType);
      // Without a mine the miner's own place is the target, so it counts as arrived at once.
      MoveTarget = mine ? mine->transform().position() : transform().position();
      ShowBones(true);
      if (Armature) Armature->animation().Play("Walk", -1);
    }
    // A separate test rather than an else, so a miner that has just left home takes its first step
    // in the same frame.
    if (MinerState == GoingToMine && MoveToTarget(dt)) {
      ShowBones(false);
      MinerState = Working;
      // The duration is fixed here for the whole shift, so the bar keeps its scale even if the
      // collect time changes meanwhile.
      WorkTimer = WorkDuration = GetCollectTime();
      ShowMineProgress();
    }
  } else if (MinerState == GoingToMine) {
    // Only miners on the way out turn back. Those at home stay there, and those at work are left
    // to the timer below.
    MinerState = ReturningHome;
    ShowBones(true);
    MoveTarget = homePosition;
  }

  // This stands outside the calm test, which is what lets a miner finish its work after the calm
  // has ended.
  if (WorkTimer > 0.f) {
    WorkTimer -= dt;
    ShowMineProgress();
    if (WorkTimer <= 0.f) {
      MinerState = ReturningHome;
      ShowBones(true);
      MoveTarget = homePosition;
      if (TowerMiner* mine = TowerMiner::Of(MinerType)) mine->SetShowState(false);
    }
  }

  // Comes last, so a miner that turned back or finished work above starts walking home in the same
  // frame.
  if (MinerState == ReturningHome && MoveToTarget(dt)) ArriveHome();
}

void NPCGold::ArriveHome() {
  MinerState = AtHome;
  ShowBones(false);
  // The load is read on arrival, so an upgrade bought during the trip already counts.
  const float amount = GetCollectAmount();
  PlayerRunData* mine = PlayerRunData::Mine();
  const TowerHome* home = TowerHome::Instance();
  const engine::Vec2 at = home ? home->transform().position() : transform().position();
  const bool wood = MinerType == ::MinerType::Wood;
  ArenaHost::Current().ShowGainTip(amount, at, wood ? ArenaHost::GainKind::Wood : ArenaHost::GainKind::Silver);
  if (wood) {
    if (mine) mine->AddWood(amount);
  } else {
    if (mine) mine->AddSilver(amount);
  }
}
