// What the fight's interface needs is made before the wave's fight, as the game wires it: the
// level-up choice menu is loaded (hidden) when the wave is entered and is the one that opens on the
// first level gained, with its choices; the level label's next values are laid out then, so a level
// gained in the fight measures no text that was not measured before it. On a device's first run the
// tutorial dialog of the first level-up is loaded and laid out then too, the countdown's seconds
// are measured at the countdown's size before the fight, and the shopkeeper's slot labels have
// their room before the player meets it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/GameData.h"
#include "data/UIItemBase.h"
#include "data/SaveManager.h"
#include "engine/ui/Text.h"
#include "framework/MenuId.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuTeachDialog.h"
#include "run/MenuGame.h"
#include "run/MenuSelectProp.h"
#include "run/PropChoice.h"
#include "run/UICardList.h"
#include "run/UIPlayerBank.h"
#include "run/UIWarehouse.h"
#include "tests/app/RunSceneFixture.h"

namespace {

using MeasuredRun = std::tuple<std::string, float, bool>;
std::set<MeasuredRun>* g_seen = nullptr;
engine::MeasureFn g_measure = nullptr;

engine::Vec2 RecordingMeasure(std::string_view text, float size, bool bold) {
  if (g_seen) g_seen->insert({std::string(text), size, bold});
  return g_measure(text, size, bold);
}

class FightInterfaceAheadTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    SaveManager::TeachProp.Set(true);  // the tutorial of the first showing was seen
  }
  void TearDown() override {
    g_seen = nullptr;
    if (g_measure) engine::Text::SetMeasure(g_measure);
    g_measure = nullptr;
    RunSceneTest::TearDown();
  }
  static void GainLevel(PlayerRunData& run) {
    run.AddExperience(static_cast<int>(run.NextLevelExperience - run.Experience) + 1);
  }
  // Records every text run measured from here on into `seen`.
  static void Record(std::set<MeasuredRun>& seen) {
    if (!g_measure) {
      g_measure = engine::Text::measure();
      ASSERT_NE(g_measure, nullptr);
      engine::Text::SetMeasure(&RecordingMeasure);
    }
    g_seen = &seen;
  }
  // The runs of `fight` measured at one of `sizes` that were not measured in `before`.
  static std::vector<std::string> FirstMeasuredInTheFight(const std::set<MeasuredRun>& before,
                                                          const std::set<MeasuredRun>& fight,
                                                          const std::set<float>& sizes, int& atSizes) {
    std::vector<std::string> first;
    atSizes = 0;
    for (const MeasuredRun& measured : fight) {
      if (!sizes.contains(std::get<1>(measured))) continue;
      ++atSizes;
      if (!before.contains(measured)) first.push_back(fmt::format("\"{}\" at {}", std::get<0>(measured), std::get<1>(measured)));
    }
    return first;
  }
  // Each shown text under `root` laid out as its draw lays it out (a test has no renderer to draw it).
  static void LayOutShownTexts(engine::GameObject& root, std::set<float>& sizes) {
    std::vector<engine::Text*> texts;
    root.GetComponentsInChildren<engine::Text>(texts, false);
    for (engine::Text* text : texts) {
      if (!text->isActiveAndEnabled() || text->text().empty()) continue;
      sizes.insert(text->fontSize());
      text->CalculateLayoutInputHorizontal();
      (void)text->layout();
    }
  }
};

TEST_F(FightInterfaceAheadTest, TheLevelUpMenuLoadedAheadOpensOnTheFirstLevelWithItsChoices) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  UIManagers* menus = UIManagers::Instance();
  MenuSelectProp* ahead = MenuSelectProp::Instance();
  ASSERT_NE(ahead, nullptr) << "the menu was not loaded before the fight";
  EXPECT_FALSE(menus->IsOverlayMenu(ahead)) << "loaded ahead, not shown";

  PlayerRunData* mine = PlayerRunData::Mine();
  ASSERT_NE(mine, nullptr);
  GainLevel(*mine);
  ASSERT_TRUE(Settle([&] {
    const MenuSelectProp* menu = MenuSelectProp::Instance();
    return menu && menus->IsOverlayMenu(menu) && menu->Choice() && menu->Choice()->IsOpen();
  })) << "the level-up choice did not open";
  MenuSelectProp* menu = MenuSelectProp::Instance();
  EXPECT_EQ(menu, ahead) << "the menu loaded ahead is the one shown";
  EXPECT_EQ(menu->Choice()->view(), PropChoice::View::Level);
  ASSERT_EQ(menu->Choice()->Choices().size(), 3u);
  ASSERT_EQ(menu->LevelItemPanel.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(menu->LevelItemPanel[i]);
    EXPECT_EQ(menu->LevelItemPanel[i]->CurrentCard(), menu->Choice()->Choices()[i].Card);
  }
}

TEST_F(FightInterfaceAheadTest, ALevelGainedInTheFightMeasuresNoLevelTextNotMeasuredBefore) {
  std::set<MeasuredRun> before;
  ASSERT_NO_FATAL_FAILURE(Record(before));
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  MenuGame* hud = MenuGame::Instance();
  ASSERT_TRUE(hud && hud->PlayerBank);
  UIPlayerBank& bank = *hud->PlayerBank;
  ASSERT_TRUE(bank.LevelText);
  PlayerRunData* mine = PlayerRunData::Mine();
  ASSERT_NE(mine, nullptr);

  std::set<MeasuredRun> fight;
  g_seen = &fight;
  const int level = mine->Level;
  // Each level shown as the label's draw shows it (a test has no renderer to draw it).
  for (int i = 0; i < 3; ++i) {
    GainLevel(*mine);
    Frames(2);
    bank.LevelText->CalculateLayoutInputHorizontal();
    (void)bank.LevelText->layout();
  }
  g_seen = nullptr;
  ASSERT_EQ(mine->Level, level + 3);
  EXPECT_EQ(bank.LevelText->text(), fmt::format("LV.{}", mine->Level));
  int levelRuns = 0;
  for (const MeasuredRun& measured : fight) {
    if (!std::get<0>(measured).starts_with("LV.")) continue;
    ++levelRuns;
    EXPECT_TRUE(before.contains(measured)) << "\"" << std::get<0>(measured) << "\" at " << std::get<1>(measured)
                                        << " was first measured in the fight";
  }
  EXPECT_GT(levelRuns, 0) << "the level label was not laid out again";
}

// A copy of a prop taken before the fight (at a choice or in the shop, between frames) shows its
// count in the wave panel's strip: the count is measured where the copy is taken, so the fight's
// first layout pass measures nothing new for it.
TEST_F(FightInterfaceAheadTest, APropsCountTakenBeforeTheFightIsMeasuredWhereItIsTaken) {
  std::set<MeasuredRun> before;
  ASSERT_NO_FATAL_FAILURE(Record(before));
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  UIMatchInfor* panel = UIMatchInfor::Instance();
  ASSERT_TRUE(panel && panel->PropItems);
  PlayerRunData* mine = PlayerRunData::Mine();
  ASSERT_NE(mine, nullptr);
  CardBase* prop = nullptr;
  for (CardBase* card : GameData::Instance()->AllProp) {
    if (card->kind() != CardKind::Prop || panel->PropItems->PropItems.contains(card->CardNumber)) continue;
    prop = card;
    break;
  }
  ASSERT_NE(prop, nullptr);
  mine->AddItem(prop);
  Frames(2);
  const auto cell = panel->PropItems->PropItems.find(prop->CardNumber);
  ASSERT_NE(cell, panel->PropItems->PropItems.end());
  ASSERT_TRUE(cell->second && cell->second->CountText);
  engine::Text& count = *cell->second->CountText;

  for (const char* shown : {"X2", "X3"}) {
    SCOPED_TRACE(shown);
    mine->AddItem(prop);  // between frames, as a choice or the shop takes it
    ASSERT_EQ(count.text(), shown);
    std::set<MeasuredRun> fight;
    g_seen = &fight;
    Frames(2);
    std::set<float> sizes;
    LayOutShownTexts(count.gameObject(), sizes);
    g_seen = &before;
    ASSERT_EQ(sizes, std::set<float>{count.fontSize()}) << "the count is not shown";
    EXPECT_TRUE(before.contains(MeasuredRun{shown, count.fontSize(), count.bold()})) << "not measured where it was taken";
    int atSizes = 0;
    EXPECT_EQ(FirstMeasuredInTheFight(before, fight, sizes, atSizes), std::vector<std::string>{});
  }
  g_seen = nullptr;
}

}  // namespace

TEST_F(FightInterfaceAheadTest, TheTutorialOfTheFirstLevelIsLoadedAheadAndShowsAPageMeasuredBefore) {
  SaveManager::TeachProp.Set(false);  // a device's first run
  std::set<MeasuredRun> before;
  ASSERT_NO_FATAL_FAILURE(Record(before));
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  UIManagers* menus = UIManagers::Instance();
  UIMenuTeachDialog* ahead = menus->GetMenu<UIMenuTeachDialog>(MenuId::MenuDialog);
  ASSERT_NE(ahead, nullptr) << "the tutorial was not loaded before the fight";
  EXPECT_FALSE(menus->IsOverlayMenu(ahead)) << "loaded ahead, not shown";
  PlayerRunData* mine = PlayerRunData::Mine();
  ASSERT_NE(mine, nullptr);

  std::set<MeasuredRun> fight;
  g_seen = &fight;
  GainLevel(*mine);
  ASSERT_TRUE(Settle([&] { return menus->IsOverlayMenu(MenuId::MenuDialog); })) << "the tutorial did not show";
  EXPECT_EQ(menus->GetMenu<UIMenuTeachDialog>(MenuId::MenuDialog), ahead) << "the dialog loaded ahead is the one shown";
  EXPECT_TRUE(SaveManager::TeachProp.Get());
  std::set<float> sizes;
  LayOutShownTexts(ahead->gameObject(), sizes);
  g_seen = nullptr;
  EXPECT_GE(sizes.size(), 2u) << "the page and its OK button are shown";
  // Laid out ahead in its rectangle, a shown text may measure nothing more; what it does measure
  // was measured before the fight.
  int atSizes = 0;
  EXPECT_EQ(FirstMeasuredInTheFight(before, fight, sizes, atSizes), std::vector<std::string>{});
}

// The shopkeeper's panel is loaded when the wave is entered and its slots' labels are laid out
// then: meeting the shopkeeper in the fight composes each slot's "LV.n name" in room made before.
TEST_F(FightInterfaceAheadTest, MeetingTheShopkeeperInTheFightComposesTheLabelsInRoomMadeBefore) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  UIWarehouse* panel = UIWarehouse::Instance();
  ASSERT_NE(panel, nullptr) << "the panel was not loaded before the fight";
  std::vector<engine::Text*> texts;
  panel->gameObject().GetComponentsInChildren<engine::Text>(texts, true);
  std::vector<const char*> rooms;
  for (const engine::Text* text : texts) rooms.push_back(text->text().data());
  panel->ShowItems(NPCType::ShopNPC);
  int composed = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i]->text().starts_with("LV.")) continue;
    ++composed;
    EXPECT_EQ(texts[i]->text().data(), rooms[i]) << "\"" << texts[i]->text() << "\" took new room";
  }
  EXPECT_GT(composed, 0) << "the panel showed no goods";
}

TEST_F(FightInterfaceAheadTest, TheCountdownsSecondsInTheFightMeasureNothingNotMeasuredBefore) {
  std::set<MeasuredRun> before;
  ASSERT_NO_FATAL_FAILURE(Record(before));
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  UIMatchInfor* panel = UIMatchInfor::Instance();
  ASSERT_TRUE(panel && panel->CountDownTime);
  std::set<MeasuredRun> fight;
  g_seen = &fight;
  const int from = panel->RemainingSeconds;
  ASSERT_TRUE(Settle([&] { return panel->RemainingSeconds <= from - 2; })) << "the countdown did not run";
  std::set<float> sizes;
  LayOutShownTexts(panel->CountDownTime->gameObject(), sizes);
  g_seen = nullptr;
  ASSERT_EQ(sizes, std::set<float>{panel->CountDownTime->fontSize()});
  EXPECT_EQ(panel->CountDownTime->text(), fmt::format("{}", panel->RemainingSeconds));
  int atSizes = 0;
  EXPECT_EQ(FirstMeasuredInTheFight(before, fight, sizes, atSizes), std::vector<std::string>{});
  EXPECT_GT(atSizes, 0) << "the countdown was not laid out in the fight";
}
