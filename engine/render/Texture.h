#pragma once
// An image in memory, drawable by any renderer. The pixels stay in system memory; each renderer
// makes its own device copy on first use (device copies die with their renderer). A white
// silhouette with the same alpha serves outlines and hit flashes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

class Texture {
 public:
  // The image file at an asset path ("Sprites/test/shapes.png"); none, with a warning, when it is
  // missing or cannot be decoded.
  static std::shared_ptr<Texture> Load(std::string_view assetPath);
  // Tightly packed 8-bit RGBA rows, top row first.
  static std::shared_ptr<Texture> FromRgba(int width, int height, const uint8_t* rgba, std::string name = {});
  // Takes ownership of the surface; none when it is null.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }

  // The device copy for `renderer` (made on first use); null when the device refuses it.
  SDL_Texture* DeviceTexture(Renderer& renderer) const;
  SDL_Texture* DeviceSilhouette(Renderer& renderer) const;

 private:
  Texture(SDL_Surface* surface, std::string name);
  struct DeviceCopy {
    uint64_t renderer = 0;  // serial of the renderer that owns `texture`
    SDL_Texture* texture = nullptr;
  };
  SDL_Texture* Upload(Renderer& renderer, DeviceCopy& copy, bool silhouette) const;

  SDL_Surface* surface_ = nullptr;  // RGBA32
  int width_ = 0, height_ = 0;
  std::string name_;
  mutable DeviceCopy plain_, silhouette_;
};

}  // namespace engine
