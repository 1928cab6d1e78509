/*
 * Builds lobby shapes in code by adding components to the object of an area from ui::Area. Panel
 * puts an image there, Button adds a click and a Label on top of a Panel, and ButtonLabel later
 * finds that label by its object name.
 */
#include "meta/MetaWidgets.h"

#include <algorithm>
#include <utility>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "run/UIArea.h"

namespace metaui {

engine::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, float size,
                    engine::Color colour) {
  engine::Text& text = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(colour);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  // The text takes no pointer hits, so a press on a button's label reaches the button.
  text.SetRaycastTarget(false);
  return text;
}

engine::Text& ShrinkToFit(engine::Text& text, float smallest) {
  // The current font size becomes the upper limit, so set it first; a size already under
  // `smallest` is its own lower limit: 8 against 10 gives 8..8.
  text.SetResizeTextRange(std::min(smallest, text.fontSize()), text.fontSize());
  text.SetResizeTextForBestFit(true);
  return text;
}

engine::GameObject& Panel(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                          engine::Color colour) {
  engine::RectTransform& rt = ui::Area(parent, name, min, max);
  rt.gameObject().AddComponent<engine::UIImage>().SetColor(colour);
  return rt.gameObject();
}

engine::GameObject& Button(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                           engine::Color colour, const std::string& label, std::function<void()> click) {
  engine::GameObject& object = Panel(parent, name, min, max, colour);
  static const char key = 0;
  engine::GameObject* owner = &object;
  object.AddComponent<engine::Button>().onClick() +=
      engine::Event<>::DelegateType::Lambda(owner, &key, [click = std::move(click)] {
        if (click) click();
      }, owner);
  // ButtonLabel searches for the name "Text"; with an empty label it finds nothing and returns
  // null.
  if (!label.empty()) ShrinkToFit(Label(object.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 22.f)).SetText(label);
  return object;
}

engine::Text* ButtonLabel(engine::GameObject& button) {
  engine::Transform* text = button.transform().Find("Text");
  return text ? text->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace metaui
