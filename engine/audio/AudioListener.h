#pragma once
// Where positional sounds are heard from; put one on the camera's object. The first enabled
// listener is used.
#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
