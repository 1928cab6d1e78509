// The first-launch cutscene's timeline and its layout checks: which showing a profile gets, the
// intro's boss line when the sixth weapon is done, and an ending that throws every weapon once
// while a layout's bad weapon and particle indexes are logged and skipped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "meta/CutsceneManager.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using json = nlohmann::json;
using rewardpage::RewardPageTest;

class CutsceneTest : public RewardPageTest {
 protected:
  static CutsceneManager& Make(const json& layout) {
    engine::RectTransform& root = engine::RectTransform::Create("Cutscene");
    root.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
    CutsceneManager& cutscene = root.gameObject().AddComponent<CutsceneManager>();
    cutscene.showing = CutsceneManager::ShowingNow();
    cutscene.Build(layout);
    return cutscene;
  }
  static json Layout() {
    return json::parse(R"({"Weapons": [0, 1, 2, 3, 4, 5], "Monsters": [{"name": "Slime", "at": [-100, 0]}],
      "PlayerDialogues": ["Txt_Cutscene_Player_1", "Txt_Cutscene_Player_2"],
      "BossDialogues": ["Txt_Cutscene_Boss_1", "Txt_Cutscene_Boss_2", "Txt_Cutscene_Boss_3"], "Particles": 6})");
  }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(CutsceneTest, TheKeysChooseTheShowing) {
  struct Case {
    int firstEnter;  // -1: absent
    int fightOver;
    CutsceneManager::Showing showing;
  };
  for (const Case& c : {Case{-1, 0, CutsceneManager::Showing::Intro}, Case{0, 1, CutsceneManager::Showing::Intro},
                        Case{1, 0, CutsceneManager::Showing::Ending}, Case{1, 1, CutsceneManager::Showing::None}}) {
    SCOPED_TRACE(::testing::Message() << c.firstEnter << ", " << c.fightOver);
    if (c.firstEnter < 0) engine::Store().DeleteKey(CutsceneManager::FirstEnterCutscene.key);
    else CutsceneManager::FirstEnterCutscene.Set(c.firstEnter);
    CutsceneManager::FirstFightOver.Set(c.fightOver);
    EXPECT_EQ(CutsceneManager::ShowingNow(), c.showing);
  }
}

// The weapons appear in turn from intro step 3 (6 s in); the sixth is done 0.5 s + 1.95 s later,
// and only then does the boss answer.
TEST_F(CutsceneTest, TheBossAnswersWhenTheSixthWeaponIsDone) {
  CutsceneManager& intro = Make(Layout());
  ASSERT_EQ(intro.showing, CutsceneManager::Showing::Intro);
  Frames(1);
  EXPECT_TRUE(std::none_of(intro.Weapons.begin(), intro.Weapons.end(),
                           [](const CutsceneManager::Weapon& w) { return w.Sprite->gameObject().activeSelf(); }));
  EXPECT_TRUE(intro.Monsters.front()->gameObject().activeSelf());
  int frames = 0;
  while (!intro.Weapons[0].Sprite->gameObject().activeSelf() && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.f, 6.f, 0.1f) << "the weapons came at the wrong time";
  Seconds(2.45f - 0.1f);
  EXPECT_TRUE(intro.Weapons[3].Shown);
  EXPECT_FALSE(intro.Weapons[5].Shown);
  EXPECT_FALSE(intro.BossDialogues[1].Object->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(intro.Weapons[5].Shown);
  EXPECT_TRUE(intro.BossDialogues[1].Object->activeSelf());
  EXPECT_FALSE(intro.BossDialogues[0].Object->activeSelf());
}

// The ending: weapons there from the first frame, no monsters; weapons 1 to 4 thrown in the four
// swings and 0 and 5 at the end, each once. A layout naming a weapon card that does not exist and
// too few particle effects is logged; the scene plays on.
TEST_F(CutsceneTest, TheEndingThrowsEveryWeaponOnceAndBadIndexesAreSkipped) {
  CutsceneManager::FirstEnterCutscene.Set(1);
  CutsceneManager::FirstFightOver.Set(0);
  json layout = Layout();
  layout["Weapons"] = json::array({0, 1, 99999, 3, -2, 5});
  layout["Particles"] = 2;
  LogCapture log;
  CutsceneManager& ending = Make(layout);
  EXPECT_TRUE(log.Contains("card index 99999"));
  EXPECT_TRUE(log.Contains("card index -2"));
  ASSERT_EQ(ending.Weapons.size(), 6u);
  EXPECT_EQ(ending.Weapons[2].ID, 0);
  EXPECT_EQ(ending.Weapons[4].ID, 0);
  Frames(1);
  EXPECT_TRUE(std::all_of(ending.Weapons.begin(), ending.Weapons.end(),
                          [](const CutsceneManager::Weapon& w) { return w.Shown; }));
  EXPECT_FALSE(ending.Monsters.front()->gameObject().activeSelf());
  Seconds(1.1f);
  EXPECT_EQ(CutsceneManager::FirstFightOver.Get(), 1);
  Seconds(30.f);
  EXPECT_EQ(ending.ThrowCounter, 5);
  EXPECT_TRUE(std::all_of(ending.Weapons.begin(), ending.Weapons.end(),
                          [](const CutsceneManager::Weapon& w) { return w.Thrown; }));
  EXPECT_TRUE(log.Contains("no particle effect 2"));
  EXPECT_TRUE(log.Contains("the lobby could not be loaded again")) << "no scene switcher in this test";
}

}  // namespace
