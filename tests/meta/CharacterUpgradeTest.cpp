// The character upgrade rules and menu: the price of each level, the walk from level 1 to 10 with
// the gold and level kept together through a restart, refused upgrades that change nothing, the
// red point's rule and its following the gold, unlocking by adverts, and the daily gift offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CurrentSettings.h"
#include "data/LocalPrefs.h"
#include "data/PrefKey.h"
#include "data/UIItemBase.h"
#include "meta/CharacterMenus.h"
#include "meta/CharacterUpgrade.h"
#include "meta/LevelUp.h"
#include "meta/UIMenuGift.h"
#include "framework/GameUtils.h"
#include "tests/meta/CharacterFixture.h"

namespace {

using charactertest::CharacterTest;
using charactertest::CountingStore;
using charactertest::Mission;
using Result = CharacterUpgrade::Result;
using AdResult = CharacterUpgrade::AdResult;

// Exercises the upgrade and unlock rules twice, once by calling them directly and once through the
// menu that uses them. Direct calls are checked by their result code and by the gold, level and
// missions they leave behind; menu tests click the handlers and read texts, buttons and marks.
// Prices, advert counts and gifts come from a replaceable configuration, which a test copies,
// edits and installs before the call that reads it. A restart in the middle of a test separates
// what was saved from what was only in memory.
constexpr int kOpen = 1002;    // open from the start
constexpr int kLocked = 1024;  // locked until unlocked

class CharacterUpgradeTest : public CharacterTest {
 protected:
  // Registers the readers for both menus, because an upgrade click can open the gift offer as
  // well. The open character is made current so that the character menu starts with it selected.
  void SetUp() override {
    CharacterTest::SetUp();
    CharacterMenus::RegisterTemplateReaders();
    UIMenuGift::RegisterTemplateReaders();
    LocalPrefs::Instance().SetCurCharacterId(kOpen);
  }
  ::LevelUp& Menu() {
    ::LevelUp* menu = Open<::LevelUp>(MenuId::MenuLevelUp);
    // EXPECT rather than ASSERT, because this function returns a reference and gtest's ASSERT
    // macros need a void function.
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
};

TEST_F(CharacterUpgradeTest, EachLevelCostsItsEntryAndTheTopLevelCostsNothing) {
  struct Case {
    int level, cost;
  };
  // Levels 1 to 9 cost 100 times the level. The top level 10, and the levels 11 and 0 outside the
  // table, give 0 instead of reading past it.
  for (const Case c : {Case{1, 100}, Case{2, 200}, Case{9, 900}, Case{10, 0}, Case{11, 0}, Case{0, 0}})
    EXPECT_EQ(CharacterUpgrade::Cost(c.level), c.cost) << "level " << c.level;
}

TEST_F(CharacterUpgradeTest, UpgradesFromOneToTenPayingEachLevelAndKeepsItThroughARestart) {
  const CharacterCard& hero = CharacterNumbered(kOpen);
  ASSERT_EQ(hero.LevelUp(), 1) << "a new character stands at level 1";
  // The nine prices add up to 100 * 45 = 4500. The odd 7 shows at the end that exactly the prices
  // were taken and that the refused tenth try cost nothing.
  SetGold(4500 + 7);  // 100 + 200 + ... + 900, and 7 left over
  int gold = Profile().GoldsNumber;
  for (int level = 1; level <= 9; ++level) {
    ASSERT_EQ(CharacterUpgrade::Upgrade(hero), Result::Upgraded) << "from level " << level;
    // The price belongs to the level being left, so going from 3 to 4 takes 300.
    gold -= 100 * level;
    EXPECT_EQ(hero.LevelUp(), level + 1);
    EXPECT_EQ(Profile().GoldsNumber, gold);
  }
  // Each successful upgrade reports one mission step, nine in all; the refused try below must not
  // add a tenth.
  EXPECT_EQ(missions, std::vector<Mission>(9, Mission{CharacterUpgrade::kLevelUpMission, 1, 0, 0}));
  EXPECT_EQ(CharacterUpgrade::Upgrade(hero), Result::MaxLevel);
  EXPECT_EQ(Profile().GoldsNumber, 7) << "nothing is spent at the top level";
  EXPECT_EQ(missions.size(), 9u);

  // The character is looked up anew after the restart rather than read through the earlier
  // reference, so the level comes from the reloaded data.
  Restart();
  EXPECT_EQ(CharacterNumbered(kOpen).LevelUp(), 10);
  EXPECT_EQ(Profile().GoldsNumber, 7);
}

TEST_F(CharacterUpgradeTest, RefusedUpgradesChangeNothingOnDiskOrInMemory) {
  const CharacterCard& hero = CharacterNumbered(kOpen);
  const CharacterCard& locked = CharacterNumbered(kLocked);
  ASSERT_TRUE(locked.IsLock());

  // One gold below the first price of 100.
  SetGold(99);
  EXPECT_EQ(CharacterUpgrade::Upgrade(hero), Result::NoGolds);
  // With plenty of gold, the refusals that follow cannot be put down to the price being out of
  // reach.
  SetGold(100000);
  EXPECT_EQ(CharacterUpgrade::Upgrade(locked), Result::Locked);
  // A price the configuration gives as zero or below is refused.
  ClientStaticConfig config = Config();
  // Entry 1 is the price for leaving level 1, where this character stands. The edited copy takes
  // effect only once it is installed, which is why SetInstance follows each change.
  config.LevelUpCost[1] = 0;
  ClientStaticConfig::SetInstance(config);
  EXPECT_EQ(CharacterUpgrade::Upgrade(hero), Result::NoPrice);
  config.LevelUpCost[1] = -50;
  ClientStaticConfig::SetInstance(config);
  EXPECT_EQ(CharacterUpgrade::Upgrade(hero), Result::NoPrice);
  // The normal prices are put back first; otherwise the next upgrade would stop at NoPrice and
  // never get as far as the refused write.
  ClientStaticConfig::SetInstance(Config());
  // The store refuses the write: the gold stays and so does the level.
  CountingStore::refuse = true;
  EXPECT_EQ(CharacterUpgrade::Upgrade(hero), Result::NotSaved);
  CountingStore::refuse = false;

  // Checked after all five refusals together, so a single coin or level changed by any of them
  // shows here. The restart below repeats the check on what the store holds, with writes allowed
  // again.
  EXPECT_EQ(Profile().GoldsNumber, 100000);
  EXPECT_EQ(hero.LevelUp(), 1);
  EXPECT_EQ(locked.LevelUp(), 1);
  EXPECT_TRUE(missions.empty());
  Restart();
  EXPECT_EQ(Profile().GoldsNumber, 100000);
  EXPECT_EQ(CharacterNumbered(kOpen).LevelUp(), 1);
}

TEST_F(CharacterUpgradeTest, TheRedPointShowsWhenTheGoldCoversTheNextLevelOfAnOpenCharacter) {
  struct Case {
    const char* what;
    int character, level, gold;
    bool shown;
  };
  for (const Case c : {Case{"just enough", kOpen, 1, 100, true}, Case{"one short", kOpen, 1, 99, false},
                       Case{"level 9 at its price", kOpen, 9, 900, true}, Case{"top level", kOpen, 10, 100000, false},
                       Case{"locked", kLocked, 1, 100000, false}}) {
    const CharacterCard& card = CharacterNumbered(c.character);
    // Every row sets its own level and gold, so none depends on the row before. The gold is
    // assigned straight to the profile because the rule is asked directly here and no menu has to
    // hear of the change.
    SaveManager::SaveCardLevelUp(card.ItemName, c.level);
    Profile().GoldsNumber = c.gold;
    EXPECT_EQ(CharacterUpgrade::RedPoint(card), c.shown) << c.what;
  }
}

TEST_F(CharacterUpgradeTest, TheMenusRedPointFollowsTheGoldNotTheDiamonds) {
  ::LevelUp& menu = Menu();
  ASSERT_EQ(menu.SelectedCharacter, &CharacterNumbered(kOpen));
  ASSERT_TRUE(menu.RedPoint);
  EXPECT_FALSE(menu.RedPoint->activeSelf());
  // Goes through CurrentSettings, as the open menu has to react to the change without being
  // called. From 0 the gold becomes 100, the exact price of level 2, and then 99.
  CurrentSettings::Instance()->UpdateGolds(100);
  EXPECT_TRUE(menu.RedPoint->activeSelf()) << "gold enough for level 2 raises it";
  CurrentSettings::Instance()->UpdateGolds(-1);
  EXPECT_FALSE(menu.RedPoint->activeSelf()) << "one gold short clears it";
  CurrentSettings::Instance()->UpdateCurrency(1000);
  EXPECT_FALSE(menu.RedPoint->activeSelf());
}

TEST_F(CharacterUpgradeTest, TheUpgradePanelShowsPricesAndLevelsUpToTheTop) {
  ::LevelUp& menu = Menu();
  const CharacterCard& hero = CharacterNumbered(kOpen);
  // The level and gold change after the menu has opened, so the panel must read them when the
  // click opens it to show Lv9 and a price of 900.
  SaveManager::SaveCardLevelUp(hero.ItemName, 9);
  SetGold(900);
  menu.OnClickLevelUp();
  EXPECT_TRUE(menu.LevelUpObj->activeSelf());
  EXPECT_FALSE(menu.CharacterInfo->activeSelf());
  EXPECT_EQ(menu.TextPrice->text(), GameUtils::Localize("Txt_LevelUp_Price", 900));
  EXPECT_EQ(menu.InforTextLv1->text(), "Lv9");
  EXPECT_EQ(menu.InforTextLv2->text(), "Lv10");
  menu.OnClickCharacterLevelUp();
  EXPECT_EQ(hero.LevelUp(), 10);
  EXPECT_EQ(Profile().GoldsNumber, 0);
  // At the top there is no next level: the price falls to 0 and both level texts read Lv10 rather
  // than the second one running on to Lv11.
  EXPECT_EQ(menu.TextPrice->text(), GameUtils::Localize("Txt_LevelUp_Price", 0));
  EXPECT_EQ(menu.InforTextLv1->text(), "Lv10");
  EXPECT_EQ(menu.InforTextLv2->text(), "Lv10");
  menu.OnClickCharacterLevelUp();
  EXPECT_EQ(hero.LevelUp(), 10);
  // The second click came at the top level, so it must not count as another upgrade mission.
  EXPECT_EQ(missions.size(), 1u);
  menu.OnClickCloseLevelUp();
  EXPECT_TRUE(menu.CharacterInfo->activeSelf());
}

// The chosen cell carries the selection frame, and an upgrade panel left open follows the choice:
// another open character's levels and price, closed for a locked one.
TEST_F(CharacterUpgradeTest, TheChosenCellIsFramedAndTheOpenUpgradePanelFollowsTheChoice) {
  CharacterCard& other = CharacterNumbered(kLocked);
  // The stored value runs against the key's name: 1 means the character has been unlocked, as the
  // check below confirms. It is set before the menu builds its cells.
  prefs::SetInt(other.ItemName + "_LOCK", 1);
  ASSERT_FALSE(other.IsLock());
  const CharacterCard& hero = CharacterNumbered(kOpen);
  // Level 3 sets this character apart from the other one at level 1, so a panel that failed to
  // refresh would still read Lv3.
  SaveManager::SaveCardLevelUp(hero.ItemName, 3);
  ::LevelUp& menu = Menu();
  UIItemBase* heroCell = nullptr;
  UIItemBase* otherCell = nullptr;
  UIItemBase* lockedCell = nullptr;
  // The unlocked second character is matched by number, and the third cell is the first remaining
  // one whose card is still locked.
  for (auto& cell : menu.CharacterItems) {
    const CardBase* card = cell->propertyBase();
    if (card->CardNumber == kOpen) heroCell = cell.get();
    else if (card->CardNumber == kLocked) otherCell = cell.get();
    else if (!lockedCell && card->IsLock()) lockedCell = cell.get();
  }
  ASSERT_TRUE(heroCell && otherCell && lockedCell);
  // Collects every framed cell and not just the expected one, so an old frame left on beside the
  // new one fails the comparison too.
  const auto framed = [&menu] {
    std::vector<int> numbers;
    for (auto& cell : menu.CharacterItems)
      if (cell->transform().Find("Selected")->gameObject().activeSelf()) numbers.push_back(cell->propertyBase()->CardNumber);
    return numbers;
  };
  EXPECT_EQ(framed(), std::vector<int>{kOpen}) << "the current character is framed on opening";

  menu.OnClickLevelUp();
  EXPECT_EQ(menu.InforTextLv1->text(), "Lv3");
  menu.SelectCharacterItem(*otherCell);
  EXPECT_EQ(framed(), std::vector<int>{kLocked});
  ASSERT_TRUE(menu.LevelUpObj->activeSelf());
  EXPECT_EQ(menu.InforTextLv1->text(), "Lv1") << "the panel shows the character chosen now";
  EXPECT_EQ(menu.InforTextLv2->text(), "Lv2");
  EXPECT_EQ(menu.TextPrice->text(), GameUtils::Localize("Txt_LevelUp_Price", 100));
  EXPECT_EQ(menu.InforText1->text(), ::LevelUp::BuildCardText(other, 1));
  EXPECT_EQ(menu.InforText2->text(), ::LevelUp::BuildCardText(other, 2));

  // Unlike the previous choice, this one cannot be upgraded, so the panel gives way to the
  // information panel instead of showing new prices.
  menu.SelectCharacterItem(*lockedCell);
  EXPECT_EQ(framed(), std::vector<int>{lockedCell->propertyBase()->CardNumber});
  EXPECT_FALSE(menu.LevelUpObj->activeSelf()) << "a locked character cannot be upgraded: the panel closes";
  EXPECT_TRUE(menu.CharacterInfo->activeSelf());
}

TEST_F(CharacterUpgradeTest, TheThirdAdvertUnlocksTheCharacterOnceAndGivesItsStartingPiece) {
  const CharacterCard& card = CharacterNumbered(kLocked);
  EXPECT_EQ(CharacterUpgrade::AdWatched(card), AdResult::Counted);
  EXPECT_EQ(CharacterUpgrade::AdWatched(card), AdResult::Counted);
  EXPECT_TRUE(card.IsLock());
  // Two of the three adverts are counted and nothing has been given yet; the lock and the starting
  // piece change together on the third.
  EXPECT_EQ(card.GetTodayAdProgress(), 2);
  EXPECT_TRUE(Profile().EquipDatas.empty());
  EXPECT_EQ(CharacterUpgrade::AdWatched(card), AdResult::Unlocked);
  EXPECT_FALSE(card.IsLock());
  ASSERT_EQ(Profile().EquipDatas.size(), 1u);
  EXPECT_EQ(Profile().EquipDatas[0]->CardNumber, card.FirstWeapons.at(0)->CardNumber);
  // A further advert after unlocking must neither count nor hand out the piece again, which the
  // size check after the restart confirms.
  EXPECT_EQ(CharacterUpgrade::AdWatched(card), AdResult::AlreadyOpen) << "an open character counts nothing";

  Restart();
  const CharacterCard& reloaded = CharacterNumbered(kLocked);
  EXPECT_FALSE(reloaded.IsLock());
  EXPECT_EQ(Profile().EquipDatas.size(), 1u) << "the starting piece is there once";
  // The starting piece is not only owned but also worn: the character's weapon slot holds its id.
  EXPECT_EQ(SaveManager::GetEquipWeaponId(kLocked, EquipType::Weapon), Profile().EquipDatas[0]->Id);
}

TEST_F(CharacterUpgradeTest, AnAdvertCountsTowardTheConfiguredNumberEvenWhenItWasLowered) {
  const CharacterCard& card = CharacterNumbered(kLocked);
  // Two adverts are already counted when the target drops to 1. The next one makes 3, which is
  // past the target without ever being equal to it, so a test for equality would leave the
  // character locked for good.
  card.SetTodayAdProgress(2);
  ClientStaticConfig config = Config();
  config.CharacterADNumber = 1;  // lowered below today's progress
  ClientStaticConfig::SetInstance(config);
  EXPECT_EQ(CharacterUpgrade::AdWatched(card), AdResult::Unlocked);

  const CharacterCard& other = CharacterNumbered(1036);
  ASSERT_TRUE(other.IsLock());
  // With a target of zero, watching is refused outright: the character neither opens for free nor
  // collects progress.
  config.CharacterADNumber = 0;
  ClientStaticConfig::SetInstance(config);
  EXPECT_EQ(CharacterUpgrade::AdWatched(other), AdResult::NoCount);
  EXPECT_EQ(other.GetTodayAdProgress(), 0);
  EXPECT_TRUE(other.IsLock());
}

TEST_F(CharacterUpgradeTest, TheMenusAdvertButtonCountsOnlyFinishedAdvertsAndMakesTheCharacterCurrent) {
  ::LevelUp& menu = Menu();
  UIItemBase* lockedCell = nullptr;
  for (auto& cell : menu.CharacterItems)
    if (cell->propertyBase()->CardNumber == kLocked) lockedCell = cell.get();
  ASSERT_NE(lockedCell, nullptr);
  menu.SelectCharacterItem(*lockedCell);
  EXPECT_FALSE(menu.ShowBtns[0]->activeSelf());
  EXPECT_TRUE(menu.ShowBtns[1]->activeSelf());
  EXPECT_EQ(menu.LockProgressTxt->text(), "0/3");
  // Selecting a locked character only shows it; the remembered one stays as it was until the
  // unlocking further down.
  EXPECT_EQ(LocalPrefs::Instance().GetCurCharacterId(), kOpen) << "a locked character is not remembered";

  // The click only asks for an advert. The progress changes when the advert reports its end, which
  // the test triggers by hand with Fail or Complete.
  menu.OnClickWatchRewardAD();
  EXPECT_EQ(ads.lastKind, ::LevelUp::kRewardAdKind);
  ads.Fail();
  EXPECT_EQ(menu.LockProgressTxt->text(), "0/3") << "a failed advert adds nothing";
  menu.OnClickWatchRewardAD();
  ads.Complete();
  EXPECT_EQ(menu.LockProgressTxt->text(), "1/3");
  menu.OnClickWatchRewardAD();
  ads.Complete();
  menu.OnClickWatchRewardAD();
  ads.Complete();
  // One failed and three finished adverts make four requests, although only three were counted.
  EXPECT_EQ(ads.asked, 4);
  EXPECT_FALSE(CharacterNumbered(kLocked).IsLock());
  EXPECT_TRUE(menu.ShowBtns[0]->activeSelf());
  EXPECT_FALSE(lockedCell->LockSprite->activeSelf());
  EXPECT_EQ(LocalPrefs::Instance().GetCurCharacterId(), kLocked) << "unlocked, it is the current character at once";
}

TEST_F(CharacterUpgradeTest, TheAfterUpgradeGiftIsOfferedOnceADayWhenItsDrawAllows) {
  ClientStaticConfig config = Config();
  GiftConfig gift;
  gift.Id = CharacterUpgrade::kGiftAfterUpgrade;
  gift.TypeId = GiftType::Goods;
  gift.Items = {1, 50};
  gift.Rate = 100;
  gift.LimitTime = -1;
  config.Gifts = {gift};
  ClientStaticConfig::SetInstance(config);
  ::LevelUp& menu = Menu();
  // Pays for exactly two upgrades, 100 and 200, so the second click below is a real upgrade to
  // level 3 and not a refusal that could bring up the other offer.
  SetGold(300);
  menu.OnClickCharacterLevelUp();
  EXPECT_EQ(SaveManager::Day_LevelUpRole.Get(), 1);
  UIMenuGift* shown = menus->GetMenu<UIMenuGift>(MenuId::MenuGift);
  // The offer does not have to be open right after the click, so frames are run until it appears.
  // The limit of 10000 ends the test with a failure instead of an endless loop.
  for (int i = 0; i < 10000 && !shown; ++i) {
    Frames(1);
    shown = menus->GetMenu<UIMenuGift>(MenuId::MenuGift);
  }
  ASSERT_NE(shown, nullptr) << "the first upgrade of the day opens the offer";
  EXPECT_EQ(shown->Config.Id, CharacterUpgrade::kGiftAfterUpgrade);
  shown->UIResponse_Close();
  Frames(2);
  menu.OnClickCharacterLevelUp();
  EXPECT_EQ(CharacterNumbered(kOpen).LevelUp(), 3);
  EXPECT_FALSE(menus->IsOverlayMenu(shown)) << "later upgrades that day open nothing";

  // A draw above the Rate leaves the day's flag unset, so the next refusal draws again.
  SaveManager::Day_LevelUpRoleNot.Set(0);
  gift.Id = CharacterUpgrade::kGiftNoGolds;
  // No draw can come out at or below -1, so this offer is certain to be turned down. The list
  // holds a copy of the gift, so it has to be filled and installed again after the edit.
  gift.Rate = -1;
  config.Gifts = {gift};
  ClientStaticConfig::SetInstance(config);
  // With no gold the same click is a refusal, which leads to the short-of-gold offer instead of
  // the one after an upgrade.
  SetGold(0);
  menu.OnClickCharacterLevelUp();
  EXPECT_EQ(SaveManager::Day_LevelUpRoleNot.Get(), 0);
}

TEST_F(CharacterUpgradeTest, TheShortOfGoldGiftIsWorthTheMissingUpgradesPriceOnceAccepted) {
  ClientStaticConfig config = Config();
  GiftConfig gift;
  gift.Id = CharacterUpgrade::kGiftNoGolds;
  gift.TypeId = GiftType::NotLevel;
  gift.Items = {2, 100};  // twice the value, always
  gift.Rate = 100;
  gift.LimitTime = -1;
  config.Gifts = {gift};
  ClientStaticConfig::SetInstance(config);
  ::LevelUp& menu = Menu();
  // Leaving level 4 costs 400 and only 50 is there, so the click is refused and the missing
  // upgrade's price becomes the gift's value.
  SaveManager::SaveCardLevelUp(CharacterNumbered(kOpen).ItemName, 4);
  SetGold(50);
  menu.OnClickCharacterLevelUp();
  EXPECT_EQ(CharacterNumbered(kOpen).LevelUp(), 4) << "short of gold: no upgrade";
  EXPECT_EQ(SaveManager::Day_LevelUpRoleNot.Get(), 1);
  UIMenuGift* shown = nullptr;
  for (int i = 0; i < 10000 && !shown; ++i) {
    Frames(1);
    shown = menus->GetMenu<UIMenuGift>(MenuId::MenuGift);
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Value, 400) << "the price of the upgrade from level 4";
  // Buying starts an advert; the gold is credited once that advert completes.
  shown->OnClickBuy();
  ads.Complete();
  // The full 2 * 400 is added to the 50 already there, 850 in all; the gift is not reduced by the
  // gold the player had.
  EXPECT_EQ(Profile().GoldsNumber, 50 + 2 * 400);
  Restart();
  EXPECT_EQ(Profile().GoldsNumber, 850) << "the gift's gold is on disk";
}

}  // namespace
