#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharacterCard.h"
#include "data/ItemService.h"
#include "data/PrefKey.h"
#include "data/PropCard.h"
#include "engine/core/Input.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "framework/OnTouchEvent.h"
#include "framework/UIFigureGraphic.h"
#include "framework/UIItemBase.h"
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
  touch.OnEventClick = nullptr;
  touch.OnEventBeginDrag = [&](PointerEventData&) { got.push_back("begin"); };
  touch.OnEventEndDrag = [&](PointerEventData&) { got.push_back("end"); };
  Frame([] { Input::PointerDown(0, {320, 568}); });
  Frame([] { Input::PointerMove(0, {320, 620}); });
  Frame([] { Input::PointerMove(0, {320, 640}); });
  Frame([] { Input::PointerUp(0, {320, 640}); });
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "down");
  EXPECT_NE(std::find(got.begin(), got.end(), "begin"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "end"), got.end());
  EXPECT_EQ(std::find(got.begin(), got.end(), "click"), got.end());
}

class ItemCellTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetStore(MakeMemoryStore());
    auto items = std::make_shared<ItemService>();
    items->LevelHeadBackground = {"tier0", "tier1", "tier2", "tier3"};
    ItemService::SetInstance(items);
  }
  void TearDown() override {
    ItemService::SetInstance(nullptr);
    SetStore(nullptr);
    UiTest::TearDown();
  }
  UIItemBase& MakeCell(Canvas& canvas) {
    UIImage& back = Box(canvas, "cell", {320, 568}, {100, 100});
    auto& cell = back.gameObject().AddComponent<UIItemBase>();
    UIImage& icon = Box(back, "icon", {0, 0}, {80, 80});
    icon.SetRaycastTarget(false);
    cell.Icon = &icon;
    auto& lv = Child(back, "lv", {0, 0}, {0, 0}, {0, 0}, {80, 20});
    cell.LevelUpText = &lv.gameObject().AddComponent<Text>();
    return cell;
  }
};

TEST_F(ItemCellTest, ItemShowsIconTierBelowItsLevelAndUpgradeLevel) {
  Canvas& canvas = MakeCanvas();
  UIItemBase& cell = MakeCell(canvas);
  PropCard card;
  card.IconPath = "icon_sword";
  card.PropLevel = 3;
  card.SetLevelUp(4);
  int clicks = 0;
  cell.ItemSetData(&card, [&](UIItemBase& c) {
    EXPECT_EQ(&c, &cell);
    ++clicks;
  });
  Frame();  // the first card is shown by the cell's start
  EXPECT_EQ(cell.BackgroundImage->sprite(), SpriteLibrary::Get("tier2"));
  EXPECT_EQ(cell.Icon->sprite(), SpriteLibrary::Get("icon_sword"));
  EXPECT_EQ(cell.LevelUpText->text(), "Lv4");

  // A different card is displayed at once.
  PropCard other;
  other.IconPath = "icon_shield";
  other.PropLevel = 1;
  cell.ItemSetData(&other, {});
  EXPECT_EQ(cell.propertyBase(), &other);
  EXPECT_EQ(cell.BackgroundImage->sprite(), SpriteLibrary::Get("tier0"));
  EXPECT_EQ(cell.Icon->sprite(), SpriteLibrary::Get("icon_shield"));

  cell.ItemSetData(&card, [&](UIItemBase&) { ++clicks; });
  Tap({320, 568});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ItemCellTest, LockMarkFollowsTheCardAndPressesReachTheOwner) {
  Canvas& canvas = MakeCanvas();
  UIItemBase& cell = MakeCell(canvas);
  auto& lock = GameObject::Create("lock");
  cell.LockSprite = &lock;
  PropCard card;
  card.ItemName = "Prop_Test";
  cell.ItemSetData(&card, {});
  for (bool locked : {true, false}) {
    prefs::SetInt("Prop_Test_LOCK", locked ? 0 : 1);
    cell.SetLockState();
    EXPECT_EQ(lock.activeSelf(), locked);
  }
  std::vector<bool> presses;
  cell.SetOnPointCallBack([&](UIItemBase&, PointerEventData&, bool pressed) { presses.push_back(pressed); });
  Frame([] { Input::PointerDown(0, {320, 568}); });
  Frame([] { Input::PointerMove(0, {10, 10}); });
  Frame([] { Input::PointerUp(0, {10, 10}); });
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
  // Without a figure the toggle does nothing.
  cell.OnToggleValueChange(true);
  EXPECT_EQ(cell.FigureAnimation(), nullptr);
}

TEST_F(ItemCellTest, CharacterShowsItsFigureWithItsSkinAndTierAtItsLevel) {
  Assets::SetRoot(GAME_ASSETS_DIR);
  FigureFactory::Clear();
  Canvas& canvas = MakeCanvas();
  UIItemBase& cell = MakeCell(canvas);
  GameObject& iconObject = cell.Icon->gameObject();
  CharacterCard hero;
  hero.ItemName = "Character_Test";
  hero.ID = 1;  // the second body of the shipped figure (not the first, which shows by default)
  prefs::SetInt("Character_Test_Level", 3);
  prefs::SetInt("Character_Test_LevelUp", 7);
  cell.ItemSetData(&hero, {});
  Frame();
  EXPECT_EQ(cell.BackgroundImage->sprite(), SpriteLibrary::Get("tier3"));
  EXPECT_EQ(cell.LevelUpText->text(), "Lv7");
  EXPECT_EQ(cell.Icon, nullptr);
  EXPECT_EQ(iconObject.GetComponent<UIImage>(), nullptr);
  auto* graphic = iconObject.GetComponent<UIFigureGraphic>();
  ASSERT_NE(graphic, nullptr);
  ASSERT_NE(graphic->figure.get(), nullptr);
  EXPECT_TRUE(graphic->figure->forUI());
  EXPECT_EQ(graphic->figure->transform().localScale(), (Vec2{13.f, 13.f}));
  EXPECT_EQ(graphic->figure->GetSlot("Body")->displayIndex(), 1);
  ASSERT_NE(cell.FigureAnimation(), nullptr);
  EXPECT_EQ(cell.FigureAnimation()->lastAnimationName(), "Idle");

  cell.OnToggleValueChange(true);
  const auto& names = cell.FigureAnimation()->animationNames();
  EXPECT_NE(std::find(names.begin(), names.end(), cell.FigureAnimation()->lastAnimationName()), names.end());
  cell.OnToggleValueChange(false);
  EXPECT_EQ(cell.FigureAnimation()->lastAnimationName(), "Idle");
  FigureFactory::Clear();
  Assets::SetRoot("");
}
