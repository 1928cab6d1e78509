/*
 * Holds the camera rig's offset at zero on each update, looking the rig up again whenever it is
 * still unset.
 */
#include "run/ScreenShark.h"

#include "engine/core/GameObject.h"
#include "engine/motion/CameraRig.h"

void ScreenShark::Start() {
  if (!Rig) Rig = GetComponent<engine::CameraRig>();
}

void ScreenShark::OnUpdate(float) {
  if (!Rig) Rig = GetComponent<engine::CameraRig>();
  if (Rig) Rig->SetCameraOffset({0.f, 0.f});
}

void ScreenShark::OnPlayerTookDamage(Unit*, int, engine::Vec2, float, bool, bool, bool, bool, float, DamageRewardKind) {}
