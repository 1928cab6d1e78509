#pragma once
// The run service of the battle scene: waves, kills, loot, the end of a wave and of the run.
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/BehaviourBase.h"

class FirstPlayerController;
namespace engine { class Sprite; }

class MainService : public BehaviourBase {
  DECLARE_BEHAVIOUR(MainService)

 public:
  static MainService* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<MainService>();
    return instance_.get();
  }

  // The local player's controller, owner of the projectiles of structures and land mines.
  FirstPlayerController* Player = nullptr;
  const engine::Sprite* WoodSprite = nullptr;
  const engine::Sprite* GameGoldSprite = nullptr;

 private:
  static inline engine::Ref<MainService> instance_;
};
