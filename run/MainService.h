#pragma once
// The run service of the battle scene: waves, kills, loot, the end of a wave and of the run.
#include <algorithm>
#include <vector>

#include "combat/arena/LootPools.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/Effect.h"
#include "combat/units/EffectStateStore.h"
#include "combat/units/PlayerRunData.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/BehaviourBase.h"

class FirstPlayerController;
class PropCard;
namespace engine { struct Sprite; }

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
  // Props won from boxes, waiting on the ground as item pickups.
  std::vector<PropCard*> BoxItems;
  // The drops of the run.
  LootPools Loot;

  // A cooldown shortened by the effects' percentages: b = the local player's sum of the stats the
  // effects name, each scaled by value ÷ 100, then ÷ 100; the factor is 1 ÷ (1 + b) for b > 0,
  // else |b| + 1; the result is max(2, factor × cooldown), truncated.
  static float ApplyCooldownReduction(float cooldown, const EffectList<Effect>& effects) {
    static std::vector<WeaponScalingStat> scaling;  // kept between calls
    scaling.clear();
    for (const EffectRef<Effect>& e : effects)
      if (e.effect) scaling.push_back({e->Key, static_cast<float>(e->value) / 100.f});
    const float b = WeaponStatsCalculator::SumScalingStats(PlayerRunData::Mine(), scaling) / 100.f;
    const float factor = b > 0.f ? 1.f / (1.f + b) : std::abs(b) + 1.f;
    return static_cast<float>(engine::math::TruncToInt(std::max(2.f, factor * cooldown)));
  }

  // A food drop at a garden, landing 100 to 149 units away.
  virtual void OnStructureWantedToSpawnFruit(engine::Vec2 position) {
    Loot.Spawn(PickupType::Food, nullptr, position, 100, 150, false);
  }
  // Ends the run as lost.
  virtual void OnPlayerDied() { engine::log::Info("the run is lost"); }

 private:
  static inline engine::Ref<MainService> instance_;
};
