/*
 * Checks that a scroll view without dragging ignores pointer drags but still moves by wheel, by
 * velocity and by positions set from code. Both tests use the same view, whose content is 900 high
 * in a window of 300 and so can travel 600. The content's y runs from 0 at the top to 600 at the
 * bottom, while the normalized position runs from 1 down to 0.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "framework/ScrollRectNoDrag.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// A 300 x 300 view centred on the screen (y 418..718) with 300 x 900 content hanging from its top.
struct View {
  ScrollRectNoDrag* scroll = nullptr;
  RectTransform* content = nullptr;
};

View MakeView(Canvas& canvas) {
  auto& rt = RectTransform::Create("view", &canvas.transform());
  rt.SetSizeDelta({300, 300});
  rt.gameObject().AddComponent<UIImage>();
  View v;
  v.scroll = &rt.gameObject().AddComponent<ScrollRectNoDrag>();
  v.content = &RectTransform::Create("content", &rt.transform());
  // Anchors and pivot at the top edge make the content's y the distance scrolled; with a width
  // delta of 0 it stays as wide as the view.
  v.content->SetAnchors({0, 1}, {1, 1});
  v.content->SetPivot({0.5f, 1});
  v.content->SetSizeDelta({0, 900});
  v.scroll->SetContent(v.content);
  v.scroll->SetHorizontal(false);
  v.scroll->SetMovementType(ScrollRectBase::MovementType::Clamped);
  return v;
}

}  // namespace

TEST_F(UiTest, ScrollViewWithoutDragIgnoresDragsAndFollowsTheWheelBySensitivity) {
  Canvas& canvas = MakeCanvas();
  View v = MakeView(canvas);
  // A factor other than 1 makes the result, 120, differ from the wheel's 60.
  v.scroll->SetScrollSensitivity(2.f);
  Frame();

  // A long drag upwards moves nothing.
  Frame([] { Input::PointerDown(0, {320, 450}); });
  for (float y = 470; y <= 700; y += 40) Frame([y] { Input::PointerMove(0, {320, y}); });
  Frame([] { Input::PointerUp(0, {320, 700}); });
  // Idle frames after the release would show any movement carried on by inertia.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, 0.f);
  EXPECT_FLOAT_EQ(v.scroll->velocity().y, 0.f);

  // The wheel moves it by delta x sensitivity.
  Frame([] {
    // The pointer is put inside the view, at y 568 of 418..718, so that the wheel reaches it.
    Input::PointerDown(0, {320, 568});
    Input::Scroll(-60.f);
  });
  Frame([] { Input::PointerUp(0, {320, 568}); });
  EXPECT_NEAR(v.content->anchoredPosition().y, 120.f, 1e-3f);
  // -60 x 2 moves the content up by 120, which leaves 1 - 120/600 = 0.8.
  EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1.f - 120.f / 600.f, 1e-4f);
}

TEST_F(UiTest, ScrollViewWithoutDragStopsOnAPressAndTakesPositionsFromCode) {
  Canvas& canvas = MakeCanvas();
  View v = MakeView(canvas);
  Frame();
  v.scroll->SetVelocity({0.f, 500.f});
  Frame();
  EXPECT_GT(v.content->anchoredPosition().y, 0.f);
  EXPECT_GT(v.scroll->velocity().y, 0.f);
  // A potential drag stops the movement.
  PointerEventData primary;
  v.scroll->OnInitializePotentialDrag(primary);
  EXPECT_FLOAT_EQ(v.scroll->velocity().y, 0.f);
  const float stopped = v.content->anchoredPosition().y;
  // One more frame shows that the content really rests and does not coast on.
  Frame();
  EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, stopped);

  // 0 is the bottom end: 900 - 300 = 600.
  v.scroll->SetVerticalNormalizedPosition(0.f);
  Frame();
  EXPECT_NEAR(v.content->anchoredPosition().y, 600.f, 1e-3f);
  EXPECT_EQ(v.scroll->minHeight(), -1.f);
  EXPECT_EQ(v.scroll->layoutPriority(), -1);
}
