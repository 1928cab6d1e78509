/*
 * Drives one item cell on a test canvas and checks what it shows for an item or a character card
 * and which input it passes to its owner. A card goes in through ItemSetData. The first one
 * appears only when the cell starts, so a frame has to run before the checks, while later cards
 * replace it at once. Item cards carry their levels themselves, but a character's levels and the
 * lock state come from the preference store under keys built from ItemName, so those are written
 * before the cell reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/CharacterCard.h"
#include "data/ItemService.h"
#include "data/PrefKey.h"
#include "data/PropCard.h"
#include "data/UIItemBase.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "framework/UIFigureGraphic.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Gives each test its own in-memory store and an item service with four tier backgrounds. Both are
// installed globally, so TearDown removes them again and no later test sees them.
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
    // The icon lies over the middle of the cell. Without this it would be hit in place of the
    // background object that carries the cell.
    icon.SetRaycastTarget(false);
    cell.Icon = &icon;
    auto& lv = Child(back, "lv", {0, 0}, {0, 0}, {0, 0}, {80, 20});
    cell.LevelUpText = &lv.gameObject().AddComponent<Text>();
    return cell;
  }
};

}  // namespace

TEST_F(ItemCellTest, ItemShowsIconTierBelowItsLevelAndUpgradeLevel) {
  Canvas& canvas = MakeCanvas();
  UIItemBase& cell = MakeCell(canvas);
  PropCard card;
  card.IconPath = "icon_sword";
  // Item levels count from 1 and the backgrounds from 0, so level 3 shows "tier2" and level 1
  // shows "tier0".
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

  // Setting a card also replaces the click callback, so the tap runs this one and the count ends
  // at 1.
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
    // The stored value is the reverse of the mark: 0 means locked and shows it, 1 hides it.
    prefs::SetInt("Prop_Test_LOCK", locked ? 0 : 1);
    cell.SetLockState();
    EXPECT_EQ(lock.activeSelf(), locked);
  }
  std::vector<bool> presses;
  cell.SetOnPointCallBack([&](UIItemBase&, PointerEventData&, bool pressed) { presses.push_back(pressed); });
  Frame([] { Input::PointerDown(0, {320, 568}); });
  // The pointer leaves the cell before it is released. The cell that took the press still gets the
  // release, and the move itself reports nothing.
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
  // Taken before the card is set, because showing a character clears cell.Icon and the object
  // could no longer be reached through it.
  GameObject& iconObject = cell.Icon->gameObject();
  CharacterCard hero;
  hero.ItemName = "Character_Test";
  hero.ID = 1;  // the second body of the shipped figure (not the first, which shows by default)
  // Two separate keys: "_Level" picks the background and "_LevelUp" fills the text. Unlike an
  // item's level, this one is used as the index directly, so 3 gives "tier3".
  prefs::SetInt("Character_Test_Level", 3);
  prefs::SetInt("Character_Test_LevelUp", 7);
  cell.ItemSetData(&hero, {});
  Frame();
  EXPECT_EQ(cell.BackgroundImage->sprite(), SpriteLibrary::Get("tier3"));
  EXPECT_EQ(cell.LevelUpText->text(), "Lv7");
  EXPECT_EQ(cell.Icon, nullptr);
  // The image component is removed from the icon object, and the figure graphic takes its place on
  // that same object.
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
  // Switching on may play any of the figure's animations, so only membership in its list is
  // checked. Switching off must return to "Idle".
  EXPECT_NE(std::find(names.begin(), names.end(), cell.FigureAnimation()->lastAnimationName()), names.end());
  cell.OnToggleValueChange(false);
  EXPECT_EQ(cell.FigureAnimation()->lastAnimationName(), "Idle");
  FigureFactory::Clear();
  Assets::SetRoot("");
}
