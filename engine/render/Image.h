#pragma once
// A picture in memory as 8-bit RGBA, top row first: frame captures, screenshots and PNG files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  // Pixel (x, y) from the top-left; transparent black outside the image.
  Color32 At(int x, int y) const;
  void Set(int x, int y, Color32 c);
  std::vector<Color32>& pixels() { return pixels_; }
  const std::vector<Color32>& pixels() const { return pixels_; }

  // Writes a PNG; false (logged) when the file cannot be written.
  bool SavePng(const std::string& path) const;
  // Reads any image file SDL_image knows; none (logged) when it cannot.
  static std::optional<Image> Load(const std::string& path);

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color32> pixels_;
};

}  // namespace engine
