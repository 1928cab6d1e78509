#pragma once
// A sprite: a region of a texture with a pivot and a size in world units. A sprite without a
// texture is a placeholder for missing art: it is drawn as a rounded box in a colour of its own,
// taken from its name, so each missing picture stays recognisable.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;  // null: missing art
  Rect region;                       // texture pixels, origin top-left
  Vec2 pivot{0.5f, 0.5f};            // fraction of the region, origin bottom-left
  float pixelsPerUnit = 1.f;
  Color placeholderColor = Color::White();

  bool missing() const { return texture == nullptr; }
  // Size in world units (region pixels / pixels per unit).
  Vec2 size() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect region, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 1.f, std::string name = {});
  // The whole texture as one sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 1.f);
  // Stand-in for missing art: `size` in pixels (at `pixelsPerUnit`), coloured from the name.
  static std::shared_ptr<Sprite> Placeholder(std::string name, Vec2 size = {64.f, 64.f}, float pixelsPerUnit = 1.f);
  // A stable, clearly saturated colour for a name.
  static Color ColorForName(std::string_view name);
};

}  // namespace engine
