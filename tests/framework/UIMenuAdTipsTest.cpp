/*
 * Opens the ad tips menu through the manager and checks which action each press runs and when the
 * menu goes away. Show requests a panel and runs frames until the menu is an overlay; the tests
 * then press the panel's buttons or call the menu's handlers and read two counters. OK may run
 * repeatedly and keeps the menu open, while Close runs the cancel action once and starts a closing
 * state that ignores further presses. Showing the menu again ends that state. The last test covers
 * the text holder of a panel without the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/UIAdItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuAdTips.h"
#include "tests/framework/UIManagersFixture.h"

namespace {

// The ad tips menu of the game's template (assets/UI/MenuAdTips.json), opened through the manager.
class UIMenuAdTipsTest : public MenuTest {
 protected:
  // Both actions capture the caller's counters by reference, so these must live as long as the
  // menu can still run them. With the menu already an overlay the wait ends at once, and the same
  // instance comes back with the new panel and actions.
  UIMenuAdTips* Show(AdTipsKind kind, std::vector<std::string> texts, int& ok, int& cancel) {
    manager->ShowAdToast(kind, std::move(texts), [&ok] { ++ok; }, [&cancel] { ++cancel; });
    RunUntil([&] { return manager->IsOverlayMenu(MenuId::MenuAdTips); });
    return manager->GetMenu<UIMenuAdTips>(MenuId::MenuAdTips);
  }
  static engine::Button* ButtonOf(engine::RectTransform& panel, const char* name) {
    engine::Transform* t = panel.transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
  }
  static std::string Field(engine::RectTransform& panel, int index) {
    UIAdItem* holder = panel.GetComponent<UIAdItem>();
    if (!holder || static_cast<size_t>(index) >= holder->texts.size() || !holder->texts[index]) return "<none>";
    return holder->texts[static_cast<size_t>(index)]->text();
  }
};

TEST_F(UIMenuAdTipsTest, OKLeavesItOpenAndClosePressedTwiceCancelsOnce) {
  // Each pass builds and clears its own fixture. GoogleTest also calls SetUp before the body and
  // TearDown after it, so both run twice in a row at the ends.
  for (const float timeScale : {1.f, 0.f}) {
    SCOPED_TRACE(timeScale);
    SetUp();
    engine::Time::SetTimeScale(timeScale);
    int ok = 0, cancel = 0;
    UIMenuAdTips* tips = Show(AdTipsKind::Gold, {"x32"}, ok, cancel);
    ASSERT_NE(tips, nullptr);
    engine::RectTransform* panel = tips->shownPanel();
    ASSERT_NE(panel, nullptr);
    // The kind is the index into AdTips, so the enum's order and the template's panel order have
    // to match.
    EXPECT_EQ(panel, tips->AdTips[static_cast<size_t>(AdTipsKind::Gold)].get());
    EXPECT_EQ(Field(*panel, 0), "x32");

    ButtonOf(*panel, "Watch")->Press();
    ButtonOf(*panel, "Watch")->Press();
    EXPECT_EQ(ok, 2) << "each press asks again; the menu stays";
    RunFor(1.0);
    EXPECT_TRUE(manager->IsOverlayMenu(tips));

    // The first press runs cancel and starts closing. The second Close and the Watch press then
    // fall into the closing state, so the counters stay at 1 and 2.
    ButtonOf(*panel, "Close")->Press();
    ButtonOf(*panel, "Close")->Press();
    ButtonOf(*panel, "Watch")->Press();
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(ok, 2) << "ignored while closing";
    EXPECT_TRUE(tips->closing());
    // Shrinks for 0.25 s of real time, paused or not.
    RunFor(0.2);
    // At 0.2 s the 0.25 s shrink is still running; the next 0.1 s takes it to 0.3 s and past the
    // end.
    EXPECT_TRUE(manager->IsOverlayMenu(tips));
    EXPECT_LT(panel->transform().localScale().x, 0.9f) << "shrinking";
    RunFor(0.1);
    EXPECT_FALSE(manager->IsOverlayMenu(tips));
    EXPECT_FALSE(tips->gameObject().activeSelf());
    TearDown();
  }
}

TEST_F(UIMenuAdTipsTest, ShowingItAgainSwitchesThePanelAndReplacesTheActions) {
  int ok1 = 0, cancel1 = 0, ok2 = 0, cancel2 = 0;
  UIMenuAdTips* tips = Show(AdTipsKind::Speed2, {}, ok1, cancel1);
  engine::RectTransform* speed = tips->shownPanel();
  EXPECT_EQ(Show(AdTipsKind::UseSkill, {"3", "extra", "beyond the fields"}, ok2, cancel2), tips);
  engine::RectTransform* skill = tips->shownPanel();
  EXPECT_NE(skill, speed);
  EXPECT_FALSE(speed->gameObject().activeSelf());
  EXPECT_TRUE(skill->gameObject().activeSelf());
  EXPECT_EQ(Field(*skill, 0), "3") << "texts past the panel's fields are ignored";
  // OK has to come first: it leaves the menu open, so Close still counts. In the other order OK
  // would be ignored while closing.
  tips->onClickOK(0);
  tips->onClickClose(0);
  EXPECT_EQ(ok1 + cancel1, 0);
  EXPECT_EQ(ok2, 1);
  EXPECT_EQ(cancel2, 1);
}

TEST_F(UIMenuAdTipsTest, SetCloseUIClosesOnceWithoutTheCancelAction) {
  int ok = 0, cancel = 0;
  UIMenuAdTips* tips = Show(AdTipsKind::Box, {}, ok, cancel);
  tips->SetCloseUI();
  tips->SetCloseUI();
  tips->onClickClose(0);
  // 0.3 s outlasts the 0.25 s shrink.
  RunFor(0.3);
  EXPECT_FALSE(manager->IsOverlayMenu(tips));
  EXPECT_EQ(cancel, 0);
  // Shown again: the closing state is gone.
  tips = Show(AdTipsKind::Box, {}, ok, cancel);
  EXPECT_FALSE(tips->closing());
  tips->onClickClose(0);
  EXPECT_EQ(cancel, 1);
}

TEST_F(UIMenuAdTipsTest, EveryKindHasAPanelWithItsButtonsWired) {
  int ok = 0, cancel = 0;
  UIMenuAdTips* tips = Show(AdTipsKind::Speed2, {}, ok, cancel);
  for (int k = 0; k < kAdTipsKindCount; ++k) {
    SCOPED_TRACE(k);
    engine::RectTransform* panel = tips->AdTips[static_cast<size_t>(k)].get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetComponent<UIAdItem>(), nullptr);
    ASSERT_NE(ButtonOf(*panel, "Watch"), nullptr);
    ASSERT_NE(ButtonOf(*panel, "Close"), nullptr);
    // The previous pass ended with Close, so the menu is still closing here. ShowToast has to
    // clear that state, or the Watch press below would be ignored and ok would fall behind k + 1.
    tips->ShowToast(static_cast<AdTipsKind>(k), false, {"v"}, [&ok] { ++ok; }, [&cancel] { ++cancel; });
    EXPECT_EQ(tips->shownPanel(), panel);
    EXPECT_EQ(Field(*panel, 0), "v");
    ButtonOf(*panel, "Watch")->Press();
    ButtonOf(*panel, "Close")->Press();
    EXPECT_EQ(ok, k + 1);
    EXPECT_EQ(cancel, k + 1);
  }
}

TEST(UIAdItemTest, AnIndexBeyondItsFieldsIsIgnored) {
  engine::GameObject& panel = engine::GameObject::Create("Panel");
  UIAdItem& item = panel.AddComponent<UIAdItem>();
  engine::Text& first = engine::GameObject::Create("First", &panel.transform()).AddComponent<engine::Text>();
  // One filled slot and one empty slot: index 1 meets the null entry, 2 lies past the end and -1
  // before the start. None of them may change the first text.
  item.texts = {&first, nullptr};
  item.SetText(0, "x30");
  item.SetText(1, "no field");
  item.SetText(2, "beyond");
  item.SetText(-1, "before");
  EXPECT_EQ(first.text(), "x30");
  engine::DestroyImmediate(&panel);
}

}  // namespace
