/*
 * Works out how the reference screen is scaled and centred on a target.
 */
#include "engine/render/Screen.h"

#include "engine/core/Log.h"

namespace engine {

Letterbox Letterbox::Fit(float referenceWidth, float referenceHeight, float targetWidth, float targetHeight) {
  Letterbox box;
  box.targetWidth = targetWidth;
  box.targetHeight = targetHeight;
  // Scale stays 1 here, so ToReference can still divide by it.
  if (referenceWidth <= 0.f || referenceHeight <= 0.f || targetWidth <= 0.f || targetHeight <= 0.f) return box;
  // The smaller ratio makes both sides fit: 640x1136 on 1280x1136 gives min(2, 1) = 1, offsetX
  // 320, offsetY 0.
  box.scale = std::min(targetWidth / referenceWidth, targetHeight / referenceHeight);
  box.offsetX = (targetWidth - referenceWidth * box.scale) * 0.5f;
  box.offsetY = (targetHeight - referenceHeight * box.scale) * 0.5f;
  return box;
}

void Screen::SetReferenceResolution(float width, float height) {
  // Negated comparisons also refuse NaN.
  if (!(width > 0.f) || !(height > 0.f)) {
    log::Warn("reference resolution {}x{} refused", width, height);
    return;
  }
  width_ = width;
  height_ = height;
}

}  // namespace engine
