#pragma once
// The pieces the lobby's menus laid out in code are built from: the white centred label of
// run/UIArea.h and a coloured button with a translated label that calls a member of its menu.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "run/UIArea.h"

namespace menu_layout {

using ui::Label;

// The button's label is its child "Text".
template <auto Action, typename Menu>
engine::GameObject& ButtonAt(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                             engine::Color color, const char* term, Menu& menu, float size) {
  engine::RectTransform& rt = ui::Area(parent, name, min, max);
  rt.gameObject().AddComponent<engine::UIImage>().SetColor(color);
  rt.gameObject().AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Bind<Action>(&menu);
  Label(rt.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, size).SetText(GameUtils::Localize(term));
  return rt.gameObject();
}

}  // namespace menu_layout
