#pragma once
// Building blocks of the lobby menus laid out in code: the white label of run/UIArea.h (aligned as
// asked), a coloured panel and a button whose click runs a member function of its menu (the menu's
// lifetime guards the call).
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "meta/MetaWidgets.h"
#include "run/UIArea.h"

namespace menu_layout {

inline engine::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, float size,
                           engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  engine::Text& text = ui::Label(parent, name, min, max, size);
  text.SetAlignment(anchor);
  return text;
}

inline engine::RectTransform& Panel(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                                    engine::Color color) {
  engine::RectTransform& rt = ui::Area(parent, name, min, max);
  rt.gameObject().AddComponent<engine::UIImage>().SetColor(color);
  return rt;
}

// A button with a localised caption (its child "Text", shrunk to fit); its click calls `Action` on
// `menu`.
template <auto Action, typename Menu>
engine::GameObject& ButtonAt(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                             engine::Color color, const char* term, Menu& menu, float size = 24.f) {
  engine::RectTransform& rt = Panel(parent, name, min, max, color);
  rt.gameObject().AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Bind<Action>(&menu);
  metaui::ShrinkToFit(Label(rt.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, size))
      .SetText(term ? GameUtils::Localize(term) : std::string());
  return rt.gameObject();
}

}  // namespace menu_layout
