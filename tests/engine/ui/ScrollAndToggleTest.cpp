#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/RectMask2D.h"
#include "engine/core/Time.h"

using namespace engine;
using uitest::UiTest;

namespace {

// A 300 x 300 view in the middle of the screen (y 418..718) with 300 x 900 content hanging from
// its top edge; the content's anchored y is how far it has been scrolled up.
template <typename Scroll>
struct ScrollView {
  UIImage* view = nullptr;
  Scroll* scroll = nullptr;
  RectTransform* content = nullptr;
};

template <typename Scroll>
ScrollView<Scroll> MakeScrollView(UiTest& t, Canvas& canvas, float contentHeight = 900.f) {
  ScrollView<Scroll> s;
  auto& rt = RectTransform::Create("view", &canvas.transform());
  rt.SetSizeDelta({300, 300});
  s.view = &rt.gameObject().AddComponent<UIImage>();
  s.scroll = &rt.gameObject().AddComponent<Scroll>();
  s.content = &RectTransform::Create("content", &rt.transform());
  s.content->SetAnchors({0, 1}, {1, 1});
  s.content->SetPivot({0.5f, 1});
  s.content->SetSizeDelta({0, contentHeight});
  s.content->SetAnchoredPosition({0, 0});
  s.scroll->SetContent(s.content);
  s.scroll->SetHorizontal(false);
  (void)t;
  return s;
}

// Scroll view that only follows the wheel and its scrollbars.
class WheelOnlyScroll : public ScrollRectBase {};

}  // namespace

TEST_F(UiTest, ClampedScrollViewStopsAtBothEnds) {
  Canvas& canvas = MakeCanvas();
  auto s = MakeScrollView<ScrollRect>(*this, canvas);
  s.scroll->SetMovementType(ScrollRectBase::MovementType::Clamped);
  Frame();
  EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1.f);

  struct Step {
    float wheel;
    float contentY;
    float normalized;
  };
  const Step steps[] = {
      {-100.f, 100.f, 500.f / 600.f},  // wheel towards the user: the view moves down the content
      {-10000.f, 600.f, 0.f},          // clamped at the bottom end
      {250.f, 350.f, 250.f / 600.f},
      {10000.f, 0.f, 1.f},  // clamped at the top end
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.wheel);
    Frame([&] {
      Input::PointerDown(0, {320, 568});
      Input::Scroll(st.wheel);
    });
    Frame([] { Input::PointerUp(0, {320, 568}); });
    EXPECT_NEAR(s.content->anchoredPosition().y, st.contentY, 1e-3f);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), st.normalized, 1e-4f);
  }

  // Dragging past the end is clamped too.
  Frame([] { Input::PointerDown(0, {320, 568}); });
  Frame([] { Input::PointerMove(0, {320, 400}); });  // the drag starts here
  EXPECT_NEAR(s.content->anchoredPosition().y, 0.f, 1e-3f);
  Frame([] { Input::PointerMove(0, {320, 300}); });  // pulls the content down past its top
  EXPECT_NEAR(s.content->anchoredPosition().y, 0.f, 1e-3f);
  Frame([] { Input::PointerMove(0, {320, 700}); });  // 300 up from the drag start
  EXPECT_NEAR(s.content->anchoredPosition().y, 300.f, 1e-3f);
  Frame([] { Input::PointerUp(0, {320, 700}); });

  s.scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(s.content->anchoredPosition().y, 450.f, 1e-3f);
  EXPECT_EQ(s.scroll->velocity().y, 0.f);
}

TEST_F(UiTest, ElasticScrollViewStretchesAndSpringsBack) {
  EXPECT_NEAR(ScrollRectBase::RubberDelta(300.f, 300.f), (1.f - 1.f / 1.55f) * 300.f, 1e-3f);
  EXPECT_NEAR(ScrollRectBase::RubberDelta(-150.f, 300.f), -(1.f - 1.f / 1.275f) * 300.f, 1e-3f);
  EXPECT_EQ(ScrollRectBase::RubberDelta(0.f, 300.f), 0.f);

  Canvas& canvas = MakeCanvas();
  auto s = MakeScrollView<ScrollRect>(*this, canvas);
  Frame();
  Frame([] { Input::PointerDown(0, {320, 568}); });
  Frame([] { Input::PointerMove(0, {320, 550}); });  // the drag starts here
  Frame([] { Input::PointerMove(0, {320, 250}); });  // 300 down: the top edge is pulled 300 past
  const float stretched = -ScrollRectBase::RubberDelta(300.f, 300.f);
  EXPECT_NEAR(s.content->anchoredPosition().y, stretched, 1e-2f);
  Frame([] { Input::PointerUp(0, {320, 250}); });
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_NEAR(s.content->anchoredPosition().y, 0.f, 0.5f);
  EXPECT_EQ(s.scroll->velocity().y, 0.f);
}

TEST_F(UiTest, InertiaCarriesAFlickAndDecays) {
  Canvas& canvas = MakeCanvas();
  auto s = MakeScrollView<ScrollRect>(*this, canvas, 5000.f);
  Frame();
  Frame([] { Input::PointerDown(0, {320, 450}); });
  for (int i = 1; i <= 5; ++i) Frame([i] { Input::PointerMove(0, {320, 450.f + 40.f * i}); });
  Frame([] { Input::PointerUp(0, {320, 650}); });
  const float released = s.content->anchoredPosition().y;
  const float speed = s.scroll->velocity().y;
  EXPECT_GT(speed, 100.f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_GT(s.content->anchoredPosition().y, released + 10.f);
  EXPECT_LT(s.scroll->velocity().y, speed);
  // Time scale does not matter: the scroll view runs on real time.
  Time::SetTimeScale(0.f);
  const float before = s.content->anchoredPosition().y;
  Frame();
  EXPECT_GT(s.content->anchoredPosition().y, before);
  Time::SetTimeScale(1.f);
  s.scroll->StopMovement();
  const float stopped = s.content->anchoredPosition().y;
  Frame();
  EXPECT_EQ(s.content->anchoredPosition().y, stopped);
}

TEST_F(UiTest, WheelOnlyScrollViewIgnoresDragsAndDrivesItsScrollbar) {
  Canvas& canvas = MakeCanvas();
  auto s = MakeScrollView<WheelOnlyScroll>(*this, canvas);
  // A vertical scrollbar whose handle slides in a 20 x 300 area.
  auto& barRt = RectTransform::Create("bar", &canvas.transform());
  barRt.SetSizeDelta({20, 300});
  barRt.SetAnchoredPosition({200, 0});  // beside the view, at x 510..530
  barRt.gameObject().AddComponent<UIImage>();
  auto& bar = barRt.gameObject().AddComponent<Scrollbar>();
  bar.SetDirection(Scrollbar::Direction::BottomToTop);
  auto& handle = RectTransform::Create("handle", &barRt.transform());
  handle.Stretch();
  bar.SetHandleRect(&handle);
  s.scroll->SetVerticalScrollbar(&bar);
  Frame();
  EXPECT_NEAR(bar.size(), 300.f / 900.f, 1e-4f);
  EXPECT_NEAR(bar.value(), 1.f, 1e-4f);
  EXPECT_NEAR(handle.WorldRect().height, 100.f, 1e-3f);

  Frame([] { Input::PointerDown(0, {320, 568}); });
  Frame([] { Input::PointerMove(0, {320, 700}); });
  Frame([] { Input::PointerUp(0, {320, 700}); });
  EXPECT_EQ(s.content->anchoredPosition().y, 0.f);

  Frame([] { Input::Scroll(-60.f); });
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_NEAR(s.content->anchoredPosition().y, 60.f, 1e-3f);
  EXPECT_NEAR(bar.value(), 540.f / 600.f, 1e-4f);

  bar.SetValue(0.f);  // the scrollbar moves the content to the bottom end
  EXPECT_NEAR(s.content->anchoredPosition().y, 600.f, 1e-3f);
  EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
}

TEST_F(UiTest, ContentSmallerThanTheViewDoesNotScroll) {
  Canvas& canvas = MakeCanvas();
  auto s = MakeScrollView<ScrollRect>(*this, canvas, 200.f);
  s.scroll->SetMovementType(ScrollRectBase::MovementType::Clamped);
  Frame();
  EXPECT_EQ(s.scroll->verticalNormalizedPosition(), 0.f);
  Frame([] {
    Input::PointerDown(0, {320, 568});
    Input::Scroll(-100.f);
  });
  EXPECT_NEAR(s.content->anchoredPosition().y, 0.f, 1e-3f);
}

namespace {

struct ToggleFixture {
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<UIImage*> checks;
  std::vector<std::vector<bool>> heard;  // values each toggle's listeners got
};

ToggleFixture MakeToggles(UiTest&, Canvas& canvas, int n, bool allowSwitchOff) {
  ToggleFixture f;
  auto& groupRt = RectTransform::Create("group", &canvas.transform());
  f.group = &groupRt.gameObject().AddComponent<ToggleGroup>();
  f.group->SetAllowSwitchOff(allowSwitchOff);
  f.heard.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto& rt = RectTransform::Create("toggle", &canvas.transform());
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({100.f + 150.f * i, 300.f});
    rt.gameObject().AddComponent<UIImage>();
    auto& checkRt = RectTransform::Create("check", &rt.transform());
    checkRt.SetSizeDelta({50, 50});
    auto& check = checkRt.gameObject().AddComponent<UIImage>();
    check.SetRaycastTarget(false);
    auto& t = rt.gameObject().AddComponent<Toggle>();
    t.SetGraphic(&check);
    t.SetIsOnWithoutNotify(false);
    t.SetGroup(f.group);
    auto* heard = &f.heard[static_cast<size_t>(i)];
    t.onValueChanged().Add(Delegate<bool>::Lambda(heard, heard, [heard](bool on) { heard->push_back(on); }));
    f.toggles.push_back(&t);
    f.checks.push_back(&check);
  }
  return f;
}

Vec2 At(int i) { return {100.f + 150.f * i, 300.f}; }

}  // namespace

TEST_F(UiTest, ToggleGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
  Canvas& canvas = MakeCanvas();
  ToggleFixture f = MakeToggles(*this, canvas, 3, false);
  Frame();  // the group's start turns the first toggle on
  EXPECT_TRUE(f.toggles[0]->isOn());
  EXPECT_TRUE(f.checks[0]->enabled());
  EXPECT_FALSE(f.checks[1]->enabled());

  for (auto& h : f.heard) h.clear();
  Tap(At(2));
  EXPECT_FALSE(f.toggles[0]->isOn());
  EXPECT_TRUE(f.toggles[2]->isOn());
  EXPECT_EQ(f.heard[0], (std::vector<bool>{false}));
  EXPECT_EQ(f.heard[1], (std::vector<bool>{}));
  EXPECT_EQ(f.heard[2], (std::vector<bool>{true}));
  EXPECT_TRUE(f.checks[2]->enabled());
  EXPECT_FALSE(f.checks[0]->enabled());

  // Clicking the toggle that is on keeps it on, and its listeners still hear it once.
  for (auto& h : f.heard) h.clear();
  Tap(At(2));
  EXPECT_TRUE(f.toggles[2]->isOn());
  EXPECT_EQ(f.heard[2], (std::vector<bool>{true}));

  // Turning one on by code turns the others off without a click.
  f.toggles[1]->SetIsOn(true);
  EXPECT_TRUE(f.toggles[1]->isOn());
  EXPECT_FALSE(f.toggles[2]->isOn());
  std::vector<Toggle*> on;
  f.group->ActiveToggles(on);
  EXPECT_EQ(on, (std::vector<Toggle*>{f.toggles[1]}));

  // A disabled toggle leaves the group: turning it on no longer turns the others off.
  f.toggles[0]->gameObject().SetActive(false);
  f.toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(f.toggles[1]->isOn());
  EXPECT_EQ(f.group->toggles().size(), 2u);

  f.group->SetAllTogglesOff();
  EXPECT_FALSE(f.group->AnyTogglesOn());
}

TEST_F(UiTest, ToggleGroupThatAllowsSwitchingOffCanEndWithNoneOn) {
  Canvas& canvas = MakeCanvas();
  ToggleFixture f = MakeToggles(*this, canvas, 2, true);
  Frame();
  EXPECT_FALSE(f.group->AnyTogglesOn());
  Tap(At(1));
  EXPECT_TRUE(f.toggles[1]->isOn());
  Tap(At(1));
  EXPECT_FALSE(f.toggles[1]->isOn());
  EXPECT_EQ(f.heard[1], (std::vector<bool>{true, false}));
  // A toggle outside any group just flips.
  f.toggles[0]->SetGroup(nullptr);
  f.toggles[1]->SetIsOn(true);
  Tap(At(0));
  EXPECT_TRUE(f.toggles[0]->isOn());
  EXPECT_TRUE(f.toggles[1]->isOn());
}

TEST_F(UiTest, DraggingAScrollbarHandleMovesTheValueAndAPressBesideItPages) {
  Canvas& canvas = MakeCanvas();
  // A horizontal bar 400 x 40 at the centre (x 120..520), handle a quarter of it.
  auto& barRt = RectTransform::Create("bar", &canvas.transform());
  barRt.SetSizeDelta({400, 40});
  barRt.gameObject().AddComponent<UIImage>();
  auto& bar = barRt.gameObject().AddComponent<Scrollbar>();
  auto& handle = RectTransform::Create("handle", &barRt.transform());
  handle.Stretch();
  handle.gameObject().AddComponent<UIImage>();
  bar.SetHandleRect(&handle);
  bar.SetSize(0.25f);
  std::vector<float> heard;
  bar.onValueChanged().Add(Delegate<float>::Lambda(&heard, &heard, [&heard](float v) { heard.push_back(v); }));
  Frame();
  uitest::ExpectRect(handle.WorldRect(), {120, 548, 100, 40});

  // Grab the handle 10 px right of its centre and move 150 px: the free travel is 300 px.
  Frame([] { Input::PointerDown(0, {180, 568}); });
  Frame([] { Input::PointerMove(0, {330, 568}); });
  Frame([] { Input::PointerUp(0, {330, 568}); });
  EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
  uitest::ExpectRect(handle.WorldRect(), {270, 548, 100, 40});
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back(), 0.5f, 1e-4f);

  // A press right of the handle moves one handle size towards it.
  Tap({500, 568});
  EXPECT_NEAR(bar.value(), 0.75f, 1e-4f);
  bar.SetNumberOfSteps(3);  // 0, 0.5, 1
  EXPECT_NEAR(bar.value(), 1.f, 1e-4f);
}

TEST_F(UiTest, AutoHidingScrollbarGivesItsRoomToTheViewport) {
  Canvas& canvas = MakeCanvas();
  auto& rt = RectTransform::Create("scroll", &canvas.transform());
  rt.SetSizeDelta({300, 300});
  auto& scroll = rt.gameObject().AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  auto& viewport = RectTransform::Create("viewport", &rt.transform());
  viewport.SetPivot({0, 1});
  viewport.Stretch();
  viewport.gameObject().AddComponent<RectMask2D>();
  auto& content = RectTransform::Create("content", &viewport.transform());
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 200});
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  auto& barRt = RectTransform::Create("bar", &rt.transform());
  barRt.SetAnchors({1, 0}, {1, 1});
  barRt.SetPivot({1, 0.5f});
  barRt.SetSizeDelta({20, 0});
  auto& bar = barRt.gameObject().AddComponent<Scrollbar>();
  scroll.SetVerticalScrollbar(&bar);
  scroll.SetVerticalScrollbarVisibility(ScrollRectBase::ScrollbarVisibility::AutoHideAndExpandViewport);
  scroll.SetVerticalScrollbarSpacing(4);
  Frame();
  Frame();
  EXPECT_FALSE(barRt.gameObject().activeSelf());  // the content fits: no bar
  EXPECT_NEAR(viewport.rect().width, 300.f, 1e-3f);

  content.SetSizeDelta({0, 600});
  Frame();
  Frame();
  EXPECT_TRUE(barRt.gameObject().activeSelf());
  EXPECT_NEAR(viewport.rect().width, 300.f - 24.f, 1e-3f);
  uitest::ExpectRect(viewport.WorldRect(), {170, 418, 276, 300});  // against the left edge
}
