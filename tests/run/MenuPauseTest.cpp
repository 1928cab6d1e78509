// The pause menu over a paused run, from its shipped template: what the run found and owns, the
// item panel on a tap, and the three exits. Continue resumes through the run controller; restart
// (confirmed in single play) starts the same character and difficulty as a new run starts; leave
// claims what the run earned so far once, drops the saved run and loads the lobby. The menu is also
// drawn headless and its parts checked in the screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/EquipData.h"
#include "data/GameSave.h"
#include "data/PropCard.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/MatchSettings.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "framework/UIMenuToast.h"
#include "run/ItemStatsPanel.h"
#include "run/MenuPause.h"
#include "run/RunLaunch.h"
#include "tests/run/RewardPageFixture.h"
#include "tests/run/ScreenChecks.h"

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// Runs the pause menu against a real run controller, scene manager and save store, with counters
// in place of the two scenes and a list in place of the analytics. A test fills the local player's
// finds, pauses, clicks the template's buttons by path, then reads match state, time scale, scene
// target, events and profile. Pausing comes before opening, since the menu is meant to lie over a
// stopped run. The screenshot fixture at the end puts a render target under the same setup and
// checks the drawn parts.
class MenuPauseTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    MenuPause::RegisterTemplateReaders();
    UIMenuToast::RegisterTemplateReaders();
    // Records each event in order as a name and value pair, so comparing the whole list also
    // catches an event sent twice.
    AnalyticsLog::Install([this](std::string_view name, std::string_view value) { events.emplace_back(name, value); });
    // The scene loaders only count, so a test can tell which scene was reached without building
    // it.
    engine::SceneManager::Register(StartupScenes::kMenuScene, 0, [this](engine::Scene&) { ++lobbyLoads; });
    engine::SceneManager::Register(StartupScenes::kRunScene, 1, [this](engine::Scene&) { ++runLoads; });
    engine::GameObject::Create("SceneMgr").AddComponent<SceneMgr>();
    MatchSettings::mode = GameMode::Single;
    ASSERT_GT(shipped->AllDifficulty.size(), 1u);
    ASSERT_FALSE(shipped->AllCharacter.empty());
    character = shipped->AllCharacter.front();
    // The same entry point a new run uses; it sets the character and difficulty that the restart
    // test expects to find again.
    RunLaunch::Prepare(*character, *shipped->AllDifficulty[1]);
    Profile().GoldsNumber = 40;
    ASSERT_TRUE(Saves().Save());
    ASSERT_TRUE(Saves().SaveGameData(std::make_shared<GameSave>()));
    // A speed other than 1 separates the two ways out: Continue must restore 2, while leaving or
    // restarting must go back to 1.
    SaveManager::GameSpeed.Set(2.f);
    run = &Manager();
    GameManager::SetMatchState(MatchState::Playing);
  }
  // Speed, mode and difficulty are static and would leak into the next test. The build list goes
  // last, after the base teardown, and must go because its loaders capture this fixture.
  void TearDown() override {
    SaveManager::GameSpeed.Set(1.f);
    MatchSettings::mode = GameMode::Single;
    PlayerRunData::Difficulty = nullptr;
    RewardPageTest::TearDown();
    engine::SceneManager::ClearBuildList();
  }

  // The HUD's pause button: the run paused, then the menu over it.
  MenuPause& Pause() {
    run->GamePause(true);
    MenuPause* menu = Open<MenuPause>(MenuId::MenuPause);
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // A closed menu stays loaded, so being open is judged by the overlay list and not by whether the
  // object exists.
  bool Shown(MenuPause& menu) { return menus->IsOverlayMenu(&menu); }
  // Fires the button's own listeners, so the template's wiring is tested along with the handler.
  static void Click(engine::GameObject& object) { object.GetComponent<engine::Button>()->onClick()(); }
  engine::GameObject& Part(MenuPause& menu, const char* path) {
    engine::Transform* t = menu.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  // The toast is loaded in the background, so this polls, sleeping 1 ms and running a frame per
  // turn, for 10000 turns (at least ten seconds) before it returns null. The overlay check matters
  // on a second call, when the toast of the first may still be loaded but closed.
  UIMenuToast* Toast() {
    UIMenuToast* toast = nullptr;
    for (int i = 0; i < 10000; ++i) {
      toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
      if (toast && menus->IsOverlayMenu(toast)) return toast;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return nullptr;
  }
  // Reads the store again before answering, so a run dropped only in memory would still count as
  // saved.
  bool RunSaved() {
    Saves().LoadGameData();
    return Saves().GameSaveData != nullptr;
  }
  // Adds a piece to the run's dropped equipment. The pieces share one card and differ only in
  // level, so two of them show whether the menu keeps equal cards in separate cells.
  std::shared_ptr<EquipData> Found(int level) {
    auto piece = std::make_shared<EquipData>();
    piece->CardNumber = shipped->AllEquips.at(0)->CardNumber;
    piece->Level = level;
    local->DroppedEquips.push_back(piece);
    return piece;
  }

  CharacterCard* character = nullptr;
  GameManager* run = nullptr;
  Events events;
  int lobbyLoads = 0;
  int runLoads = 0;
};

TEST_F(MenuPauseTest, ContinueResumesTheRunAtTheGameSpeedAndClosesTheMenu) {
  MenuPause& menu = Pause();
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);
  Frames(5);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause) << "the run stays paused while the menu is open";

  Click(Part(menu, "Wrapper/BtnContinue"));
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Playing);
  // The game speed from the setup, not 1 and not the 0 of the pause.
  EXPECT_EQ(engine::Time::timeScale(), 2.f);
  Frames(2);
  EXPECT_FALSE(Shown(menu));
  EXPECT_TRUE(events.empty());
}

TEST_F(MenuPauseTest, TheMenuListsWhatTheRunFoundAndDescribesItOnATap) {
  {
    MenuPause& menu = Pause();
    EXPECT_TRUE(menu.EquipCells.empty()) << "nothing found, no equipment cell";
    // The diamond cell may not exist yet or may exist hidden; both count as not shown.
    EXPECT_FALSE(menu.DiamondCell && menu.DiamondCell->activeSelf()) << "no diamonds, no resource cell";
    Click(Part(menu, "Wrapper/BtnContinue"));
    Frames(2);
  }
  Found(3);
  Found(1);
  local->Diamonds = 7;
  std::vector<PropCard*> props;
  for (PropCard* p : shipped->AllProp)
    if (p && props.size() < 2) props.push_back(p);
  ASSERT_EQ(props.size(), 2u);
  // Order A, B, A: the menu must give two entries in the order first found, A with 2 and B with 1,
  // while the two equipment pieces are not stacked.
  local->AddItem(props[0]);
  local->AddItem(props[1]);
  local->AddItem(props[0]);

  MenuPause& menu = Pause();
  ASSERT_EQ(menu.EquipCells.size(), 2u);
  for (auto& cell : menu.EquipCells) EXPECT_TRUE(cell->activeInHierarchy());
  ASSERT_TRUE(menu.DiamondCell);
  EXPECT_TRUE(menu.DiamondCell->activeInHierarchy());
  EXPECT_EQ(menu.DiamondCell->transform().Find("Num")->gameObject().GetComponent<engine::Text>()->text(), "x7");
  ASSERT_EQ(menu.ItemCounts.size(), 2u);
  EXPECT_EQ(menu.ItemCounts[0].card, props[0]);
  EXPECT_EQ(menu.ItemCounts[0].count, 2);
  EXPECT_EQ(menu.ItemCells.at(0)->transform().Find("Num")->gameObject().GetComponent<engine::Text>()->text(), "x2");

  ASSERT_TRUE(menu.StatsPanel && menu.BackItemPanel);
  EXPECT_FALSE(menu.StatsPanel->gameObject().activeInHierarchy());
  Click(*menu.ItemCells.at(1));
  EXPECT_TRUE(menu.StatsPanel->gameObject().activeInHierarchy());
  EXPECT_EQ(menu.StatsPanel->CurrentCard(), props[1]);
  // Taps the equipment while the panel still shows the item, so the panel must change its card
  // without being closed first.
  Click(*menu.EquipCells.at(0));
  EXPECT_TRUE(menu.StatsPanel->gameObject().activeInHierarchy());
  EXPECT_EQ(menu.StatsPanel->CurrentCard(), shipped->AllEquips.at(0));
  // Closing the panel must leave the menu and the pause beneath it alone.
  Click(*menu.BackItemPanel);
  EXPECT_FALSE(menu.StatsPanel->gameObject().activeInHierarchy());
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);

  // Rebound at the next opening: one piece fewer, one cell hidden.
  Click(Part(menu, "Wrapper/BtnContinue"));
  Frames(2);
  // The cells from the last opening are reused, so the binding must also hide the ones left over,
  // not just fill those it needs.
  local->DroppedEquips.pop_back();
  local->Diamonds = 0;
  MenuPause& again = Pause();
  EXPECT_EQ(&again, &menu) << "the menu is loaded once";
  EXPECT_TRUE(again.EquipCells.at(0)->activeSelf());
  EXPECT_FALSE(again.EquipCells.at(1)->activeSelf());
  EXPECT_FALSE(again.DiamondCell->activeSelf());
}

TEST_F(MenuPauseTest, LeaveGrantsTheRunsRewardOnceDropsTheSavedRunAndLoadsTheLobby) {
  MenuPause& menu = Pause();
  ASSERT_TRUE(RunSaved());
  Click(Part(menu, "Wrapper/BtnLeave"));
  // A second leave straight after the click. The gold check after the relaunch and the two-entry
  // event list would show a second grant or a second report.
  menu.BackMenu();
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  ASSERT_TRUE(SceneMgr::Instance()->switching());
  EXPECT_EQ(SceneMgr::Instance()->target(), StartupScenes::kMenuScene);
  // The reward has a random part, so the amount is taken from the profile now and compared after
  // the relaunch.
  const int gold = Profile().GoldsNumber - 40;
  EXPECT_GE(gold, 100) << "the full reward of the difficulty";
  const std::string runTag = character->ItemName + "_" + std::to_string(shipped->AllDifficulty[1]->Level());
  EXPECT_EQ(events, (Events{{"GameExit", "Single_Normal_Normal"}, {"MidGameQuit", runTag}}));
  // Runs frames until the switch ends, 200 at most. The instance is looked up again each turn, so
  // the loop also ends if the scene manager goes away during the change.
  for (int i = 0; i < 200 && SceneMgr::Instance() && SceneMgr::Instance()->switching(); ++i) Frames(1);
  EXPECT_EQ(lobbyLoads, 1) << "the lobby is loaded";
  EXPECT_EQ(runLoads, 0);

  Relaunch();
  EXPECT_EQ(Profile().GoldsNumber, 40 + gold) << "granted once, and saved";
  EXPECT_FALSE(RunSaved()) << "the run cannot be resumed and left again";
}

TEST_F(MenuPauseTest, RestartInSinglePlayAsksFirstThenStartsTheRunAgainAsANewRun) {
  // Gives the old run an item, 55 materials and a piece of equipment, so that a restart has
  // something visible to clear.
  local->AddItem(shipped->AllProp.at(0));
  local->Materials = 55;
  Found(2);
  MenuPause& menu = Pause();

  Click(Part(menu, "Wrapper/BtnRestart"));
  UIMenuToast* toast = Toast();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->kind(), ToastKind::Tips3);
  // Cancelling must undo nothing and start nothing: still paused, time at 0, no scene change and
  // no event.
  toast->onClickClose(0);
  Frames(2);
  EXPECT_TRUE(Shown(menu)) << "a cancelled restart keeps the menu open";
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_FALSE(SceneMgr::Instance()->switching());
  EXPECT_TRUE(events.empty());

  // Asks again after the cancel, which shows that a refused confirmation does not block the next
  // one.
  Click(Part(menu, "Wrapper/BtnRestart"));
  toast = Toast();
  ASSERT_NE(toast, nullptr);
  toast->onClickOK(0);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  ASSERT_TRUE(SceneMgr::Instance()->switching());
  EXPECT_EQ(SceneMgr::Instance()->target(), StartupScenes::kRunScene);
  EXPECT_FALSE(GameManager::GameIsRetry) << "a new run, not the retry of the old one";
  EXPECT_EQ(local->Character, character);
  EXPECT_EQ(PlayerRunData::Difficulty, shipped->AllDifficulty[1]);
  EXPECT_TRUE(local->DroppedEquips.empty()) << "the run starts over";
  // Only this prop and the old 55 materials are ruled out; the checks do not demand that the new
  // run starts with nothing.
  EXPECT_EQ(std::count(local->Items.begin(), local->Items.end(), shipped->AllProp.at(0)), 0) << "the items go";
  EXPECT_NE(local->Materials, 55);
  EXPECT_EQ(Profile().GoldsNumber, 40) << "a restart claims nothing";
  EXPECT_FALSE(RunSaved()) << "the given-up run cannot be resumed";
  const std::string runTag = character->ItemName + "_" + std::to_string(shipped->AllDifficulty[1]->Level());
  EXPECT_EQ(events, (Events{{"GameNewGame", "Single_Normal_Normal"}, {"NewGame", runTag}}));
}

// Outside single play the restart button acts as an exit: it claims the reward, drops the saved
// run and heads for the lobby. It reports GameExit alone, without the MidGameQuit that leaving a
// single run adds.
TEST_F(MenuPauseTest, RestartOutsideSinglePlayLeavesForTheLobbyWithoutAsking) {
  MatchSettings::mode = GameMode::Cooperation;
  MenuPause& menu = Pause();
  Click(Part(menu, "Wrapper/BtnRestart"));
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  ASSERT_TRUE(SceneMgr::Instance()->switching());
  EXPECT_EQ(SceneMgr::Instance()->target(), StartupScenes::kMenuScene);
  UIMenuToast* toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
  EXPECT_FALSE(toast && menus->IsOverlayMenu(toast)) << "no confirmation";
  EXPECT_EQ(events, (Events{{"GameExit", "Cooperation_Normal_Normal"}}));
  EXPECT_FALSE(RunSaved());
  EXPECT_GT(Profile().GoldsNumber, 40);
}

// --- the screenshot ---

constexpr int kWidth = 640;
// The target and the screen helper share this size, so positions worked out from the layout match
// pixels in the picture.
constexpr int kHeight = 1136;

class MenuPauseShotTest : public MenuPauseTest {
 protected:
  // The target and the render system come before the base setup, so they exist when the menu and
  // run objects are created. The texts follow it, and the menu is opened only later, in the test.
  void SetUp() override {
    target = std::make_unique<engine::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->valid());
    engine::RenderSystem::Install();
    MenuPauseTest::SetUp();
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    texts.AddLanguage("en", {{"Txt_MenuPause_Title", "Paused"},
                             {"Txt_MenuPause_Continue", "Continue"},
                             {"Txt_MenuPause_Restart", "Restart"},
                             {"Txt_MenuPause_Leave", "Leave"}});
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  }
  // Undoes the setup from the top down: menus and run objects first, then the render system, and
  // the target they drew into last.
  void TearDown() override {
    engine::Localization::Main().Clear();
    MenuPauseTest::TearDown();
    engine::RenderSystem::ResetForTests();
    target.reset();
  }
  static constexpr screencheck::Screen screen{kWidth, kHeight};

  std::unique_ptr<engine::OffscreenTarget> target;
};

TEST_F(MenuPauseShotTest, ThePauseMenuShowsItsTitleListsAndExits) {
  // One piece, some diamonds and one item, so there is a cell of each of the three kinds to look
  // for in the picture.
  Found(2);
  local->Diamonds = 4;
  local->AddItem(shipped->AllProp.at(0));
  MenuPause& menu = Pause();
  // Gives the opened menu a few frames to be laid out and drawn before the picture is taken.
  Frames(3);
  const std::string path = dir / "pause_menu.png";
  ASSERT_TRUE(target->renderer().SaveScreenshot(path));
  auto shot = engine::Image::Load(path);
  ASSERT_TRUE(shot);

  engine::Text* title = Part(menu, "Wrapper/Title").GetComponent<engine::Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Paused");
  const engine::Color backdrop = Part(menu, "Background").GetComponent<engine::UIImage>()->color();
  // Compares the title's area with the background colour; a title that is set but drawn in that
  // same colour would fail.
  EXPECT_GT(screen.Ink(*shot, *title, backdrop), 20) << "the title's letters";
  for (const char* button : {"Wrapper/BtnContinue", "Wrapper/BtnRestart", "Wrapper/BtnLeave"}) {
    engine::GameObject& b = Part(menu, button);
    screen.ExpectDrawn(*shot, b, button);
    engine::Text* label = b.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    EXPECT_FALSE(label->text().empty()) << button;
    EXPECT_GT(screen.Ink(*shot, *label, b.GetComponent<engine::UIImage>()->color()), 5) << button << "'s label";
  }
  screen.ExpectDrawn(*shot, *menu.EquipCells.at(0), "equipment cell");
  screen.ExpectDrawn(*shot, *menu.DiamondCell, "diamond cell");
  screen.ExpectDrawn(*shot, *menu.ItemCells.at(0), "item cell");
  EXPECT_FALSE(menu.StatsPanel->gameObject().activeInHierarchy()) << "the item panel waits for a tap";

  // The panel is hidden in the first picture, so a second one is taken after the tap to show it
  // drawn.
  Click(*menu.ItemCells.at(0));
  Frames(2);
  const std::string open = dir / "pause_menu_item.png";
  ASSERT_TRUE(target->renderer().SaveScreenshot(open));
  auto withPanel = engine::Image::Load(open);
  ASSERT_TRUE(withPanel);
  screen.ExpectDrawn(*withPanel, Part(menu, "ItemStatsPanel"), "item panel");
  ASSERT_TRUE(menu.StatsPanel->ItemName);
  EXPECT_FALSE(menu.StatsPanel->ItemName->text().empty());
}

}  // namespace
