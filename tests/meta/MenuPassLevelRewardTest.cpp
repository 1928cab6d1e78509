// The progress reward popup: the claim button only once the reward is reached, a claim that
// shows the next reward, the last claim closing the popup, the lobby told each time, and the cells
// (a weapon shows its description, a currency does nothing).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/DifficultyCard.h"
#include "data/LocalPrefs.h"
#include "data/PassLevelData.h"
#include "data/RewardEntry.h"
#include "engine/ui/Button.h"
#include "framework/EventCenter.h"
#include "meta/MenuPassLevelReward.h"
#include "meta/MenuShop.h"
#include "meta/PassLevelRewards.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIShowItemBase.h"
#include "tests/run/RewardPageFixture.h"

namespace {

// Walks the reward popup through a two-step table: wave 4 pays 100 gold and weapon 20001, wave 6
// pays 5 diamonds. A test moves the progress with ReachWave, has the popup redraw itself through
// Init or InitItems, claims, then compares the profile, PassLevelRewards::Index() and the count of
// events heard. SetUp installs the table, the grant function and the listener in static places
// that outlive the fixture, so TearDown has to take them out again.
class MenuPassLevelRewardTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    MenuShop::RegisterTemplateReaders();
    UIMenuGetGoods::RegisterTemplateReaders();
    ItemData::grant = &reward::GrantItem;
    auto table = std::make_shared<PassLevelData>();
    // The steps differ in length on purpose: two entries fill cells 0 and 1, the single entry
    // after them must switch cell 1 off again.
    PassLevelItemData first, last;
    first.BigLevel = 0;
    first.Level = 4;
    first.Datas = {{RewardKind::Golds, 100}, {RewardKind::Weapon, 20001}};
    last.BigLevel = 0;
    last.Level = 6;
    last.Datas = {{RewardKind::Diamond, 5}};
    table->LevelData = {first, last};
    PassLevelData::SetInstance(table);
    // The callback is bound to this fixture object, so TearDown removes it with the same Bind
    // expression; left registered, it would call into a destroyed test.
    EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradePassLevelReward,
                                           EventCallback<MetaEventArg>::Bind<&MenuPassLevelRewardTest::Heard>(this));
    // Starting from empty, the amounts checked later are exactly what the claims granted.
    Profile().GoldsNumber = 0;
    Profile().DiamondNumber = 0;
    Profile().EquipDatas.clear();
    ASSERT_TRUE(Saves().Save());
  }
  void TearDown() override {
    EventCenter::RemoveListener<MetaEventArg>(MetaEventType::UpgradePassLevelReward,
                                              EventCallback<MetaEventArg>::Bind<&MenuPassLevelRewardTest::Heard>(this));
    PassLevelData::SetInstance(nullptr);
    ItemData::grant = nullptr;
    RewardPageTest::TearDown();
  }
  void Heard(const MetaEventArg&) { ++raised; }
  void ReachWave(int wave) { LocalPrefs::Instance().SetDifficultyMaxLevel(shipped->AllDifficulty.at(0)->Level(), wave); }

  int raised = 0;
};

TEST_F(MenuPassLevelRewardTest, ClaimsFollowTheProgressUntilTheLastReward) {
  ReachWave(3);
  MenuPassLevelReward* popup = Open<MenuPassLevelReward>(MenuId::MenuPassLevelReward);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->TxtPassLevel->gameObject().activeInHierarchy());
  EXPECT_FALSE(popup->BtnGet->activeSelf()) << "wave 4 is not reached";
  ASSERT_EQ(popup->Items.size(), MenuPassLevelReward::kCells);
  EXPECT_TRUE(popup->Items[0]->gameObject().activeSelf());
  EXPECT_TRUE(popup->Items[1]->gameObject().activeSelf());
  EXPECT_FALSE(popup->Items[2]->gameObject().activeSelf());
  // The button is hidden here, so the handler is called directly to prove that it refuses by
  // itself at wave 3.
  popup->OnClickGet();
  EXPECT_EQ(Profile().GoldsNumber, 0) << "a claim checks the progress again";
  EXPECT_EQ(raised, 0);

  ReachWave(4);
  popup->Init();
  ASSERT_TRUE(popup->BtnGet->activeSelf());
  // Going through the Button component also covers the wiring from the button to the claim.
  popup->BtnGet->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(Profile().GoldsNumber, 100);
  EXPECT_EQ(Profile().EquipDatas.size(), 1u);
  EXPECT_EQ(PassLevelRewards::Index(), 1);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(popup->gameObject().activeSelf()) << "the next reward is shown";
  EXPECT_FALSE(popup->BtnGet->activeSelf()) << "wave 6 is not reached";
  EXPECT_FALSE(popup->Items[1]->gameObject().activeSelf());

  ReachWave(6);
  popup->InitItems();
  popup->OnClickGet();
  EXPECT_EQ(Profile().DiamondNumber, 5);
  EXPECT_EQ(raised, 2) << "the last claim is heard too";
  EXPECT_FALSE(menus->IsOverlayMenu(popup)) << "the popup closes after the last reward";
  // The index now equals the table's size of 2, so this claim must stop before reading a third
  // entry.
  popup->OnClickGet();
  EXPECT_EQ(Profile().DiamondNumber, 5) << "nothing past the last reward";

  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 100) << "after a restart";
  EXPECT_EQ(Profile().DiamondNumber, 5) << "after a restart";
  EXPECT_EQ(PassLevelRewards::Index(), 2);
}

TEST_F(MenuPassLevelRewardTest, AWeaponCellShowsItsDescriptionAndACurrencyCellNothing) {
  MenuPassLevelReward* popup = Open<MenuPassLevelReward>(MenuId::MenuPassLevelReward);
  ASSERT_NE(popup, nullptr);
  popup->Items[0]->Clicked();
  Frames(5);
  UIMenuGetGoods* goods = menus->GetMenu<UIMenuGetGoods>(MenuId::MenuGetGoods);
  // Both outcomes pass: the menu may not exist yet, or exist without being open.
  EXPECT_TRUE(!goods || !menus->IsOverlayMenu(goods)) << "gold shows nothing";
  popup->Items[1]->Clicked();
  goods = nullptr;
  // The description may take a while to open, so this polls up to 2000 times; the sleep lets real
  // time pass and the frame lets the game act on it. If it does not open, the checks below fail
  // instead of the test hanging.
  for (int i = 0; i < 2000 && !(goods && menus->IsOverlayMenu(goods)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
    goods = menus->GetMenu<UIMenuGetGoods>(MenuId::MenuGetGoods);
  }
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->Mode, GetGoodsMode::SeeGoodsInfo);
  ASSERT_NE(goods->ShownCard(), nullptr);
  EXPECT_EQ(goods->ShownCard()->CardNumber, 20001);
  EXPECT_EQ(Profile().EquipDatas.size(), 0u) << "seeing a reward grants nothing";
}

}  // namespace
