#pragma once
// Draws one sprite at its object's transform: position at the sprite's pivot, turned by the world
// rotation, scaled by the world scale (a negative scale mirrors). With no sprite set nothing is
// drawn; a placeholder sprite (missing art) draws its coloured box, `placeholderSize` world units
// when that is set, else the placeholder's own size. The material's outline and hit-flash
// properties (Material.h) decorate the sprite.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite) : sprite_(std::move(sprite)) {}
  // A copy shares the material until it asks for its own.
  SpriteRenderer(const SpriteRenderer& other);

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool v) { flipX_ = v; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool v) { flipY_ = v; }

  // Size of the box drawn for missing art (world units); zero = the placeholder's own size.
  Vec2 placeholderSize() const { return placeholderSize_; }
  void SetPlaceholderSize(Vec2 s) { placeholderSize_ = s; }

  // The material shared with other renderers (may be null: no decoration).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); ownMaterial_ = false; }
  // This renderer's own material: copied from the shared one on first use, so changing it changes
  // only this renderer.
  Material& material();

  // World-space rectangle covered by the sprite (ignoring rotation).
  Rect bounds() const;

  void Draw(const DrawContext& context) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  std::shared_ptr<Material> material_;
  bool ownMaterial_ = false;
  Color color_ = Color::White();
  bool flipX_ = false, flipY_ = false;
  Vec2 placeholderSize_{};
};

}  // namespace engine
