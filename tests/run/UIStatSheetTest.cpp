// The stat sheet: each row's value text and colour for the stat's value and cap, the labels, and a
// showing that reads the local player's run data.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameUtils.h"
#include "run/UIStatSheet.h"
#include "tests/run/RunFixture.h"

namespace {

using engine::Color;

// Checks the stat sheet from single rows up to a full showing. The row cases write one stat value
// straight into a row and compare its text and colour, with the caps taken from the local player's
// run data. The showing test instead sets stats on the player and lets ShowPage read them,
// watching the CanvasGroup for visibility. The fixture creates a new sheet for each test, so rows
// start out untouched.
struct RowCase {
  const char* what;
  int row;
  float stat;
  int cap;
  const char* shown;
  Color color;
};

class StatSheetTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    sheet = &UIStatSheet::Create(engine::RectTransform::Create("Canvas").transform());
  }
  UIStatSheet* sheet = nullptr;
};

class StatRowTest : public StatSheetTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(StatRowTest, TheRowShowsTheValueInItsColour) {
  const RowCase& c = GetParam();
  // Both caps are set whatever row is tested, so the armour case proves that a cap is ignored
  // there: 150 with caps of 100 still shows "150".
  local->SetStat("hp_cap", c.cap);
  local->SetStat("dodge_cap", c.cap);
  sheet->SetStatRow(c.row, c.stat, local);
  ASSERT_NE(sheet->ValueText(c.row), nullptr);
  EXPECT_EQ(sheet->ValueText(c.row)->text(), c.shown);
  EXPECT_EQ(sheet->ValueText(c.row)->color(), c.color);
  // The label takes the same colour as the value beside it.
  EXPECT_EQ(sheet->LabelText(c.row)->color(), c.color);
}

// The cap is appended only when the value exceeds it: health 150 with cap 100 gives "150|100", but
// 100 with cap 100 gives "100". Fractions are cut towards zero, so 2.9 shows "2" and -7.8 shows
// "-7". The colour follows the number shown, not the raw stat: -0.5 becomes "0" and is white, not
// red.
INSTANTIATE_TEST_SUITE_P(
    Values, StatRowTest,
    ::testing::Values(RowCase{"health_above_its_cap", UIStatSheet::MaxHealth, 150.f, 100, "150|100", Color::Green()},
                      RowCase{"health_at_its_cap", UIStatSheet::MaxHealth, 100.f, 100, "100", Color::Green()},
                      RowCase{"dodge_above_its_cap", UIStatSheet::Dodge, 80.f, 60, "80|60", Color::Green()},
                      RowCase{"dodge_below_its_cap", UIStatSheet::Dodge, 40.f, 60, "40", Color::Green()},
                      RowCase{"other_rows_have_no_cap", UIStatSheet::Armor, 150.f, 100, "150", Color::Green()},
                      RowCase{"negative_armour", UIStatSheet::Armor, -3.f, 0, "-3", Color::Red()},
                      RowCase{"zero_luck", UIStatSheet::Lucky, 0.f, 0, "0", Color::White()},
                      RowCase{"fraction_cut_down", UIStatSheet::LifeRegeneration, 2.9f, 0, "2", Color::Green()},
                      RowCase{"small_negative_is_zero", UIStatSheet::LifeRegeneration, -0.5f, 0, "0", Color::White()},
                      RowCase{"negative_fraction_cut_up", UIStatSheet::Speed, -7.8f, 0, "-7", Color::Red()}),
    [](const auto& info) { return std::string(info.param.what); });

// Covers both edges, -1 and kRowCount, the first index past the end. Every row must still hold the
// "0" it was created with, which also shows that no neighbouring row was written.
TEST_F(StatSheetTest, RowsOutsideTheSheetAreIgnored) {
  sheet->SetStatRow(-1, 5.f, local);
  sheet->SetStatRow(UIStatSheet::kRowCount, 5.f, local);
  for (int row = 0; row < UIStatSheet::kRowCount; ++row) EXPECT_EQ(sheet->ValueText(row)->text(), "0") << row;
}

TEST_F(StatSheetTest, TheLabelsCarryTheirNumberAndName) {
  EXPECT_EQ(sheet->LabelText(UIStatSheet::MaxHealth)->text(), "[9]   " + GameUtils::Localize("Txt_Stats_Name_MaxHP"));
  EXPECT_EQ(sheet->LabelText(UIStatSheet::Armor)->text(), "[0]   " + GameUtils::Localize("Txt_Stats_Name_Armor"));
  EXPECT_EQ(sheet->LabelText(UIStatSheet::Harvest)->text(), "[8]   " + GameUtils::Localize("Txt_Stats_Name_Harvesting"));
  // Row numbers can index the table directly only while each entry sits at its own row number, so
  // a new stat has to be inserted in matching order.
  for (int row = 0; row < UIStatSheet::kRowCount; ++row)
    EXPECT_EQ(UIStatSheet::RowOfStat()[static_cast<size_t>(row)].row, row) << "the table is in row order";
}

TEST_F(StatSheetTest, ShowingReadsTheLocalPlayersStatsAndHidingKeepsThem) {
  // Visibility is expressed through the group's alpha and input flags, and a sheet that has just
  // been created must start hidden.
  auto* group = sheet->gameObject().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(sheet->IsShown());
  EXPECT_EQ(group->alpha(), 0.f);
  EXPECT_FALSE(group->blocksRaycasts());

  local->SetStat("stat_armor", -4);
  local->SetStat("stat_luck", 0);
  local->SetStat("stat_harvesting", 12);
  sheet->ShowPage(true);
  EXPECT_EQ(group->alpha(), 1.f);
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_TRUE(group->interactable());
  EXPECT_EQ(sheet->ValueText(UIStatSheet::Armor)->text(), "-4");
  EXPECT_EQ(sheet->ValueText(UIStatSheet::Armor)->color(), Color::Red());
  EXPECT_EQ(sheet->ValueText(UIStatSheet::Lucky)->color(), Color::White());
  EXPECT_EQ(sheet->ValueText(UIStatSheet::Harvest)->text(), "12");

  // The stat changes while the sheet is still open, and the row keeps "12" through the hiding;
  // only the next ShowPage(true) brings in 20.
  local->SetStat("stat_harvesting", 20);
  sheet->ShowPage(false);
  EXPECT_EQ(group->alpha(), 0.f);
  EXPECT_FALSE(group->interactable());
  EXPECT_EQ(sheet->ValueText(UIStatSheet::Harvest)->text(), "12");
  sheet->ShowPage(true);
  EXPECT_EQ(sheet->ValueText(UIStatSheet::Harvest)->text(), "20") << "every showing reads the values again";
}

}  // namespace
