/*
 * Gives bounds-checked access to an image's pixels and moves them to and from files through SDL
 * surfaces, as four bytes per pixel in RGBA order. Failures are logged and returned as false or
 * nullopt.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Color32 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Rows lie one after another: at width 4, pixel (1, 2) is element 2 * 4 + 1 = 9.
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::Set(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

bool Image::SavePng(const std::string& path) const {
  if (empty()) {
    log::Warn("screenshot '{}' not written: empty image", path);
    return false;
  }
  // The surface borrows pixels_ rather than copying them, so they must outlive it, and freeing it
  // leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::Warn("screenshot '{}' not written: {}", path, SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) log::Warn("screenshot '{}' not written: {}", path, IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

std::optional<Image> Image::Load(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    log::Warn("image '{}' not read: {}", path, IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  // Released before the result is checked, so the failure path has nothing left to free.
  SDL_FreeSurface(raw);
  if (!s) {
    log::Warn("image '{}' not converted: {}", path, SDL_GetError());
    return std::nullopt;
  }
  Image img(s->w, s->h);
  SDL_LockSurface(s);
  // Copied row by row because a surface's pitch may exceed its width times 4, while pixels_ has no
  // padding between rows.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&img.pixels_[static_cast<size_t>(y) * s->w], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return img;
}

}  // namespace engine
