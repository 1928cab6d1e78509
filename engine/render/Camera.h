#pragma once
// An orthographic camera looking at the world from its object's position. It shows
// 2 x orthographicSize world units of height; the width follows the reference screen's aspect.
// Viewport points run 0..1 from the bottom-left of the screen; screen points are reference pixels
// (Screen.h).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  Camera();
  Camera(const Camera& other);
  ~Camera() override;

  // Half the visible height in world units. The default shows one world unit per reference pixel.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }

  Vec2 position() const;
  float aspect() const;
  // Reference pixels per world unit.
  float unitsToScreen() const;
  // The world rectangle in view.
  Rect worldRect() const;

  Vec2 WorldToViewportPoint(Vec2 world) const;
  Vec2 ViewportToWorldPoint(Vec2 viewport) const;
  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec2 ScreenToWorldPoint(Vec2 screen) const;

  // The camera of the object tagged "MainCamera" when one is active, else the first active
  // camera; null when none.
  static Camera* main();

 private:
  void Register();
  float orthographicSize_ = 568.f;
  Color background_{0.12f, 0.13f, 0.16f, 1.f};
  size_t index_ = 0;
};

}  // namespace engine
