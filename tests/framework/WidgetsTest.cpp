/*
 * Checks two UI components through a canvas built by the shared fixture. The select button is
 * driven by direct calls, and its effect is read back from the images, text and objects it was
 * given. The touch component is driven by simulated pointer input, and its callbacks append names
 * to a list whose content and order show which events were passed on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "framework/OnTouchEvent.h"
#include "framework/UIFigureGraphic.h"
#include "framework/UISelectButton.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

std::shared_ptr<const Sprite> SpriteNamed(const std::string& name) { return SpriteLibrary::Get(name); }

}  // namespace

TEST_F(UiTest, SelectButtonTakesColoursOnlyForKnownStatesAndSpritesStateMajor) {
  Canvas& canvas = MakeCanvas();
  UIImage& bg = Box(canvas, "bg", {100, 100}, {50, 50});
  auto& textRect = Child(canvas, "label", {0, 0}, {0, 0}, {0, 0}, {100, 40});
  Text& text = textRect.gameObject().AddComponent<Text>();
  UIImage& a = Box(canvas, "a", {200, 100}, {50, 50});
  UIImage& b = Box(canvas, "b", {300, 100}, {50, 50});
  auto& button = bg.gameObject().AddComponent<UISelectButton>();
  button.bg = &bg;
  button.text = &text;
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  button.colorBg = {red};
  button.colorText = {red, blue};
  button.images = {&a, &b};
  // The sprites are grouped by image, one per state: with two images and four sprites, a uses 0
  // and 1 for states 0 and 1, and b uses 2 and 3.
  for (int i = 0; i < 4; ++i) button.sprites.push_back(SpriteNamed("sel" + std::to_string(i)));

  struct Case {
    int state;
    Color bg, text;
    int spriteA, spriteB;
  };
  const Color white = Color::White();
  const Case cases[] = {
      {0, red, red, 0, 2},
      {1, red, blue, 1, 3},  // one background colour: the background keeps its last one
  };
  // Starting from white makes the red expected in state 0 proof that SetState wrote the colour.
  bg.SetColor(white);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    button.SetState(c.state);
    EXPECT_EQ(bg.color(), c.bg);
    EXPECT_EQ(text.color(), c.text);
    EXPECT_EQ(a.sprite(), button.sprites[static_cast<size_t>(c.spriteA)]);
    EXPECT_EQ(b.sprite(), button.sprites[static_cast<size_t>(c.spriteB)]);
  }
  // A state past the sprites leaves the images as they are.
  button.SetState(5);
  EXPECT_EQ(b.sprite(), button.sprites[3]);

  // Sets the label and the state in one call, so the first image goes back from its state 1 sprite
  // to sprite 0.
  button.SetColorState("Tab", 0);
  EXPECT_EQ(text.text(), "Tab");
  EXPECT_EQ(a.sprite(), button.sprites[0]);

  auto& other = GameObject::Create("other");
  button.Other = &other;
  button.SetOther(false);
  EXPECT_FALSE(other.activeSelf());
  button.Img = &a;
  button.SetImgVisible(false);
  EXPECT_FALSE(a.gameObject().activeSelf());
  // The Button is not handed to the select button, which has to find it on its own object.
  auto& click = bg.gameObject().AddComponent<Button>();
  button.SetInteractable(false);
  EXPECT_FALSE(click.interactable());
}

TEST_F(UiTest, TouchEventForwardsOnlyTheCallbacksThatAreSet) {
  Canvas& canvas = MakeCanvas();
  UIImage& box = Box(canvas, "pad", {320, 568}, {200, 200});
  auto& touch = box.gameObject().AddComponent<OnTouchEvent>();
  std::vector<std::string> got;
  touch.OnEventDown = [&](PointerEventData&) { got.push_back("down"); };
  touch.OnEventUp = [&](PointerEventData&) { got.push_back("up"); };
  touch.OnEventClick = [&](PointerEventData&) { got.push_back("click"); };
  Tap({320, 568});
  EXPECT_EQ(got, (std::vector<std::string>{"down", "up", "click"}));

  got.clear();
  // The down and up callbacks stay set from the first half; with click cleared, the component has
  // to cope with an empty callback.
  touch.OnEventClick = nullptr;
  touch.OnEventBeginDrag = [&](PointerEventData&) { got.push_back("begin"); };
  touch.OnEventEndDrag = [&](PointerEventData&) { got.push_back("end"); };
  // Press, moves and release each get their own frame. The pad spans y 468 to 668, so the pointer
  // is still inside it at 640 when released.
  Frame([] { Input::PointerDown(0, {320, 568}); });
  Frame([] { Input::PointerMove(0, {320, 620}); });
  Frame([] { Input::PointerMove(0, {320, 640}); });
  Frame([] { Input::PointerUp(0, {320, 640}); });
  ASSERT_FALSE(got.empty());
  // Only the first event's place is fixed; the drag events just have to occur somewhere in the
  // list.
  EXPECT_EQ(got.front(), "down");
  EXPECT_NE(std::find(got.begin(), got.end(), "begin"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "end"), got.end());
  EXPECT_EQ(std::find(got.begin(), got.end(), "click"), got.end());
}
