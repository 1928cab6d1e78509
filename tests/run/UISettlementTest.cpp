// The pass panel of the reward page: what the booking gave, shown as a bar that climbs one full
// bar per level gained, then holds (a level-up) or closes by itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/UISettlement.h"
#include "tests/run/RunFixture.h"

namespace {

class UISettlementTest : public runtest::RunTest {
 protected:
  void TearDown() override {
    UISettlement::book = nullptr;
    RunTest::TearDown();
  }
  UISettlement& Panel() { return UISettlement::Attach(engine::RectTransform::Create("Page").transform()); }
};

struct PanelCase {
  const char* what;
  UISettlement::Progress booked;
  std::vector<std::pair<std::string, std::string>> levels;  // texts once each second has passed
  float finalFill;
  bool levelUp;
};

class PanelTest : public UISettlementTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTest, TheBarClimbsLevelByLevelAndThenHoldsOrCloses) {
  const PanelCase& c = GetParam();
  float seconds = -1.f;
  UISettlement::book = [&](float s) {
    seconds = s;
    return std::optional<UISettlement::Progress>(c.booked);
  };
  UISettlement& panel = Panel();
  panel.ScoreSettle(180.f);
  EXPECT_EQ(seconds, 180.f);
  ASSERT_TRUE(panel.Shown());
  for (size_t i = 0; i < c.levels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panel.LvTextLeft->text(), c.levels[i].first);
    EXPECT_EQ(panel.LvTextRight->text(), c.levels[i].second);
    Frames(61);  // one fill of one second (real time)
  }
  EXPECT_NEAR(panel.SliderValue->fillAmount(), c.finalFill, 0.02f);
  EXPECT_EQ(panel.LevelledUp(), c.levelUp);
  Frames(60 * 3);
  // A level-up waits for the close button; otherwise the panel closes 2.5 s after the bar.
  EXPECT_EQ(panel.Shown(), c.levelUp);
  if (c.levelUp) {
    EXPECT_TRUE(panel.Background->activeSelf());
    panel.ClosePage();
    EXPECT_FALSE(panel.Shown());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bookings, PanelTest,
    ::testing::Values(PanelCase{"two_levels_and_a_part", {false, 3, 0.5f, 2.3f},
                                {{"LV.3", "LV.4"}, {"LV.4", "LV.5"}, {"LV.5", "LV.6"}}, 0.3f, true},
                      PanelCase{"inside_the_level", {false, 3, 0.5f, 0.7f}, {{"LV.3", "LV.4"}}, 0.7f, false},
                      PanelCase{"at_the_top", {true, 0, 0.f, 0.f}, {{"LV.Max", "LV.Max"}}, 1.f, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(UISettlementTest, NothingBookedLeavesThePanelHidden) {
  UISettlement& unwired = Panel();
  unwired.ScoreSettle(60.f);
  EXPECT_FALSE(unwired.Shown());
  UISettlement::book = [](float) { return std::optional<UISettlement::Progress>(); };
  UISettlement& off = Panel();
  off.ScoreSettle(60.f);
  EXPECT_FALSE(off.Shown());
}

}  // namespace
