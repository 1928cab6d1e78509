#pragma once
// The map manager of the run scene: the map's scale and the Live-mode circle.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class MapMananger : public engine::Component {
 public:
  // Looked up once.
  static MapMananger* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<MapMananger>();
    return instance_.get();
  }

  // Set by SetMapSize; the spawn zone multiplies its polygon by it.
  static inline float MapScale = 1.f;

 private:
  static inline engine::Ref<MapMananger> instance_;
};
