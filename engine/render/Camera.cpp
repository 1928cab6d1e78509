/*
 * Keeps a list of the living cameras in creation order and converts points between world, viewport
 * and screen. The visible rectangle follows from the position, orthographicSize_ and the screen's
 * aspect, all read afresh at each call. Screen conversions go through the viewport ones, so the
 * two directions stay inverse to each other.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> c;
  return c;
}
}  // namespace

Camera::Camera() { Register(); }

Camera::Camera(const Camera& other)
    : Component(other), orthographicSize_(other.orthographicSize_), background_(other.background_) {
  Register();
}

void Camera::Register() {
  auto& c = Cameras();
  index_ = c.size();
  c.push_back(this);
}

Camera::~Camera() {
  auto& c = Cameras();
  // Keeps creation order, so "the first active camera" stays the oldest one.
  if (index_ < c.size() && c[index_] == this) {
    c.erase(c.begin() + static_cast<std::ptrdiff_t>(index_));
    // Each camera behind the gap moves down one place: removing index 1 of four turns 2 and 3 into
    // 1 and 2.
    for (size_t i = index_; i < c.size(); ++i) c[i]->index_ = i;
  }
}

void Camera::SetOrthographicSize(float size) {
  // Written as a negation so that NaN is refused along with zero and negatives; the size is a
  // divisor in unitsToScreen and WorldToViewportPoint.
  if (!(size > 0.f)) {
    log::Warn("orthographic size {} refused; kept {}", size, orthographicSize_);
    return;
  }
  orthographicSize_ = size;
}

Vec2 Camera::position() const { return transform().position(); }
float Camera::aspect() const { return Screen::aspect(); }
float Camera::unitsToScreen() const { return Screen::height() / (2.f * orthographicSize_); }

Rect Camera::worldRect() const {
  const Vec2 p = position();
  const float h = orthographicSize_ * 2.f;
  const float w = h * aspect();
  return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
  const Vec2 d = world - position();
  const float h = orthographicSize_ * 2.f;
  const float w = h * aspect();
  // With size 5 and aspect 2 the view is 20 by 10, so a point 5 units right of the camera gets x =
  // 5 / 20 + 0.5 = 0.75.
  return {d.x / w + 0.5f, d.y / h + 0.5f};
}

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const {
  const float h = orthographicSize_ * 2.f;
  const float w = h * aspect();
  const Vec2 p = position();
  return {p.x + (viewport.x - 0.5f) * w, p.y + (viewport.y - 0.5f) * h};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  const Vec2 v = WorldToViewportPoint(world);
  return {v.x * Screen::width(), v.y * Screen::height()};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  return ViewportToWorldPoint({screen.x / Screen::width(), screen.y / Screen::height()});
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    // A tagged camera ends the search at once, even when an untagged active one came earlier in
    // the list.
    if (c->gameObject().tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
