#pragma once
// Shapes the lobby's code-built screens share: a text in an area, a coloured button with a label
// and a click, a coloured panel.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace metaui {

engine::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, float size,
                    engine::Color colour = engine::Color::White());
// An image of `colour` with a Button that calls `click`, and a label (empty: none).
engine::GameObject& Button(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                           engine::Color colour, const std::string& label, std::function<void()> click);
engine::GameObject& Panel(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                          engine::Color colour);
// The text shrinks from its font size down to `smallest` until it fits its box (a long
// translation, a big number); the labels of Button do.
engine::Text& ShrinkToFit(engine::Text& text, float smallest = 10.f);
// The label of a button made by Button.
engine::Text* ButtonLabel(engine::GameObject& button);

}  // namespace metaui
