/*
 * Drives the upgrade panel in its two modes: the profile, which pays with gold and raises the
 * saved levels, and the run, which pays with wood and raises the levels of the current player
 * only. The fixture fills the weapon, miner and home tables with simple numbers, so that expected
 * values and prices can be worked out by hand. A test sets levels and balances, calls SetPageType
 * to choose the page (1 towers, 2 miners, 3 home) and the mode, clicks rows, and reads back
 * balances, levels and row data. The hooks and the mode flag are static, so they outlive a panel
 * and are put back after each test.
 */
#include <string>
#include <vector>

#include "TowerTestSupport.h"
#include "combat/arena/MenuPropertyAddition.h"
#include "data/CurrentSettings.h"
#include "data/WeaponCard.h"
#include "engine/ui/Text.h"
#include "framework/UISelectButton.h"
#include "framework/UIPropertyItem.h"

namespace arena_test {
namespace {

class MenuPropertyAdditionTest : public TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    // Three entries per row, for levels 0 to 2, so level 2 is the last one and has no next value
    // or price.
    HomeTable(3);
    MinerTable(3);
    // The twelve tower weapons: coolDown 60, damage 5, range 300, bounce 1, pierce 2, 3 projectiles,
    // extra cooldown multiplier 2; upgrade values [3, 2, 25, 0.5]; price of level L, row r: 10 + 4L + r.
    for (int number : GameData::WeaponsList) {
      WeaponCard& card = Weapon(number, "tower_" + std::to_string(number));
      card.Stats = {{"coolDown", 60}, {"damage", 5}, {"maxRange", 300}, {"Bounce", 1}, {"Piercing", 2},
                    {"NbProjectiles", 3}, {"AdditionalCooldownMultiplier", 2.0}};
      card.UpgradeValues = {3.f, 2.f, 25.f, 0.5f};
      // Prices lie level by level, four rows to a level, at index 4 * level + row. The 44 entries
      // cover levels 0 to 10; row 1 at level 3 is index 13 and costs 23.
      for (int i = 0; i < 44; ++i) card.UpgradePrices.push_back(10 + i);
      card.BaseWeaponPrice = 500;
    }
    // This card has upgrade values and prices of its own, so the empty label expected for it comes
    // from its number not being among the towers and not from missing data.
    other_card = &Weapon(20999, "not_a_tower");
    other_card->UpgradeValues = {1.f, 1.f, 1.f, 1.f};
    other_card->UpgradePrices = {1, 1, 1, 1};
    // In WeaponLocks a 1 means unlocked and a 0 locked. Only tower 1 starts unlocked, so its rows
    // can be clicked without buying it first.
    Saves().state.WeaponLocks.assign(12, 0);
    Saves().state.WeaponLocks[0] = 1;
    // Records the price of each offer made when the balance is too small. The lambda holds this
    // fixture, which is why TearDown clears the hooks.
    MenuPropertyAddition::hooks().showGoldNotEnough = [this](int cost) { goldOffers.push_back(cost); };
    engine::GameObject& o = engine::GameObject::Create("MenuPropertyAddition");
    MenuPropertyAddition::BuildTemplate(o);
    panel = o.GetComponent<MenuPropertyAddition>();
    RunEvents::StatChanged += RunEvents::StatChangedEvent::DelegateType::Lambda(
        this, &kStats, [this](PlayerRunData&, StatKey, int) { ++statChanges; });
  }
  void TearDown() override {
    MenuPropertyAddition::hooks() = {};
    MenuPropertyAddition::isGameRun = false;
    TowerTest::TearDown();
  }
  // Takes the tower's number counted from 1, while WeaponsList counts from 0.
  WeaponCard& Tower(int n) { return *db->FindWeapon(GameData::WeaponsList[static_cast<size_t>(n - 1)]); }
  int& Gold() { return Saves().state.GoldsNumber; }

  MenuPropertyAddition* panel = nullptr;
  WeaponCard* other_card = nullptr;
  std::vector<int> goldOffers;
  int statChanges = 0;

 private:
  // Only its address matters: it is the key that identifies the listener.
  static inline const char kStats = 0;
};

TEST_F(MenuPropertyAdditionTest, TowerRowsShowTheirValueTheNextValueAndTheNextPrice) {
  struct Case {
    std::string name;
    int tower, row, level;
    std::string label;
    float value, next;
    int cost, maxLevel;
  };
  // Values are the base plus level times the upgrade value, except that both cooldowns go down.
  // Tower 1's cooldown at level 2 is 60 - 2 * 3 = 54 frames, 0.9 seconds at 60 a second, and its
  // price is 10 + 4 * 2 + 0 = 18. The explosion size has no base stat and counts up from 0. At the
  // maximum the price is 0 even where the table still has an entry, as it does for damage at level
  // 10.
  const std::vector<Case> cases = {
      {"cooldown in seconds, two decimals", 1, 0, 2, "Txt_TowerGameUI_Replacement", 0.9f, 0.85f, 18, 10},
      {"damage", 1, 1, 3, "Txt_TowerGameUI_Damage", 11.f, 13.f, 23, 10},
      {"range", 2, 2, 0, "Txt_TowerGameUI_Range", 300.f, 325.f, 12, 10},
      {"at level 10 no price and no next", 1, 1, 10, "Txt_TowerGameUI_Damage", 25.f, 0.f, 0, 10},
      {"fourth row of tower 1: the extra cooldown goes down", 1, 3, 2, "Txt_TowerGameUI_Replacement", 1.f, 0.5f, 21, 5},
      {"fourth row of tower 2: bounces", 2, 3, 1, "Txt_TowerGameUI_Rebound", 1.5f, 2.f, 17, 3},
      {"fourth row of tower 6: piercing", 6, 3, 0, "Txt_TowerGameUI_Pe", 2.f, 2.5f, 13, 3},
      {"fourth row of tower 7: projectiles", 7, 3, 2, "Txt_TowerGameUI_Splitte", 4.f, 4.5f, 21, 4},
      {"fourth row of tower 9 is at its maximum after one level", 9, 3, 1, "Txt_TowerGameUI_Pe", 2.5f, 0.f, 0, 1},
      {"fourth row of tower 12: explosion size", 12, 3, 1, "Txt_TowerGameUI_Explosion", 0.5f, 1.f, 17, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->SelectedTower = c.tower - 1;
    // Only the row under test gets a level, so a value read from another row's level would show in
    // the cases above level 0.
    std::array<int, 4> levels{};
    levels[static_cast<size_t>(c.row)] = c.level;
    const PropertyRowData d = panel->ShowTowerStats(c.row, Tower(c.tower), &levels);
    EXPECT_EQ(d.Label, c.label);
    EXPECT_EQ(d.Level, c.level);
    EXPECT_EQ(d.MaxLevel, c.maxLevel);
    EXPECT_FLOAT_EQ(d.Value, c.value);
    EXPECT_FLOAT_EQ(d.NextValue, c.next);
    EXPECT_EQ(d.Cost, c.cost);
  }
  std::array<int, 4> levels{0, 0, 0, 3};
  const PropertyRowData unknown = panel->ShowTowerStats(3, *other_card, &levels);
  EXPECT_EQ(unknown.Level, 3);
  EXPECT_TRUE(unknown.Label.empty()) << "a weapon outside the table gets only its level";
}

TEST_F(MenuPropertyAdditionTest, RowTextsShowTheNextValueOrTheMaximum) {
  UIPropertyItem& row = UIPropertyItem::Create(nullptr);
  // The fields are label, level, maximum level, cost, value, next value and unit.
  row.SetProperty({"Damage ", 3, 10, 23, 11.f, 13.f, ""});
  EXPECT_EQ(row.Text(), "Damage 11-><color=#00FF00>13</color>");
  // The same row is filled again, so the text and the cost panel of the first filling must be
  // replaced. Level 10 of 10 is what makes it the maximum.
  row.SetProperty({"Cooldown ", 10, 10, 0, 0.9f, 0.f, "s"});
  EXPECT_EQ(row.Text(), "Cooldown <color=#FF0000>0.9s</color><color=#00FF00> (MAX)</color>");
  EXPECT_FALSE(row.CostPanel->activeSelf());
}

TEST_F(MenuPropertyAdditionTest, MinerAndHomeRowsReadTheirTablesAtTheLevel) {
  struct Case {
    std::string name;
    bool miner;
    int row, level;
    float value, next;
    int cost;
  };
  // The ignore row stops at level 1, although the tables go on to level 2. The other rows end
  // where their table ends.
  const std::vector<Case> cases = {
      {"collect time", true, 0, 1, 1.9f, 1.8f, 10},
      {"move speed", true, 3, 0, 100.f, 110.f, 5},
      {"ignore enemies as 1 or 0", true, 5, 0, 0.f, 1.f, 5},
      {"at the ignore row's maximum", true, 5, 1, 1.f, 0.f, 0},
      {"the last entry has no next", true, 1, 2, 2.f, 0.f, 0},
      {"home health", false, 0, 1, 200.f, 300.f, 20},
      {"home regeneration", false, 1, 0, 0.5f, 1.f, 10},
      {"home last entry", false, 4, 2, 2.f, 0.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mine->MinerLevels.assign(6, 0);
    mine->HomeLevels.assign(6, 0);
    (c.miner ? mine->MinerLevels : mine->HomeLevels)[static_cast<size_t>(c.row)] = c.level;
    // In run mode the rows take the levels from the player's run data, which is where the case has
    // just put them.
    MenuPropertyAddition::isGameRun = true;
    const PropertyRowData d = c.miner ? MenuPropertyAddition::ShowMinerRows(c.row) : MenuPropertyAddition::ShowHomeRows(c.row);
    EXPECT_EQ(d.Level, c.level);
    EXPECT_FLOAT_EQ(d.Value, c.value);
    EXPECT_FLOAT_EQ(d.NextValue, c.next);
    EXPECT_EQ(d.Cost, c.cost);
  }
}

// A row whose next level has no configuration shows no price; clicking it sells nothing, where
// otherwise the level would be raised past the table for free.
TEST_F(MenuPropertyAdditionTest, ALevelWithoutConfigurationIsNeverSold) {
  struct Case {
    std::string name;
    int page;
    bool gameRun;
  };
  Tower(1).UpgradePrices.clear();  // a tower whose price table is missing
  for (const Case& c : std::vector<Case>{{"miner page, profile", 2, false}, {"home page, profile", 3, false},
                                         {"miner page, run", 2, true}, {"home page, run", 3, true},
                                         {"tower page, profile", 1, false}, {"tower page, run", 1, true}}) {
    SCOPED_TRACE(c.name);
    // The saved levels stand at the end of the tables and the run's own levels at 0. A run row at
    // level 0 would have a price, so the cost of 0 expected in run mode also shows that the saved
    // level counts there.
    Saves().state.MinerLevels.assign(6, 2);  // the last entries
    Saves().state.HomeLevels.assign(6, 2);
    mine->MinerLevels.assign(6, 0);
    mine->HomeLevels.assign(6, 0);
    // Ample gold and wood, so that a refused purchase cannot be put down to a short balance.
    Gold() = 1000;
    mine->Wood = 1000.f;
    panel->SetPageType(c.page, c.gameRun, 1);
    for (UIPropertyItem* row : panel->PropertyRows) {
      if (!row->gameObject().activeSelf()) continue;
      EXPECT_EQ(row->Data.Cost, 0);
      row->OnClickItem();
    }
    EXPECT_EQ(Saves().state.MinerLevels, std::vector<int32_t>(6, 2));
    EXPECT_EQ(Saves().state.HomeLevels, std::vector<int32_t>(6, 2));
    EXPECT_EQ(mine->MinerLevels, std::vector<int>(6, 0));
    EXPECT_EQ(mine->HomeLevels, std::vector<int>(6, 0));
    // The second argument chooses the levels: 1 for the saved ones, 2 for those of the run.
    EXPECT_EQ(db->GetWeaponLevels(Tower(1).CardNumber, 1), (std::array<int, 4>{}));
    EXPECT_EQ(db->GetWeaponLevels(Tower(1).CardNumber, 2), (std::array<int, 4>{}));
    EXPECT_EQ(statChanges, 0);
    EXPECT_EQ(Gold(), 1000);
    EXPECT_FLOAT_EQ(mine->Wood, 1000.f);
  }
}

TEST_F(MenuPropertyAdditionTest, SavedLevelsPastTheirTablesAreClampedWhenThePanelShowsThem) {
  Saves().state.MinerLevels = {0, 5, 2, 9, 0, 0};
  Saves().state.HomeLevels = {3, 0, 0, 0, 0, 7};
  // Only the miner page is opened, yet the home levels are clamped as well. Levels within the
  // table, such as the 0s and the 2, stay as they are.
  panel->SetPageType(2, false, 1);
  EXPECT_EQ(Saves().state.MinerLevels, (std::vector<int32_t>{0, 2, 2, 2, 0, 0}));
  EXPECT_EQ(Saves().state.HomeLevels, (std::vector<int32_t>{2, 0, 0, 0, 0, 2}));
  // Saved at once: a fresh load reads the clamped levels.
  Saves().Load();
  EXPECT_EQ(Saves().state.MinerLevels, (std::vector<int32_t>{0, 2, 2, 2, 0, 0}));
  EXPECT_EQ(panel->PropertyRows[1]->Data.Level, 2);
}

TEST_F(MenuPropertyAdditionTest, RunModeBuysWithWoodAndShortWoodOnlyOffersGoldForMinersAndHome) {
  panel->SetPageType(1, true, 1);
  ASSERT_EQ(panel->PropertyRows.size(), 4u);
  mine->Wood = 5.f;
  panel->PropertyRows[1]->OnClickItem();  // costs 11
  EXPECT_FLOAT_EQ(mine->Wood, 5.f);
  EXPECT_TRUE(goldOffers.empty()) << "a tower purchase short of wood does nothing";
  EXPECT_EQ(statChanges, 0);

  mine->Wood = 30.f;
  panel->PropertyRows[1]->OnClickItem();
  // Damage at level 0 costs 10 + 0 + 1 = 11, which leaves 19 of the 30; the next level then costs
  // 15.
  EXPECT_FLOAT_EQ(mine->Wood, 19.f);
  EXPECT_EQ(db->GetWeaponLevels(20069, 2)[1], 1);
  EXPECT_EQ(statChanges, 1);
  EXPECT_EQ(panel->PropertyRows[1]->Data.Level, 1);
  EXPECT_EQ(panel->PropertyRows[1]->Data.Cost, 15);
  EXPECT_EQ(panel->PropertyRows[1]->SaveParam->Level, 0) << "the saved level stays the reference";

  panel->SetPageType(2, true, 1);
  mine->Wood = 1.f;
  panel->PropertyRows[0]->OnClickItem();
  // The offer carries the full price of 5, not the 4 wood that are lacking.
  EXPECT_EQ(goldOffers, (std::vector<int>{5}));
  mine->Wood = 7.5f;
  panel->PropertyRows[0]->OnClickItem();
  EXPECT_FLOAT_EQ(mine->Wood, 2.5f);
  EXPECT_EQ(mine->MinerLevels[0], 1);
  EXPECT_EQ(Saves().state.MinerLevels[0], 0);
}

TEST_F(MenuPropertyAdditionTest, ProfileModeBuysWithGoldAndRaisesTheSavedLevels) {
  Gold() = 12;
  panel->SetPageType(3, false, 1);
  panel->PropertyRows[0]->OnClickItem();  // 10
  EXPECT_EQ(Gold(), 2);
  EXPECT_EQ(Saves().state.HomeLevels[0], 1);
  EXPECT_EQ(panel->PropertyRows[0]->Data.Level, 1);
  panel->PropertyRows[0]->OnClickItem();  // 20
  // The 2 gold left do not cover the second level's 20, so the price is offered and the saved
  // level stays at 1.
  EXPECT_EQ(goldOffers, (std::vector<int>{20}));
  EXPECT_EQ(Saves().state.HomeLevels[0], 1);

  Gold() = 100;
  panel->SetPageType(1, false, 1);
  panel->PropertyRows[2]->OnClickItem();  // 12
  EXPECT_EQ(Gold(), 88);
  EXPECT_EQ(db->GetWeaponLevels(20069, 1)[2], 1);
}

TEST_F(MenuPropertyAdditionTest, TheTowerPageSelectsALockedTowerBehindItsUnlockPanel) {
  // The buttons are all hidden first, so the ones found on below were switched on by SetPageType.
  for (size_t i = 0; i < 12; ++i) panel->TowerBtns[i]->gameObject().SetActive(false);
  Saves().state.WeaponLocks = {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  panel->SetPageType(1, true, 1);
  std::vector<bool> on;
  for (UISelectButton* b : panel->TowerBtns) on.push_back(b->gameObject().activeSelf());
  // In a run only the unlocked towers, 2 and 4, have a button, whereas the profile shows all
  // twelve. Tower 1 is selected all the same, because the last argument of SetPageType asks for
  // it.
  EXPECT_EQ(on, (std::vector<bool>{false, true, false, true, false, false, false, false, false, false, false, false}));
  EXPECT_EQ(panel->SelectedTower, 0);
  EXPECT_TRUE(panel->unlockTowerPanel->activeSelf());
  EXPECT_EQ(panel->unlockTowerCost->text(), "500");
  EXPECT_FALSE(panel->PropertyItemParent->gameObject().activeSelf());
  EXPECT_EQ(panel->ParentPanel->anchoredPosition(), (engine::Vec2{0.f, 468.f}));
  EXPECT_TRUE(panel->TowerSelectPanel->activeSelf());

  panel->SetPageType(1, false, 2);
  for (UISelectButton* b : panel->TowerBtns) EXPECT_TRUE(b->gameObject().activeSelf());
  EXPECT_FALSE(panel->unlockTowerPanel->activeSelf());
  EXPECT_EQ(panel->ParentPanel->anchoredPosition(), (engine::Vec2{0.f, 568.f}));

  Gold() = 600;
  // Towers are counted from 1 here, so the lock that changes is at index 2. Its price of 500
  // leaves 100 of the 600 gold, and the property rows take the place of the unlock panel.
  panel->OnClickTower(3);
  EXPECT_TRUE(panel->unlockTowerPanel->activeSelf());
  panel->OnClickBuyTower();
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(Saves().state.WeaponLocks[2], 1);
  EXPECT_FALSE(panel->unlockTowerPanel->activeSelf());
  EXPECT_TRUE(panel->PropertyItemParent->gameObject().activeSelf());

  panel->SetPageType(2, true, 1);
  EXPECT_FALSE(panel->TowerSelectPanel->activeSelf());
}

TEST_F(MenuPropertyAdditionTest, RedDotsShowTheTowersThatCanBeBoughtOrUpgraded) {
  Saves().state.WeaponLocks.assign(12, 1);
  Saves().state.WeaponLocks[4] = 0;  // tower 5 locked, 500 to unlock
  // The cheapest upgrade is row 0 at level 0, for 10.
  mine->Wood = 9.f;  // below every upgrade price
  engine::GameObject& hud = engine::GameObject::Create("TowerRedPoint");
  MenuPropertyAddition::CheckRedPoint(&hud, true);
  EXPECT_FALSE(hud.activeSelf());

  mine->Wood = 500.f;  // enough wood to "unlock", though unlocking is paid in gold
  MenuPropertyAddition::CheckRedPoint(&hud, true);
  EXPECT_TRUE(hud.activeSelf());
  panel->CheckWeaponRedPoint(true);
  for (size_t i = 0; i < 12; ++i) EXPECT_TRUE(panel->TowerTips[i]->activeSelf()) << i;

  // Every row of tower 9 at its maximum: no dot for it.
  mine->Wood = 10.f;
  // The run's levels are one flat list with four entries to a tower, so tower 9 starts at 8 * 4.
  // Its first three rows end at level 10 and its fourth at level 1.
  for (int j = 0; j < 3; ++j) mine->WeaponLevels[8 * 4 + j] = 10;
  mine->WeaponLevels[8 * 4 + 3] = 1;
  mine->WeaponLevels[0] = 1;  // tower 1's cheapest row now costs 11
  panel->CheckWeaponRedPoint(true);
  std::vector<bool> dots;
  for (engine::GameObject* d : panel->TowerTips) dots.push_back(d->activeSelf());
  // With 10 wood, tower 1 lacks one for its 11, tower 5 is locked at 500 and tower 9 has nothing
  // left to buy. The others have a row at exactly 10, and a balance equal to the price is enough
  // for a dot.
  EXPECT_EQ(dots, (std::vector<bool>{false, true, true, true, false, true, true, true, false, true, true, true}));
}

}  // namespace
}  // namespace arena_test
