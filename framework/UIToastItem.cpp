/*
 * Hands the message to the text component the panel refers to.
 */
#include "framework/UIToastItem.h"

#include "engine/ui/Text.h"

void UIToastItem::SetText(std::string_view message) {
  if (engine::Text* field = text.get()) field->SetText(message);
}
