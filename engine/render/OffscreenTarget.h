#pragma once
// A render target in memory: SDL's software renderer on a surface. Needs no display and no video
// driver, so tests and headless runs can draw frames and read their pixels. While it lives its
// renderer is the current one (Renderer::current()).
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace engine {

class OffscreenTarget {
 public:
  // A target of `width` x `height` pixels (the reference resolution by default).
  OffscreenTarget();
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False when SDL could not make the surface or renderer (logged).
  bool valid() const { return renderer_ != nullptr; }
  Renderer& renderer() { return *renderer_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The pixel at a target position (origin top-left) / at a reference screen point.
  Color32 PixelAt(int x, int y) const;
  Color32 PixelAtScreen(float screenX, float screenY) const;

 private:
  int width_ = 0, height_ = 0;
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
