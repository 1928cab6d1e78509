/*
 * Builds the run scene's map from a named description and keeps its scale and the Live circle's
 * scale in step. Load fills the component, runs Setup and then applies the starting scale through
 * SetMapSize. MapScale set there is also the divisor for each later change of the circle.
 */
#include "run/MapMananger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/arena/MapDescription.h"
#include "data/DifficultyCard.h"
#include "framework/MatchSettings.h"
#include "run/EnterNextLevel.h"

void MapMananger::SetMapSize(float scale) {
  // NaN compares false with 0, so it needs the isfinite test; a zero would also break the division
  // by MapScale.
  if (!std::isfinite(scale) || scale <= 0.f) {
    engine::log::Error("map: refused the map size {} (it must be above 0); the size stays {}", scale, MapScale);
    return;
  }
  transform().SetLocalScale({scale, scale});
  MapScale = scale;
  // This undoes any shrinking of the circle so far.
  if (LiveModeCircle) LiveModeCircle->transform().SetLocalScale(LiveModeCircleSize);
}

void MapMananger::SetLiveModeCircleSize(float t) {
  if (!LiveModeCircle) return;
  const engine::Vec2 s = LiveModeCircleSize;
  const engine::Vec2 unscaled = s / MapScale;
  // With a size of 2 and MapScale 4, t = 1 gives 2, t = 0 gives 0.5 and t = -1/3 gives 0. At
  // MapScale 1, t changes nothing.
  const engine::Vec2 next = unscaled + (s - unscaled) * t;
  // Past zero the formula would turn the circle inside out and grow it again: it stays gone.
  LiveModeCircle->transform().SetLocalScale({std::max(next.x, 0.f), std::max(next.y, 0.f)});
}

void MapMananger::RandomSpawnMap() {
  if (LiveModeCircle) LiveModeCircle->gameObject().SetActive(MatchSettings::mode == GameMode::Live);
}

MapMananger* MapMananger::Load(std::string_view mapName, engine::Transform* container) {
  const MapDescription* description = MapDescriptions::Find(mapName);
  if (!description) {
    engine::log::Error("map: no map \"{}\" is described (assets/{}); none is loaded", mapName, MapDescriptions::kFolder);
    return nullptr;
  }
  const MapDescriptions::Built built = MapDescriptions::Build(*description, container);
  MapMananger& map = built.root->AddComponent<MapMananger>();
  map.LiveModeCircle = built.liveCircle;
  map.LiveModeOnTriggerEvent = &built.liveCircle->gameObject().AddComponent<OnTriggerEvent>();
  map.LiveModeCirclePos = built.liveCircleMarkers;
  map.CameraBounds = built.cameraBounds;
  map.EnterNextLevel = &EnterNextLevel::Build(built.portal->gameObject());
  map.ShopNpcPoint = built.shopNpc;
  // Setup must precede SetMapSize: it reads the circle's built scale, which SetMapSize then writes
  // back.
  map.Setup();
  instance_ = &map;
  map.SetMapSize(built.scale);
  return &map;
}

MapMananger* MapMananger::LoadForDifficulty(const DifficultyCard* card, engine::Transform* container) {
  if (!card) {
    engine::log::Error("map: no difficulty is chosen; no map is loaded");
    return nullptr;
  }
  return Load(card->DifficultyMapInfor.MapAssetName, container);
}
