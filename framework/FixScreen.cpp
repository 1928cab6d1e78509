/*
 * Converts safe-area insets from screen pixels into UI terms, an anchor fraction in Start and
 * reference pixels in the layout helper; both give up when the screen size they divide by is not
 * positive.
 */
#include "framework/FixScreen.h"

#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

void FixScreen::Start() {
  engine::RectTransform* rect = engine::RectTransform::Find(transform());
  const engine::Vec2 screen = engine::SafeArea::screenSize();
  if (!rect || screen.y <= 0.f) return;
  // An inset of 100 on a screen 2000 high puts the upper anchor at 0.95.
  rect->SetAnchorMax({1.f, 1.f - engine::SafeArea::rect().y / screen.y});
}

void FixScreen::FixScreenWithLayoutGroup(engine::HorizontalLayoutGroup* group) {
  const engine::Vec2 screen = engine::SafeArea::screenSize();
  if (!group || screen.x <= 0.f) {
    engine::log::Error("FixScreenWithLayoutGroup: {}", group ? "the screen has no width" : "no layout group");
    return;
  }
  // An inset of 90 on a screen 1800 wide gives 640 * 90 / 1800 = 32: a left padding of 20 becomes
  // 32, one of 40 stays.
  const float value = Resolution.x * engine::SafeArea::rect().x / screen.x;
  engine::RectOffset padding = group->padding();
  if (value != 0.f && value > padding.left) {
    padding.left = static_cast<float>(static_cast<int>(value));
    group->SetPadding(padding);
  }
}
