/*
 * Checks the manager's two prompts that end in a callback: the gold offer made when a price can't
 * be paid, and the paged tutorial dialog. The fixture replaces the manager's gold links with a
 * plain level and a list, so a test reads back what the manager stored and paid. An offer runs
 * from ShowGoldNotEnough through the overlay menu to a recorded ad request, and nothing is paid
 * until the test runs that request's completion itself. The tutorial tests swap in a dialog that
 * keeps its finish callback, so the test decides when a page ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/UIAdItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuAdTips.h"
#include "framework/UIMenuToast.h"
#include "framework/UIToastItem.h"
#include "framework/UIMenuTeachDialog.h"
#include "tests/framework/UIManagersFixture.h"

namespace {

class UIManagersOffersTest : public MenuTest {
 protected:
  // The links are set after the base SetUp, which empties them. The level and the list are reset
  // here as well because a test may call SetUp again for each of its rows.
  void SetUp() override {
    MenuTest::SetUp();
    storedLevel = 0;
    golds.clear();
    UIManagers::Links& l = UIManagers::links();
    l.getBuyGoldsLevel = [this] { return storedLevel; };
    l.setBuyGoldsLevel = [this](int32_t level) { storedLevel = level; };
    l.updateGolds = [this](int32_t added) { golds.push_back(added); };
    Frames(1);
  }
  // The menu loads over several frames, so this runs frames until it is an overlay. The callbacks
  // hold `ok` and `cancel` by reference, so both counters must outlive the offer.
  UIMenuAdTips* OfferFor(int price, int& ok, int& cancel) {
    manager->ShowGoldNotEnough(price, [&ok] { ++ok; }, [&cancel] { ++cancel; });
    RunUntil([&] { return manager->IsOverlayMenu(MenuId::MenuAdTips); });
    return manager->GetMenu<UIMenuAdTips>(MenuId::MenuAdTips);
  }
  static std::string OfferText(UIMenuAdTips& tips) {
    const UIAdItem* holder = tips.shownPanel() ? tips.shownPanel()->GetComponent<UIAdItem>() : nullptr;
    return holder && !holder->texts.empty() && holder->texts[0] ? holder->texts[0]->text() : "<none>";
  }

  int storedLevel = 0;
  std::vector<int> golds;
};

TEST_F(UIManagersOffersTest, TheGoldOfferPriceRisesByLevelAndPastTheTable) {
  // A level asked as 0 reads the stored one: stored 27 and asked 27 both give 635. From there each
  // level adds 49, so level 40 costs 635 + 13 x 49 = 1272. No row has both levels above zero.
  const std::tuple<int, int, int> rows[] = {
      // stored level, level asked, price
      {0, 0, 30}, {27, 0, 635}, {5, 0, 47}, {0, 1, 32}, {0, 27, 635}, {0, 28, 684}, {0, 29, 733}, {0, 40, 1272},
  };
  for (const auto& [stored, level, price] : rows) {
    storedLevel = stored;
    EXPECT_EQ(UIManagers::GetCurBuyGold(level), price) << "stored " << stored << ", level " << level;
  }
}

TEST_F(UIManagersOffersTest, AnExpensivePriceOffersTheNextLevelAndRaisesItOnlyWhenTheAdCompletes) {
  struct Row {
    int price;
    std::string offer;
    int gold;
    int levelAfter;
  };
  // 30 x 33 / 100 = 9: from 9 on, the next level's offer.
  for (const Row& row : {Row{8, "x30", 30, 0}, Row{9, "x32", 32, 1}}) {
    SCOPED_TRACE(row.price);
    // Each row starts from a fresh engine. The test framework has already run SetUp once and runs
    // TearDown once more at the end, so both must bear being run twice in a row.
    SetUp();
    int ok = 0, cancel = 0;
    UIMenuAdTips* tips = OfferFor(row.price, ok, cancel);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->kind(), AdTipsKind::Gold);
    EXPECT_EQ(OfferText(*tips), row.offer);

    tips->onClickOK(0);
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].kind, 3) << "a rewarded ad";
    RunFor(0.5);
    EXPECT_TRUE(manager->IsOverlayMenu(tips)) << "waiting for the ad";
    EXPECT_EQ(storedLevel, 0) << "not before the ad completes";
    EXPECT_TRUE(golds.empty());
    EXPECT_EQ(ok, 0);

    // Level, gold and the caller's callback are all settled inside this call, with no frame in
    // between. The menu is merely closing by then and leaves the overlays some frames later.
    ads[0].completed();
    EXPECT_EQ(storedLevel, row.levelAfter);
    EXPECT_EQ(golds, (std::vector<int>{row.gold}));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(tips->closing());
    // The next frame a floating copy of the toast tells the gold.
    ASSERT_TRUE(RunUntil([&] { return !Copies().empty(); }, 5));
    UIMenuToast* told = Copies()[0];
    EXPECT_EQ(told->kind(), ToastKind::Tips4);
    EXPECT_EQ(told->seconds(), 3.f);
    EXPECT_EQ(told->text(), GameUtils::Localize(UIManagers::kGoldObtainedText, row.gold));
    // If the text lost its placeholder, both sides of the comparison above would lack the number
    // alike; this check would still fail.
    EXPECT_NE(told->text().find(std::to_string(row.gold)), std::string::npos);
    EXPECT_EQ(told->shownPanel()->text->text(), told->text());
    RunFor(0.3);
    EXPECT_FALSE(manager->IsOverlayMenu(tips));
    TearDown();
  }
}

TEST_F(UIManagersOffersTest, ADeclinedOfferRunsTheCallersCancelAndChangesNothing) {
  int ok = 0, cancel = 0;
  // 100 is past the threshold of 9, so this is the offer that would raise the level to 1; a stored
  // level still at 0 shows that declining doesn't.
  UIMenuAdTips* tips = OfferFor(100, ok, cancel);
  tips->onClickClose(0);
  EXPECT_EQ(cancel, 1);
  EXPECT_TRUE(ads.empty());
  RunFor(0.3);
  EXPECT_FALSE(manager->IsOverlayMenu(tips));
  EXPECT_EQ(storedLevel, 0);
  EXPECT_TRUE(golds.empty());
}

// Records each page it is told to show and never finishes one by itself. `shown` is static and
// outlives the dialog, so a test clears it before it counts pages.
class FakeDialog : public UIMenuTeachDialog {
 public:
  struct Page {
    TeachDialogType kind;
    int page, icon;
  };
  static inline std::vector<Page> shown;
  std::function<void()> finish;

  void ShowUI(TeachDialogType kind, int page, int icon, std::function<void()> onFinished) override {
    shown.push_back({kind, page, icon});
    finish = std::move(onFinished);
  }
  int GetPageCount(TeachDialogType kind) const override { return kind == TeachDialogType::Fail ? 1 : 3; }
};

TEST_F(UIManagersOffersTest, TheTutorialDialogShowsItsPagesWithAlternatingIconsThenCallsBack) {
  engine::UITemplates::Register("MenuDialog.prefab", [](engine::GameObject& o) {
    engine::RectTransform::Of(o);
    o.AddComponent<FakeDialog>().MenuID = MenuId::MenuDialog;
  });
  struct Row {
    TeachDialogType kind;
    int icon;
    std::vector<std::pair<int, int>> pages;  // page, icon
  };
  // The icons follow (icon + page) % 2: starting at 1 gives 1, 0, 1, and starting at 3 gives 1 on
  // page 0.
  const Row rows[] = {
      {TeachDialogType::Start, 1, {{0, 1}, {1, 0}, {2, 1}}},
      {TeachDialogType::Prop, 0, {{0, 0}, {1, 1}, {2, 0}}},
      {TeachDialogType::Fail, 3, {{0, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    FakeDialog::shown.clear();
    int finished = 0;
    manager->ShowTeach(row.kind, row.icon, [&finished] { ++finished; });
    for (size_t i = 0; i < row.pages.size(); ++i) {
      ASSERT_TRUE(RunUntil([&] { return FakeDialog::shown.size() == i + 1; }));
      EXPECT_EQ(FakeDialog::shown[i].kind, row.kind);
      EXPECT_EQ(FakeDialog::shown[i].page, row.pages[i].first);
      EXPECT_EQ(FakeDialog::shown[i].icon, row.pages[i].second);
      EXPECT_EQ(finished, 0);
      FakeDialog* dialog = manager->GetMenu<FakeDialog>(MenuId::MenuDialog);
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(manager->IsOverlayMenu(dialog));
      // The callback is moved out before it runs, because it may lead to ShowUI, which assigns
      // `finish` anew while the old function would still be running.
      auto finish = std::move(dialog->finish);
      finish();
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(FakeDialog::shown.size(), row.pages.size());
  }
}

// The dialog holds one closing callback: a tutorial asked for while another shows takes over, and
// only its own completion runs.
TEST_F(UIManagersOffersTest, ATutorialAskedForMidwayTakesOverTheDialog) {
  engine::UITemplates::Register("MenuDialog.prefab", [](engine::GameObject& o) {
    engine::RectTransform::Of(o);
    o.AddComponent<FakeDialog>().MenuID = MenuId::MenuDialog;
  });
  FakeDialog::shown.clear();
  int first = 0, second = 0;
  manager->ShowTeach(TeachDialogType::Start, 0, [&first] { ++first; });
  ASSERT_TRUE(RunUntil([] { return FakeDialog::shown.size() == 1; }));
  FakeDialog* dialog = manager->GetMenu<FakeDialog>(MenuId::MenuDialog);
  ASSERT_NE(dialog, nullptr);
  auto finish = std::move(dialog->finish);
  finish();  // the second page of the first
  ASSERT_TRUE(RunUntil([] { return FakeDialog::shown.size() == 2; }));
  // The first tutorial is on its second page of three here, so it still has a page and a
  // completion to come, and neither may appear.
  manager->ShowTeach(TeachDialogType::Fail, 1, [&second] { ++second; });
  ASSERT_TRUE(RunUntil([] { return FakeDialog::shown.size() == 3; }));
  EXPECT_EQ(FakeDialog::shown[2].kind, TeachDialogType::Fail);
  EXPECT_EQ(FakeDialog::shown[2].page, 0);
  finish = std::move(dialog->finish);
  finish();
  // Further frames give a leftover page of the first tutorial the chance to show up before the
  // count is checked.
  RunFor(0.1);
  EXPECT_EQ(FakeDialog::shown.size(), 3u);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
