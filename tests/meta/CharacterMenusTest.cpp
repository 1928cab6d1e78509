// The character and equipment menus opened from their templates: the equipment slots' upgrade
// marks follow the gold, a piece goes through the detail panel (equip, upgrade, recycle), bulk
// recycling by selected cells, and headless screenshots of both menus with their panels drawn, of
// the equipment's icons and of the gift offer's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/CurrentSettings.h"
#include "data/LocalPrefs.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/services/Localization.h"
#include "meta/CharacterMenus.h"
#include "meta/EquipmentBench.h"
#include "meta/LevelUp.h"
#include "meta/MenuWeapon.h"
#include "meta/UIMenuGift.h"
#include "tests/meta/CharacterFixture.h"
#include "tests/run/ScreenChecks.h"

namespace {

using charactertest::CharacterTest;
using charactertest::CountingStore;
using Piece = std::shared_ptr<EquipData>;

// Tests here put pieces into the save first, open a menu from its template, click through the
// menu's own handlers, then read back cells, texts and the profile. Three fixtures build on each
// other: the first prepares the save and the template readers, the second adds an offscreen render
// target and a small text table, the third loads the sprite atlas. The order matters, because a
// menu needs its readers registered and its pieces saved before it opens. The screenshot tests
// write a picture, load it again and measure pixels inside the rectangles of the menu's objects.
constexpr int kHero = 1002;
constexpr int kCap = 30002;        // Head, tier 1
constexpr int kBoots = 30009;      // Legs, tier 2
constexpr int kCrownHelm = 30017;  // Head, tier 4
constexpr int kWidth = 640;
constexpr int kHeight = 1136;

class CharacterMenusTest : public CharacterTest {
 protected:
  // The base fixture comes first, since the later steps work on what it prepares. The readers have
  // to be registered before a test opens a menu from its template, and the current character
  // decides whose slots the equipment menu shows.
  void SetUp() override {
    CharacterTest::SetUp();
    CharacterMenus::RegisterTemplateReaders();
    UIMenuGift::RegisterTemplateReaders();
    LocalPrefs::Instance().SetCurCharacterId(kHero);
  }
  // The level is set after the piece is created, so a second save is needed to carry it. A failed
  // save is reported with EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  Piece Make(int card, int level = 0) {
    Piece piece = Saves().CreateEquip(CardNumbered(card));
    piece->Level = level;
    EXPECT_TRUE(Saves().Save());
    return piece;
  }
  // Opens the menu on the save as it stands, so tests create and equip their pieces before calling
  // this.
  MenuWeapon& Weapons() {
    MenuWeapon* menu = Open<MenuWeapon>(MenuId::MenuWeapon);
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // Counts the cells in use rather than the vector's size: a list may hold null or inactive cells,
  // and those are not on show to the player.
  static size_t Shown(const std::vector<engine::Ref<UIEquipItemBase>>& cells) {
    size_t n = 0;
    for (const auto& cell : cells)
      if (cell && cell->gameObject().activeSelf()) ++n;
    return n;
  }
};

TEST_F(CharacterMenusTest, TheSlotsUpgradeMarkFollowsTheGold) {
  const Piece cap = Make(kCap);  // its upgrade costs 50
  // Wearing a piece is recorded in two places, the flag on the piece and the id in the hero's
  // slot. Both are set and saved before the menu opens, so that the Head slot comes up filled with
  // this very object.
  cap->IsEquip = true;
  SaveManager::SetEquipWeaponId(kHero, EquipType::Head, cap->Id);
  ASSERT_TRUE(Saves().Save());
  MenuWeapon& menu = Weapons();
  UIEquipItemBase& slot = *menu.EquipItems[static_cast<int>(EquipType::Head)];
  ASSERT_EQ(slot.propertyBase(), cap);
  EXPECT_FALSE(slot.AnimLevelUpShown());
  // UpdateGolds takes a change, not a total: 0 + 50 meets the price of 50 exactly, and the -1
  // below leaves 49. No menu method is called in between, so the mark has to react to the change
  // by itself.
  CurrentSettings::Instance()->UpdateGolds(50);
  EXPECT_TRUE(slot.AnimLevelUpShown()) << "gold enough for the upgrade raises it";
  CurrentSettings::Instance()->UpdateGolds(-1);
  EXPECT_FALSE(slot.AnimLevelUpShown()) << "one gold short clears it";
  // The other currency is raised far above the price while the gold stays at 49, which shows that
  // the mark looks at gold alone.
  CurrentSettings::Instance()->UpdateCurrency(100000);
  EXPECT_FALSE(slot.AnimLevelUpShown());
  EXPECT_FALSE(menu.EquipItems[0]->AnimLevelUpShown()) << "an empty slot has no mark";
}

TEST_F(CharacterMenusTest, APieceGoesThroughTheDetailPanelFromTheOwnedListToRecycling) {
  // Level 3 makes the next upgrade cost 800 and gives the later refund several paid levels to add
  // up.
  const Piece boots = Make(kBoots, 3);
  const Piece cap = Make(kCap);
  MenuWeapon& menu = Weapons();
  ASSERT_EQ(Shown(menu.WeaponItems), 2u);
  EXPECT_EQ(menu.WeaponItems[0]->propertyBase(), boots) << "best tier first";
  EXPECT_TRUE(menu.WeaponItems[0]->AnimLevelUpShown()) << "better than the empty slot";
  EXPECT_FALSE(menu.LevelUpObj->activeSelf());

  // The piece is still unworn, so the panel offers to equip it and hides the opposite button; the
  // two swap once it is worn.
  menu.OnClickItem(*menu.WeaponItems[0]);
  EXPECT_TRUE(menu.LevelUpObj->activeSelf());
  EXPECT_TRUE(menu.BtnEquip->activeSelf());
  EXPECT_FALSE(menu.BtnUnEquip->activeSelf());
  EXPECT_EQ(menu.TxtPrice->text(), GameUtils::Localize("Txt_LevelUp_Price", 800));
  EXPECT_EQ(menu.TxtLevelUp->text(), "Lv3");

  // Equipping moves the boots out of the owned list, which drops from two cells to one, and into
  // the Legs slot. The panel stays open on the same piece, so the upgrade and recycle clicks below
  // need no new selection.
  menu.OnClickEquip();
  EXPECT_EQ(menu.EquipItems[static_cast<int>(EquipType::Legs)]->propertyBase(), boots);
  EXPECT_EQ(Shown(menu.WeaponItems), 1u);
  EXPECT_TRUE(menu.BtnUnEquip->activeSelf());

  // Both sides of the price are tried: 799 must leave the level at 3, and 800 must pay in full and
  // leave no gold.
  SetGold(799);
  menu.OnClickSureLevelUp();
  EXPECT_EQ(boots->Level, 3) << "short of gold: nothing changes";
  SetGold(800);
  menu.OnClickSureLevelUp();
  EXPECT_EQ(boots->Level, 4);
  EXPECT_EQ(Profile().GoldsNumber, 0);
  EXPECT_EQ(menu.TxtLevelUp->text(), "Lv4");

  menu.OnClickRecycle();
  EXPECT_FALSE(menu.LevelUpObj->activeSelf());
  // The gold was 0 before recycling, so the total is the whole refund: 1500 for the four upgrades
  // from level 0 to 4, each twice the one before, and 100 on top, 1600 in all.
  EXPECT_EQ(Profile().GoldsNumber, 100 + 200 + 400 + 800 + 100);
  EXPECT_EQ(menu.EquipItems[static_cast<int>(EquipType::Legs)]->propertyBase(), nullptr);
  // Pieces are shared pointers, so this compares identity: the one left must be the cap object
  // made above, not merely an equal piece.
  EXPECT_EQ(Profile().EquipDatas, std::vector<Piece>{cap});
}

TEST_F(CharacterMenusTest, BulkRecyclingRecyclesTheSelectedCellsInOneWrite) {
  const Piece a = Make(kCap);
  const Piece b = Make(kBoots);
  const Piece c = Make(kCrownHelm);
  MenuWeapon& menu = Weapons();
  menu.OnClickBulkRecycling();
  EXPECT_TRUE(menu.BulkRecyclingObj->activeSelf());
  ASSERT_EQ(Shown(menu.RecycleItems), 3u);
  // The recycling list runs the opposite way to the owned list, which puts the best tier first.
  // Here index 0 is the cap, 1 the boots and 2 the helm.
  EXPECT_EQ(menu.RecycleItems[0]->propertyBase(), a) << "lowest tier first";
  // The clicks go out of order on purpose of the toggle: 0 and 2 stay selected, while 1 goes on
  // and off again. The price must therefore count the cap and the helm and leave out the boots.
  menu.OnClickBulkItem(*menu.RecycleItems[0]);
  menu.OnClickBulkItem(*menu.RecycleItems[2]);
  menu.OnClickBulkItem(*menu.RecycleItems[1]);
  menu.OnClickBulkItem(*menu.RecycleItems[1]);  // selected again: off
  EXPECT_EQ(menu.TxtBulkRecyclePrice->text(), GameUtils::Localize("Txt_GameUI_Recycle") + "(+10050)");
  // Creating the pieces has already written the profile, so only the difference from this point
  // counts. One write for two pieces means their removal and the gold reach the store together,
  // never one without the other.
  const int writes = CountingStore::profileWrites;
  menu.OnClickBulkRecyclingOK();
  EXPECT_EQ(CountingStore::profileWrites - writes, 1);
  EXPECT_EQ(Profile().GoldsNumber, 10050);
  EXPECT_EQ(Profile().EquipDatas, std::vector<Piece>{b});
  EXPECT_EQ(Shown(menu.RecycleItems), 1u);
  // Index 0 was the selected cap before and is the boots now. A selection left over from the old
  // list would put a piece the player never chose into the next recycling.
  EXPECT_FALSE(menu.RecycleItems[0]->Selected()) << "the rebuilt list starts unselected";
  menu.OnClickCloseBulkRecycling();
  EXPECT_FALSE(menu.BulkRecyclingObj->activeSelf());
}

// --- screenshots ---

class CharacterMenusShotTest : public CharacterMenusTest {
 protected:
  // The render target is made before the render system is installed, and both before the base
  // set-up. A failed ASSERT leaves only the function it stands in, so a derived SetUp has to check
  // for it before going on.
  void SetUp() override {
    target = std::make_unique<engine::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->valid());
    engine::RenderSystem::Install();
    CharacterMenusTest::SetUp();
    // The table is cleared and filled with a few known strings, so the texts can be checked word
    // for word: with a price of 100, "Upgrade: {0} gold" becomes "Upgrade: 100 gold".
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    texts.AddLanguage("en", {{"Txt_Character_Name_Brawler", "Brawler"},
                             {"Txt_LevelUp_Upgrade", "Upgrade"},
                             {"Txt_MenuWeapon_Equip", "Equip"},
                             {"Txt_LevelUp_Price", "Upgrade: {0} gold"}});
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  }
  // Undoes the set-up in reverse: the menus' fixture goes down while the renderer still exists,
  // and the target is released last.
  void TearDown() override {
    engine::Localization::Main().Clear();
    CharacterMenusTest::TearDown();
    engine::RenderSystem::ResetForTests();
    target.reset();
  }
  // Runs three frames so that changes just made to the menu are drawn, saves the picture and loads
  // it back, so the checks see what was really written to the file. The result is empty when
  // loading fails; callers must assert it before dereferencing.
  std::optional<engine::Image> Shot(const char* name) {
    Frames(3);
    const std::string path = dir / name;
    EXPECT_TRUE(target->renderer().SaveScreenshot(path));
    auto shot = engine::Image::Load(path);
    EXPECT_TRUE(shot);
    return shot;
  }
  // Gives the colour of the image a text lies on, which the ink checks take as the backdrop. The
  // object must have a UIImage, as there is no null check.
  static engine::Color ColourOf(engine::GameObject& object) { return object.GetComponent<engine::UIImage>()->color(); }
  // The hero wears a cap and owns boots and a helm besides; the worn cap.
  Piece WearCapBesideBootsAndHelm() {
    const Piece worn = Make(kCap);
    worn->IsEquip = true;
    SaveManager::SetEquipWeaponId(kHero, EquipType::Head, worn->Id);
    Make(kBoots, 2);
    Make(kCrownHelm);
    EXPECT_TRUE(Saves().Save());
    return worn;
  }

  // Has the same size as the render target, so that positions taken from the interface match
  // pixels in the picture.
  static constexpr screencheck::Screen screen{kWidth, kHeight};
  std::unique_ptr<engine::OffscreenTarget> target;
};

TEST_F(CharacterMenusShotTest, TheCharacterPageShowsTheNameDescriptionButtonAndCells) {
  ::LevelUp* menu = Open<::LevelUp>(MenuId::MenuLevelUp);
  ASSERT_NE(menu, nullptr);
  auto shot = Shot("character_page.png");
  ASSERT_TRUE(shot);
  ASSERT_TRUE(menu->CharacterName);
  EXPECT_EQ(menu->CharacterName->text(), "Brawler");
  EXPECT_GT(screen.Ink(*shot, *menu->CharacterName), 20) << "the character's name";
  screen.ExpectDrawn(*shot, *menu->CharacterInfo, "information panel");
  screen.ExpectDrawn(*shot, *menu->ShowBtns[0], "upgrade button");
  EXPECT_FALSE(menu->ShowBtns[1]->activeInHierarchy());
  EXPECT_GT(screen.Ink(*shot, *menu->ShowBtns[0]->transform().Find("Text")->gameObject().GetComponent<engine::Text>(),
                       ColourOf(*menu->ShowBtns[0])),
            5);
  // The cells draw their tier art over the colour: each must stand out from the page behind it.
  ASSERT_EQ(menu->CharacterItems.size(), shipped->AllCharacter.size());
  // The page's own colour is the reference: a cell that was not drawn would leave exactly this
  // colour at its place.
  const engine::Color32 page = screencheck::Of(ColourOf(menu->transform().Find("Background")->gameObject()));
  for (size_t i = 0; i < menu->CharacterItems.size(); ++i) {
    engine::GameObject& cell = menu->CharacterItems[i]->gameObject();
    const engine::Rect r = cell.GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_TRUE(cell.activeInHierarchy());
    EXPECT_GE(r.y, 0.f) << "cell " << i << " lies on the screen";
    // Samples the middle of the cell's width, 3 pixels in from its y edge: a cell at (100, 200)
    // that is 80 wide is read at (140, 203).
    EXPECT_FALSE(screencheck::Near(screen.At(*shot, r.x + r.width / 2, r.y + 3.f), page)) << "cell " << i << " is drawn";
  }

  menu->OnClickLevelUp();
  auto panel = Shot("character_upgrade.png");
  ASSERT_TRUE(panel);
  screen.ExpectDrawn(*panel, *menu->LevelUpObj, "upgrade panel");
  EXPECT_EQ(menu->TextPrice->text(), "Upgrade: 100 gold");
  EXPECT_GT(screen.Ink(*panel, *menu->TextPrice, ColourOf(*menu->LevelUpObj)), 20);
  EXPECT_GT(screen.Ink(*panel, *menu->InforTextLv2, ColourOf(*menu->LevelUpObj)), 5);
}

TEST_F(CharacterMenusShotTest, TheEquipmentMenuShowsItsSlotsOwnedPiecesAndDetail) {
  WearCapBesideBootsAndHelm();
  MenuWeapon& menu = Weapons();
  auto shot = Shot("equipment_menu.png");
  ASSERT_TRUE(shot);
  // Empty slots count too: only the Head slot is filled here, yet each slot must be drawn.
  for (int i = 0; i < EquipmentBench::kSlotCount; ++i)
    screen.ExpectDrawn(*shot, menu.EquipItems[i]->gameObject(), "slot " + std::to_string(i));
  ASSERT_EQ(Shown(menu.WeaponItems), 2u);
  for (size_t i = 0; i < 2; ++i) screen.ExpectDrawn(*shot, menu.WeaponItems[i]->gameObject(), "owned cell " + std::to_string(i));
  EXPECT_GT(screen.Ink(*shot, *menu.EquipItems[1]->LevelUpText, ColourOf(menu.EquipItems[1]->gameObject())), 3)
      << "the worn piece's level";

  // The best tier comes first, so the panel opens on the tier 4 helm and not on the boots.
  menu.OnClickItem(*menu.WeaponItems[0]);
  auto detail = Shot("equipment_detail.png");
  ASSERT_TRUE(detail);
  screen.ExpectDrawn(*detail, *menu.LevelUpObj, "detail panel");
  screen.ExpectDrawn(*detail, *menu.BtnEquip, "equip button");
  EXPECT_GT(screen.Ink(*detail, *menu.ItemName, ColourOf(*menu.LevelUpObj)), 20) << "the piece's name";
  EXPECT_GT(screen.Ink(*detail, *menu.TxtPrice, ColourOf(*menu.LevelUpObj)), 20) << "the upgrade price";
}

// The game's art, as the start-up loads it, for the tests that look at icons.
class IconShotTest : public CharacterMenusShotTest {
 protected:
  void SetUp() override {
    CharacterMenusShotTest::SetUp();
    // Without this check a failed render target would not stop the atlas from being loaded and the
    // test from failing in less obvious places.
    if (HasFatalFailure()) return;
    engine::SpriteLibrary::Clear();
    ASSERT_NE(engine::SpriteLibrary::LoadAtlas("Sprites/Generated"), nullptr);
  }
  void TearDown() override {
    // The placeholder names have to be read before the library is cleared. As this stands in
    // TearDown, it covers each sprite a test of this fixture asked for, not just the ones it
    // compares.
    EXPECT_TRUE(engine::SpriteLibrary::PlaceholderNames().empty()) << "a sprite asked for is not in the art";
    engine::SpriteLibrary::Clear();
    CharacterMenusShotTest::TearDown();
  }
  // The image shows `sprite` and is drawn as a picture: more colours than a tinted square.
  void ExpectPicture(const engine::Image& shot, engine::UIImage& image, const std::shared_ptr<const engine::Sprite>& sprite,
                     const std::string& what) {
    ASSERT_NE(sprite, nullptr) << what << ": no such art";
    EXPECT_EQ(image.sprite(), sprite) << what;
    // An image's colour tints its sprite, and white leaves the art unchanged; any other tint would
    // alter the colours counted next.
    EXPECT_TRUE(screencheck::Near(screencheck::Of(image.color()), screencheck::Of(engine::Color::White())))
        << what << " is drawn in the art's own colours";
    EXPECT_GE(screen.Colours(shot, image.gameObject()), 4u) << what << " is drawn as a plain square";
  }
};

// An equipment cell, in the slots and in the owned list, and the detail panel show the equipment
// card's own icon; equipment of different cards looks different.
TEST_F(IconShotTest, EquipmentIsDrawnWithItsCardsIcon) {
  const Piece worn = WearCapBesideBootsAndHelm();
  MenuWeapon& menu = Weapons();
  auto shot = Shot("equipment_icons.png");
  ASSERT_TRUE(shot);
  // Follows the same path as the data: the cell's piece, its card, the card's icon path, the
  // loaded sprite. An empty cell or a missing card gives null, which ExpectPicture reports as
  // missing art.
  const auto iconOf = [](const UIEquipItemBase& cell) {
    const EquipCard* card = cell.propertyBase() ? EquipmentBench::Card(*cell.propertyBase()) : nullptr;
    return card ? engine::SpriteLibrary::Find(card->IconPath) : nullptr;
  };
  UIEquipItemBase& slot = *menu.EquipItems[static_cast<int>(EquipType::Head)];
  ASSERT_EQ(slot.propertyBase(), worn);
  ExpectPicture(*shot, *slot.Icon, iconOf(slot), "the worn cap's slot");
  ASSERT_EQ(Shown(menu.WeaponItems), 2u);
  for (size_t i = 0; i < 2; ++i) {
    UIEquipItemBase& cell = *menu.WeaponItems[i];
    ExpectPicture(*shot, *cell.Icon, iconOf(cell), "owned cell " + std::to_string(i));
  }
  EXPECT_NE(menu.WeaponItems[0]->Icon->sprite(), menu.WeaponItems[1]->Icon->sprite()) << "two cards, two icons";

  menu.OnClickItem(*menu.WeaponItems[0]);
  auto detail = Shot("equipment_icon_detail.png");
  ASSERT_TRUE(detail);
  ExpectPicture(*detail, *menu.HeadIcon, iconOf(*menu.WeaponItems[0]), "the detail panel's icon");
}

// The gift offer shows the icon of its IconIndex, each one its own picture; an index outside the
// icons shows the first.
TEST_F(IconShotTest, TheGiftOfferShowsTheIconOfItsIndex) {
  UIMenuGift* gift = Open<UIMenuGift>(MenuId::MenuGift);
  ASSERT_NE(gift, nullptr);
  ASSERT_EQ(gift->Icons.size(), static_cast<size_t>(UIMenuGift::kIconCount));
  std::vector<engine::Color32> centres;
  // 0 to 3 are the real icons; 9 lies past the end and -1 before the start, and both must fall
  // back to icon 0.
  for (int index : {0, 1, 2, 3, 9, -1}) {
    SCOPED_TRACE(index);
    GiftConfig config;
    config.Id = 40 + index;
    config.TypeId = GiftType::Goods;
    config.IconIndex = index;
    config.Items = {1, 500};
    config.LimitTime = 24;
    gift->SetTypeId(config, nullptr, 0);
    // The temporary string lives until the end of this full expression, and Shot builds its path
    // from it before then.
    auto shot = Shot(("gift_icon_" + std::to_string(index) + ".png").c_str());
    ASSERT_TRUE(shot);
    const bool known = index >= 0 && index < UIMenuGift::kIconCount;
    ExpectPicture(*shot, *gift->Icon, engine::SpriteLibrary::Find(UIMenuGift::kIconSprites[known ? index : 0]), "the icon");
    const engine::Rect r = gift->Icon->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    // Only the real indexes are kept, since the fallbacks show icon 0 again and would look alike.
    // The point lies off the centre: in a 100 by 100 icon at (200, 300) it is (272, 335).
    if (known) centres.push_back(screen.At(*shot, r.x + r.width * 0.72f, r.y + r.height * 0.35f));
  }
  // The wrapping's colour, beside the ribbon, tells the four apart.
  for (size_t a = 0; a < centres.size(); ++a)
    for (size_t b = a + 1; b < centres.size(); ++b)
      EXPECT_FALSE(screencheck::Near(centres[a], centres[b])) << "icons " << a << " and " << b << " look alike";
}

}  // namespace
