#pragma once
// What the arena needs of the run around it: the player the monsters aim at, the spawner, the
// wave's cache scenes and clock, pause and the skill, the run's panels and tips, the map scale and
// the Live circle. The run implements it and the app installs one instance at start-up. With none
// installed (tests of the arena alone, tools) every call answers as if no run were around: no
// player, no spawner, no clock, no panels, scale 1, no circle, the match waiting.
#include <optional>
#include <string>
#include <string_view>

#include "combat/arena/NPCType.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "framework/MatchState.h"

namespace engine {
class Camera;
class Scene;
class Transform;
}  // namespace engine
class CardBase;
class EntitySpawnerManager;
class PickupItem;
class PropCard;

class ArenaHost {
 public:
  // The wave timer as the arena reads it.
  struct WaveClock {
    int elapsedSeconds = 0;  // elapsed seconds of the wave, truncated
    float waitSeconds = 0.f;  // countdown before play; play has started at 0
  };
  // What a gain tip shows beside its amount.
  enum class GainKind { Wood, Silver };

  virtual ~ArenaHost() = default;

  // --- scene references ---
  // The position monsters and bots aim at (the local player's), or null.
  virtual engine::Transform* PlayerTransform() = 0;
  virtual EntitySpawnerManager* Spawner() = 0;
  virtual engine::Camera* MainCamera() = 0;
  // A new empty scene recorded so that it is unloaded between waves, or null (objects then stay in
  // the active scene).
  virtual engine::Scene* CreateCacheScene(const std::string& name) = 0;

  // --- run flow ---
  virtual MatchState GetMatchState() = 0;
  virtual void GamePause(bool pause) = 0;
  // The run's skill; its callers wait for it to end.
  virtual engine::Routine UseSkill(bool addTime) = 0;
  virtual void ShowSkillButton() = 0;
  // The wave timer, or none when no timer runs.
  virtual std::optional<WaveClock> Clock() = 0;
  // A garden's food drop at its position.
  virtual void SpawnGardenFruit(engine::Vec2 position) = 0;
  // The tower base fell with no revive: the run is lost.
  virtual void HomeBaseFell() = 0;
  // A box item on the ground was taken; it no longer waits to be placed.
  virtual void BoxItemUsed(PropCard* card) = 0;

  // --- panels and tips ---
  virtual void ShowCardInfo(CardBase* card, int level, std::string_view source, PickupItem* pickup) = 0;
  virtual void HideCardInfo(CardBase* card) = 0;
  virtual void ShowNpcPanel(NPCType type) = 0;
  virtual void HideNpcPanel() = 0;
  virtual void ShowGainTip(float amount, engine::Vec2 position, GainKind kind) = 0;

  // --- map ---
  virtual float MapScale() = 0;
  virtual bool HasLiveCircle() = 0;
  virtual bool IsInLiveCircle(engine::Vec2 point) = 0;
  virtual engine::Vec2 RandomPointInLiveCircle() = 0;

  // The installed run, or one that answers "no run around".
  static ArenaHost& Current();
  // Installs the run (null: back to "no run around"). The caller keeps it alive while installed.
  static void Install(ArenaHost* host);
  static bool IsInstalled();
};
