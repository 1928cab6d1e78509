#pragma once
// The map of the run scene: it scales the map for the wave, holds the Live-mode circle (an area
// that shrinks during a Live wave and tells the players whether they stand inside it), gives
// random points within the circle's bounds to wandering monsters, and holds the map's level portal.
//
// A map is loaded by name (a difficulty's DifficultyMapInfor.MapAssetName: "Map_Base", "Map_01" ..
// "Map_05") from its description (assets/Maps) under a container; the loader adds this component
// to the map's root. The members the monsters and spawn zones read stay in this header.
#include <array>
#include <functional>
#include <string_view>

#include "combat/arena/OnTriggerEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriggerArea2D.h"
#include "run/PlayerController.h"

class DifficultyCard;
class EnterNextLevel;

class MapMananger : public engine::Component {
 public:
  // What the map asks of the player bodies: a player standing in the Live circle may move there
  // (its "in the move area" flag). Connected by the player controller's side.
  struct Links {
    std::function<void(PlayerController& player, bool inside)> setInMoveArea;
  };
  static Links& links() {
    static Links l;
    return l;
  }

  // The map in the scene, looked up on first access and kept; ClearInstance forgets it (the run
  // scene's unloading does).
  static MapMananger* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<MapMananger>();
    return instance_.get();
  }
  static void ClearInstance() { instance_.reset(); }

  // The scale last given to SetMapSize (1 until then); kept across map switches. The spawn zones
  // multiply their outline by it.
  static inline float MapScale = 1.f;

  // The Live-mode circle's area; its object (a child of the map) is the circle.
  engine::TriggerArea2D* LiveModeCircle = nullptr;
  // The relay on the circle that reports the players entering and leaving it (found on the
  // circle's object when unset).
  OnTriggerEvent* LiveModeOnTriggerEvent = nullptr;
  // Bounds of random points: x from the first two, y from the last two.
  std::array<engine::Transform*, 4> LiveModeCirclePos{};
  // The circle's own scale, taken from the circle when the map starts.
  engine::Vec2 LiveModeCircleSize{1.f, 1.f};
  // The map's level portal.
  ::EnterNextLevel* EnterNextLevel = nullptr;
  // The camera's bounds before the map's scale.
  engine::Rect CameraBounds;
  // Where the shop NPC stands during a wave (a child of the map, so it follows the map's scale).
  engine::Transform* ShopNpcPoint = nullptr;

  // The map's local scale and MapScale become `scale`; the circle gets its own scale back. A
  // scale that is not above 0 is refused (logged): it would fold the map to a point.
  void SetMapSize(float scale);
  // With S = LiveModeCircleSize: the circle's local scale = S / MapScale + (S - S / MapScale) x t,
  // so it is S x MapScale wide in the world at t = 1 and S at t = 0. Below 0 it keeps shrinking
  // until it is gone (scale 0), and stays gone.
  void SetLiveModeCircleSize(float t);
  // Shows the circle in Live games, hides it otherwise.
  void RandomSpawnMap();

  // Whether the circle's area contains the point.
  bool IsInLiveModeCircleArea(engine::Vec2 point) const { return LiveModeCircle && LiveModeCircle->OverlapPoint(point); }
  // x uniform between the first two markers' x, y between the last two markers' y (inclusive).
  engine::Vec2 GetRandPosInLiveModeCircleArea() const {
    for (const engine::Transform* t : LiveModeCirclePos)
      if (!t) return {};
    engine::Random& random = engine::Random::Global();
    const float x = random.Range(LiveModeCirclePos[0]->position().x, LiveModeCirclePos[1]->position().x);
    const float y = random.Range(LiveModeCirclePos[2]->position().y, LiveModeCirclePos[3]->position().y);
    return {x, y};
  }

  // What the map's start does, once: takes the circle's scale as LiveModeCircleSize and connects
  // the circle's relay (a player controller that is not dead and enters may move there; one that
  // leaves may not, dead or not; other areas are ignored).
  void Setup() {
    if (setUp_) return;
    setUp_ = true;
    if (!LiveModeCircle) return;
    LiveModeCircleSize = LiveModeCircle->transform().localScale();
    if (!LiveModeOnTriggerEvent) LiveModeOnTriggerEvent = LiveModeCircle->GetComponent<OnTriggerEvent>();
    if (!LiveModeOnTriggerEvent) return;
    LiveModeOnTriggerEvent->AddTriggerEnterListener(this, [](engine::TriggerArea2D* other) { MoveAreaChanged(other, true); });
    LiveModeOnTriggerEvent->AddTriggerExitListener([](engine::TriggerArea2D* other) { MoveAreaChanged(other, false); });
  }

  void Start() override { Setup(); }
  void OnDestroy() override {
    if (instance_.get() == this) instance_.reset();
    if (LiveModeOnTriggerEvent && LiveModeOnTriggerEvent->IsAlive()) {
      LiveModeOnTriggerEvent->RemoveTriggerEnterListener(this);
      LiveModeOnTriggerEvent->AddTriggerExitListener(nullptr);
    }
  }

  // Builds the described map of that name under `container` (the scene's root when null) with
  // this component on its root, at the description's starting scale, and makes it the instance.
  // Null (logged) when no map of that name is described.
  static MapMananger* Load(std::string_view mapName, engine::Transform* container);
  // The map of the difficulty (its DifficultyMapInfor.MapAssetName); null (logged) without a card.
  static MapMananger* LoadForDifficulty(const DifficultyCard* card, engine::Transform* container);

 private:
  static void MoveAreaChanged(engine::TriggerArea2D* other, bool entered) {
    PlayerController* player = other ? other->gameObject().GetComponentInParent<PlayerController>() : nullptr;
    if (!player || (entered && player->IsDead)) return;
    if (links().setInMoveArea) links().setInMoveArea(*player, entered);
    else LOG_WARN_LIMITED("map: a player {} the Live circle, but nothing takes its move-area flag", entered ? "entered" : "left");
  }

  static inline engine::Ref<MapMananger> instance_;
  bool setUp_ = false;
};
