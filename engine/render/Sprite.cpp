/*
 * Builds sprites and their name-based colours. FromTexture and Placeholder both end in Create,
 * which settles the name, the scale and the colour.
 */
#include "engine/render/Sprite.h"

#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect region, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
  auto s = std::make_shared<Sprite>();
  // Must run before the texture is moved away below. With neither a name nor a texture the name
  // stays empty.
  s->name = name.empty() && texture ? texture->name() : std::move(name);
  s->texture = std::move(texture);
  s->region = region;
  s->pivot = pivot;
  // Sprite::size() divides by this, so zero, negative and NaN values become 1.
  s->pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
  s->placeholderColor = ColorForName(s->name);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  if (!texture) return nullptr;
  // Measured first, because the call below gives the texture away.
  const Rect whole{0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string name, Vec2 size, float pixelsPerUnit) {
  auto s = Create(nullptr, {0.f, 0.f, size.x, size.y}, {0.5f, 0.5f}, pixelsPerUnit, std::move(name));
  return s;
}

Color Sprite::ColorForName(std::string_view name) {
  // 32-bit FNV-1a, which gives a name the same colour on every run, something std::hash does not
  // promise.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // Hue from the hash; saturation and value kept high so the box stands out from a dark background.
  const float hue = static_cast<float>(h % 360u);
  const float s = 0.55f + static_cast<float>((h >> 9) % 30u) / 100.f;
  const float v = 0.80f + static_cast<float>((h >> 17) % 20u) / 100.f;
  const float c = v * s;
  const float hp = hue / 60.f;
  // HSV to RGB: hue 90 gives hp 1.5 and x = c / 2, so case 1 sets r to c / 2 and g to c.
  const float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hp)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  const float m = v - c;
  return {r + m, g + m, b + m, 1.f};
}

}  // namespace engine
