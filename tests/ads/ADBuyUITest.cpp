// The watch-ads dialog from its template: its two texts in the player's language, and its buttons
// pressed by taps on the screen, running or paused.
#include <gtest/gtest.h>

#include <string>

#include "ads/ADBuyUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Assets.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "framework/LanguageTable.h"
#include "tests/engine/core/ScreenTap.h"

namespace {

// Puts a fresh dialog on a canvas for each test and drives it by screen taps, so layout, hit
// testing and button wiring are exercised together. Tests read the two labels through Look and
// Uses.
class ADBuyUITest : public ::testing::Test {
 protected:
  // Engine state is reset first, then the language sources are loaded and English chosen, so that
  // the dialog is created with its texts available.
  void SetUp() override {
    Fresh();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    engine::Localization::Main().Clear();
    LanguageTable::LoadSources();
    engine::Localization::Main().SetCurrentLanguage("en");
    // As the run scene has it: the dialog on the scene's canvas.
    engine::Canvas& canvas = engine::RectTransform::Create("Canvas").gameObject().AddComponent<engine::Canvas>();
    canvas.PlaceOnScreen();
    dialog = ADBuyUI::Create(&canvas.transform());
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    engine::SceneManager::Shutdown();
    Fresh();
    engine::Localization::Main().Clear();
    engine::Assets::SetRoot("");
  }
  // These engine services are static and outlive a test, so they are reset both before and after
  // each one; otherwise a leftover touch or template could leak into the next test.
  static void Fresh() {
    engine::UISystem::Uninstall();
    engine::MainLoop::ResetForTests();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::EventSystem::SetEnabled(true);
    engine::UITemplates::Clear();
    engine::Text::SetMeasure(&HalfWidth);
  }
  // Fixed text metrics keep the layout independent of fonts: 10 bytes at size 16 measure 80 by 16.
  // The length is in bytes, so a Chinese character in UTF-8 counts as three.
  static engine::Vec2 HalfWidth(std::string_view text, float size, bool) {
    return {static_cast<float>(text.size()) * size * 0.5f, size};
  }

  // A touch on the centre of the dialog's button: pressed in the next frame, released after.
  void Tap(const char* button) {
    engine::Transform* t = dialog->transform().Find(std::string("Panel/") + button);
    ASSERT_NE(t, nullptr) << button;
    ASSERT_NE(t->gameObject().GetComponent<engine::Button>(), nullptr) << button;
    // Brings the layout up to date before the button's rectangle is read; a stale rectangle would
    // put the tap in the wrong place.
    engine::Canvas::ForceUpdateCanvases();
    screen_tap::Tap(engine::RectTransform::Of(t->gameObject()).WorldRect().center());
  }
  // The marker tells a label that was not wired up from one that is merely blank.
  std::string Look() const { return dialog->ADLookCount ? std::string(dialog->ADLookCount->text()) : "<none>"; }
  std::string Uses() const { return dialog->UseCount ? std::string(dialog->UseCount->text()) : "<none>"; }

  ADBuyUI* dialog = nullptr;
};

TEST_F(ADBuyUITest, ItOpensWithTheWatchedAndUsesLeftTexts) {
  EXPECT_FALSE(dialog->IsShown()) << "hidden until asked";
  ASSERT_NE(dialog->adIcon_DY, nullptr);
  struct Case {
    const char* language;
    int needed, watched, left, total;
    const char* look;
    const char* uses;
  };
  // The arguments are needed, watched, left and total, but the label puts watched first: needed 2
  // and watched 1 read "1/2". The actions are null, as only the texts are under test.
  for (const Case& c : {Case{"en", 1, 0, 2, 3, "0/1", "Uses left: 2/3"}, Case{"zh-CN", 2, 1, 3, 3, "1/2", "剩余次数：3/3"},
                        Case{"zh-TW", 3, 2, 1, 3, "2/3", "剩餘次數：1/3"}}) {
    SCOPED_TRACE(c.language);
    engine::Localization::Main().SetCurrentLanguage(c.language);
    dialog->InitADData(c.needed, c.watched, c.left, c.total, nullptr, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(Look(), c.look);
    EXPECT_EQ(Uses(), c.uses);
  }
  engine::Localization::Main().SetCurrentLanguage("en");
  // Changes the texts of the open dialog without a new offer, down to no uses left.
  dialog->UpdateADText(2, 1, 0, 3);
  EXPECT_EQ(Look(), "1/2");
  EXPECT_EQ(Uses(), "Uses left: 0/3");
}

TEST_F(ADBuyUITest, YesKeepsItOpenAndNoHidesItThenDeclines) {
  for (const float timeScale : {1.f, 0.f}) {  // the revive offer pauses the game
    SCOPED_TRACE(timeScale);
    engine::Time::SetTimeScale(timeScale);
    int yes = 0, no = 0;
    // Starts as true, so the later check passes only if the no action ran and found the dialog
    // already hidden.
    bool shownWhenDeclined = true;
    dialog->InitADData(2, 0, 1, 3, [&yes] { ++yes; }, [&] {
      ++no;
      shownWhenDeclined = dialog->IsShown();
    });
    Tap("Yes");
    Tap("Yes");
    EXPECT_EQ(yes, 2) << "each press asks again";
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(no, 0);

    Tap("No");
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(shownWhenDeclined) << "hidden before the no action runs";
    EXPECT_FALSE(dialog->IsShown());
    // Tap still finds the hidden button and touches its place on the screen; the count must stay
    // at 2.
    Tap("Yes");
    EXPECT_EQ(yes, 2) << "a hidden dialog takes no taps";
  }
}

TEST_F(ADBuyUITest, AYesActionMayRefreshTheTextsOrOpenItAgain) {
  // As the revive offer does: each granted ad counts, the texts follow, and a new offer replaces the actions.
  int watched = 0, secondYes = 0, firstNo = 0;
  dialog->InitADData(2, 0, 3, 3, [&] {
    if (++watched < 2) return dialog->UpdateADText(2, watched, 3, 3);
    // Replaces both actions while the old yes action is still running. It is the last statement
    // there, so nothing captured is read after the replacement.
    dialog->InitADData(1, 0, 2, 3, [&secondYes] { ++secondYes; }, nullptr);
  }, [&firstNo] { ++firstNo; });
  Tap("Yes");
  EXPECT_EQ(Look(), "1/2");
  Tap("Yes");
  EXPECT_EQ(Look(), "0/1");
  EXPECT_EQ(Uses(), "Uses left: 2/3");
  // The first two taps ran the first offer's action, giving watched 1 and then 2; this third one
  // must reach the second offer's action alone.
  Tap("Yes");
  EXPECT_EQ(secondYes, 1);
  EXPECT_EQ(watched, 2);
  // The second offer has a null no action, so the tap must hide the dialog without calling
  // anything.
  Tap("No");
  EXPECT_EQ(firstNo, 0) << "the first offer's no action was replaced";
  EXPECT_FALSE(dialog->IsShown());
}

}  // namespace
