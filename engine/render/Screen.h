#pragma once
// The screen the game is laid out for: a portrait reference resolution (640 x 1136 by default).
// Every screen position of the engine (input, UI, drawing) is in reference pixels with the origin
// at the bottom-left and y up. A target of another size shows the reference screen scaled to fit,
// centred, with bars on the sides that do not fit (letterbox).
#include "engine/core/Math.h"

namespace engine {

// How the reference screen sits on a target of some pixel size.
struct Letterbox {
  float scale = 1.f;             // target pixels per reference pixel
  float offsetX = 0.f, offsetY = 0.f;  // target pixels of the left and top bars
  float targetWidth = 0.f, targetHeight = 0.f;

  static Letterbox Fit(float referenceWidth, float referenceHeight, float targetWidth, float targetHeight);

  // Reference point (origin bottom-left) -> target pixel (origin top-left), and back.
  Vec2 ToTarget(Vec2 reference, float referenceHeight) const {
    return {offsetX + reference.x * scale, offsetY + (referenceHeight - reference.y) * scale};
  }
  Vec2 ToReference(Vec2 target, float referenceHeight) const {
    return {(target.x - offsetX) / scale, referenceHeight - (target.y - offsetY) / scale};
  }
};

class Screen {
 public:
  static float width() { return width_; }
  static float height() { return height_; }
  static float aspect() { return width_ / height_; }
  // Changes the reference resolution (before any target is created); non-positive sizes are refused.
  static void SetReferenceResolution(float width, float height);
  static Letterbox FitTo(float targetWidth, float targetHeight) { return Letterbox::Fit(width_, height_, targetWidth, targetHeight); }

 private:
  static inline float width_ = 640.f;
  static inline float height_ = 1136.f;
};

}  // namespace engine
