/*
 * Registers a graphic with its rect transform, marks layout dirty when it is enabled or disabled,
 * and works out its tinted colour and screen quad.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

Color Graphic::DrawColor(const GraphicDrawState& s) const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * s.alpha};
}

bool Graphic::Raycast(Vec2 screen) const {
  const RectTransform* rt = liveRectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

Graphic::ScreenQuad Graphic::QuadOf(const Rect& local) const {
  const Transform& t = transform();
  const Vec2 scale = t.lossyScale();
  ScreenQuad q;
  q.center = t.TransformPoint(local.center());
  q.size = {std::fabs(local.width * scale.x), std::fabs(local.height * scale.y)};
  q.rotation = t.rotation();
  // The size above drops its sign, so mirroring is kept here: width 100 at scale -2 gives size 200
  // and flipX.
  q.flipX = (local.width * scale.x) < 0.f;
  q.flipY = (local.height * scale.y) < 0.f;
  return q;
}

void Graphic::Awake() { rectTransform().RegisterGraphic(this); }
void Graphic::OnEnable() { LayoutRebuilder::MarkDirtyFor(rectTransform()); }
void Graphic::OnDisable() {
  if (RectTransform* rt = liveRectTransform()) LayoutRebuilder::MarkDirtyFor(*rt);
}
void Graphic::OnDestroy() {
  // Cleared only while it still holds this graphic, so another one registered since is kept.
  if (RectTransform* rt = liveRectTransform(); rt && rt->graphic() == this) rt->RegisterGraphic(nullptr);
}

}  // namespace engine
