#pragma once
// On the run scene's camera, beside its follow rig: puts the camera back at the arena's centre
// when the player comes through a level portal (the rig then moves it back to the player), and
// keeps the information panel of the camera's canvas hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

class CameraController : public engine::Component {
 public:
  static constexpr float kCameraZ = -10.f;

  // The controller in the scene, looked up on first access and kept; ClearInstance forgets it
  // (the run scene's unloading does).
  static CameraController* Instance();
  static void ClearInstance();

  // The information panel on the camera's canvas; hidden at start.
  engine::CanvasGroup* CanvasGroup = nullptr;

  // The camera object stands at (0, 0), depth -10.
  void ResetPosiont();

  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<CameraController> instance_;
};
