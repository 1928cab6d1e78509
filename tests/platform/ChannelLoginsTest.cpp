// The channels other than TapTap: Xiaomi's login and exit, Huawei's sign-in, Google's services,
// a channel with none, and the HYKB game box's anti-addiction answers.
#include <memory>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/Input.h"
#include "platform/HYKBChannel.h"
#include "platform/HuaWeiAccount.h"
#include "platform/HuaweiStandIn.h"
#include "platform/HykbStandIn.h"
#include "platform/SDKManager.h"
#include "platform/XiaomiLogin.h"
#include "platform/XiaomiStandIn.h"

namespace {

class ChannelLoginsTest : public PlatformTest {
 protected:
  // The channel is written before the component is added, so the dispatcher finds it from its
  // first moment on.
  SDKManager& AddDispatcher(int channel) {
    ChannelConfig::Channel = channel;
    return engine::GameObject::Create(SDKManager::kObjectName).AddComponent<SDKManager>();
  }
  // Holds Escape for `frames` frames. The key goes down only in the first; the BeginFrame of each
  // later frame turns it from newly pressed into merely held, which is the difference the
  // once-per-press test needs. The release comes after one more BeginFrame, and no game frame runs
  // on it here.
  void PressEscapeFor(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::Input::BeginFrame();
      if (i == 0) engine::Input::PressKey(engine::Key::Escape);
      engine::MainLoop::RunFrame(kFrame);
    }
    engine::Input::BeginFrame();
    engine::Input::ReleaseKey(engine::Key::Escape);
  }
};

// --- Xiaomi ---

TEST_F(ChannelLoginsTest, XiaomisLoginWaitsForTheStartUpAndHonoursTheSwitch) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "OpenSDKLogin on" : "OpenSDKLogin off");
    TearDown();
    SetUp();
    ClientStaticConfig config;
    config.OpenSDKLogin = open;
    ClientStaticConfig::SetInstance(config);
    XiaomiStandIn& standIn = XiaomiStandIn::Install();
    SDKManager& manager = AddDispatcher(SDKManager::kXiaomi);
    Frames(2);
    EXPECT_EQ(standIn.record.sdkCalls, std::vector<std::string>{"onUserAgreed"}) << "the agreement only";
    // The answer is true in both passes, with the switch off as well: it says that this channel
    // handles logins, not that one was started. Null actions are accepted.
    EXPECT_TRUE(manager.LoginAccount(nullptr, nullptr));
    Frames(10);
    EXPECT_EQ(standIn.record.sdkCalls.size(), 1u) << "no login before the start-up has finished";
    // The flag is raised only after ten idle frames, so the login counted below can only come from
    // the request that was waiting for it.
    ChannelConfig::StartupFinished = true;
    Frames(4);
    // With the switch on, the agreement and one login make 2 calls; with it off, the agreement
    // stays the only one.
    EXPECT_EQ(standIn.record.sdkCalls.size(), open ? 2u : 1u);
    EXPECT_EQ(Logged("登录成功！！！"), open);
    EXPECT_FALSE(Logged("1234567") || Logged("stand-in-session")) << "no account id or session in the log";
  }
}

TEST_F(ChannelLoginsTest, XiaomisLoginFailureAndANullAccountReachTheListener) {
  XiaomiStandIn::Script script;
  script.loginCode = -102;
  // Without an account the listener gets a null pointer, so a listener has to test it before
  // reading.
  script.account = false;
  XiaomiStandIn::Install(script);
  XiaomiSDK::Instance().Init();
  struct Recorder : XiaomiLoginListener {
    std::vector<int32_t> codes;
    int withAccount = 0;
    void OnLoginResult(int32_t code, const XiaomiAccountInfo* account) override {
      codes.push_back(code);
      // The comparison adds 1 for each call that carried an account, so 0 at the end means that
      // null arrived.
      withAccount += account != nullptr;
    }
  };
  auto recorder = std::make_shared<Recorder>();
  XiaomiSDK::Instance().Login(recorder);
  EXPECT_TRUE(recorder->codes.empty()) << "the SDK answers in a later frame";
  Frames(2);
  EXPECT_EQ(recorder->codes, std::vector<int32_t>{-102});
  EXPECT_EQ(recorder->withAccount, 0);
  // The logger is called directly here, because the login above went to the recorder and logged
  // nothing through it.
  XiaomiLoginLogger().OnLoginResult(-102, nullptr);
  EXPECT_TRUE(Logged("登录失败！！！  errorCode:-102"));

  // An account is read from the SDK's object.
  XiaomiStandIn::Install();
  XiaomiSDK::Instance().Init();
  std::optional<XiaomiAccountInfo> read;
  struct Keep : XiaomiLoginListener {
    std::optional<XiaomiAccountInfo>* out;
    explicit Keep(std::optional<XiaomiAccountInfo>* o) : out(o) {}
    void OnLoginResult(int32_t, const XiaomiAccountInfo* account) override {
      // The account is copied inside the callback, so the checks below do not depend on how long
      // the SDK's pointer stays valid.
      if (account) *out = *account;
    }
  };
  XiaomiSDK::Instance().Login(std::make_shared<Keep>(&read));
  Frames(2);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Uid, 1234567);
  EXPECT_EQ(read->SessionId, "stand-in-session");
  EXPECT_EQ(read->NickName, "stand-in");
}

TEST_F(ChannelLoginsTest, XiaomisExitQuitsOn10001Only) {
  // 10002, 0 and -1 stand for the answers that must leave the game running; 0 in particular is not
  // taken as a success.
  for (const int32_t code : {10001, 10002, 0, -1}) {
    SCOPED_TRACE(code);
    TearDown();
    SetUp();
    XiaomiStandIn::Script script;
    script.exitCode = code;
    XiaomiStandIn& standIn = XiaomiStandIn::Install(script);
    SDKManager& manager = AddDispatcher(SDKManager::kXiaomi);
    Frames(1);
    manager.ExitGame();
    EXPECT_FALSE(Quit()) << "the dialog answers later";
    Frames(3);
    // Only the last call is compared, since the start-up has already put its own calls in the
    // record.
    EXPECT_EQ(standIn.record.sdkCalls.back(), "miAppExit");
    EXPECT_EQ(Quit(), code == 10001);
  }
}

TEST_F(ChannelLoginsTest, TheXiaomiBridgesExitKeyIsOncePerPress) {
  XiaomiStandIn& standIn = XiaomiStandIn::Install();
  // The object starts under another name on purpose: adding the component renames it to
  // kObjectName, with no frame needed.
  engine::GameObject& object = engine::GameObject::Create("anything");
  object.AddComponent<XiaomiLogin>();
  EXPECT_EQ(object.name(), XiaomiLogin::kObjectName);
  Frames(1);
  // Ten held frames must give one exit call and a fresh press of one frame another, so two follow
  // "Init" in the record.
  PressEscapeFor(10);
  PressEscapeFor(1);
  EXPECT_EQ(standIn.record.bridgeCalls, (std::vector<std::string>{"Init", "setExitClickListener", "setExitClickListener"}));
}

// --- Huawei ---

TEST_F(ChannelLoginsTest, HuaweisLoginFollowsTheChannelsAnswer) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "signed in" : "refused");
    TearDown();
    SetUp();
    ChannelConfig::Channel = HuaWeiAccount::kChannel;
    HuaweiStandIn::Script script;
    script.signInSucceeds = succeeds;
    HuaweiStandIn& standIn = HuaweiStandIn::Install(script);
    // The account object is made before the dispatcher, so it is there when the dispatcher starts
    // Huawei's sign-in.
    HuaWeiAccount& account = engine::GameObject::Create(HuaWeiAccount::kObjectName).AddComponent<HuaWeiAccount>();
    AddDispatcher(SDKManager::kHuawei);
    // Well past the two seconds after which the sign-in used to count as done.
    Frames(200);
    EXPECT_EQ(standIn.signIns, 1);
    // Started is true after a refusal too; only loginSucceeded and the stored key tell the two
    // outcomes apart.
    EXPECT_TRUE(account.loginStarted());
    EXPECT_EQ(account.loginSucceeded(), succeeds);
    EXPECT_EQ(engine::Store().GetInt(HuaWeiAccount::kSignedInKey), succeeds ? 1 : 0);
    EXPECT_EQ(Logged("HW LoginSuccess！！！"), succeeds);
    EXPECT_EQ(Logged("HW LoginFail msg:sign-in cancelled"), !succeeds);
    // A further Login sends nothing, whether the first was accepted or refused.
    account.Login();
    Frames(2);
    EXPECT_EQ(standIn.signIns, 1) << "asked once";
  }
  // This uses the dispatcher left by the last pass of the loop, the refused one: leaving the game
  // does not need a sign-in.
  SDKManager::ins()->ExitGame();
  EXPECT_TRUE(Quit());
}

TEST_F(ChannelLoginsTest, TheHuaweiAccountRemovesItselfOutsideChannelFive) {
  // No channel is set here, and the one the fixture leaves is not kChannel, so the component
  // destroys its own object; the Ref makes that visible without a dangling reference.
  engine::Ref<engine::GameObject> object = &engine::GameObject::Create(HuaWeiAccount::kObjectName);
  object->AddComponent<HuaWeiAccount>();
  Frames(1);
  EXPECT_FALSE(object);
  // The shared instance must go with the object, or later callers would reach a destroyed account.
  EXPECT_EQ(HuaWeiAccount::Instance(), nullptr);
}

// --- Google and the others ---

TEST_F(ChannelLoginsTest, GoogleStartsFirebaseAndTheAdsPlugIn) {
  struct Case {
    int status;
    bool hook;
    const char* firebaseLine;
  };
  // Status 0 is the success; another status is put at the end of the failure line, as the 2 is
  // here. The third row repeats the success with an ads hook installed.
  const std::vector<Case> cases = {{0, false, "Firebase依赖检查成功"},
                                   {2, false, "Could not resolve all Firebasse dependencies: 2"},
                                   {0, true, "Firebase依赖检查成功"}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // The status and the hook are static, so they have to be in place before the dispatcher starts
    // the services.
    GoogleServices::dependencyStatus = c.status;
    int pluginCalls = 0;
    if (c.hook)
      GoogleServices::initializeMobileAds = [&pluginCalls](std::function<void()> done) {
        // The hook counts its call and reports back at once; the counter is declared inside the
        // loop, so each row starts at 0.
        ++pluginCalls;
        done();
      };
    SDKManager& manager = AddDispatcher(SDKManager::kGoogle);
    EXPECT_FALSE(Logged(c.firebaseLine)) << "answered in a later frame";
    Frames(3);
    EXPECT_TRUE(Logged(c.firebaseLine));
    // This line is expected in all three rows: the ads start counts as done without a hook, and a
    // failed Firebase check does not hold it up.
    EXPECT_TRUE(Logged("Google MobileAds initialized"));
    EXPECT_EQ(pluginCalls, c.hook ? 1 : 0);
    EXPECT_FALSE(manager.LoginAccount(nullptr, nullptr));
    manager.ExitGame();
    EXPECT_TRUE(Quit());
  }
}

TEST_F(ChannelLoginsTest, AnotherChannelStartsNothingAndQuitsOnExit) {
  XiaomiStandIn& xiaomi = XiaomiStandIn::Install();
  SDKManager& manager = AddDispatcher(99);
  Frames(3);
  EXPECT_FALSE(TapTapAccount::Instance().bound());
  EXPECT_TRUE(xiaomi.record.sdkCalls.empty());
  EXPECT_FALSE(Logged("Google MobileAds"));
  // False tells the caller that the channel has no login of its own; being refused must not quit
  // the game.
  EXPECT_FALSE(manager.LoginAccount([] {}, nullptr));
  EXPECT_FALSE(Quit());
  manager.ExitGame();
  EXPECT_TRUE(Quit());
}

// --- HYKB ---

TEST_F(ChannelLoginsTest, HykbsAntiAddictionFailuresQuitOnlyFor2003And2005) {
  struct Case {
    int32_t failure;
    bool quits;
  };
  // A failure of 0 means that the check passes. 2003 and 2005 end the game, while 2004 and 1001
  // only leave a log line.
  for (const Case& c : std::vector<Case>{{0, false}, {2003, true}, {2004, false}, {2005, true}, {1001, false}}) {
    SCOPED_TRACE(c.failure);
    TearDown();
    SetUp();
    HykbStandIn::Script script;
    script.antiAddictionFailure = c.failure;
    HykbStandIn& standIn = HykbStandIn::Install(script);
    engine::GameObject::Create("HYKBChannel").AddComponent<HYKBChannel>();
    Frames(4);
    EXPECT_EQ(standIn.record.gameId.size(), 5u);
    EXPECT_EQ(standIn.record.orientation, HykbContext::SCREEN_LANDSCAPE);
    EXPECT_EQ(Quit(), c.quits);
    // The line is expected for a failure that does not quit, so for 2004 and 1001, and not for 0,
    // 2003 or 2005.
    EXPECT_EQ(Logged("hykb防成谜SDK登录失败：stand-in failure"), c.failure != 0 && !c.quits);
    EXPECT_FALSE(Logged("stand-in-access-token"));
  }
}

TEST_F(ChannelLoginsTest, HykbsLoginStartsOnlyWithoutASignedInUser) {
  for (const bool signedIn : {false, true}) {
    TearDown();
    SetUp();
    HykbStandIn::Script script;
    script.signedIn = signedIn;
    HykbStandIn& standIn = HykbStandIn::Install(script);
    HYKBChannel& channel = engine::GameObject::Create("HYKBChannel").AddComponent<HYKBChannel>();
    channel.DoLogin();
    // The user is asked for first, and the login follows only when there is none. No frame has
    // run, so both calls must be made before DoLogin returns.
    const std::vector<std::string> expected =
        signedIn ? std::vector<std::string>{"getUser"} : std::vector<std::string>{"getUser", "login"};
    EXPECT_EQ(standIn.record.loginCalls, expected);
  }
  // The two loggers are called directly to fix their texts; the failure text carries both the code
  // and the message.
  HykbInitLogger().OnSucceed();
  HykbUserLogger().OnFailed(3, "no user");
  EXPECT_TRUE(Logged("hykb登录SDK:初始化成功"));
  EXPECT_TRUE(Logged("hykb登录失败:code:3 -message:no user"));
}

}  // namespace
