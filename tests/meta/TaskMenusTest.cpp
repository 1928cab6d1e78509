// The task menus from their templates: the daily list follows the reports and its claim button
// grants, marks and counts once; the new-player menu opens on the newest open day with later days
// locked, claims add their score to the bar and boxes, a reached box grants once and then only
// shows its contents; and a headless screenshot of both menus shows their rows and buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "framework/UISelectButton.h"
#include "meta/MenuDailyTask.h"
#include "meta/MenuNewPlayerTask.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIMissionItem.h"
#include "meta/UIShowItemBase.h"
#include "tests/meta/MissionFixture.h"
#include "tests/run/ScreenChecks.h"

namespace {

using missiontest::MissionTest;

// The offscreen target and the screen checks both take their size from this pair, so what is
// rendered and what is measured agree.
constexpr int kWidth = 640;
constexpr int kHeight = 1136;

// Fixture for both menus: setup registers their template readers and a small text table, and the
// helpers collect visible rows, press buttons and wait for the reward display. The screenshot
// fixture below builds on it.
class TaskMenusTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    MenuDailyTask::RegisterTemplateReaders();
    MenuNewPlayerTask::RegisterTemplateReaders();
    UIMenuGetGoods::RegisterTemplateReaders();
    // The text table is reached through a static accessor and outlasts a single test, so it is
    // emptied before filling and again in TearDown. The tests compare against these strings: {0}
    // becomes the argument, so "Defeat {0} monsters" with 3 reads "Defeat 3 monsters".
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    texts.AddLanguage("en", {{"Txt_Mission_KillMonsters", "Defeat {0} monsters"},
                             {"Txt_Task_Claim", "Claim"},
                             {"Txt_Task_Claimed", "Claimed"},
                             {"Txt_Task_Day", "Day {0}"}});
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  }
  void TearDown() override {
    engine::Localization::Main().Clear();
    MissionTest::TearDown();
  }
  // Skips empty references and inactive rows but keeps the list's order, so index 0 is the first
  // visible row. The pointers own nothing and the result is a snapshot: call it again after
  // something changes the list.
  static std::vector<UIMissionItem*> Shown(const std::vector<engine::Ref<UIMissionItem>>& items) {
    std::vector<UIMissionItem*> out;
    for (const engine::Ref<UIMissionItem>& row : items)
      if (row && row->gameObject().activeSelf()) out.push_back(row.get());
    return out;
  }
  // Goes through the Button component, as a tap would. The object must carry one, since the lookup
  // is not checked for null.
  static void Press(engine::GameObject& object) { object.GetComponent<engine::Button>()->Press(); }
  UIMenuGetGoods* Goods() { return menus->GetMenu<UIMenuGetGoods>(MenuId::MenuGetGoods); }
  // Frames until the reward display is shown (its template loads on a reader thread).
  bool GoodsShown() {
    // Up to 10000 passes of at least 1 ms each, so a display that never comes fails after ten
    // seconds or more instead of hanging. The sleep gives the reader thread time, and the frame
    // lets the game take up what it loaded.
    for (int i = 0; i < 10000; ++i) {
      if (Goods() && Goods()->gameObject().activeInHierarchy()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return false;
  }
};

TEST_F(TaskMenusTest, TheDailyListFollowsReportsAndItsClaimButtonGrantsOnce) {
  MenuDailyTask* menu = Open<MenuDailyTask>(MenuId::MenuDailyTask);
  ASSERT_NE(menu, nullptr);
  std::vector<UIMissionItem*> rows = Shown(menu->Items);
  ASSERT_EQ(rows.size(), Missions().DailyMissionConfig.size());
  UIMissionItem& kill = *rows[0];
  EXPECT_EQ(kill.TxtDesc->text(), "Defeat 3 monsters");
  EXPECT_EQ(kill.TxtScore->text(), "X10");
  EXPECT_EQ(kill.Diamond->ItemName->text(), "x7") << "the diamonds the claim gives";
  EXPECT_EQ(kill.TxtProgress->text(), "0/3");
  EXPECT_FALSE(kill.BtnGet->activeSelf());

  for (int i = 0; i < 3; ++i) Report(MissionKind::KillMonsters);
  EXPECT_EQ(kill.TxtProgress->text(), "3/3") << "the list follows the reports";
  EXPECT_FLOAT_EQ(kill.Slider, 1.f);
  ASSERT_TRUE(kill.BtnGet->activeSelf());
  EXPECT_FALSE(kill.GetObj->activeSelf());

  // Read right before the press, so the difference of 7 comes from the claim alone.
  const int diamonds = Profile().DiamondNumber;
  Press(*kill.BtnGet);
  EXPECT_EQ(Profile().DiamondNumber, diamonds + 7);
  EXPECT_FALSE(kill.BtnGet->activeSelf());
  EXPECT_TRUE(kill.GetObj->activeSelf());
  EXPECT_EQ(rows[2]->TxtProgress->text(), "1/2") << "the all-daily-tasks mission counts the claim";
  // The button is hidden by now, so the handler is called directly. This shows that the claim
  // itself refuses a repeat and does not rely on the button being gone.
  kill.OnClickItem();  // a stale press after the claim
  EXPECT_EQ(Profile().DiamondNumber, diamonds + 7) << "a second claim grants nothing";

  Restart();
  EXPECT_EQ(Profile().DiamondNumber, diamonds + 7);
  EXPECT_TRUE(M(101).IsGet());
  EXPECT_EQ(M(103).CurValue(), 1);
}

TEST_F(TaskMenusTest, TheNewPlayerMenuOpensOnTheNewestDayAndLocksLaterOnes) {
  struct Case {
    int daysLater;
    int selected;
  };
  // The fixture's clock at the start counts as day 0. Each case moves it by whole days of 86400
  // seconds, so two days later is registered + 172800 and tab index 2 is expected.
  const int64_t registered = now;
  for (const Case& c : {Case{0, 0}, Case{2, 2}}) {
    now = registered + int64_t{86400} * c.daysLater;
    MenuNewPlayerTask* menu = Open<MenuNewPlayerTask>(MenuId::MenuNewPlayerTask);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Btns.size(), 3u);
    EXPECT_EQ(menu->SelectedDay, c.selected) << c.daysLater << " days later";
    // A tab is locked exactly when its index is above the selected day, and its button is then not
    // interactable. With day 0 selected tabs 1 and 2 are locked; with day 2 none is.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(menu->LockBtns[static_cast<size_t>(i)]->activeSelf(), i > c.selected) << "tab " << i;
      EXPECT_EQ(menu->Btns[static_cast<size_t>(i)]->gameObject().GetComponent<engine::Button>()->interactable(),
                i <= c.selected)
          << "tab " << i;
    }
    EXPECT_EQ(menu->Btns[0]->text->text(), "Day 1");
    const size_t rows = Shown(menu->Items).size();
    EXPECT_EQ(rows, Missions().NewPlayerMissionConfig[static_cast<size_t>(c.selected)].missions.size());
    menu->UIResponse_Close();
    Frames(1);
  }
  // Back on the first day, tab 1 is locked. Its handler is called directly, past the disabled
  // button, so the refusal must come from the handler.
  now = registered;
  MenuNewPlayerTask* menu = Open<MenuNewPlayerTask>(MenuId::MenuNewPlayerTask);
  menu->OnClickBtns(1);
  EXPECT_EQ(menu->SelectedDay, 0) << "a day not open yet is not shown";
}

TEST_F(TaskMenusTest, ANewPlayerClaimMovesTheScoreBarAndTheBoxes) {
  // Starts below the first box, so one claim carries the score across it: 90 + 40 = 130 reaches
  // box 0 and leaves box 1 below.
  ASSERT_TRUE(SaveManager::NewTaskScore.Set(90));
  Complete(1);
  MenuNewPlayerTask* menu = Open<MenuNewPlayerTask>(MenuId::MenuNewPlayerTask);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->BoxLooks[0], MenuNewPlayerTask::kBelow);
  // The reference binds to the row object, not to the temporary vector, so it stays usable after
  // this statement. With no visible row, at() throws instead of reading past the end.
  UIMissionItem& row = *Shown(menu->Items).at(0);
  ASSERT_TRUE(row.BtnGet->activeSelf());
  Press(*row.BtnGet);
  EXPECT_EQ(SaveManager::NewTaskScore.Get(), 130);
  EXPECT_EQ(menu->TxtScore->text(), "130");
  // One whole eighth of the bar plus three tenths of the next: 0.125 + 0.0375 = 0.1625 at a score
  // of 130.
  EXPECT_NEAR(menu->SliderScore, 1.f / 8 + 0.3f / 8, 1e-6f);
  EXPECT_EQ(menu->BoxLooks[0], MenuNewPlayerTask::kReached);
  EXPECT_EQ(menu->BoxLooks[1], MenuNewPlayerTask::kBelow);
  EXPECT_TRUE(Shown(menu->Items).at(0)->GetObj->activeSelf());
  Restart();
  EXPECT_EQ(SaveManager::NewTaskScore.Get(), 130) << "the score is stored with the mark";
  EXPECT_TRUE(M(1).IsGet());
}

TEST_F(TaskMenusTest, AReachedBoxGrantsOnceThenOnlyShowsItsContents) {
  ASSERT_TRUE(SaveManager::NewTaskScore.Set(150));
  MenuNewPlayerTask* menu = Open<MenuNewPlayerTask>(MenuId::MenuNewPlayerTask);
  ASSERT_NE(menu, nullptr);
  // Taken once before all clicks, so goldsGained is a running total. The third click expects 10
  // again, not 20, which proves the opened box paid nothing more.
  const int golds = Profile().GoldsNumber;
  struct Click {
    int box;
    GetGoodsMode mode;
    int goldsGained;
    int look;  // of the box afterwards
  };
  // The order matters: a box not reached, a reached box, then the same box again once opened. At
  // 150 points box 0 is reached and box 1 is not.
  for (const Click& c : {Click{1, GetGoodsMode::SeeGoods, 0, MenuNewPlayerTask::kBelow},
                         Click{0, GetGoodsMode::GetGoods, 10, MenuNewPlayerTask::kOpened},
                         Click{0, GetGoodsMode::SeeGoods, 10, MenuNewPlayerTask::kOpened}}) {
    Press(menu->BoxItems[static_cast<size_t>(c.box)]->gameObject());
    ASSERT_TRUE(GoodsShown()) << "box " << c.box;
    EXPECT_EQ(Goods()->Mode, c.mode) << "box " << c.box;
    EXPECT_EQ(Profile().GoldsNumber, golds + c.goldsGained) << "box " << c.box;
    EXPECT_EQ(menu->BoxLooks[static_cast<size_t>(c.box)], c.look) << "box " << c.box;
    // The display must be gone before the next click, or GoodsShown could return at once on the
    // one left from this box.
    Goods()->UIResponse_Close();
    Frames(1);
  }
}

// --- the screenshot ---

class TaskMenusShotTest : public TaskMenusTest {
 protected:
  // The renderer is installed only once the target is valid, and the menus are set up after both.
  // TearDown undoes this in reverse, so the target outlives everything that draws to it.
  void SetUp() override {
    target = std::make_unique<engine::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->valid());
    engine::RenderSystem::Install();
    TaskMenusTest::SetUp();
  }
  void TearDown() override {
    TaskMenusTest::TearDown();
    engine::RenderSystem::ResetForTests();
    target.reset();
  }
  // A failed save is reported here but does not stop the test. The caller has to check the
  // optional before using the image.
  std::optional<engine::Image> Shot(const std::string& name) {
    Frames(20);  // past the opening animation
    const std::string path = dir / name;
    EXPECT_TRUE(target->renderer().SaveScreenshot(path));
    return engine::Image::Load(path);
  }

  static constexpr screencheck::Screen screen{kWidth, kHeight};
  std::unique_ptr<engine::OffscreenTarget> target;
};

TEST_F(TaskMenusShotTest, TheDailyMenuShowsItsRowsAndAClaimButton) {
  // Reported before the menu opens, so the first row already has its claim button and a full bar,
  // both of which are looked for in the picture.
  for (int i = 0; i < 3; ++i) Report(MissionKind::KillMonsters);
  MenuDailyTask* menu = Open<MenuDailyTask>(MenuId::MenuDailyTask);
  ASSERT_NE(menu, nullptr);
  auto shot = Shot("daily_tasks.png");
  ASSERT_TRUE(shot);
  std::vector<UIMissionItem*> rows = Shown(menu->Items);
  ASSERT_EQ(rows.size(), 4u);
  for (UIMissionItem* row : rows) screen.ExpectDrawn(*shot, row->gameObject(), row->gameObject().name());
  UIMissionItem& kill = *rows[0];
  const engine::Color rowColour = kill.gameObject().GetComponent<engine::UIImage>()->color();
  screen.ExpectDrawn(*shot, *kill.BtnGet, "claim button");
  EXPECT_GT(screen.Ink(*shot, *kill.TxtDesc, rowColour), 20) << "the description's letters";
  EXPECT_GT(screen.Ink(*shot, *kill.TxtProgress, rowColour), 5) << "the progress count";
  EXPECT_GT(screen.Ink(*shot, *kill.TxtScore, rowColour), 5) << "the score";
  screen.ExpectDrawn(*shot, kill.SliderFill->gameObject(), "a full bar");
}

TEST_F(TaskMenusShotTest, TheNewPlayerMenuShowsTabsBarBoxesAndRows) {
  ASSERT_TRUE(SaveManager::NewTaskScore.Set(250));
  MenuNewPlayerTask* menu = Open<MenuNewPlayerTask>(MenuId::MenuNewPlayerTask);
  ASSERT_NE(menu, nullptr);
  auto shot = Shot("new_player_tasks.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(menu->Btns.size(), 3u);
  screen.ExpectDrawn(*shot, menu->Btns[0]->gameObject(), "the open day's tab");
  EXPECT_GT(screen.Ink(*shot, *menu->Btns[0]->text), 5) << "the open day's caption";
  // Starts at 1 because the first day is open and its lock is hidden.
  for (size_t i = 1; i < menu->LockBtns.size(); ++i)
    screen.ExpectDrawn(*shot, *menu->LockBtns[i], "the lock of tab " + std::to_string(i));
  for (size_t i = 0; i < menu->BoxItems.size(); ++i)
    screen.ExpectDrawn(*shot, menu->BoxItems[i]->gameObject(), "box " + std::to_string(i));
  screen.ExpectDrawn(*shot, menu->SliderFill->gameObject(), "the score bar's fill");
  for (UIMissionItem* row : Shown(menu->Items)) screen.ExpectDrawn(*shot, row->gameObject(), row->gameObject().name());
  EXPECT_GT(screen.Ink(*shot, *menu->TxtScore), 5) << "the score";
}

}  // namespace
