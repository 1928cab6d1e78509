/*
 * Puts a software renderer on an RGBA surface in memory and reads pixels straight from that
 * surface. Construction stops at the first failure and leaves renderer_ null, which is what
 * valid() tests.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

OffscreenTarget::OffscreenTarget()
    : OffscreenTarget(static_cast<int>(Screen::width()), static_cast<int>(Screen::height())) {}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) {
    log::Warn("offscreen target {}x{} refused", width, height);
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    log::Warn("offscreen target not made: {}", SDL_GetError());
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* device = SDL_CreateSoftwareRenderer(surface_);
  if (!device) {
    log::Warn("offscreen renderer not made: {}", SDL_GetError());
    return;
  }
  renderer_ = std::make_unique<Renderer>(device, false);
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer goes first: its SDL device still refers to the surface freed below.
  renderer_.reset();
  if (surface_) SDL_FreeSurface(surface_);
}

Color32 OffscreenTarget::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Pending draws reach the surface first.
  if (renderer_) SDL_RenderFlush(renderer_->device());
  // Rows step by pitch, in bytes, because SDL may pad a row beyond width * 4.
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  const uint8_t* p = row + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

Color32 OffscreenTarget::PixelAtScreen(float screenX, float screenY) const {
  if (!renderer_) return {};
  const Vec2 t = renderer_->letterbox().ToTarget({screenX, screenY}, Screen::height());
  // floor sends -0.5 to -1, which PixelAt rejects; a bare cast would give 0 and read an edge
  // pixel.
  return PixelAt(static_cast<int>(std::floor(t.x)), static_cast<int>(std::floor(t.y)));
}

}  // namespace engine
