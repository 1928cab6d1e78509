/*
 * Finds and keeps the scene's camera controller, resets the camera's place and hides its
 * information panel at start.
 */
#include "run/CameraController.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

CameraController* CameraController::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<CameraController>();
  return instance_.get();
}

void CameraController::ClearInstance() { instance_.reset(); }

void CameraController::ResetPosiont() {
  transform().SetPosition({0.f, 0.f});
  transform().SetZ(kCameraZ);
}

void CameraController::Start() {
  if (!CanvasGroup) return;
  CanvasGroup->SetAlpha(0.f);
  CanvasGroup->SetBlocksRaycasts(false);
  CanvasGroup->SetInteractable(false);
}

void CameraController::OnDestroy() {
  // The destruction of another controller must not drop the one that is kept.
  if (instance_.get() == this) instance_.reset();
}
