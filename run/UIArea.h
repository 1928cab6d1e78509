#pragma once
// A new object under `parent` that fills the part of it between two anchor corners (fractions of
// the parent's rect), with no offsets: the building block of the screens laid out in code.
// Label: such an area holding a white, centred text that takes no touches.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ui {

inline engine::RectTransform& Area(engine::Transform& parent, const char* name, engine::Vec2 anchorMin,
                                   engine::Vec2 anchorMax) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetSizeDelta({0.f, 0.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  return rt;
}

inline engine::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                           float fontSize) {
  engine::Text& text = Area(parent, name, anchorMin, anchorMax).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(fontSize);
  text.SetColor(engine::Color::White());
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace ui
