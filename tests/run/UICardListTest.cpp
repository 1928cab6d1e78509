// The owned cards list on the run's world: the shipped cards owned by the local run data, a list
// hosted on a screen canvas, and the owned cards menu opened by its identifier and drawn headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/CharacterCard.h"
#include "data/LevelUpCard.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/services/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/MenuCardList.h"
#include "run/UIArea.h"
#include "run/UICardList.h"
#include "tests/run/RewardPageFixture.h"

namespace {

class UICardListTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    ASSERT_GE(shipped->AllProp.size(), 2u);
    for (PropCard* p : shipped->AllProp)
      if (p && p != propA && !propB) (propA ? propB : propA) = p;
    for (CharacterCard* c : shipped->AllCharacter)
      if (c && !character) character = c;
    weaponA = shipped->FindWeapon(20001);
    weaponB = shipped->FindWeapon(20005);
    ASSERT_TRUE(propA && propB && character && weaponA && weaponB);
  }

  // A list hosted on a screen canvas, started in the next frame.
  UICardList& HostList() {
    engine::RectTransform& screen = engine::RectTransform::Create("Screen");
    screen.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
    engine::Transform& props = ui::Area(screen.transform(), "Props", {0.f, 0.5f}, {1.f, 1.f}).transform();
    engine::Transform& weapons = ui::Area(screen.transform(), "Weapons", {0.f, 0.f}, {1.f, 0.5f}).transform();
    return UICardList::Create(screen.transform(), props, weapons);
  }
  static std::string CountOf(const UIItemBase& cell) { return cell.CountText ? cell.CountText->text() : "<none>"; }
  static int Shown(const UICardList& list) {
    return list.PropItemParent->childCount() + list.WeaponItemParent->childCount();
  }
  // The card numbers of the weapon cells in sibling order (the order shown).
  static std::vector<int> WeaponRow(const UICardList& list) {
    std::vector<int> row;
    for (engine::Transform* child : list.WeaponItemParent->children())
      if (child->IsAlive()) row.push_back(child->gameObject().GetComponent<UIItemBase>()->propertyBase()->CardNumber);
    return row;
  }

  PropCard *propA = nullptr, *propB = nullptr;
  CharacterCard* character = nullptr;
  WeaponCard *weaponA = nullptr, *weaponB = nullptr;
};

// Cards owned before the list starts: one per frame after the first frame, items before weapons;
// one counted cell per prop number, one cell per weapon copy (newest first), a character cell.
TEST_F(UICardListTest, OwnedCardsAppearOnePerFrameAsCountedPropsAndOneCellPerWeapon) {
  for (int i = 0; i < 3; ++i) local->AddItem(propA);
  local->AddItem(propB);
  local->AddItem(character);
  local->AddWeapon(weaponA, false);
  local->AddWeapon(weaponA, false);
  local->AddWeapon(weaponB, false);
  const size_t items = local->Items.size();
  const size_t total = items + local->Weapons.size();

  UICardList& list = HostList();
  Frames(1);  // the list starts
  EXPECT_EQ(Shown(list), 0) << "nothing before the end of the first frame";
  // (items listed, weapon cells) after each frame
  std::vector<std::pair<int, int>> shown;
  int listed = 0;
  for (size_t i = 0; i < total + 2; ++i) {
    Frames(1);
    int counted = static_cast<int>(list.CharacterItems().size());
    for (const auto& [number, copies] : list.PropCounts) counted += copies;
    shown.emplace_back(counted, list.WeaponItemParent->childCount());
    EXPECT_LE(counted + shown.back().second - listed, 1) << "one card a frame (frame " << i << ")";
    listed = counted + shown.back().second;
    if (shown.back().second > 0) {
      EXPECT_EQ(counted, static_cast<int>(items)) << "items before weapons";
    }
  }
  EXPECT_EQ(shown.front(), std::make_pair(1, 0)) << "the first card right after the first frame";
  ASSERT_EQ(listed, static_cast<int>(total));
  EXPECT_EQ(Shown(list), 2 + 1 + 3) << "two prop cells, a character cell, three weapon cells";

  ASSERT_EQ(list.PropItems.size(), 2u);
  EXPECT_EQ(list.PropCounts.at(propA->CardNumber), 3);
  EXPECT_EQ(list.PropCounts.at(propB->CardNumber), 1);
  EXPECT_EQ(CountOf(*list.PropItems.at(propA->CardNumber)), "X3");
  EXPECT_EQ(CountOf(*list.PropItems.at(propB->CardNumber)), "") << "a single copy shows no count";
  ASSERT_EQ(list.CharacterItems().size(), 1u);
  EXPECT_EQ(list.CharacterItems()[0]->propertyBase(), character);
  EXPECT_EQ(WeaponRow(list), (std::vector<int>{weaponB->CardNumber, weaponA->CardNumber, weaponA->CardNumber}));
  EXPECT_FALSE(list.ItemTemplate->gameObject().activeSelf()) << "the template stays hidden";
  EXPECT_EQ(CountOf(*list.ItemTemplate), "") << "the template's count is never written";
}

// Later changes follow the run's card event: a prop copy reuses its cell, a weapon copy gets a new
// cell in front, a removed weapon takes off one cell; prop cells and other card kinds stay as they are.
TEST_F(UICardListTest, LaterCardsReuseTheirPropCellAndRemovedWeaponsTakeOffOneCell) {
  UICardList& list = HostList();
  Frames(3);
  ASSERT_EQ(Shown(list), 0);

  local->AddItem(propA);
  ASSERT_EQ(list.PropItems.size(), 1u);
  UIItemBase* cell = list.PropItems.at(propA->CardNumber).get();
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->gameObject().activeSelf());
  EXPECT_NE(cell, list.ItemTemplate.get());
  local->AddItem(propA);
  EXPECT_EQ(list.PropItems.at(propA->CardNumber).get(), cell) << "the same cell";
  EXPECT_EQ(list.PropItemParent->childCount(), 1);
  EXPECT_EQ(CountOf(*cell), "X2");
  // The copy writes its own parts, not the template's.
  EXPECT_NE(cell->CountText, list.ItemTemplate->CountText);
  EXPECT_EQ(&cell->CountText->gameObject().transform().parent()->gameObject(), &cell->gameObject());
  EXPECT_EQ(&cell->Icon->gameObject().transform().parent()->gameObject(), &cell->gameObject());

  local->AddWeapon(weaponA, false);
  local->AddWeapon(weaponB, false);
  local->AddWeapon(weaponA, false);
  EXPECT_EQ(WeaponRow(list), (std::vector<int>{weaponA->CardNumber, weaponB->CardNumber, weaponA->CardNumber}));
  UIItemBase* newestA = list.WeaponItems()[2].get();

  local->RemoveWeapon(weaponA);
  Frames(1);
  ASSERT_EQ(list.WeaponItems().size(), 2u);
  EXPECT_EQ(list.WeaponItems()[1].get(), newestA) << "the first listed copy goes";
  EXPECT_EQ(WeaponRow(list), (std::vector<int>{weaponA->CardNumber, weaponB->CardNumber}));

  struct Case {
    const char* what;
    CardBase* card;
    bool added;
  };
  LevelUpCard upgrade;
  upgrade.CardNumber = 90001;
  for (const Case& c : {Case{"a removed prop", propA, false}, Case{"a removed card without a cell", propB, false},
                        Case{"a level-up card", &upgrade, true}, Case{"no card", nullptr, true},
                        Case{"no card removed", nullptr, false}}) {
    SCOPED_TRACE(c.what);
    RunEvents::RaiseCardChanged(c.card, c.added);
    Frames(1);
    EXPECT_EQ(list.PropItemParent->childCount(), 1);
    EXPECT_EQ(CountOf(*cell), "X2");
    EXPECT_EQ(list.WeaponItems().size(), 2u);
  }
}

// Cards gained or lost while the list is still listing the earlier ones are listed once.
TEST_F(UICardListTest, CardsChangingWhileTheListFillsAreListedOnce) {
  local->AddItem(propA);
  local->AddWeapon(weaponA, false);
  local->AddWeapon(weaponB, false);
  UICardList& list = HostList();
  Frames(1);
  local->AddItem(propA);            // gained by the event before the build reaches the items
  local->RemoveWeapon(weaponB);     // lost before the build reaches the weapons
  Frames(6);
  EXPECT_EQ(list.PropCounts.at(propA->CardNumber), 2);
  EXPECT_EQ(CountOf(*list.PropItems.at(propA->CardNumber)), "X2");
  EXPECT_EQ(WeaponRow(list), (std::vector<int>{weaponA->CardNumber}));
}

// A destroyed list no longer follows the event.
TEST_F(UICardListTest, ADestroyedListStopsFollowingTheCards) {
  const size_t before = RunEvents::CardChanged.Count();
  UICardList& list = HostList();
  Frames(2);
  EXPECT_EQ(RunEvents::CardChanged.Count(), before + 1);
  engine::Destroy(&list.gameObject());
  Frames(1);
  local->AddItem(propA);
  local->AddWeapon(weaponA, false);
  local->RemoveWeapon(weaponA);
  Frames(1);
  EXPECT_EQ(RunEvents::CardChanged.Count(), before);
}

class MenuCardListShotTest : public UICardListTest {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 1136;
  void SetUp() override {
    target = std::make_unique<engine::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->valid());
    engine::RenderSystem::Install();
    UICardListTest::SetUp();
    MenuCardList::RegisterTemplateReaders();
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    texts.AddLanguage("en", {{"Txt_MenuCardList_Title", "Owned Cards"},
                             {"Txt_MenuCardList_Props", "Items"},
                             {"Txt_MenuCardList_Weapons", "Weapons"},
                             {"Txt_UI_Close", "Close"}});
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  }
  void TearDown() override {
    engine::Localization::Main().Clear();
    UICardListTest::TearDown();
    engine::RenderSystem::ResetForTests();
    target.reset();
  }
  static engine::Color32 Of(engine::Color c) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
  }
  static bool Near(engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
  }
  engine::Rect RectOf(engine::GameObject& object) const {
    return object.GetComponent<engine::RectTransform>()->WorldRect();
  }
  bool OnScreen(const engine::Rect& r) const {
    return r.x >= 0.f && r.y >= 0.f && r.x + r.width <= kWidth && r.y + r.height <= kHeight && r.width > 0.f && r.height > 0.f;
  }
  engine::Color32 At(const engine::Image& shot, float x, float y) const {
    return shot.At(static_cast<int>(x), static_cast<int>(kHeight - 1 - y));
  }
  std::unique_ptr<engine::OffscreenTarget> target;
};

// The menu opened by its identifier lists the owned cards in its two areas, drawn on screen apart
// from each other, and a tapped cell shows its card on the description panel.
TEST_F(MenuCardListShotTest, TheMenuDrawsTheOwnedCardsAndATapShowsTheirDetails) {
  local->AddItem(propA);
  local->AddItem(propA);
  local->AddWeapon(weaponA, false);
  local->AddWeapon(weaponB, false);
  MenuCardList* menu = Open<MenuCardList>(MenuId::MenuCardList);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->List && menu->Panel);
  EXPECT_EQ(menu->MenuID, MenuId::MenuCardList);
  Frames(30);
  UICardList& list = *menu->List;
  ASSERT_EQ(list.PropItems.size(), 1u);
  ASSERT_EQ(list.WeaponItems().size(), 2u);
  EXPECT_FALSE(menu->Panel->gameObject().activeSelf()) << "no details before a tap";

  const std::string path = std::getenv("CARDS_SHOT") ? std::getenv("CARDS_SHOT") : std::string(dir / "owned_cards.png");
  ASSERT_TRUE(target->renderer().SaveScreenshot(path));
  auto shot = engine::Image::Load(path);
  ASSERT_TRUE(shot);

  std::vector<UIItemBase*> cells = {list.PropItems.at(propA->CardNumber).get(), list.WeaponItems()[0].get(),
                                    list.WeaponItems()[1].get()};
  std::vector<engine::Rect> rects;
  for (UIItemBase* cell : cells) {
    SCOPED_TRACE(cell->gameObject().name());
    EXPECT_TRUE(cell->gameObject().activeInHierarchy());
    const engine::Rect r = RectOf(cell->gameObject());
    EXPECT_TRUE(OnScreen(r));
    // the cell's edge, away from its icon and texts, stands out from the area behind it
    const engine::Color32 got = At(*shot, r.x + 3.f, r.y + r.height * 0.5f);
    const engine::UIImage* area = cell->transform().parent()->parent()->gameObject().GetComponent<engine::UIImage>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(Near(got, Of(area->color()))) << int(got.r) << "," << int(got.g) << "," << int(got.b);
    for (const engine::Rect& other : rects)
      EXPECT_FALSE(r.x < other.x + other.width && other.x < r.x + r.width && r.y < other.y + other.height &&
                   other.y < r.y + r.height) << "cells overlap";
    rects.push_back(r);
  }
  const engine::Rect props = RectOf(list.PropItemParent->gameObject());
  const engine::Rect weapons = RectOf(list.WeaponItemParent->gameObject());
  EXPECT_GT(rects[0].y, weapons.y + weapons.height) << "the prop cell lies above the weapons";
  EXPECT_GE(rects[0].y, props.y);
  EXPECT_EQ(CountOf(*cells[0]), "X2");

  engine::PointerEventData tap;
  cells[1]->OnPointerClick(tap);
  EXPECT_TRUE(menu->Panel->gameObject().activeSelf());
  EXPECT_EQ(menu->Panel->CurrentCard(), weaponA);
  EXPECT_FALSE(menu->Panel->Texts().Name.empty());
  cells[0]->OnPointerClick(tap);
  EXPECT_EQ(menu->Panel->CurrentCard(), propA);
  Frames(1);
  const std::string tapped = std::getenv("CARDS_SHOT") ? std::string(std::getenv("CARDS_SHOT")) + ".tapped.png"
                                                        : std::string(dir / "owned_cards_tapped.png");
  ASSERT_TRUE(target->renderer().SaveScreenshot(tapped));
  auto after = engine::Image::Load(tapped);
  ASSERT_TRUE(after);
  ASSERT_TRUE(menu->Panel->ItemName);
  const engine::Rect name = RectOf(menu->Panel->ItemName->gameObject());
  EXPECT_TRUE(OnScreen(name));
  const engine::Color32 ink = Of(menu->Panel->ItemName->color());
  int letters = 0;
  for (int y = static_cast<int>(name.y); y < static_cast<int>(name.y + name.height); ++y)
    for (int x = static_cast<int>(name.x); x < static_cast<int>(name.x + name.width); ++x)
      if (Near(At(*after, static_cast<float>(x), static_cast<float>(y)), ink)) ++letters;
  EXPECT_GT(letters, 20) << "the tapped card's name is drawn on the panel";
}

// The menu stays loaded from run to run: opened in a later run it lists that run's cards only,
// while a reopening in the same run keeps its cells.
TEST_F(MenuCardListShotTest, AMenuOpenedInALaterRunListsThatRunsCardsOnly) {
  GameManager* first = &Manager();
  ASSERT_EQ(GameManager::Instance(), first);
  local->AddItem(propA);
  local->AddWeapon(weaponA, false);
  MenuCardList* menu = Open<MenuCardList>(MenuId::MenuCardList);
  ASSERT_NE(menu, nullptr);
  Frames(5);
  UICardList* list = menu->List.get();
  ASSERT_EQ(list->PropItems.size(), 1u);
  menu->UIResponse_Close();
  local->AddItem(propA);
  ASSERT_EQ(Open<MenuCardList>(MenuId::MenuCardList), menu);
  EXPECT_EQ(menu->List.get(), list) << "the same run keeps its list";
  EXPECT_EQ(CountOf(*list->PropItems.at(propA->CardNumber)), "X2");
  menu->UIResponse_Close();

  // The next run: a new run scene and its own cards.
  engine::Destroy(&first->gameObject());
  Frames(1);
  local->RemoveAllWeapons();
  local->Items.clear();
  GameManager* second = &Manager();
  ASSERT_EQ(GameManager::Instance(), second);
  local->AddItem(propB);
  local->AddWeapon(weaponB, false);
  ASSERT_EQ(Open<MenuCardList>(MenuId::MenuCardList), menu);
  Frames(5);
  ASSERT_TRUE(menu->List);
  EXPECT_NE(menu->List.get(), list);
  EXPECT_EQ(menu->List->PropItems.size(), 1u);
  EXPECT_TRUE(menu->List->PropItems.contains(propB->CardNumber));
  EXPECT_EQ(WeaponRow(*menu->List), (std::vector<int>{weaponB->CardNumber}));
  EXPECT_EQ(menu->List->PropItemParent->childCount(), 1) << "the last run's cells are gone";
  EXPECT_FALSE(menu->Panel->gameObject().activeSelf());
}

}  // namespace
