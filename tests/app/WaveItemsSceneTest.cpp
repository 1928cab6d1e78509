// The wave panel's strip of owned items in a run as the game wires it: one cell per prop card with
// its count from the second copy on, and a press on a cell describes its card beside it over a
// dimmed screen until the finger lets go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/GameData.h"
#include "data/UIItemBase.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/ItemStatsPanel.h"
#include "run/UICardList.h"
#include "run/UIMatchInfor.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class WaveItemsSceneTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartFirstWave());
    panel = UIMatchInfor::Instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->PropItems, nullptr) << "the wave panel of the run HUD lists the owned items";
    run = PlayerRunData::Mine();
    ASSERT_NE(run, nullptr);
    // Two props the character does not start with.
    for (CardBase* card : GameData::Instance()->AllProp) {
      if (card->kind() != CardKind::Prop || Owned(*card)) continue;
      props.push_back(card);
      if (props.size() == 2) break;
    }
    ASSERT_EQ(props.size(), 2u);
  }
  bool Owned(const CardBase& card) const {
    for (const CardBase* c : run->Items)
      if (c && c->CardNumber == card.CardNumber) return true;
    return false;
  }
  UIItemBase* CellOf(const CardBase& card) const {
    const auto it = panel->PropItems->PropItems.find(card.CardNumber);
    return it == panel->PropItems->PropItems.end() ? nullptr : it->second.get();
  }
  static std::string CountOf(const UIItemBase& cell) { return cell.CountText ? std::string(cell.CountText->text()) : "?"; }

  UIMatchInfor* panel = nullptr;
  PlayerRunData* run = nullptr;
  std::vector<CardBase*> props;
};

TEST_F(WaveItemsSceneTest, EachPropHasOneCellThatCountsItsCopiesFromTheSecondOn) {
  run->AddItem(props[0]);
  run->AddItem(props[1]);
  Frames(2, kFrame);
  UIItemBase* first = CellOf(*props[0]);
  UIItemBase* second = CellOf(*props[1]);
  ASSERT_NE(first, nullptr) << "a gained prop gets a cell";
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CountOf(*first), "") << "one copy shows no count";
  EXPECT_TRUE(first->gameObject().activeInHierarchy());
  EXPECT_EQ(first->propertyBase(), props[0]);

  run->AddItem(props[0]);
  run->AddItem(props[0]);
  Frames(2, kFrame);
  EXPECT_EQ(CellOf(*props[0]), first) << "a second copy raises the count of the same cell";
  EXPECT_EQ(CountOf(*first), "X3");
  EXPECT_EQ(CountOf(*second), "");

  // The character and the weapons are not items of the strip.
  for (const auto& [number, cell] : panel->PropItems->PropItems)
    if (cell) {
      EXPECT_EQ(cell->propertyBase()->kind(), CardKind::Prop) << number;
    }
  EXPECT_TRUE(panel->PropItems->CharacterItems().empty());
  EXPECT_TRUE(panel->PropItems->WeaponItems().empty());
}

TEST_F(WaveItemsSceneTest, PressingACellDescribesItsCardBesideItUntilTheFingerLetsGo) {
  run->AddItem(props[1]);
  Frames(3, kFrame);
  UIItemBase* cell = CellOf(*props[1]);
  ASSERT_NE(cell, nullptr);
  ASSERT_FALSE(panel->TipPageShown());
  ASSERT_NE(panel->StatsGroup, nullptr);
  EXPECT_EQ(panel->StatsGroup->alpha(), 0.f) << "hidden until a press";
  EXPECT_FALSE(panel->BackItemPanel->raycastTarget()) << "the dimmer takes no touch while hidden";

  // A real press on the cell, held for a few frames, then let go.
  const engine::Vec2 at = cell->transform().position();
  engine::InputScript script;
  const uint64_t start = engine::Time::frameCount() + 1;
  script.Add({start, engine::InputScript::Event::Kind::PointerDown, engine::Key::None, 0, at});
  Play(script, 3);
  ASSERT_TRUE(panel->TipPageShown()) << "the press opens the description";
  EXPECT_EQ(panel->StatsPanel->CurrentCard(), props[1]);
  EXPECT_FALSE(panel->StatsPanel->Texts().Name.empty());
  EXPECT_EQ(panel->StatsGroup->alpha(), 1.f);
  EXPECT_TRUE(panel->BackItemPanel->raycastTarget());
  EXPECT_GT(panel->BackItemPanel->color().a, 0.f) << "the screen behind is dimmed";
  // The strip lies in the upper half at the left: the description opens below it and to its right.
  const engine::Vec2 shown = panel->StatsGroup->transform().position();
  EXPECT_LT(shown.y, at.y);
  EXPECT_GT(shown.x, at.x);

  engine::InputScript release;
  release.Add({engine::Time::frameCount() + 1, engine::InputScript::Event::Kind::PointerUp, engine::Key::None, 0, at});
  Play(release, 2);
  EXPECT_FALSE(panel->TipPageShown()) << "letting go closes it";
  EXPECT_EQ(panel->StatsGroup->alpha(), 0.f);
  EXPECT_FALSE(panel->BackItemPanel->raycastTarget());
}

}  // namespace
