#pragma once
// The text holder of one ad tips panel: its text fields, in order.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class UIAdItem : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Text>> texts;

  // Writes the index-th field; an index beyond the fields, or a field that is gone, is ignored.
  void SetText(int index, std::string_view text) {
    if (index < 0 || static_cast<size_t>(index) >= texts.size()) return;
    if (engine::Text* field = texts[static_cast<size_t>(index)].get()) field->SetText(text);
  }
};
