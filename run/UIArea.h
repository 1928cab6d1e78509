#pragma once
// A new object under `parent` that fills the part of it between two anchor corners (fractions of
// the parent's rect), with no offsets: the building block of the screens laid out in code.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace ui {

inline engine::RectTransform& Area(engine::Transform& parent, const char* name, engine::Vec2 anchorMin,
                                   engine::Vec2 anchorMax) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetSizeDelta({0.f, 0.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  return rt;
}

}  // namespace ui
