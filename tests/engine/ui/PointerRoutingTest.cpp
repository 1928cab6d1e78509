/*
 * Checks which object receives a press, click, drag or wheel step when canvases, siblings, masks,
 * groups and scroll views overlap. The tests build a small scene, feed pointer input through Tap
 * or inside a Frame callback, and then look at what arrived. Recorder writes the events reaching
 * its object into a log whose exact order matters, while ClickCounter keeps a running total of
 * button clicks. Positions and sizes are chosen so that a point lies inside some boxes and outside
 * others, so moving a box can change what a test proves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITransitionEffect.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Records the pointer events that reach its object, by name.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
 public:
  // The log belongs to the test, which can share it and clear it between gestures.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  // The cast drops the fraction, so a delta of 2.0 is logged as "scroll 2" and 0.5 would read
  // "scroll 0".
  void OnScroll(PointerEventData& e) override { Note("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y))); }

 private:
  // Entries are the object's name, a space and the event, for example "panel click".
  void Note(const std::string& what) { log_->push_back(gameObject().name() + " " + what); }
  std::vector<std::string>* log_;
};

// Never reset by the tests, so later expectations are running totals and not clicks per tap.
struct ClickCounter {
  int count = 0;
  void Hit() { ++count; }
};

// The lambda holds the counter by reference, so the counter must not move while the button can
// still be clicked.
void Count(Button& b, ClickCounter& c) {
  b.onClick().Add(Delegate<>::Lambda(&c, &b, [&c] { c.Hit(); }));
}

}  // namespace

TEST_F(UiTest, TopmostTargetTakesTheClickAcrossCanvasesAndGroupsCanLetItThrough) {
  Canvas& low = MakeCanvas("low", 0);
  Canvas& high = MakeCanvas("high", 10);
  Canvas& mid = MakeCanvas("mid", 5);
  // Made first but sorted by order: high (10) over mid (5) over low (0).
  UIImage& back = Box(low, "back", {320, 568}, {640, 1136});
  // Covers x 100..300 and y 400..600; the high button covers x 200..300 and y 450..550, so it lies
  // wholly inside this one's area.
  UIImage& lowButtonImage = Box(low, "lowButton", {200, 500}, {200, 200});
  Button& lowButton = lowButtonImage.gameObject().AddComponent<Button>();
  UIImage& highButtonImage = Box(high, "highButton", {250, 500}, {100, 100});
  Button& highButton = highButtonImage.gameObject().AddComponent<Button>();
  // Spans x 100..400 and y 350..650, so both points tapped below also lie under this image on the
  // middle canvas.
  UIImage& decoration = Box(mid, "decoration", {250, 500}, {300, 300});
  decoration.SetRaycastTarget(false);  // drawn over the low button, but never hit
  (void)back;

  ClickCounter lowClicks, highClicks;
  Count(lowButton, lowClicks);
  Count(highButton, highClicks);

  Tap({250, 500});  // inside both buttons
  EXPECT_EQ(highClicks.count, 1);
  EXPECT_EQ(lowClicks.count, 0);

  Tap({150, 450});  // only the low button
  EXPECT_EQ(lowClicks.count, 1);

  // The high canvas's group stops blocking: the same point now reaches the low button.
  auto& group = high.gameObject().AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  Tap({250, 500});
  EXPECT_EQ(highClicks.count, 1);
  // One click from the tap beside the high button and one from this tap.
  EXPECT_EQ(lowClicks.count, 2);

  // A group that does not allow interaction still blocks, but its buttons ignore clicks.
  group.SetBlocksRaycasts(true);
  group.SetInteractable(false);
  // The press is swallowed, not passed on: neither count moves, unlike with blocking turned off.
  Tap({250, 500});
  EXPECT_EQ(highClicks.count, 1);
  EXPECT_EQ(lowClicks.count, 2);

  // Raising the low canvas above the others puts its button on top.
  group.SetInteractable(true);
  // Order 20 now beats 10, and the change has to take effect on canvases that have already been
  // drawn and hit.
  low.SetSortingOrder(20);
  Tap({250, 500});
  EXPECT_EQ(lowClicks.count, 3);
  EXPECT_EQ(highClicks.count, 1);
}

TEST_F(UiTest, LaterSiblingsAndChildrenAreOnTopWithinACanvas) {
  Canvas& canvas = MakeCanvas();
  // Covers x 250..350, while b covers 270..370 and the child 290..310, so the three overlap around
  // x 300.
  UIImage& a = Box(canvas, "a", {300, 300}, {100, 100});
  UIImage& b = Box(canvas, "b", {320, 300}, {100, 100});
  auto& child = RectTransform::Create("child", &a.transform());
  child.SetSizeDelta({20, 20});
  child.gameObject().AddComponent<UIImage>();
  Frame();
  RaycastResult hit;
  ASSERT_TRUE(UISystem::Raycast({310, 300}, hit));
  // b wins although a has a child, because a sibling's whole subtree lies below the next sibling.
  EXPECT_EQ(hit.gameObject, &b.gameObject());
  // Moves a past b together with its child.
  a.transform().SetAsLastSibling();
  Frame();
  ASSERT_TRUE(UISystem::Raycast({300, 300}, hit));
  EXPECT_EQ(hit.gameObject, &child.gameObject());  // a's child is drawn after a
  std::vector<RaycastResult> all;
  UISystem::RaycastAll({300, 300}, all);
  ASSERT_EQ(all.size(), 3u);
  // Results run from the topmost to the lowest: the child, its parent a, then b.
  EXPECT_EQ(all[0].gameObject, &child.gameObject());
  EXPECT_EQ(all[1].gameObject, &a.gameObject());
  EXPECT_EQ(all[2].gameObject, &b.gameObject());
  // Outside a mask nothing below it is hit.
  Frame();
  b.gameObject().AddComponent<RectMask2D>();
  auto& inner = RectTransform::Create("inner", &b.transform());
  // Reaches x 170..470, well beyond the mask on b, which ends at x 370.
  inner.SetSizeDelta({300, 300});
  inner.gameObject().AddComponent<UIImage>();
  Frame();
  // The vector still holds three hits from the earlier call, so an empty result also shows that
  // RaycastAll replaces old contents.
  UISystem::RaycastAll({380, 300}, all);  // inside inner, outside b
  EXPECT_TRUE(all.empty());
  // Inside b and inner but to the right of a, whose edge is at x 350.
  UISystem::RaycastAll({360, 300}, all);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0].gameObject, &inner.gameObject());
}

TEST_F(UiTest, PointerEventsFollowPressReleaseAndDrag) {
  std::vector<std::string> log;
  Canvas& canvas = MakeCanvas();
  UIImage& panel = Box(canvas, "panel", {320, 568}, {400, 400});
  panel.gameObject().AddComponent<Recorder>(&log);
  auto& icon = RectTransform::Create("icon", &panel.transform());
  icon.SetSizeDelta({50, 50});
  icon.gameObject().AddComponent<UIImage>();  // hit, but has no handlers: the panel takes them

  Tap({320, 568});
  // The exit comes last because a lifted pointer no longer hovers over anything.
  EXPECT_EQ(log, (std::vector<std::string>{"panel enter", "panel down", "panel up", "panel click", "panel exit"}));

  // Released outside: no click.
  log.clear();
  Frame([] { Input::PointerDown(0, {320, 568}); });
  // The panel covers x 120..520 and y 368..768, so this one move both leaves it and starts a drag;
  // the exit is logged before the drag begins.
  Frame([] { Input::PointerMove(0, {600, 100}); });
  Frame([] { Input::PointerUp(0, {600, 100}); });
  // The panel keeps receiving the drag after the pointer has left it, and the end of the drag
  // follows the up. There is no second exit on release.
  EXPECT_EQ(log, (std::vector<std::string>{"panel enter", "panel down", "panel exit", "panel begin", "panel drag",
                                           "panel up", "panel end"}));

  // Under the drag threshold the gesture is still a click.
  log.clear();
  Frame([] { Input::PointerDown(0, {320, 568}); });
  // A move of 5 by 2, about 5.4 in length, which is too short to log a begin or drag event.
  Frame([] { Input::PointerMove(0, {325, 570}); });
  Frame([] { Input::PointerUp(0, {325, 570}); });
  EXPECT_EQ(log, (std::vector<std::string>{"panel enter", "panel down", "panel up", "panel click", "panel exit"}));

  // A press and release within one frame is a tap.
  log.clear();
  Frame([] {
    // Uses another pointer id as well. Handling just the last state of the frame would lose the
    // press, yet the log must equal that of a normal tap.
    Input::PointerDown(3, {320, 568});
    Input::PointerUp(3, {320, 568});
  });
  EXPECT_EQ(log, (std::vector<std::string>{"panel enter", "panel down", "panel up", "panel click", "panel exit"}));

  // The wheel goes to the scroll handler under the mouse.
  log.clear();
  Frame([] {
    // Gives the pointer a position over the panel for the wheel step; the enter and down it causes
    // are why just the last entry is compared.
    Input::PointerDown(0, {320, 568});
    Input::Scroll(2.f);
  });
  EXPECT_EQ(log.back(), "panel scroll 2");
}

TEST_F(UiTest, DraggingInsideAScrollViewCancelsTheButtonPress) {
  Canvas& canvas = MakeCanvas();
  UIImage& view = Box(canvas, "view", {320, 568}, {300, 300});
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  auto& content = RectTransform::Create("content", &view.transform());
  content.SetSizeDelta({300, 900});
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  auto& buttonRt = RectTransform::Create("button", &content.transform());
  buttonRt.SetSizeDelta({100, 100});
  buttonRt.gameObject().AddComponent<UIImage>();
  Button& button = buttonRt.gameObject().AddComponent<Button>();
  ClickCounter clicks;
  Count(button, clicks);

  // Shows first that the button can be clicked here, so that the missing click later is due to the
  // drag.
  Tap({320, 568});
  EXPECT_EQ(clicks.count, 1);

  Frame([] { Input::PointerDown(0, {320, 568}); });
  EXPECT_EQ(button.currentState(), Selectable::State::Pressed);
  // The move of 32 passes the drag threshold; the scroll view above the button takes the gesture
  // and the button leaves its pressed state.
  Frame([] { Input::PointerMove(0, {320, 600}); });
  EXPECT_TRUE(scroll.isDragging());
  EXPECT_NE(button.currentState(), Selectable::State::Pressed);
  // Returns to 12 from the press point before the release, to check that coming back near the
  // start does not revive the click.
  Frame([] { Input::PointerMove(0, {320, 580}); });
  Frame([] { Input::PointerUp(0, {320, 580}); });
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FALSE(scroll.isDragging());
}

TEST_F(UiTest, ButtonTintFollowsPressAndInteractability) {
  Canvas& canvas = MakeCanvas();
  UIImage& image = Box(canvas, "button", {320, 568}, {100, 100});
  Button& button = image.gameObject().AddComponent<Button>();
  Frame();
  EXPECT_EQ(image.tint(), button.colors().normal);
  Frame([] { Input::PointerDown(0, {320, 568}); });
  EXPECT_EQ(image.tint(), button.colors().pressed);
  Frame([] { Input::PointerUp(0, {320, 568}); });
  EXPECT_EQ(image.tint(), button.colors().normal);
  button.SetInteractable(false);
  // Read without a frame in between: a call on the button itself updates the tint at once.
  EXPECT_EQ(image.tint(), button.colors().disabled);
  ClickCounter clicks;
  Count(button, clicks);
  Tap({320, 568});
  EXPECT_EQ(clicks.count, 0);
  // A group above turning interaction off is noticed without a call on the button.
  button.SetInteractable(true);
  auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  // Nothing was called on the button, so it needs this frame to notice the group's new state.
  Frame();
  EXPECT_EQ(image.tint(), button.colors().disabled);
}

TEST_F(UiTest, HiddenTransitionPageLetsTouchesThrough) {
  Canvas& canvas = MakeCanvas("game", 0);
  Canvas& top = MakeCanvas("loading", 100);
  UIImage& buttonImage = Box(canvas, "button", {320, 568}, {100, 100});
  Button& button = buttonImage.gameObject().AddComponent<Button>();
  // Fills the whole screen on the canvas with order 100, so while it blocks, nothing on the game
  // canvas can be reached.
  UIImage& page = Box(top, "page", {320, 568}, {640, 1136});
  auto& effect = page.gameObject().AddComponent<UITransitionEffect>();
  ClickCounter clicks;
  Count(button, clicks);
  effect.SetEffectFactor(1.06f);  // clamped to fully shown: the page blocks
  EXPECT_EQ(effect.effectFactor(), 1.f);
  Tap({320, 568});
  EXPECT_EQ(clicks.count, 0);
  // The page's object stays active and on top; the zero factor alone makes it let the touch pass.
  effect.SetEffectFactor(0.f);
  Tap({320, 568});
  EXPECT_EQ(clicks.count, 1);
}

TEST_F(UiTest, DestroyingTheButtonDuringItsClickIsSafe) {
  Canvas& canvas = MakeCanvas();
  UIImage& image = Box(canvas, "button", {320, 568}, {100, 100});
  Button& button = image.gameObject().AddComponent<Button>();
  GameObject* go = &image.gameObject();
  // Destroys the object that owns both the button and the delegate now running, so the click
  // dispatch must not use either once the listener returns.
  button.onClick().Add(Delegate<>::Lambda(go, go, [go] { DestroyImmediate(go); }));
  Tap({320, 568});
  // A further frame would expose a pointer to the destroyed object still held by the event or
  // drawing code.
  Frame();
  RaycastResult hit;
  // The button was the sole target at this point, so a hit would mean that it was still
  // registered.
  EXPECT_FALSE(UISystem::Raycast({320, 568}, hit));
}
