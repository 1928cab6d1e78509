/*
 * Turns a sprite, its transform and its optional material into one DrawSprite call, and reports
 * the box the sprite covers. bounds() and Draw() take the size through the same WorldSize helper,
 * so both use the same box for missing art.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

// ownMaterial_ is not copied and starts false, so the copy's first material() call clones instead
// of editing the original's material.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Drawable(other),
      sprite_(other.sprite_),
      material_(other.material_),
      color_(other.color_),
      flipX_(other.flipX_),
      flipY_(other.flipY_),
      placeholderSize_(other.placeholderSize_) {}

Material& SpriteRenderer::material() {
  // A null material becomes a default one here, so the dereference below holds; the flag keeps
  // later calls on the same object until SetSharedMaterial clears it.
  if (!ownMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    ownMaterial_ = true;
  }
  return *material_;
}

namespace {
Vec2 WorldSize(const Sprite& sprite, Vec2 placeholderSize) {
  // Both sides must be positive to count: (2, 0) falls back to the sprite's own size.
  if (sprite.missing() && placeholderSize.x > 0.f && placeholderSize.y > 0.f) return placeholderSize;
  return sprite.size();
}
}  // namespace

Rect SpriteRenderer::bounds() const {
  const Vec2 p = transform().position();
  if (!sprite_) return {p.x, p.y, 0.f, 0.f};
  const Vec2 s = transform().lossyScale();
  const Vec2 size = WorldSize(*sprite_, placeholderSize_);
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  // The pivot stays on the position: at (10, 5) a 4 by 2 sprite with a centred pivot starts at (8,
  // 4).
  return {p.x - w * sprite_->pivot.x, p.y - h * sprite_->pivot.y, w, h};
}

void SpriteRenderer::Draw(const DrawContext& ctx) {
  if (!sprite_) return;
  const Transform& t = transform();
  const Vec2 scale = t.lossyScale();
  const Vec2 worldSize = WorldSize(*sprite_, placeholderSize_);
  const Vec2 size{worldSize.x * std::fabs(scale.x) * ctx.unitsToScreen, worldSize.y * std::fabs(scale.y) * ctx.unitsToScreen};
  if (size.x <= 0.f || size.y <= 0.f) return;

  SpriteStyle style;
  style.color = color_;
  // A negative scale toggles the flip, so flipX_ together with a negative x scale cancels out;
  // `size` is absolute and carries no sign.
  style.flipX = flipX_ != (scale.x < 0.f);
  style.flipY = flipY_ != (scale.y < 0.f);
  if (material_) {
    const Material& m = *material_;
    const Color tint = m.GetColor(Material::ColorProperty(), Color::White());
    style.color = {style.color.r * tint.r, style.color.g * tint.g, style.color.b * tint.b, style.color.a * tint.a};
    style.outlineWidth = m.GetFloat(Material::OutlineWidth(), 0.f);
    style.outlineColor = m.GetColor(Material::OutlineColor(), Color::Black());
    style.flash = m.GetFloat(Material::HitFlash(), 0.f);
    style.flashColor = m.GetColor(Material::FlashColor(), Color::White());
  }
  ctx.renderer.DrawSprite(*sprite_, ctx.ToScreen(t.position()), size, t.rotation(), style);
}

}  // namespace engine
