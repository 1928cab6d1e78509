/*
 * Sets a safe area, lets a FixScreen panel run for one frame, and checks that the panel's top
 * anchor and a layout group's left padding keep clear of the insets: 50 of 1136 off the top, 30 at
 * the left.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "framework/FixScreen.h"
#include "tests/framework/StartupFixture.h"

namespace {

using FixScreenTest = StartupTest;

TEST_F(FixScreenTest, KeepsClearOfTheSafeAreasInsets) {
  engine::SafeArea::Set({30.f, 50.f, 610.f, 1086.f});
  engine::RectTransform& rt = engine::RectTransform::Create("Panel");
  rt.gameObject().AddComponent<FixScreen>();
  engine::HorizontalLayoutGroup& group = rt.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  Frames(1);
  EXPECT_FLOAT_EQ(rt.anchorMax().y, 1.f - 50.f / 1136.f);
  FixScreen::FixScreenWithLayoutGroup(&group);
  EXPECT_FLOAT_EQ(group.padding().left, 30.f);
  // The safe area is static state, so it is put back here for the tests that follow.
  engine::SafeArea::Reset();
}

}  // namespace
