/*
 * Moves an object after a target in LateUpdate: smooth, clamp to the bounds, then add camera
 * offset and shake. The sum of the last two is remembered in applied_ and taken off again at the
 * next update, so that neither feeds back into the smoothing or the clamp. velocity_ carries the
 * smoothing's momentum between frames. ApplyPosition keeps the object's position and applied_
 * matched.
 */
#include "engine/motion/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Smooth noise in [-1, 1]: random values at whole numbers, eased between them.
float Hash(uint32_t n) {
  n = (n << 13) ^ n;
  n = n * (n * n * 15731u + 789221u) + 1376312589u;
  // The low 31 bits divided by 2^30 give 0 to 2, so the result runs from 1 down to -1.
  return 1.f - static_cast<float>(n & 0x7fffffffu) / 1073741824.f;
}

float Noise(float x, uint32_t seed) {
  const float f = std::floor(x);
  const float t = x - f;
  // The cast goes through a signed integer because converting a negative float straight to
  // unsigned is undefined.
  const auto i = static_cast<uint32_t>(static_cast<int32_t>(f)) + seed * 7919u;
  // The easing has zero slope at both ends, so neighbouring segments join without a kink. Halfway,
  // t = 0.5 gives s = 0.5, the mean of both values.
  const float s = t * t * (3.f - 2.f * t);
  return Hash(i) + (Hash(i + 1) - Hash(i)) * s;
}

}  // namespace

void CameraRig::SetTarget(Transform* target) { target_ = target; }

Vec2 CameraRig::viewHalfSize() const {
  if (const Camera* cam = GetComponent<Camera>()) {
    const float h = cam->orthographicSize();
    return {h * cam->aspect(), h};
  }
  return viewHalf_;
}

// The caller must keep velocity between calls, as it is both read and updated here.
Vec2 CameraRig::SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt) {
  if (dt <= 0.f) return current;
  if (smoothTime <= 1e-4f) {
    velocity = {};
    return target;
  }
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without calling it. With smoothTime 0.2 and dt 0.02, x is 0.2 and decay
  // about 0.819.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec2 change = current - target;
  const Vec2 goal = target;
  const float maxChange = maxSpeed * smoothTime;
  const float m = change.Magnitude();
  // Limits speed by shortening the distance to cover; the target is then moved to match, while
  // goal keeps the real one for the overshoot test.
  if (m > maxChange && m > 0.f) change = change * (maxChange / m);
  target = current - change;
  const Vec2 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  Vec2 out = target + (change + temp) * decay;
  // No overshoot past the goal.
  if (Vec2::Dot(goal - current, out - goal) > 0.f) {
    out = goal;
    velocity = {};
  }
  return out;
}

Vec2 CameraRig::ClampToBounds(Vec2 p) const {
  if (!bounds_) return p;
  const Rect& b = *bounds_;
  const Vec2 half = viewHalfSize();
  auto axis = [](float v, float lo, float hi, float h) {
    // Bounds 0 to 10 with a half size of 6 give the centre, 5; with 2, the position is held within
    // 2 to 8.
    if (hi - lo <= 2.f * h) return (lo + hi) * 0.5f;
    return std::clamp(v, lo + h, hi - h);
  };
  return {axis(p.x, b.x, b.xMax(), half.x), axis(p.y, b.y, b.yMax(), half.y)};
}

void CameraRig::Shake(float amplitude, float frequency, float duration, float decay) {
  shakeAmplitude_ = std::max(0.f, amplitude);
  shakeFrequency_ = std::max(0.f, frequency);
  shakeDuration_ = shakeLeft_ = std::max(0.f, duration);
  shakeDecay_ = std::max(0.f, decay);
  shakeTime_ = 0.f;
  ++shakeSeed_;
}

void CameraRig::StopShake() {
  shakeLeft_ = 0.f;
  shakeOffset_ = {};
}

void CameraRig::ApplyPosition(Vec2 follow) {
  const Vec2 offset = cameraOffset_ + shakeOffset_;
  transform().SetPosition(follow + offset);
  applied_ = offset;
}

void CameraRig::SnapToTarget() {
  velocity_ = {};
  if (Transform* t = target_.get()) ApplyPosition(ClampToBounds(t->position() + followOffset_));
}

void CameraRig::LateUpdate() {
  const float dt = useRealTime_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Start from where the object is now, less what the rig added last time.
  Vec2 follow = transform().position() - applied_;
  if (Transform* t = target_.get()) {
    follow = SmoothDamp(follow, t->position() + followOffset_, velocity_, smoothTime_, maxSpeed_, dt);
  }
  follow = ClampToBounds(follow);

  if (shakeLeft_ > 0.f && dt > 0.f) {
    shakeTime_ += dt;
    shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
    // Halfway through a shake life is 0.5, so a decay of 2 leaves a quarter of the amplitude.
    const float life = shakeDuration_ > 0.f ? shakeLeft_ / shakeDuration_ : 0.f;
    const float strength = shakeAmplitude_ * std::pow(life, shakeDecay_);
    const float x = shakeTime_ * shakeFrequency_;
    // The shifted input and the other seed keep the two axes from moving alike.
    shakeOffset_ = Vec2{Noise(x, shakeSeed_), Noise(x + 31.7f, shakeSeed_ + 1)} * strength;
    // Needed for a decay of 0, where pow(0, 0) is 1 and the last offset would otherwise stay.
    if (shakeLeft_ <= 0.f) shakeOffset_ = {};
  }
  ApplyPosition(follow);
}

}  // namespace engine
