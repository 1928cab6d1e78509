#pragma once
// One panel of the toast menu: the text component its message is written into.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine { class Text; }

class UIToastItem : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  // Nothing when the panel has no text.
  void SetText(std::string_view message);
};
