#pragma once
// The map manager of the run scene: the map's scale and the Live-mode circle.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/TriggerArea2D.h"

class MapMananger : public engine::Component {
 public:
  // Looked up once.
  static MapMananger* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<MapMananger>();
    return instance_.get();
  }

  // Set by SetMapSize; the spawn zone multiplies its polygon by it.
  static inline float MapScale = 1.f;

  // The Live-mode circle's collider and its four bounding markers (x from the first two, y from
  // the last two).
  engine::TriggerArea2D* LiveModeCircle = nullptr;
  std::array<engine::Transform*, 4> LiveModeCirclePos{};

  bool IsInLiveModeCircleArea(engine::Vec2 point) const { return LiveModeCircle && LiveModeCircle->OverlapPoint(point); }
  // x uniform between the first two markers' x, y between the last two markers' y.
  engine::Vec2 GetRandPosInLiveModeCircleArea() const {
    for (const engine::Transform* t : LiveModeCirclePos)
      if (!t) return {};
    engine::Random& random = engine::Random::Global();
    const float x = random.Range(LiveModeCirclePos[0]->position().x, LiveModeCirclePos[1]->position().x);
    const float y = random.Range(LiveModeCirclePos[2]->position().y, LiveModeCirclePos[3]->position().y);
    return {x, y};
  }

 private:
  static inline engine::Ref<MapMananger> instance_;
};
