/*
 * Exercises stamina, currencies, language and display settings through CurrentSettings, and checks
 * the values in memory, the profile text in the store and the broadcast events. Stamina is
 * StrengthNumber with a cap of 30, and StrengthCD holds the seconds left until the next point, or
 * -1 when nothing counts. UpdateStrength changes the points and can start the countdown;
 * StrengthTick runs it down, called either directly or by frames of game time. Tests often write
 * the profile's fields directly to set a starting point, which neither saves nor announces
 * anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/services/Localization.h"
#include "framework/EventCenter.h"
#include "tests/data/SaveTestSupport.h"

namespace {

using savetest::SaveTest;

// Every broadcast of one event kind, with its argument.
class EventLog {
 public:
  // The registered lambda holds `this`, so the object must stay at its address while it listens
  // and must not be copied.
  explicit EventLog(MetaEventType type) : type_(type) {
    EventCenter::AddListener<MetaEventArg>(type_, Callback());
  }
  ~EventLog() { EventCenter::RemoveListener<MetaEventArg>(type_, Callback()); }
  std::vector<MetaEventArg> seen;

 private:
  EventCallback<MetaEventArg> Callback() {
    // Each call builds a new lambda, so the listener is identified by `this` and the address of
    // this static, which are the same every time. That lets the destructor remove what the
    // constructor added.
    static const char key = 0;
    return EventCallback<MetaEventArg>::Lambda(this, &key, [this](const MetaEventArg& a) { seen.push_back(a); });
  }
  MetaEventType type_;
};

class CurrentSettingsTest : public SaveTest {
 protected:
  CurrentSettings& Settings() { return *CurrentSettings::Instance(); }
  // A reference into the live profile: assigning to it bypasses UpdateStrength, so no countdown
  // starts and no event is sent.
  int32_t& Stamina() { return Saves().state.StrengthNumber; }
  // Frames of a quarter second of game time.
  void RunSeconds(double seconds) {
    // A quarter is exact in binary, so long runs do not drift; 1200 seconds are 4800 frames. A
    // remainder below a quarter second is dropped.
    for (int i = 0; i < static_cast<int>(seconds * 4); ++i) engine::MainLoop::RunFrame(0.25);
  }
};

TEST_F(CurrentSettingsTest, StaminaChangesAroundTheCap) {
  struct Case {
    int32_t start, delta;
    bool overCap;
    bool accepted;
    int32_t after;
    int32_t countdown;  // with none running before
  };
  // The countdown follows from the points after the call: below 30 it starts at 1200, even for a
  // delta of 0, and from 30 up it stays at -1. A gain without overCap stops at 30, so 28 + 10
  // gives 30, and 38 with it.
  const Case cases[] = {
      {5, -5, false, true, 0, 1200},
      // A refused spend still starts the regeneration: a player at 0 is never stuck there.
      {4, -5, false, false, 4, 1200},
      {0, -1, false, false, 0, 1200},
      {6, -10, false, false, 6, 1200},   // never below 0
      {10, -10, false, true, 0, 1200},
      {28, 10, false, true, 30, -1},
      {28, 10, true, true, 38, -1},
      {29, 1, false, true, 30, -1},
      {29, 0, false, true, 29, 1200},
      {30, 1, false, true, 30, -1},
      {38, -5, false, true, 33, -1},   // a spend keeps the points above the cap
      {38, -5, true, true, 33, -1},
      {35, 1, false, true, 35, -1},    // a capped gain never takes points away
      {31, -5, false, true, 26, 1200},
      {0, 3, false, true, 3, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << (c.delta < 0 ? " " : " +") << c.delta << (c.overCap ? " over cap" : ""));
    Stamina() = c.start;
    // The cases share one profile, and a countdown left by the previous case would hide whether
    // this call started one.
    Saves().StrengthCD = -1;
    EXPECT_EQ(Settings().UpdateStrength(c.delta, c.overCap), c.accepted);
    EXPECT_EQ(Stamina(), c.after);
    EXPECT_EQ(Saves().StrengthCD, c.countdown);
  }
}

TEST_F(CurrentSettingsTest, StaminaChangesAreSavedAndAnnounced) {
  EventLog strength(MetaEventType::ChangeStrength);
  Stamina() = 20;
  Saves().StrengthCD = 300;  // a running countdown is left alone
  ASSERT_TRUE(Settings().UpdateStrength(5, true));
  EXPECT_EQ(Saves().StrengthCD, 300);
  // Read back from the stored text rather than from memory, which proves that the update itself
  // saved the profile.
  EXPECT_EQ(SaveManager::Deserialize(engine::Store().GetString(SaveManager::kProfileKey))->StrengthNumber, 25);
  ASSERT_EQ(strength.seen.size(), 1u);
  EXPECT_EQ(strength.seen[0], MetaEventArg{true});

  Stamina() = 2;
  EXPECT_FALSE(Settings().UpdateStrength(-5, false));
  // Still the one event from the accepted change: a refused spend is not announced.
  EXPECT_EQ(strength.seen.size(), 1u);
  EXPECT_EQ(Saves().StrengthCD, 300) << "a refused spend leaves a running countdown alone";
}

TEST_F(CurrentSettingsTest, CurrenciesAreSavedAndAnnouncedWithTheDelta) {
  EventLog golds(MetaEventType::ChangeGolds);
  EventLog diamonds(MetaEventType::ChangeDiamond);
  Saves().state.GoldsNumber = 50;
  Settings().UpdateGolds(-100);  // callers check the balance first
  // UpdateCurrency is the counterpart for diamonds: it changes DiamondNumber and broadcasts
  // ChangeDiamond.
  Settings().UpdateCurrency(7);
  EXPECT_EQ(Saves().state.GoldsNumber, -50);
  EXPECT_EQ(Saves().state.DiamondNumber, 7);
  const PlayerSave stored = SaveManager::Deserialize(engine::Store().GetString(SaveManager::kProfileKey)).value();
  EXPECT_EQ(stored.GoldsNumber, -50);
  EXPECT_EQ(stored.DiamondNumber, 7);
  EXPECT_EQ(golds.seen, (std::vector<MetaEventArg>{MetaEventArg{-100}}));
  EXPECT_EQ(diamonds.seen, (std::vector<MetaEventArg>{MetaEventArg{7}}));
}

TEST_F(CurrentSettingsTest, TheCountdownGivesAPointEvery1200SecondsUpToTheCap) {
  Stamina() = 28;
  ASSERT_TRUE(Settings().UpdateStrength(-4, false));  // 24, countdown 1200
  EXPECT_EQ(Saves().StrengthCD, 1200);
  // These ticks only bring the countdown from 1200 to 0. The point comes with the next tick, which
  // also restarts the countdown, so one point takes 1201 ticks.
  for (int i = 0; i < 1200; ++i) Saves().StrengthTick();
  EXPECT_EQ(Saves().StrengthCD, 0);
  EXPECT_EQ(Stamina(), 24);
  Saves().StrengthTick();
  EXPECT_EQ(Stamina(), 25);
  EXPECT_EQ(Saves().StrengthCD, 1200);

  Stamina() = 29;
  Saves().StrengthCD = 0;
  Saves().StrengthTick();
  EXPECT_EQ(Stamina(), 30);
  EXPECT_EQ(Saves().StrengthCD, -1);  // at the cap no countdown runs
  // Enough for four more points at 1201 ticks each, had a countdown been running.
  for (int i = 0; i < 5000; ++i) Saves().StrengthTick();
  EXPECT_EQ(Stamina(), 30);
}

TEST_F(CurrentSettingsTest, RegenerationRunsOnTheGameClock) {
  SaveManager& saves = Saves();
  Stamina() = 20;
  ASSERT_TRUE(Settings().UpdateStrength(-5, false));  // 15
  RunSeconds(1200.0);
  EXPECT_EQ(Stamina(), 15);
  // One second would complete the 1201 ticks; the second one is margin. With the 1200 that follow,
  // the total is 2402 seconds, just two rounds.
  RunSeconds(2.0);
  EXPECT_EQ(Stamina(), 16);
  RunSeconds(1200.0);
  EXPECT_EQ(Stamina(), 17);
  // Paused game time stops the countdown.
  engine::Time::SetTimeScale(0.f);
  const int32_t left = saves.StrengthCD;
  // At normal speed this would be long enough for two more points.
  RunSeconds(3000.0);
  EXPECT_EQ(saves.StrengthCD, left);
  EXPECT_EQ(Stamina(), 17);
}

// Stamina below the cap always comes back, however it got there: a new profile (0 points), a
// refused start, a profile stored below the cap, points changed where no countdown was started.
TEST_F(CurrentSettingsTest, StaminaBelowTheCapAlwaysComesBack) {
  ASSERT_EQ(Stamina(), 0) << "a new profile has no stamina";
  EXPECT_EQ(Saves().StrengthCD, 1200) << "its countdown runs from the first load";
  EXPECT_FALSE(Settings().UpdateStrength(-5, false));
  RunSeconds(1201.0);
  EXPECT_EQ(Stamina(), 1) << "one point 20 minutes after a refused start";
  RunSeconds(1201.0);
  EXPECT_EQ(Stamina(), 2) << "and the next one 20 minutes (and the tick that grants it) later";

  Stamina() = 12;
  ASSERT_TRUE(Saves().Save());
  // The countdown afterwards is a full 1200 set by the load, although the points were written
  // without going through UpdateStrength.
  Relaunch();
  EXPECT_EQ(Stamina(), 12);
  EXPECT_EQ(Saves().StrengthCD, 1200) << "a profile below the cap counts down from its load";

  Stamina() = 30;
  Saves().StrengthCD = -1;
  Saves().StrengthTick();
  EXPECT_EQ(Saves().StrengthCD, -1) << "at the cap nothing counts";
  Stamina() = 10;  // taken without CurrentSettings
  // A tick that finds points missing and no countdown only starts one at 1200; it does not yet
  // take a second off.
  Saves().StrengthTick();
  EXPECT_EQ(Saves().StrengthCD, 1200);
}

TEST_F(CurrentSettingsTest, LanguageAndDisplaySettings) {
  engine::Localization::Main().Clear();
  engine::Localization::Main().AddLanguage("en", {{"Txt_A", "A"}});
  engine::Localization::Main().AddLanguage("zh-CN", {{"Txt_A", "甲"}});
  // The hook stands in for the platform's language, so the test does not depend on the machine it
  // runs on. Traditional Chinese has no table of its own here and ends up at zh-CN.
  CurrentSettings::systemLanguage = [] { return std::string("ChineseTraditional"); };
  Settings().InitLanguage();
  EXPECT_EQ(Settings().GetCurLanguage(), "zh-CN");
  EXPECT_EQ(Saves().state.LanguageCode, "zh-CN");

  Settings().UpdateLanguage("fr");  // not offered
  EXPECT_EQ(Settings().GetCurLanguage(), "zh-CN");
  EXPECT_EQ(Saves().state.LanguageCode, "zh-CN");
  Settings().UpdateLanguage("en");
  EXPECT_EQ(Saves().state.LanguageCode, "en");

  CurrentSettings::systemLanguage = [] { return std::string("German"); };
  // The profile already says "en" at this point. It is cleared so that the "en" expected below can
  // only come from the fallback for a system language that is not offered.
  Saves().state.LanguageCode.clear();
  Settings().InitLanguage();
  EXPECT_EQ(Settings().GetCurLanguage(), "en");

  Settings().UpdateShowPing(true);
  Settings().UpdateShowFrameRate(false);
  EXPECT_TRUE(Settings().ShowPing);
  const PlayerSave stored = SaveManager::Deserialize(engine::Store().GetString(SaveManager::kProfileKey)).value();
  EXPECT_TRUE(stored.ShowPing);
  EXPECT_FALSE(stored.ShowFrameRate);
  engine::Localization::Main().Clear();
}

}  // namespace
