#pragma once
// A follow rig for a camera (or any object): each LateUpdate it moves its object toward a target
// transform with critically damped smoothing, keeps the view inside optional bounds, and adds an
// offset of its own plus a screen shake. Works on whatever transform it sits on; when the object
// also has a Camera, the view's half size comes from it (else from SetViewHalfSize).
// A position set on the object from outside (a reset) is where the next smoothing step starts.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class CameraRig : public Component {
 public:
  void SetTarget(Transform* target);
  Transform* target() const { return target_.get(); }
  // Added to the target's position: where the rig aims.
  Vec2 followOffset() const { return followOffset_; }
  void SetFollowOffset(Vec2 offset) { followOffset_ = offset; }
  // About the time to reach the target; 0 follows at once.
  float smoothTime() const { return smoothTime_; }
  void SetSmoothTime(float seconds) { smoothTime_ = seconds < 0.f ? 0.f : seconds; }
  void SetMaxSpeed(float unitsPerSecond) { maxSpeed_ = unitsPerSecond; }
  bool useRealTime() const { return useRealTime_; }
  void SetUseRealTime(bool realTime) { useRealTime_ = realTime; }

  // The view (object position +- half size) stays inside `bounds`; a view larger than the bounds
  // is centred on them.
  void SetBounds(Rect bounds) { bounds_ = bounds; }
  void ClearBounds() { bounds_.reset(); }
  const std::optional<Rect>& bounds() const { return bounds_; }
  void SetViewHalfSize(Vec2 halfSize) { viewHalf_ = halfSize; }
  Vec2 viewHalfSize() const;

  // An extra offset applied after bounds (the rig's camera offset).
  Vec2 cameraOffset() const { return cameraOffset_; }
  void SetCameraOffset(Vec2 offset) { cameraOffset_ = offset; }

  // Shakes for `duration` seconds: `amplitude` world units at first, fading by (1 - t/d)^decay,
  // wandering `frequency` times a second. A new shake replaces the running one.
  void Shake(float amplitude, float frequency, float duration, float decay = 1.f);
  void StopShake();
  bool isShaking() const { return shakeLeft_ > 0.f; }
  Vec2 shakeOffset() const { return shakeOffset_; }

  // Jumps to the target at once (no smoothing).
  void SnapToTarget();

  void LateUpdate() override;

  // Unity-style critically damped approach of `target` from `current`.
  static Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt);

 private:
  Vec2 ClampToBounds(Vec2 p) const;
  void ApplyPosition(Vec2 follow);

  Ref<Transform> target_;
  Vec2 followOffset_{};
  float smoothTime_ = 0.15f;
  float maxSpeed_ = 1e9f;
  bool useRealTime_ = false;
  std::optional<Rect> bounds_;
  Vec2 viewHalf_{};
  Vec2 cameraOffset_{};
  Vec2 velocity_{};
  Vec2 applied_{};  // offset added to the follow position last frame
  float shakeAmplitude_ = 0.f, shakeFrequency_ = 0.f, shakeDuration_ = 0.f, shakeDecay_ = 1.f, shakeLeft_ = 0.f;
  float shakeTime_ = 0.f;
  Vec2 shakeOffset_{};
  uint32_t shakeSeed_ = 1;
};

}  // namespace engine
