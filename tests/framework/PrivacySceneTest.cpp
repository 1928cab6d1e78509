/*
 * Runs the consent screen on the fixture's frame clock and checks which scene is active, what the
 * store holds and which addresses were opened. The "Consent" callback builds the component afresh
 * at every load and leaves a pointer to it in `script`, so a test sets `autoSwitch` before Start()
 * and uses `script` after it. Requests to open a page are recorded in `opened` and go no further.
 * The last test loads the game's own consent scene instead and presses its buttons through the
 * input system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Input.h"
#include "framework/PrivacyScene.h"
#include "framework/StartupScenes.h"
#include "tests/framework/StartupFixture.h"

namespace {

class PrivacySceneTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // The hook is static and captures this fixture, so TearDown has to clear it; a later call
    // would otherwise write into a destroyed object.
    PrivacyScene::openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    // The callback reads `autoSwitch` when the scene loads, not when it is registered, which lets
    // a test change it after SetUp.
    engine::SceneManager::Register("Consent", 0, [this](engine::Scene&) {
      engine::GameObject& page = engine::GameObject::Create("Page");
      PrivacyScene& s = engine::GameObject::Create("PrivacyScene").AddComponent<PrivacyScene>();
      s.AutoSwitchScene = autoSwitch;
      s.Page = &page;
      script = &s;
    });
    engine::SceneManager::Register("Next", 1, [](engine::Scene&) {});
  }
  void TearDown() override {
    PrivacyScene::openUrl = nullptr;
    ::unsetenv(PrivacyScene::kAgreementUrlVariable);
    StartupTest::TearDown();
  }
  // A start of the game: the consent scene loads and runs for a while.
  void Start() {
    engine::SceneManager::LoadScene("Consent");
    Frames(10);
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene()->name(); }

  bool autoSwitch = true;
  // Null until the first Start(), then replaced at every load of "Consent".
  PrivacyScene* script = nullptr;
  std::vector<std::string> opened;
};

TEST_F(PrivacySceneTest, TheScreenStaysUntilTheFirstAgreementAndIsPassedThroughAfterwards) {
  Start();
  EXPECT_EQ(Active(), "Consent");
  script->AgreePrivacy();
  EXPECT_EQ(engine::Store().GetInt(PrivacyScene::kAgreedKey), 1);
  Frames(5);
  EXPECT_EQ(Active(), "Next");

  // The store is kept between the two starts, so the stored 1 alone carries the agreement over;
  // the switch happens within the ten frames of Start().
  Start();  // the next start
  EXPECT_EQ(Active(), "Next");
}

TEST_F(PrivacySceneTest, DisagreeingQuitsWithoutStoringAnything) {
  Start();
  script->DisagreePrivacy();
  EXPECT_TRUE(engine::MainLoop::quitRequested());
  // HasKey tells an absent key from a stored 0.
  EXPECT_FALSE(engine::Store().HasKey(PrivacyScene::kAgreedKey));
}

TEST_F(PrivacySceneTest, WithoutTheAutomaticSwitchAgreeingStoresButStays) {
  autoSwitch = false;
  Start();
  script->AgreePrivacy();
  Frames(5);
  EXPECT_EQ(engine::Store().GetInt(PrivacyScene::kAgreedKey), 1);
  EXPECT_EQ(Active(), "Consent");
  // A stored agreement does not switch scenes either while the automatic switch is off.
  Start();
  EXPECT_EQ(Active(), "Consent");
}

TEST_F(PrivacySceneTest, OnlyOneCountsAsAgreed) {
  // A test for "not zero" would wrongly accept 2 and -1.
  for (const int stored : {0, 2, -1}) {
    engine::Store().SetInt(PrivacyScene::kAgreedKey, stored);
    Start();
    EXPECT_EQ(Active(), "Consent") << stored;
    EXPECT_TRUE(script->Page->activeSelf());
  }
}

TEST_F(PrivacySceneTest, TheAgreementLinkOpensOnlyAnHttpsPage) {
  Start();
  // Three presses: no variable set, an https address, then a file address. The first and the third
  // fall back to the default page.
  script->AgreementURL();
  ::setenv(PrivacyScene::kAgreementUrlVariable, "https://terms.test/agreement", 1);
  script->AgreementURL();
  ::setenv(PrivacyScene::kAgreementUrlVariable, "file:///etc/passwd", 1);
  script->AgreementURL();
  EXPECT_EQ(opened, (std::vector<std::string>{PrivacyScene::kDefaultAgreementUrl, "https://terms.test/agreement",
                                              PrivacyScene::kDefaultAgreementUrl}));
  // Reading the agreement is not agreeing: the screen is still there five frames later.
  Frames(5);
  EXPECT_EQ(Active(), "Consent");
}

// The consent screen the game builds: its buttons take real touches.
TEST_F(PrivacySceneTest, TheBuiltScreensButtonsAnswerTouches) {
  StartupScenes::Register();
  engine::SceneManager::Register("Next", 1, [](engine::Scene&) {});
  // Press and release run in separate frames, so the button sees a press held over from one frame
  // to the next and then let go.
  auto tap = [](engine::Vec2 at) {
    engine::Input::BeginFrame();
    engine::Input::PointerDown(0, at);
    engine::MainLoop::RunFrame(1.0 / 60.0);
    engine::Input::BeginFrame();
    engine::Input::PointerUp(0, at);
    engine::MainLoop::RunFrame(1.0 / 60.0);
    engine::Input::BeginFrame();
  };
  engine::SceneManager::LoadScene(StartupScenes::kConsentIndex);
  Frames(2);
  // Positions are fractions of a 640 x 1136 screen; this one is (320, 329.44).
  tap({320.f, 0.29f * 1136.f});  // the agreement link
  EXPECT_EQ(opened.size(), 1u);
  tap({0.27f * 640.f, 0.14f * 1136.f});  // disagree
  EXPECT_TRUE(engine::MainLoop::quitRequested());
  // The quit request stays set until cleared; clearing it lets the same session go on to agree.
  engine::MainLoop::ClearQuit();
  EXPECT_EQ(Active(), StartupScenes::kConsentScene);
  tap({0.73f * 640.f, 0.14f * 1136.f});  // agree
  Frames(5);
  EXPECT_EQ(engine::Store().GetInt(PrivacyScene::kAgreedKey), 1);
  EXPECT_EQ(Active(), "Next");
}

}  // namespace
