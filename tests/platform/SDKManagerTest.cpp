// The channel dispatcher: channel 4's login answers end or continue the game, Escape is one exit
// per press and none while a menu takes it, and the event reports reach the analytics sink.
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"
#include "platform/SDKManager.h"
#include "platform/TapTapStandIn.h"

namespace {

using Message = TapTapStandIn::Message;

// Shared by the login, report and Escape tests. The dispatcher is not made in SetUp, so a test can
// install the TapTap side or change the activity first.
class DispatcherTest : public PlatformTest {
 protected:
  SDKManager& AddDispatcher() {
    // The object must carry this name, since it is the receiver given to the TapTap side for its
    // answers.
    return engine::GameObject::Create(SDKManager::kObjectName).AddComponent<SDKManager>();
  }
};

// The first text is the message name and the second its payload. The names, including the spelling
// TapLoginCancle, are what the receiver is called by and must be kept as they are.
Message Success(std::string text = "token-T") { return {"TapLoginSuccess", std::move(text)}; }
Message Code(std::string code) { return {"TapAntiAddiction_LoginResult", std::move(code)}; }
Message Cancel() { return {"TapLoginCancle", "cancelled"}; }
Message Error() { return {"TapLoginError", "error"}; }

// With both flags false the login is settled and the game goes on. No case sets both.
struct TapCase {
  const char* name;
  std::vector<Message> answers;
  bool quits;
  bool stillWaiting;
};

// The first deciding answer settles the login: 0 and -2 go on, -3 and -4 quit. The codes -1 and
// -5, an unknown number and a malformed text decide nothing, so a later refusal still quits. "0x"
// counts as malformed and is not read as 0.
TEST_F(DispatcherTest, ChannelFourQuitsOrGoesOnByTheLoginAnswers) {
  const std::vector<TapCase> cases = {
      {"cancel before any result", {Cancel()}, true, false},
      {"error before any result", {Error()}, true, false},
      {"adult", {Success(), Code("0")}, false, false},
      {"minor allowed", {Success(), Code("-2")}, false, false},
      {"minor refused", {Success(), Code("-3")}, true, false},
      {"real-name window closed", {Success(), Code("-4")}, true, false},
      {"logout keeps waiting", {Success(), Code("-1")}, false, true},
      {"account switch keeps waiting", {Code("-5")}, false, true},
      {"logout then refused", {Code("-1"), Code("-3")}, true, false},
      {"switch then closed", {Code("-5"), Code("-4")}, true, false},
      {"malformed code", {Code("zero")}, false, true},
      {"malformed then refused", {Code("0x"), Code("-3")}, true, false},
      {"unknown code", {Code("7")}, false, true},
      {"second 0", {Code("0"), Code("0")}, false, false},
      {"error after success", {Code("0"), Error()}, false, false},
      {"cancel after success", {Code("-2"), Cancel()}, false, false},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh platform, or the quit flag and the account's state would carry over.
    // Tearing down first keeps the calls paired with the SetUp and TearDown that gtest makes
    // around the test.
    TearDown();
    SetUp();
    // Installed before the dispatcher, which starts the login by itself once frames run.
    TapTapStandIn& standIn = TapTapStandIn::Install(c.answers);
    AddDispatcher();
    Frames(6);
    // Holds for the logout and account-switch cases as well: they go on waiting within the same
    // login and do not start another.
    EXPECT_EQ(standIn.logins, 1);
    EXPECT_EQ(standIn.clientId.size(), 18u);
    EXPECT_EQ(standIn.receiver, SDKManager::kObjectName);
    EXPECT_EQ(Quit(), c.quits);
    EXPECT_EQ(TapTapAccount::Instance().waiting(), c.stillWaiting);
  }
}

TEST_F(DispatcherTest, TheTapTapAccountReportsOnceWithTheStoredLoginText) {
  // No scripted answers, so the calls below are what drives the account.
  TapTapStandIn::Install({});
  AddDispatcher();
  Frames(1);
  std::vector<std::pair<LoginResult, std::string>> reports;
  TapTapAccount& account = TapTapAccount::Instance();
  account.Login([&reports](LoginResult r, const std::string& t) { reports.emplace_back(r, t); });
  // Reports nothing yet. The text is kept and handed to the callback together with the
  // anti-addiction result.
  account.LoginSuccess("secret-token-T");
  account.OnAntiAddictionResult("0");
  // The account has already reported, so this repeat and the late error are dropped and the
  // callback is not run again.
  account.OnAntiAddictionResult("0");
  account.OnLoginError("late");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, LoginResult::RealNameOK);
  EXPECT_EQ(reports[0].second, "secret-token-T");
  EXPECT_TRUE(Logged("Tap防沉迷登陆成功"));
  EXPECT_FALSE(Logged("secret-token-T"));
}

// OK runs the success action; Cancle, Error and RealNameCancle run the failure action with the
// result's number as the code. RealNameOK and a value outside the enumeration run neither.
TEST_F(DispatcherTest, TheLoginRequestMapsEachResult) {
  struct Case {
    LoginResult result;
    int successes, failures;
  };
  const std::vector<Case> cases = {{LoginResult::OK, 1, 0},
                                   {LoginResult::Cancle, 0, 1},
                                   {LoginResult::Error, 0, 1},
                                   {LoginResult::RealNameCancle, 0, 1},
                                   {LoginResult::RealNameOK, 0, 0},
                                   {static_cast<LoginResult>(9), 0, 0}};
  for (const Case& c : cases) {
    int successes = 0, failures = 0, code = 0;
    LoginRequest request{[&] { ++successes; }, [&](int32_t got, const std::string&) {
                           ++failures;
                           code = got;
                         }};
    request.OnResult(c.result, "t");
    EXPECT_EQ(successes, c.successes) << static_cast<int>(c.result);
    EXPECT_EQ(failures, c.failures) << static_cast<int>(c.result);
    if (c.failures) {
      EXPECT_EQ(code, static_cast<int>(c.result));
    }
    // Both actions are empty here, and calling an empty std::function would throw, so OnResult
    // must test them first.
    LoginRequest{}.OnResult(c.result, "t");  // no actions: nothing to call
  }
}

TEST_F(DispatcherTest, WithoutAnActivityTheTapTapLoginWaitsUnbound) {
  // Set before the dispatcher exists, so its first attempt to bind already finds no activity. The
  // login then stays pending; it neither fails nor quits the game.
  engine::AndroidBridge::SetActivity(engine::AndroidBridge::Activity::Absent);
  TapTapStandIn& standIn = TapTapStandIn::Install();
  AddDispatcher();
  Frames(5);
  EXPECT_FALSE(TapTapAccount::Instance().bound());
  EXPECT_EQ(standIn.logins, 0);
  EXPECT_FALSE(Quit());
}

// --- Escape ---

class EscapeTest : public DispatcherTest {
 protected:
  // Frames with Escape held from the first; counts the exits (the quit flag is cleared after each).
  int ExitsWhileHeld(int frames) {
    // Does not use Frames, which stops at the first quit and so could not show a second exit from
    // the same press.
    int exits = 0;
    for (int i = 0; i < frames; ++i) {
      engine::Input::BeginFrame();
      // Pressed once, after BeginFrame has opened the frame, and left down. The later frames
      // therefore see a held key and not a new press.
      if (i == 0) engine::Input::PressKey(engine::Key::Escape);
      engine::MainLoop::RunFrame(kFrame);
      if (Quit()) ++exits;
      // Clearing the flag after each frame makes a repeated quit request count again; left set, it
      // would be counted in all the remaining frames.
      engine::MainLoop::ClearQuit();
    }
    engine::Input::BeginFrame();
    // Released before returning, so the next call begins with a new press.
    engine::Input::ReleaseKey(engine::Key::Escape);
    return exits;
  }
};

TEST_F(EscapeTest, OnePressIsOneExitHoweverLongItIsHeld) {
  TapTapStandIn::Install();
  AddDispatcher();
  // Lets the login settle first, so that the quits counted below come from Escape.
  Frames(5);
  ASSERT_FALSE(Quit());
  EXPECT_EQ(ExitsWhileHeld(1), 1);
  EXPECT_EQ(ExitsWhileHeld(20), 1);
  EXPECT_EQ(ExitsWhileHeld(3), 1);
}

TEST_F(EscapeTest, AMenuThatTakesThePressLeavesTheGameRunning) {
  TapTapStandIn::Install();
  AddDispatcher();
  engine::GameObject& managerObject = engine::GameObject::Create("UIManagers");
  UIManagers& menus = managerObject.AddComponent<UIManagers>();
  engine::GameObject& dialogObject = engine::GameObject::Create("Dialog", &managerObject.transform());
  UIMenuBase& dialog = dialogObject.AddComponent<UIMenuBase>();
  // Marks the dialog as one that Escape may close.
  dialog.dismissible = true;
  Frames(3);
  menus.AddOverlayMenu(&dialog);
  ASSERT_EQ(menus.GetCurrentMenu(), &dialog);
  // Held for four frames on purpose: the press that closes the dialog must not become an exit in a
  // later frame, when no menu is left to take it.
  EXPECT_EQ(ExitsWhileHeld(4), 0);
  EXPECT_NE(menus.GetCurrentMenu(), &dialog);
  // The next press finds no menu to close: the channel's exit.
  EXPECT_EQ(ExitsWhileHeld(2), 1);
}

// --- reports ---

TEST_F(DispatcherTest, EventReportsGoToTheChannelsAnalytics) {
  TapTapStandIn::Install({});
  SDKManager& manager = AddDispatcher();
  manager.ReportEvent("level", "5", "1");
  EXPECT_TRUE(AnalyticsSink::events().empty()) << "channel 4 reports nothing";

  // Changed while the dispatcher is running: the channel is looked up at each report, so the call
  // that was ignored above is now recorded.
  ChannelConfig::Channel = SDKManager::kXiaomi;
  manager.ReportEvent("level", "5", "1");
  ChannelConfig::Channel = SDKManager::kGoogle;
  manager.ReportEvent("win", "wave3", "2");
  manager.ReportEvent("start", "", "2");
  using E = AnalyticsSink::Event;
  using S = AnalyticsSink::Service;
  // The two services are filled differently. For TalkingData the second argument becomes the key
  // and the third its value. For Firebase the event's own id is the key and the second argument
  // the value; the third is not recorded, and an empty label gives no parameters.
  const std::vector<E> expected = {{S::TalkingData, "level", {{"5", "1"}}},
                                   {S::Firebase, "win", {{"win", "wave3"}}},
                                   {S::Firebase, "start", {}}};
  EXPECT_EQ(AnalyticsSink::events(), expected);
  EXPECT_TRUE(Logged("+++++++++++++++FireBaseReportEvent  id:win label:wave3"));

  // The failure is caught and logged, and the event is not recorded, so the count stays at the
  // three events above.
  AnalyticsSink::FailNextFirebaseLog("no app");
  manager.FireBaseReportEvent("lost", "x");
  EXPECT_TRUE(Logged("###############LogEvent Exception Message:no app "));
  EXPECT_EQ(AnalyticsSink::events().size(), 3u);
}

}  // namespace
