#pragma once
// Fits a UI rectangle to the screen's safe area: its upper anchor comes down by the safe area's
// lower inset (as a fraction of the screen height). FixScreenWithLayoutGroup widens a horizontal
// group's left padding by the safe area's left inset, in reference pixels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine { class HorizontalLayoutGroup; }

class FixScreen : public engine::Component {
 public:
  static constexpr engine::Vec2 Resolution{640.f, 1136.f};

  void Start() override;

  static void FixScreenWithLayoutGroup(engine::HorizontalLayoutGroup* group);
};
