#pragma once
// A UI image: a sprite stretched over the rectangle, or a plain colour box without one. A filled
// image shows only part of itself by `fillAmount` (0 to 1): horizontally (origin left or right),
// vertically (origin bottom or top), or radially around the centre over 360 degrees (origin
// bottom, right, top or left; clockwise or not). Its preferred size is the sprite's size.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class UIImage : public Graphic, public ILayoutElement {
 public:
  enum class Type : uint8_t { Simple, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  using FillOrigin = int;

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> s);
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float f) { fillAmount_ = math::Clamp01(f); }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  // Size delta = the sprite's size.
  void SetNativeSize();

  // The shown part as a polygon in normalised rectangle coordinates (0..1 on both axes, y up);
  // a radial fill starts at the centre and follows the sweep. Empty when nothing shows; simple
  // images and full fills give the whole rectangle.
  void FilledPolygon(std::vector<Vec2>& out) const;

  float minWidth() const override { return 0.f; }
  float preferredWidth() const override { return sprite_ ? sprite_->size().x : 0.f; }
  float flexibleWidth() const override { return -1.f; }
  float minHeight() const override { return 0.f; }
  float preferredHeight() const override { return sprite_ ? sprite_->size().y : 0.f; }
  float flexibleHeight() const override { return -1.f; }
  int layoutPriority() const override { return 0; }

  void Draw(Renderer& renderer, const GraphicDrawState& state) override;

 private:
  void DrawQuad(Renderer& r, const Rect& localPart, Vec2 uvMin, Vec2 uvMax, Color c);
  void DrawPolygon(Renderer& r, const Rect& local, Color c);

  std::shared_ptr<const Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  FillOrigin fillOrigin_ = 0;
  float fillAmount_ = 1.f;
  bool fillClockwise_ = true;
  std::vector<Vec2> scratch_;
};

}  // namespace engine
