#pragma once
// The run as the arena sees it: each call forwards to the run scene's manager, service, wave timer,
// map, panels and tips, and answers "nothing there" while no run scene is loaded.
#include "combat/arena/ArenaHost.h"

class RunArenaHost final : public ArenaHost {
 public:
  engine::Transform* PlayerTransform() override;
  EntitySpawnerManager* Spawner() override;
  engine::Camera* MainCamera() override;
  engine::Scene* CreateCacheScene(const std::string& name) override;

  MatchState GetMatchState() override;
  void GamePause(bool pause) override;
  engine::Routine UseSkill(bool addTime) override;
  void ShowSkillButton() override;
  std::optional<WaveClock> Clock() override;
  void SpawnGardenFruit(engine::Vec2 position) override;
  void HomeBaseFell() override;
  void BoxItemUsed(PropCard* card) override;

  void ShowCardInfo(CardBase* card, int level, std::string_view source, PickupItem* pickup) override;
  void HideCardInfo(CardBase* card) override;
  void ShowNpcPanel(NPCType type) override;
  void HideNpcPanel() override;
  void ShowGainTip(float amount, engine::Vec2 position, GainKind kind) override;

  float MapScale() override;
  bool HasLiveCircle() override;
  bool IsInLiveCircle(engine::Vec2 point) override;
  engine::Vec2 RandomPointInLiveCircle() override;
};
