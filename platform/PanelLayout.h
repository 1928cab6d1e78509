#pragma once
// Building blocks of the platform's panels laid out in code: an area between two anchor corners
// of its parent, a text in it, a coloured panel, a button with a localised caption and a text field.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"

namespace panel_layout {

// The dialogs' colours: a panel or input field, the button that goes on, the one that leaves.
constexpr engine::Color kPanel{0.16f, 0.21f, 0.3f, 1.f};
constexpr engine::Color kGoOn{0.25f, 0.55f, 0.35f, 1.f};
constexpr engine::Color kLeave{0.54f, 0.23f, 0.23f, 1.f};

inline void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

inline engine::RectTransform& Area(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetAnchors(min, max);
  rt.SetSizeDelta({0.f, 0.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  return rt;
}

inline engine::Text& Text(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, float size,
                          const char* term = nullptr) {
  engine::Text& text = Area(parent, name, min, max).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(engine::Color::White());
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  if (term) text.SetText(GameUtils::Localize(term));
  return text;
}

inline engine::RectTransform& Panel(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                                    engine::Color color) {
  engine::RectTransform& rt = Area(parent, name, min, max);
  rt.gameObject().AddComponent<engine::UIImage>().SetColor(color);
  return rt;
}

// Its click calls `Action` on `owner`.
template <auto Action, typename Owner>
engine::Button& Button(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                       engine::Color color, const char* term, Owner& owner) {
  engine::RectTransform& rt = Panel(parent, name, min, max, color);
  engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
  button.onClick() += engine::Event<>::DelegateType::Bind<Action>(&owner);
  Text(rt.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 24.f, term);
  return button;
}

// A text field whose placeholder says what to type; its text shrinks to fit (down to 14) and
// each change calls `Changed` on `owner`.
template <auto Changed, typename Owner>
engine::InputField& Field(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, float size,
                          const char* placeholderTerm, engine::InputField::ContentType kind, size_t limit, Owner& owner) {
  engine::InputField& field = engine::InputField::Create(Area(parent, name, min, max), size, kPanel);
  field.SetContentType(kind);
  field.SetCharacterLimit(limit);
  for (engine::Graphic* shown : {static_cast<engine::Graphic*>(field.textComponent()), field.placeholder()})
    if (auto* text = dynamic_cast<engine::Text*>(shown)) {
      text->SetResizeTextForBestFit(true);
      text->SetResizeTextRange(14.f, size);
    }
  if (auto* placeholder = dynamic_cast<engine::Text*>(field.placeholder())) placeholder->SetText(GameUtils::Localize(placeholderTerm));
  field.onValueChanged() += engine::Event<const std::string&>::DelegateType::Bind<Changed>(&owner);
  return field;
}

}  // namespace panel_layout
