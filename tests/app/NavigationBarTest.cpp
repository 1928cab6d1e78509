// The navigation bar as the game wires it: the gain effects of the currency events and how long
// they show, the stamina countdown, the red points and the currency they listen to, the rebuild,
// and the counters that open the store and its content position.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/PrefKey.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "framework/EventCenter.h"
#include "framework/InitGame.h"
#include "framework/UIMenuTeachDialog.h"
#include "tests/app/AppFixture.h"

namespace {

// Stands in for the tutorial dialog: records the pages asked for.
class RecordingDialog : public UIMenuTeachDialog {
 public:
  static inline std::vector<std::pair<TeachDialogType, int>> shown;
  void ShowUI(TeachDialogType kind, int page, int, std::function<void()>) override { shown.emplace_back(kind, page); }
  int GetPageCount(TeachDialogType) const override { return 1; }
};

class NavigationBarTest : public AppTest {
 protected:
  void TearDown() override {
    engine::Time::SetTimeScale(1.f);
    Navigation::setShopContentPos = nullptr;
    RecordingDialog::shown.clear();
    AppTest::TearDown();
  }
  void OpenLobby() {
    AddMenuManager();
    CurrentSettings::Instance();
    engine::GameObject::Create("InitGame").AddComponent<InitGame>();
    ASSERT_TRUE(Settle([] { return LobbyShown(); }));
    bar = Navigation::ins();
    ASSERT_NE(bar, nullptr);
  }
  std::vector<bool> Effects() const {
    return {bar->EffectShown(Navigation::kGoldEffect), bar->EffectShown(Navigation::kGemEffect),
            bar->EffectShown(Navigation::kStrengthEffect)};
  }
  bool RedPoint(Navigation::RedPoint which) const { return bar->RedPoints[which]->activeSelf(); }

  Navigation* bar = nullptr;
};

// Each change from a bar with no effect showing: which effects play. Only gains play one; an
// event without an argument updates the text and plays nothing. Every effect is gone 3 s later,
// on real time.
TEST_F(NavigationBarTest, GainsPlayTheirEffectForThreeSecondsOfRealTime) {
  PlayerSave& save = SaveManager::Instance()->state;
  save.StrengthNumber = 28;
  save.DiamondNumber = 200;
  OpenLobby();
  CurrentSettings& settings = *CurrentSettings::Instance();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<bool> effects;  // gold, gem, stamina
  };
  const std::vector<Case> cases = {
      {"a gold gain", [&] { settings.UpdateGolds(100); }, {true, false, false}},
      {"a gold loss", [&] { settings.UpdateGolds(-50); }, {false, false, false}},
      {"a diamond gain", [&] { settings.UpdateCurrency(5); }, {false, true, false}},
      {"a diamond spend", [&] { settings.UpdateCurrency(-5); }, {false, false, false}},
      {"a red point refresh without argument", [] { EventCenter::Broadcast(MetaEventType::UpgradeRedPoint); },
       {false, false, false}},
      {"a diamond event without argument", [] { EventCenter::Broadcast(MetaEventType::ChangeDiamond); },
       {false, false, false}},
      {"a stamina refill", [&] { settings.UpdateStrength(15, true); }, {false, false, true}},
      {"a stamina spend", [&] { settings.UpdateStrength(-5, false); }, {false, false, false}},
  };
  engine::Time::SetTimeScale(0.f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Effects(), (std::vector<bool>{false, false, false}));
    c.change();
    EXPECT_EQ(Effects(), c.effects);
    EXPECT_EQ(bar->TxtGolds->text(), std::to_string(save.GoldsNumber));
    EXPECT_EQ(bar->TxtDiamond->text(), std::to_string(save.DiamondNumber));
    EXPECT_EQ(bar->TxtStrength->text(), std::to_string(save.StrengthNumber));
    Frames(178);
    EXPECT_EQ(Effects(), c.effects) << "still showing just before 3 s";
    Frames(4);
    EXPECT_EQ(Effects(), (std::vector<bool>{false, false, false})) << "gone after 3 s";
  }
}

TEST_F(NavigationBarTest, ASecondGainKeepsTheEffectUntilThreeSecondsAfterIt) {
  OpenLobby();
  CurrentSettings::Instance()->UpdateGolds(10);
  Frames(120);
  CurrentSettings::Instance()->UpdateGolds(10);
  Frames(150);
  EXPECT_TRUE(bar->EffectShown(Navigation::kGoldEffect)) << "4.5 s after the first, 2.5 s after the second";
  Frames(40);
  EXPECT_FALSE(bar->EffectShown(Navigation::kGoldEffect));
}

TEST_F(NavigationBarTest, TheCountdownShowsMinutesAndSecondsAndKeepsItsLastText) {
  SaveManager::Instance()->state.StrengthNumber = 10;
  OpenLobby();
  SaveManager& saves = *SaveManager::Instance();
  saves.StrengthCD = 1199;
  bar->Update();
  EXPECT_EQ(bar->TxtStrengthCD->text(), "19:59");
  for (int32_t none : {0, -1}) {
    saves.StrengthCD = none;
    bar->Update();
    EXPECT_EQ(bar->TxtStrengthCD->text(), "19:59") << none;
  }
}

// The bag's red point follows the gold: it shows once the gold pays a weapon's next upgrade
// (its fragments there), and goes with a loss. The store's and the lobby's follow their keys.
TEST_F(NavigationBarTest, RedPointsFollowWhatTheyDependOn) {
  const GameData& db = *GameData::Instance();
  const WeaponCard* weapon = nullptr;
  for (const WeaponCard* w : db.GetWeaponsOfTier(1, true))
    if (static_cast<size_t>(w->LevelUp()) < w->UpgradePrices.size() &&
        static_cast<size_t>(w->LevelUp()) < w->UpgradeDebris.size()) {
      weapon = w;
      break;
    }
  ASSERT_NE(weapon, nullptr) << "an open tier-1 weapon with a next upgrade";
  const int price = weapon->UpgradePrices[static_cast<size_t>(weapon->LevelUp())];
  const int fragments = weapon->UpgradeDebris[static_cast<size_t>(weapon->LevelUp())];
  SaveManager& saves = *SaveManager::Instance();
  saves.state.GoldsNumber = price - 1;
  ASSERT_TRUE(saves.AddWeaponDebrisByName(weapon->ItemName, fragments));
  OpenLobby();
  // Taken after the lobby's first entry, whose daily reset hands out the day's free offers.
  prefs::SetInt("GoldFree_IsGet", 1);
  prefs::SetInt("GemFree_IsGet", 1);
  bar->RefreshRedPoints();
  bool cheaper = false;  // no other weapon's upgrade is paid by price - 1 gold
  for (const WeaponCard* w : db.GetWeaponsOfTier(1, true))
    if (w != weapon && static_cast<size_t>(w->LevelUp()) < w->UpgradePrices.size() &&
        w->UpgradePrices[static_cast<size_t>(w->LevelUp())] < price)
      cheaper = true;
  if (!cheaper) {
    EXPECT_FALSE(RedPoint(Navigation::kBagRedPoint));
  }
  EXPECT_FALSE(RedPoint(Navigation::kShopRedPoint));
  EXPECT_FALSE(RedPoint(Navigation::kBattleRedPoint));

  CurrentSettings::Instance()->UpdateGolds(1);
  EXPECT_TRUE(RedPoint(Navigation::kBagRedPoint)) << "the gold event refreshes it";
  CurrentSettings::Instance()->UpdateCurrency(1000);
  EXPECT_TRUE(RedPoint(Navigation::kBagRedPoint));
  saves.state.GoldsNumber = 0;
  CurrentSettings::Instance()->UpdateGolds(0);
  EXPECT_FALSE(RedPoint(Navigation::kBagRedPoint));

  prefs::SetInt("GemFree_IsGet", 0);
  prefs::SetInt("Level0_Reward2_State", 1);
  bar->RefreshRedPoints();
  EXPECT_TRUE(RedPoint(Navigation::kShopRedPoint));
  EXPECT_TRUE(RedPoint(Navigation::kBattleRedPoint));
  prefs::SetInt("Level0_Reward2_State", 2);
  bar->ChangeBattleRedPoint();
  EXPECT_FALSE(RedPoint(Navigation::kBattleRedPoint)) << "claimed";
}

TEST_F(NavigationBarTest, TheRebuildCostsItsGoldAndOpensItsTutorial) {
  engine::UITemplates::Register("MenuDialog.prefab", [](engine::GameObject& o) {
    engine::RectTransform::Of(o);
    o.AddComponent<RecordingDialog>().MenuID = MenuId::MenuDialog;
  });
  SaveManager::Instance()->state.GoldsNumber = Navigation::kRebuildGolds - 1;
  OpenLobby();
  bar->OnClickRebuild();
  Frames(5);
  EXPECT_EQ(SaveManager::Instance()->state.GoldsNumber, Navigation::kRebuildGolds - 1);
  EXPECT_TRUE(RecordingDialog::shown.empty());

  CurrentSettings::Instance()->UpdateGolds(1);
  bar->OnClickRebuild();
  ASSERT_TRUE(Settle([] { return !RecordingDialog::shown.empty(); }));
  EXPECT_EQ(SaveManager::Instance()->state.GoldsNumber, 0);
  EXPECT_EQ(RecordingDialog::shown, (std::vector<std::pair<TeachDialogType, int>>{{TeachDialogType::ReBuild, 0}}));
}

// The gold and diamond counters open the store at their content position, with the store tab
// highlighted.
TEST_F(NavigationBarTest, TheCountersOpenTheStoreAtTheirPosition) {
  std::vector<float> positions;
  Navigation::setShopContentPos = [&](UIMenuBase& shop, float posH) {
    EXPECT_EQ(shop.MenuID, MenuId::MenuShop);
    positions.push_back(posH);
  };
  OpenLobby();
  UIManagers* menus = UIManagers::Instance();
  const auto storeOnTop = [&] { return menus->GetTopMenu() && menus->GetTopMenu()->MenuID == MenuId::MenuShop; };
  Tap({440.f, 1096.f});  // the gold counter
  ASSERT_TRUE(Settle(storeOnTop));
  EXPECT_EQ(bar->CurrentTab, Navigation::kStoreTab);
  menus->PopMenu(true);
  Frames(2);
  Tap({260.f, 1096.f});  // the diamond counter
  ASSERT_TRUE(Settle(storeOnTop));
  EXPECT_EQ(positions, (std::vector<float>{Navigation::kShopGoldsPos, Navigation::kShopTopPos}));
  EXPECT_EQ(bar->CurrentTab, Navigation::kStoreTab);
}

}  // namespace
