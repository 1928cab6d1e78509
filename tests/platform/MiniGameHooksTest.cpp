// The mini-game platforms' hooks give this target's fixed answers.
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/DYPlatform.h"
#include "platform/FaceBookBridge.h"
#include "platform/WXReport.h"
#include "platform/WXShare.h"
#include "platform/WXShareConfig.h"

namespace {

class MiniGameHooksTest : public PlatformTest {
 protected:
  // These two fields are static and would carry a test's system name or listener into the next
  // one, so they are put back here.
  void TearDown() override {
    DYPlatform::operatingSystem = "Desktop";
    DYPlatform::SidebarLaunchListener = nullptr;
    PlatformTest::TearDown();
  }
};

TEST_F(MiniGameHooksTest, TheSidebarAnswersFalseAtOnceAndNavigationNever) {
  std::vector<bool> checked;
  // The vector records the value and the number of answers together: a second answer would fail as
  // surely as a true one.
  DYPlatform::CheckSidebar([&checked](bool exists) { checked.push_back(exists); });
  EXPECT_EQ(checked, std::vector<bool>{false}) << "answered before returning";
  // A null callback has to be accepted.
  DYPlatform::CheckSidebar(nullptr);
  int navigated = 0;
  DYPlatform::NavigateToSidebar([&navigated](bool) { ++navigated; });
  Frames(5);
  EXPECT_EQ(navigated, 0);
  EXPECT_FALSE(DYPlatform::IsLaunchedFromSidebar());
}

TEST_F(MiniGameHooksTest, StartRecordLogsOnlyOnIos) {
  // "Android OS 13" contains "OS", so a search for those two letters alone would wrongly log here.
  for (const char* system : {"Windows 11", "Android OS 13", "Linux"}) {
    DYPlatform::operatingSystem = system;
    DYPlatform::StartRecord();
  }
  EXPECT_FALSE(Logged("StartRecord"));
  DYPlatform::operatingSystem = "iOS 17.2";
  DYPlatform::StartRecord();
  // Stopping and sharing only have to return; the log check below is about StartRecord.
  DYPlatform::StopRecord();
  DYPlatform::ShareRecord(true);
  EXPECT_TRUE(Logged("StartRecord  System is IOS.............."));
}

TEST_F(MiniGameHooksTest, TheRunScoreAndTheBestThatIsNeverWritten) {
  struct Case {
    WXReport::Run run;
    int32_t score;
  };
  // The last two rows differ only in their first number, 1001 against 1018, and score 10000
  // against 8000, so that number weighs on the result. The other two raise it: 1001 goes from 100
  // with 0, 0 to 10000 with 4, 19.
  const std::vector<Case> cases = {{{1001, 0, 0}, 100}, {{1030, 2, 9}, 2400}, {{1018, 4, 19}, 8000}, {{1001, 4, 19}, 10000}};
  engine::GameObject& object = engine::GameObject::Create("WXReport");
  WXReport& report = object.AddComponent<WXReport>();
  engine::GameObject& panel = engine::GameObject::Create("Panel");
  // The panel is switched off once, before the loop, so the first Init has to open it; the later
  // rows find it open already.
  panel.SetActive(false);
  report.Panel = &panel;
  report.ScoreTxt = &engine::RectTransform::Create("Score").gameObject().AddComponent<engine::Text>();
  for (const Case& c : cases) {
    EXPECT_EQ(WXReport::Score(c.run), c.score) << c.run.characterCard;
    EXPECT_EQ(report.Init(c.run), c.score);
    EXPECT_EQ(report.ScoreTxt->text(), std::to_string(c.score));
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(engine::Store().HasKey(WXShareConfig::kBestScoreKey)) << "the best stays absent";
  }
  EXPECT_EQ(WXShareConfig::GetBestScore(), 0);
  // The test writes the best itself to show that the getter does read the store; without the key
  // it gives 0.
  engine::Store().SetInt(WXShareConfig::kBestScoreKey, 500);
  EXPECT_EQ(WXShareConfig::GetBestScore(), 500);
  report.OnCloseBtnClick();
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(MiniGameHooksTest, AShareRunsNoRevive) {
  WXShare& share = engine::GameObject::Create("WXShare").AddComponent<WXShare>();
  int revives = 0;
  // The revive action is handed over but a share never runs it. The first click also has no
  // onShared set, which must be harmless.
  share.Init(0, [&revives] { ++revives; });
  share.OnClickShare();
  EXPECT_EQ(revives, 0);
  int shared = 0;
  share.onShared = [&shared] { ++shared; };
  share.OnClickShare();
  EXPECT_EQ(shared, 1);
  EXPECT_EQ(revives, 0);
  EXPECT_TRUE(WXShareConfig::ShareImageLink().starts_with("https://"));
}

TEST_F(MiniGameHooksTest, TheFacebookBridgeOutlivesItsScene) {
  engine::GameObject& object = engine::GameObject::Create("FaceBookBridge");
  object.AddComponent<FaceBookBridge>();
  // The move happens as the component is added; no frame has run yet.
  EXPECT_EQ(object.scene(), engine::SceneManager::dontDestroyScene());
}

}  // namespace
