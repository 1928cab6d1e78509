/*
 * Decodes or copies images into RGBA32 surfaces and uploads them to a renderer on demand. Load()
 * and FromRgba() both end in FromSurface(), which converts the pixels and builds the object.
 * DeviceTexture() and DeviceSilhouette() share Upload(), each with its own slot remembering the
 * texture and its renderer's serial.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/services/Assets.h"

namespace engine {

namespace {
// Consumes its argument: the surface is either returned as it is or freed after conversion, even
// when conversion fails, so callers must use only the result.
SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}
}  // namespace

// Reads the surface at once, so it must not be null; FromSurface() checks that.
Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface), width_(surface->w), height_(surface->h), name_(std::move(name)) {}

Texture::~Texture() {
  // A copy whose renderer is gone was already freed with it and must not be destroyed again.
  for (DeviceCopy* c : {&plain_, &silhouette_})
    if (c->texture && Renderer::IsLive(c->renderer)) SDL_DestroyTexture(c->texture);
  SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::Load(std::string_view assetPath) {
  auto bytes = Assets::LoadBytes(assetPath);
  if (!bytes) return nullptr;  // Assets has warned
  // SDL reads straight from `bytes` without copying, so the buffer must outlive the decoding; the
  // 1 below makes SDL_image close the stream.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    log::Warn("image '{}' cannot be decoded: {}", assetPath, IMG_GetError());
    return nullptr;
  }
  return FromSurface(s, std::string(assetPath));
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, const uint8_t* rgba, std::string name) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // Rows are copied one by one because the surface's pitch may exceed width * 4. For a 3 pixel
  // wide image, source row 1 starts at byte 12.
  SDL_LockSurface(s);
  for (int y = 0; y < height; ++y)
    SDL_memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + static_cast<size_t>(y) * width * 4,
               static_cast<size_t>(width) * 4);
  SDL_UnlockSurface(s);
  return FromSurface(s, std::move(name));
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  SDL_Surface* s = ToRgba(surface);
  if (!s) return nullptr;
  return std::shared_ptr<Texture>(new Texture(s, std::move(name)));
}

SDL_Texture* Texture::Upload(Renderer& renderer, DeviceCopy& copy, bool silhouette) const {
  // Each slot holds one renderer's copy, so a request from another renderer replaces it.
  if (copy.texture && copy.renderer == renderer.serial()) return copy.texture;
  if (copy.texture && Renderer::IsLive(copy.renderer)) SDL_DestroyTexture(copy.texture);
  // Cleared before the upload, so a failure leaves no dangling pointer and the next call tries
  // again.
  copy = {};
  SDL_Surface* src = surface_;
  SDL_Surface* white = nullptr;
  if (silhouette) {
    // Works on a duplicate because surface_ must keep its colours for the plain copy.
    white = SDL_DuplicateSurface(surface_);
    if (!white) return nullptr;
    SDL_LockSurface(white);
    for (int y = 0; y < white->h; ++y) {
      auto* row = static_cast<uint8_t*>(white->pixels) + y * white->pitch;
      // RGBA32 stores bytes in the order R, G, B, A, so the alpha at x * 4 + 3 is left alone and
      // keeps the shape.
      for (int x = 0; x < white->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(white);
    src = white;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer.device(), src);
  if (white) SDL_FreeSurface(white);
  if (!t) {
    LOG_WARN_LIMITED("texture '{}' not uploaded: {}", name_, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  copy.renderer = renderer.serial();
  copy.texture = t;
  return t;
}

SDL_Texture* Texture::DeviceTexture(Renderer& renderer) const { return Upload(renderer, plain_, false); }
SDL_Texture* Texture::DeviceSilhouette(Renderer& renderer) const { return Upload(renderer, silhouette_, true); }

}  // namespace engine
