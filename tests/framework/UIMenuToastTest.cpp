/*
 * Shows messages through the manager and checks which of the ok, cancel and close actions run, how
 * often and when. A showing ends by a press, by its automatic closing time or by the end of a
 * floating animation; whichever comes first picks ok or cancel, and close runs once after the menu
 * is gone. ShowToast uses the one registered menu and replaces what it shows, while CreateToast
 * makes separate copies that destroy themselves. While a request is still opening, the manager is
 * busy and drops further requests. Times are in real seconds, so the tests also run at time scale
 * 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuToast.h"
#include "framework/UIToastItem.h"
#include "tests/framework/UIManagersFixture.h"

namespace {

// The toast menu of the game's template (assets/UI/MenuToast.json), opened through the manager.
class UIMenuToastTest : public MenuTest {
 protected:
  // The actions hold references to these counters, so an instance must outlive the toast it was
  // passed to.
  struct Counts {
    int ok = 0, cancel = 0, close = 0;
  };

  // Waits until the menu is an overlay, since opening can take several frames. If the toast is
  // already showing, the wait ends at once and the same instance is returned with its new content.
  UIMenuToast* Show(ToastKind kind, float seconds, Counts& counts, std::string text = "Hello") {
    manager->ShowToast(
        kind, std::move(text), seconds, [&counts] { ++counts.ok; }, [&counts] { ++counts.cancel; },
        [&counts] { ++counts.close; });
    RunUntil([&] { return manager->IsOverlayMenu(MenuId::MenuToast); });
    return manager->GetMenu<UIMenuToast>(MenuId::MenuToast);
  }
  // Looks only in the panel now shown; gives null when no panel is shown or the child has no
  // button.
  static engine::Button* ButtonOf(UIMenuToast& toast, const char* name) {
    engine::Transform* t = toast.shownPanel() ? toast.shownPanel()->transform().Find(name) : nullptr;
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
  }
};

TEST_F(UIMenuToastTest, EachShowingRunsOneOfItsActionsOnceAndClosesOnTime) {
  enum class Press { None, OK, Close };
  // One showing with its expected outcome. Times count from the moment Show returns, on unscaled
  // time.
  struct Row {
    const char* what;
    ToastKind kind;
    float seconds;  // automatic closing; 0 or less: none
    Press press;
    double pressAt;
    int ok, cancel;
    double goneFrom, goneTo;  // seconds after showing; -1: stays
  };
  // Closing takes 0.25 s: a press at 0.5 is gone at 0.75, and an automatic close at 2 is gone at
  // 2.25. Tips2 and Tips4 float away at 3.0 with the cancel action. In the "while closing by
  // itself" rows cancel has already run at 1.0, so the press at 1.1 changes nothing, even if it is
  // OK. When timer and float both end at 3 s, either may win, hence the range 3.0 to 3.25.
  const Row rows[] = {
      {"question answered", ToastKind::Tips3, -1.f, Press::OK, 0.5, 1, 0, 0.75, 0.75},
      {"question declined", ToastKind::Tips3, -1.f, Press::Close, 0.5, 0, 1, 0.75, 0.75},
      {"floating message", ToastKind::Tips2, -1.f, Press::None, 0, 0, 1, 3.0, 3.0},
      {"floating gold message", ToastKind::Tips4, -1.f, Press::None, 0, 0, 1, 3.0, 3.0},
      {"timed message", ToastKind::Tips1, 2.f, Press::None, 0, 0, 1, 2.25, 2.25},
      {"timed message answered", ToastKind::Tips1, 2.f, Press::OK, 1.0, 1, 0, 1.25, 1.25},
      {"timed message declined", ToastKind::Tips1, 2.f, Press::Close, 1.0, 0, 1, 1.25, 1.25},
      {"close while closing by itself", ToastKind::Tips3, 1.f, Press::Close, 1.1, 0, 1, 1.25, 1.25},
      {"OK while closing by itself", ToastKind::Tips3, 1.f, Press::OK, 1.1, 0, 1, 1.25, 1.25},
      {"timed before the float ends", ToastKind::Tips2, 2.f, Press::None, 0, 0, 1, 2.25, 2.25},
      {"timed with the float", ToastKind::Tips4, 3.f, Press::None, 0, 0, 1, 3.0, 3.25},
      {"floating answered", ToastKind::Tips2, -1.f, Press::OK, 2.0, 1, 0, 2.25, 2.25},
      {"untimed message", ToastKind::Tips1, -1.f, Press::None, 0, 0, 0, -1, -1},
  };
  constexpr double kFrame = 1.0 / 60.0;
  for (const float timeScale : {1.f, 0.f}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.what << " at time scale " << timeScale);
      SetUp();
      engine::Time::SetTimeScale(timeScale);
      Counts counts;
      UIMenuToast* toast = Show(row.kind, row.seconds, counts);
      ASSERT_NE(toast, nullptr);
      EXPECT_EQ(toast->shownPanel(), toast->toastObjs[static_cast<size_t>(row.kind)].get());
      // Only the Tips3 panel comes with the background.
      EXPECT_EQ(toast->bg->activeSelf(), row.kind == ToastKind::Tips3);
      const double shownAt = engine::Time::unscaledTime();
      double goneAt = -1;
      bool pressed = false;
      // 5 s is well past the latest expected end of 3.25 s, so a toast still there really stays.
      while (engine::Time::unscaledTime() - shownAt < 5.0) {
        const double now = engine::Time::unscaledTime() - shownAt;
        // The small tolerance keeps rounding in the summed frame times from delaying the press by
        // a frame; the flag limits it to one.
        if (row.press != Press::None && !pressed && now >= row.pressAt - 1e-9) {
          pressed = true;
          if (row.press == Press::OK) toast->onClickOK(0);
          else toast->onClickClose(0);
        }
        if (goneAt < 0 && !manager->IsOverlayMenu(toast)) {
          // Only the first frame without the toast counts, so the time is not overwritten later.
          goneAt = now;
          // Later presses do nothing.
          toast->onClickOK(0);
          toast->onClickClose(0);
        }
        Frames(1);
      }
      EXPECT_EQ(counts.ok, row.ok);
      EXPECT_EQ(counts.cancel, row.cancel);
      if (row.goneFrom < 0) {
        // goneAt keeps its start value of -1 when the toast was an overlay in each checked frame.
        EXPECT_LT(goneAt, 0.0) << "stays";
        EXPECT_EQ(counts.close, 0);
      } else {
        EXPECT_GE(goneAt, row.goneFrom - 1e-6);
        // Allows three frames, 0.05 s, for work that is noticed only on frame boundaries: an end
        // at 0.75 passes up to 0.80.
        EXPECT_LE(goneAt, row.goneTo + 3 * kFrame);
        EXPECT_EQ(counts.close, 1) << "the close action runs once, after closing";
        EXPECT_FALSE(toast->gameObject().activeSelf());
      }
      TearDown();
    }
  }
}

TEST_F(UIMenuToastTest, TheTemplatesPanelsCarryTheirTextAndWiredButtons) {
  Counts counts;
  UIMenuToast* toast = Show(ToastKind::Tips3, -1.f, counts, "Continue?");
  ASSERT_NE(toast, nullptr);
  for (int k = 0; k < kToastKindCount; ++k) {
    SCOPED_TRACE(k);
    UIToastItem* panel = toast->toastObjs[static_cast<size_t>(k)].get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->text.get(), nullptr);
    // All panels are present in the template, but only the one of the requested kind is active.
    EXPECT_EQ(panel->gameObject().activeSelf(), k == static_cast<int>(ToastKind::Tips3));
  }
  EXPECT_EQ(toast->shownPanel()->text->text(), "Continue?");
  // The pop-in changes the scale and not the position, so the panel already stands at its home
  // position.
  EXPECT_EQ(toast->homePosition(ToastKind::Tips3),
            engine::RectTransform::Find(toast->shownPanel()->transform())->anchoredPosition());
  // Pops in over 0.25 s.
  EXPECT_LT(toast->shownPanel()->transform().localScale().x, 0.5f);
  RunFor(0.3);
  EXPECT_NEAR(toast->shownPanel()->transform().localScale().x, 1.f, 1e-4);

  engine::Button* ok = ButtonOf(*toast, "OK");
  engine::Button* close = ButtonOf(*toast, "Close");
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(close, nullptr);
  // OK runs its action and starts the closing, so the Close press right after it is ignored and
  // cancel stays 0.
  ok->Press();
  close->Press();
  EXPECT_EQ(counts.ok, 1);
  EXPECT_EQ(counts.cancel, 0);
  // Waits out the 0.25 s closing; the close action has run by then.
  RunFor(0.3);
  EXPECT_FALSE(manager->IsOverlayMenu(toast));
  EXPECT_EQ(counts.close, 1);

  // Showing it again clears the closing state.
  Counts again;
  toast = Show(ToastKind::Tips1, -1.f, again);
  ButtonOf(*toast, "Close")->Press();
  // Had the closing state survived, this press would have been ignored and the count would be 0.
  EXPECT_EQ(again.cancel, 1);
}

TEST_F(UIMenuToastTest, ShowingTheToastAgainReplacesTheMessageAndItsActions) {
  Counts first, second;
  UIMenuToast* toast = Show(ToastKind::Tips1, 2.f, first, "first");
  RunFor(1.0);
  UIMenuToast* same = Show(ToastKind::Tips3, -1.f, second, "second");
  EXPECT_EQ(same, toast);
  EXPECT_EQ(toast->kind(), ToastKind::Tips3);
  EXPECT_EQ(toast->shownPanel()->text->text(), "second");
  EXPECT_FALSE(toast->toastObjs[0]->gameObject().activeSelf());
  // The first showing would have closed itself at 2 s. The clock now stands at 1 + 3 = 4 s, so a
  // timer left over from it would have fired.
  RunFor(3.0);
  EXPECT_EQ(first.cancel + first.ok + first.close, 0) << "the first showing's automatic closing is gone";
  EXPECT_TRUE(manager->IsOverlayMenu(toast));
  toast->onClickOK(0);
  RunFor(0.3);
  EXPECT_EQ(second.ok, 1);
  EXPECT_EQ(second.close, 1);
}

// The toast has both a float and a 2 s timer pending when it is hidden at 0.5 s. Another 4 s would
// be enough for either to finish, yet neither action runs.
TEST_F(UIMenuToastTest, AHiddenToastRunsNoRoutines) {
  Counts counts;
  UIMenuToast* toast = Show(ToastKind::Tips2, 2.f, counts);
  RunFor(0.5);
  manager->RemoveOverlayMenu(toast, true);
  RunFor(4.0);
  EXPECT_EQ(counts.cancel, 0);
  EXPECT_EQ(counts.close, 0);
}

TEST_F(UIMenuToastTest, CopiesFloatAndDestroyThemselvesLeavingTheToastMenuAlone) {
  // At time scale 0 the copies can only move and fade if they run on unscaled time.
  engine::Time::SetTimeScale(0.f);
  Counts counts;
  manager->CreateToast(ToastKind::Tips4, "one", 3.f, {}, [&counts] { ++counts.cancel; }, [&counts] { ++counts.close; });
  // The first copy may have to wait for the template to load. The second, requested below, is
  // expected at once.
  ASSERT_TRUE(RunUntil([&] { return Copies().size() == 1; }));
  // A Ref turns null when its object is destroyed, which is how the end of each copy is detected
  // below.
  const engine::Ref<UIMenuToast> first(Copies()[0]);
  // The manager has to be free again here, or the next request would be dropped.
  EXPECT_FALSE(manager->busy());
  manager->CreateToast(ToastKind::Tips4, "two", 3.f);
  ASSERT_EQ(Copies().size(), 2u) << "several copies show at once";
  const engine::Ref<UIMenuToast> second(Copies()[1]);
  EXPECT_EQ(second->shownPanel()->text->text(), "two");

  // The registered menu exists beside the copies but is neither shown nor marked as a copy.
  UIMenuToast* registered = manager->GetMenu<UIMenuToast>(MenuId::MenuToast);
  ASSERT_NE(registered, nullptr);
  EXPECT_FALSE(registered->copy());
  EXPECT_FALSE(manager->IsOverlayMenu(registered));
  EXPECT_FALSE(manager->IsOverlayMenu(first.get()));

  const float home = first->homePosition(ToastKind::Tips4).y;
  // Both helpers reach through first, so they may be called only while that copy is alive.
  auto y = [&] { return engine::RectTransform::Find(first->shownPanel()->transform())->anchoredPosition().y; };
  auto alpha = [&] { return first->gameObject().GetComponent<engine::CanvasGroup>()->alpha(); };
  RunFor(1.0);
  EXPECT_NEAR(y(), home, 1.f) << "still for a second";
  // Now 2.5 s in: past the still first second and before the end of the 3 s float.
  RunFor(1.5);
  EXPECT_GT(y(), home + 20.f) << "rising";
  EXPECT_LT(alpha(), 0.9f) << "fading";
  // At 3.5 s both copies are gone, since no frame ran between the two requests.
  RunFor(1.0);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(counts.cancel, 1);
  EXPECT_EQ(counts.close, 1);
  EXPECT_EQ(manager->GetMenu<UIMenuToast>(MenuId::MenuToast), registered);
  EXPECT_FALSE(registered->gameObject().activeSelf());
}

TEST_F(UIMenuToastTest, ASecondToastWhileOneIsOpeningIsDroppedAndAFailedLoadClearsTheWay) {
  Counts first, second;
  // Marks the manager busy at once, so the three requests that follow are dropped, not queued.
  manager->ShowToast(ToastKind::Tips1, "first", -1.f, [&] { ++first.ok; });
  EXPECT_TRUE(manager->busy());
  manager->ShowToast(ToastKind::Tips3, "second", -1.f, [&] { ++second.ok; });
  manager->ShowAdToast(AdTipsKind::Gold, {"x30"});
  manager->CreateToast(ToastKind::Tips4, "third", 3.f);
  ASSERT_TRUE(RunUntil([&] { return manager->IsOverlayMenu(MenuId::MenuToast); }));
  // Gives a request that had been queued time to show up before the checks.
  RunFor(0.5);
  UIMenuToast* toast = manager->GetMenu<UIMenuToast>(MenuId::MenuToast);
  EXPECT_EQ(toast->text(), "first");
  EXPECT_EQ(manager->GetMenu<UIMenuBase>(MenuId::MenuAdTips), nullptr) << "the ad tips were dropped";
  EXPECT_TRUE(Copies().empty());
  EXPECT_FALSE(manager->busy());
  toast->onClickOK(0);
  EXPECT_EQ(first.ok, 1);
  EXPECT_EQ(second.ok, 0);

  // A toast whose template cannot be loaded leaves the way clear for the next request.
  SetUp();
  {
    // While this object lives there is no template file to load, so the request fails and must
    // clear the busy state without registering a menu.
    const TempAssets empty;
    manager->ShowToast(ToastKind::Tips1, "lost", -1.f);
    EXPECT_TRUE(manager->busy());
    ASSERT_TRUE(RunUntil([&] { return !manager->busy(); }));
    EXPECT_EQ(manager->GetMenu<UIMenuBase>(MenuId::MenuToast), nullptr);
  }
  // Registered in code, so the next load does not depend on a file. It adds no panels; the message
  // can still be read from the menu itself.
  engine::UITemplates::Register("MenuToast.prefab", [](engine::GameObject& o) {
    engine::RectTransform::Of(o);
    o.AddComponent<UIMenuToast>().MenuID = MenuId::MenuToast;
  });
  manager->ShowToast(ToastKind::Tips1, "found", -1.f);
  ASSERT_TRUE(RunUntil([&] { return manager->IsOverlayMenu(MenuId::MenuToast); }));
  EXPECT_EQ(manager->GetMenu<UIMenuToast>(MenuId::MenuToast)->text(), "found");
}

}  // namespace
