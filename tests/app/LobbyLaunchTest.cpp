// The lobby page's start and resume as the game wires them: the start's gates (weapons deployed,
// stamina, level lock) with what each leaves behind, the network modes' readying and match start,
// the resume of a saved run, the character a profile names, and the road lobby -> run -> lobby
// pressed through the canvas, with a screenshot of the page.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunStatCatalog.h"
#include "data/CharacterCard.h"
#include "data/CurrentSettings.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/services/AssetLoader.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "framework/InitGame.h"
#include "framework/MatchSettings.h"
#include "framework/PrivacyScene.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "framework/UIMenuToast.h"
#include "platform/AnalyticsLog.h"
#include "run/MapMananger.h"
#include "run/RunLaunch.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class LobbyLaunchTest : public RunSceneTest {
 protected:
  void TearDown() override {
    AnalyticsLog::Install(nullptr);
    MatchSettings::Set(GameMode::Single, false, false);
    RunSceneTest::TearDown();
  }

  // The lobby as the start-up opens it, with a scene switcher, the analytics events recorded.
  UIChoicePage* OpenLobby() {
    AnalyticsLog::Install([this](std::string_view name, std::string_view value) { events.emplace_back(name, value); });
    return OpenLobbyWithScenes();
  }
  static int32_t& Stamina() { return SaveManager::Instance()->state.StrengthNumber; }
  static void SaveARun() {
    auto save = std::make_shared<GameSave>();
    save->CurrentCharacterID = 0;
    ASSERT_TRUE(SaveManager::Instance()->SaveGameData(save));
  }
  static bool RunSaved() { return engine::Store().HasKey(SaveManager::kRunKey); }
  static engine::Vec2 CentreOf(const engine::GameObject& object) {
    engine::RectTransform* rect = engine::RectTransform::Find(object.transform());
    EXPECT_NE(rect, nullptr) << object.name();
    return rect ? rect->WorldRect().center() : engine::Vec2{};
  }

  // The toast of too few weapons, or the stamina purchase, when asked for; neither otherwise.
  static void ExpectRefusalShown(bool weapons, bool stamina) {
    UIManagers* menus = UIManagers::Instance();
    if (weapons) {
      UIMenuToast* toast = nullptr;
      ASSERT_TRUE(Settle([&] {
        toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
        return toast && menus->IsOverlayMenu(toast);
      }));
      EXPECT_EQ(toast->text(), GameUtils::Localize("Txt_BackpackGameUI_EquioTip1"));
      EXPECT_NE(toast->text(), "Txt_BackpackGameUI_EquioTip1") << "the tip has a text";
    }
    if (stamina) {
      EXPECT_TRUE(Settle([&] { return menus->IsOverlayMenu(menus->GetMenu<UIMenuBase>(MenuId::MenuBuyStrength)); }))
          << "the stamina purchase is offered";
    }
  }

  std::vector<std::pair<std::string, std::string>> events;
};

// Each case from a fresh lobby with a run saved: a refused start spends nothing, keeps the save
// and loads nothing; an accepted one spends 5 stamina, ends the save, loads the run scene and logs
// "EnterGame".
TEST_F(LobbyLaunchTest, TheStartIsGatedByWeaponsStaminaAndLevel) {
  enum class Refusal { None, Weapons, Stamina, Lock };
  struct Case {
    size_t weapons;
    int32_t stamina;
    bool locked;
    Refusal refusal;
  };
  const Case cases[] = {
      {8, 5, false, Refusal::None},      {9, 30, false, Refusal::None},    {8, 4, false, Refusal::Stamina},
      {7, 30, false, Refusal::Weapons},  {7, 4, false, Refusal::Weapons},  {8, 30, true, Refusal::Lock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.weapons << " weapons, " << c.stamina << " stamina, "
                                      << (c.locked ? "locked level" : "open level"));
    Prepare();
    UseJsonTemplates();
    events.clear();
    UIChoicePage* page = OpenLobby();
    ASSERT_NE(page, nullptr);
    Deploy(c.weapons);
    Stamina() = c.stamina;
    SaveARun();
    page->SelectDifficulty(c.locked ? 1 : 0);
    ASSERT_EQ(page->SelectedDifficulty->IsLock(), c.locked);
    LogCapture log;

    page->RestartConfirmed();

    const bool started = c.refusal == Refusal::None;
    EXPECT_EQ(Stamina(), started ? c.stamina - UIChoicePage::kRunStamina : c.stamina);
    EXPECT_EQ(RunSaved(), !started) << "the saved run goes only with an accepted start";
    EXPECT_EQ(SceneMgr::Instance()->switching(), started);
    if (started) {
      EXPECT_EQ(SceneMgr::Instance()->target(), StartupScenes::kRunScene);
    }
    using Events = std::vector<std::pair<std::string, std::string>>;
    const Events logged = started ? Events{{"EnterGame", "Single_Normal_Normal"}} : Events{};
    EXPECT_EQ(events, logged);
    EXPECT_TRUE(page->BackBtn->activeSelf()) << "a single run is never readied";
    ExpectRefusalShown(c.refusal == Refusal::Weapons, c.refusal == Refusal::Stamina);
    if (c.refusal == Refusal::Lock) {
      EXPECT_TRUE(log.Contains("is locked"));
    }
  }
}

// In Cooperation and Live the start button only readies the player, once however often it is
// pressed; the match lobby's start then runs the gates on the last difficulty (locked or not: the
// lobby chose it), spends the stamina once and enters the run in the mode. A refused start leaves
// a way on: the back button again and the match lobby stopped.
TEST_F(LobbyLaunchTest, TheMatchStartEntersTheRunInEveryNetworkModeOnce) {
  enum class Refusal { None, Weapons, Stamina };
  struct Case {
    GameMode mode;
    size_t weapons;
    int32_t stamina;
    Refusal refusal;
  };
  const Case cases[] = {
      {GameMode::Cooperation, 8, 5, Refusal::None}, {GameMode::Cooperation, 7, 30, Refusal::Weapons},
      {GameMode::Live, 8, 5, Refusal::None},        {GameMode::Live, 8, 4, Refusal::Stamina},
      {GameMode::Live, 7, 30, Refusal::Weapons},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << GameModeName(c.mode) << ", " << c.weapons << " weapons, " << c.stamina
                                      << " stamina");
    Prepare();
    UseJsonTemplates();
    events.clear();
    UIChoicePage* page = OpenLobby();
    ASSERT_NE(page, nullptr);
    Deploy(c.weapons);
    Stamina() = c.stamina;
    const bool live = c.mode == GameMode::Live;
    MatchSettings::Set(c.mode, live, live);
    page->Init();  // shown for the match, as the main menu's matching opens it
    MatchLobbyPanel* panel = UIChoicePage::matchLobby(*page);
    ASSERT_NE(panel, nullptr);
    PlayerRunData& run = *PlayerRunData::Mine();
    const int maxHp = GameUtils::GetValue(run.Stats, RunStats::MaxHp);
    const size_t items = run.Items.size();

    for (int press = 0; press < 2; ++press) EXPECT_TRUE(page->GameStart());
    EXPECT_TRUE(page->IsReady());
    EXPECT_FALSE(page->BackBtn->activeSelf()) << "a ready player has no way back";
    EXPECT_EQ(Stamina(), c.stamina) << "readying costs nothing";
    EXPECT_FALSE(SceneMgr::Instance()->switching());
    EXPECT_EQ(GameUtils::GetValue(run.Stats, RunStats::MaxHp), live ? maxHp * UIChoicePage::kLiveHealthFactor : maxHp);
    ASSERT_EQ(run.Items.size(), items + (live ? 1 : 0));
    if (live) {
      EXPECT_EQ(run.Items.back()->CardNumber, UIChoicePage::kLiveReadyProp);
    }
    // Shown again, the page prepares the run afresh and the player is no longer ready.
    page->Init();
    EXPECT_FALSE(page->IsReady());
    EXPECT_EQ(GameUtils::GetValue(run.Stats, RunStats::MaxHp), maxHp);
    EXPECT_EQ(run.Items.size(), items);
    EXPECT_TRUE(page->BackBtn->activeSelf());

    const GameData& db = *GameData::Instance();
    ASSERT_TRUE(db.AllDifficulty.back()->IsLock()) << "a new profile has the last level locked";
    const bool started = c.refusal == Refusal::None;
    EXPECT_EQ(page->AutoGameStart(), started);
    EXPECT_EQ(page->AutoGameStart(), false) << "a second start does nothing";
    EXPECT_TRUE(page->IsReady()) << "the match start readies the player first";
    EXPECT_EQ(run.Items.size(), items + (live ? 1 : 0)) << "and only once";
    EXPECT_EQ(PlayerRunData::Difficulty, db.AllDifficulty.back());
    EXPECT_EQ(Stamina(), started ? c.stamina - UIChoicePage::kRunStamina : c.stamina);
    EXPECT_EQ(SceneMgr::Instance()->switching(), started);
    if (started) {
      EXPECT_EQ(SceneMgr::Instance()->target(), StartupScenes::kRunScene);
    }
    using Events = std::vector<std::pair<std::string, std::string>>;
    const Events logged = started ? Events{{"EnterGame", fmt::format("{}_Normal_Normal", GameModeName(c.mode))}} : Events{};
    EXPECT_EQ(events, logged);
    EXPECT_EQ(page->BackBtn->activeSelf(), !started) << "a refused start shows the way back";
    ExpectRefusalShown(c.refusal == Refusal::Weapons, c.refusal == Refusal::Stamina);
  }
}

// A second press while the run scene loads starts nothing more: no second charge.
TEST_F(LobbyLaunchTest, PressingStartTwiceChargesOnce) {
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  Deploy(8);
  Stamina() = 30;
  EXPECT_TRUE(page->GameStart());
  LogCapture log;
  EXPECT_FALSE(page->GameStart());
  EXPECT_TRUE(log.Contains("is under way"));
  EXPECT_EQ(Stamina(), 25);
  EXPECT_EQ(events.size(), 1u);
}

// The page shows the highest open level and what the player reached there; the arrows stop at
// the ends; a level never played, one half played and a cleared one read differently, and only a
// cleared one offers the sweep.
TEST_F(LobbyLaunchTest, ThePageShowsTheHighestOpenLevelAndItsBestWave) {
  const GameData& db = *GameData::Instance();
  ASSERT_GE(db.AllDifficulty.size(), 3u);
  const DifficultyCard& first = *db.AllDifficulty[0];
  LocalPrefs::Instance().SetDifficultyMaxLevel(first.Level(), first.MaxWave);  // level 1 opens
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->DifficultyIndex, 1);
  EXPECT_EQ(PlayerRunData::Difficulty, db.AllDifficulty[1]);
  EXPECT_EQ(page->LevelMax->text(), GameUtils::Localize("Txt_GameUI_Tip_Noneyet"));
  EXPECT_FALSE(page->SweepButton->activeSelf());
  EXPECT_TRUE(page->StartObject->activeSelf());

  page->OnClickLevelLeft();
  EXPECT_EQ(page->DifficultyIndex, 0);
  EXPECT_EQ(page->LevelMax->text(), GameUtils::Localize("Txt_UI_PassLevel"));
  EXPECT_TRUE(page->SweepButton->activeSelf());
  EXPECT_FALSE(page->LevelBtns[0]->activeSelf());
  page->OnClickLevelLeft();
  EXPECT_EQ(page->DifficultyIndex, 0);

  LocalPrefs::Instance().SetDifficultyMaxLevel(db.AllDifficulty[1]->Level(), 3);
  page->OnClickLevelRight();
  page->OnClickLevelRight();
  EXPECT_EQ(page->DifficultyIndex, 2);
  EXPECT_TRUE(page->LockLevel->gameObject().activeSelf());
  EXPECT_FALSE(page->StartObject->activeSelf());
  page->OnClickLevelLeft();
  EXPECT_EQ(page->LevelMax->text(),
            GameUtils::Localize("Txt_UI_MaxLevel", "3/" + std::to_string(db.AllDifficulty[1]->MaxWave)));
  EXPECT_FALSE(page->LockLevel->gameObject().activeSelf());

  // A swipe over the preview: exactly 50 pixels does nothing, 51 to the right goes back a level.
  engine::PointerEventData down, up;
  down.position = {300.f, 500.f};
  up.position = {350.f, 500.f};
  page->OnPointerDown(down);
  page->OnPointerUp(up);
  EXPECT_EQ(page->DifficultyIndex, 1);
  up.position = {351.f, 500.f};
  page->OnPointerDown(down);
  page->OnPointerUp(up);
  EXPECT_EQ(page->DifficultyIndex, 0);
  EXPECT_EQ(PlayerRunData::Difficulty, db.AllDifficulty[0]);

  // Shown again, the page comes back to the highest open level.
  page->Init();
  EXPECT_EQ(page->DifficultyIndex, 1);

  // A level past the page's pictures shows none, said in the log.
  page->SpMapIcons.resize(1);
  LogCapture log;
  page->SelectDifficulty(1);
  EXPECT_TRUE(log.Contains("no map picture for difficulty level 1"));
  EXPECT_FALSE(page->MapIcon->gameObject().activeSelf());
  EXPECT_TRUE(page->MonsterIcon->gameObject().activeSelf());
  page->SelectDifficulty(0);
  EXPECT_TRUE(page->MapIcon->gameObject().activeSelf());
}

// Starting over asks first; its OK ends the saved run only when the new run starts.
TEST_F(LobbyLaunchTest, StartingOverKeepsTheSavedRunWhenTheStartIsRefused) {
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  UIManagers* menus = UIManagers::Instance();
  for (const size_t weapons : {size_t{7}, size_t{8}}) {
    SCOPED_TRACE(weapons);
    Deploy(weapons);
    Stamina() = 30;
    SaveARun();
    page->GameRestart();
    UIMenuToast* toast = nullptr;
    ASSERT_TRUE(Settle([&] {
      toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
      return toast && menus->IsOverlayMenu(toast) && toast->text() == GameUtils::Localize("Txt_Tips_Restart");
    }));
    toast->onClickOK(0);
    const bool started = weapons >= UIChoicePage::kWeaponsNeeded;
    EXPECT_EQ(RunSaved(), !started);
    EXPECT_EQ(Stamina(), started ? 25 : 30);
    EXPECT_EQ(SceneMgr::Instance()->switching(), started);
    Frames(10);
  }
}

// The profile's character is the run's; a number naming no card gives the default character.
TEST_F(LobbyLaunchTest, TheSavedCharacterIsTheRunsAndAnUnknownOneFallsBackToTheDefault) {
  const GameData& db = *GameData::Instance();
  ASSERT_GE(db.AllCharacter.size(), 2u);
  const CharacterCard* other = db.AllCharacter[1];
  ASSERT_NE(other->CardNumber, UIChoicePage::kDefaultCharacter);
  struct Case {
    int32_t saved;
    int32_t expected;
    bool warned;
  };
  for (const Case& c : {Case{other->CardNumber, other->CardNumber, false},
                        Case{UIChoicePage::kDefaultCharacter, UIChoicePage::kDefaultCharacter, false},
                        Case{424242, UIChoicePage::kDefaultCharacter, true}}) {
    SCOPED_TRACE(c.saved);
    Prepare();
    UseJsonTemplates();
    LocalPrefs::Instance().SetCurCharacterId(c.saved);
    LogCapture log;
    UIChoicePage* page = OpenLobby();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->SelectedCharacter, nullptr);
    EXPECT_EQ(page->SelectedCharacter->CardNumber, c.expected);
    EXPECT_EQ(PlayerManager::GetMyPlayer()->Character, page->SelectedCharacter);
    EXPECT_EQ(PlayerRunData::Mine()->Character, page->SelectedCharacter);
    EXPECT_EQ(log.Contains("is not in the game"), c.warned);
    EXPECT_EQ(LocalPrefs::Instance().GetCurCharacterId(), c.saved) << "the profile is left as it was";
  }
}

// The resume question's OK continues the saved run with neither stamina nor weapons asked for.
TEST_F(LobbyLaunchTest, ResumingASavedRunSpendsNothing) {
  SaveARun();
  Stamina() = 0;
  UIChoicePage* page = OpenLobby();
  ASSERT_NE(page, nullptr);
  Deploy(2);
  UIManagers* menus = UIManagers::Instance();
  UIMenuToast* toast = nullptr;
  ASSERT_TRUE(Settle([&] {
    toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
    return toast && menus->IsOverlayMenu(toast);
  }));
  toast->onClickOK(0);
  EXPECT_EQ(SceneMgr::Instance()->target(), StartupScenes::kRunScene);
  EXPECT_TRUE(PlayerRunData::LoadedFromSave);
  EXPECT_EQ(Stamina(), 0);
  EXPECT_TRUE(RunSaved());
  EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"LoadGame", "Single_Normal_Normal"}}));
}

// The game as it starts: the lobby's start button, pressed through the canvas, loads the run; the
// run's way back to the lobby shows the page again, and its button starts the next run.
TEST_F(LobbyLaunchTest, TheLobbysStartButtonLoadsTheRunAndTheLobbyComesBackAfterIt) {
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  EXPECT_GE(GameData::Instance()->GetEquipedWeapons().size(), UIChoicePage::kWeaponsNeeded)
      << "a new profile deploys enough weapons";
  EXPECT_EQ(Stamina(), CurrentSettings::kStrengthCap)
      << "a new profile's first start credits the stamina of all the time before it: full";
  const int32_t stamina = 30;
  Stamina() = stamina;
  // Level 1 is open, so the page offers it first; the player goes back to level 0 and starts that.
  const GameData& db = *GameData::Instance();
  ASSERT_GE(db.AllDifficulty.size(), 2u);
  const DifficultyCard& chosen = *db.AllDifficulty[0];
  LocalPrefs::Instance().SetDifficultyMaxLevel(chosen.Level(), chosen.MaxWave);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    UIChoicePage* page = LobbyPage();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->StartButton.empty());
    if (page->DifficultyIndex != 0) page->OnClickLevelLeft();
    ASSERT_EQ(page->DifficultyIndex, 0);
    Frames(30);  // the page has popped in
    Tap(CentreOf(*page->StartButton.front()));
    ASSERT_TRUE(Settle([] {
      const engine::Scene* active = engine::SceneManager::GetActiveScene();
      return active && active->name() == StartupScenes::kRunScene && MapMananger::Instance();
    })) << "the run scene loads";
    EXPECT_EQ(Stamina(), stamina - round * UIChoicePage::kRunStamina);
    // The page shown again under the loading page keeps the level the player chose.
    EXPECT_EQ(PlayerRunData::Difficulty, &chosen);
    EXPECT_EQ(MapMananger::Instance()->gameObject().name(), chosen.DifficultyMapInfor.MapAssetName);
    Frames(30);
    // The end pages go back this way.
    ASSERT_NE(SceneMgr::Instance(), nullptr);
    ASSERT_TRUE(SceneMgr::Instance()->LoadLevel(StartupScenes::kMenuScene));
    ASSERT_TRUE(Settle([] { return LobbyShown() && !SceneMgr::Instance()->switching(); })) << "the lobby comes back";
    ASSERT_NE(LobbyPage(), nullptr);
    EXPECT_NE(LobbyPage()->SelectedCharacter, nullptr);
    EXPECT_NE(LobbyPage()->SelectedDifficulty, nullptr);
    EXPECT_TRUE(LobbyPage()->StartButton.front()->activeInHierarchy());
  }
}

// A run launched past the page (--play, the piloted runs) keeps its level, locked or not, while the
// page is shown again under the loading page.
TEST_F(LobbyLaunchTest, ALaunchPastThePageKeepsItsLevelThroughTheSceneSwitch) {
  // Loads finish in the frame after they are asked for, as in the piloted runs: the page's second
  // showing then falls inside the switch.
  engine::AssetLoader::SetReadOnCaller(true);
  struct Reset {
    ~Reset() { engine::AssetLoader::SetReadOnCaller(false); }
  } reset;
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  const GameData& db = *GameData::Instance();
  ASSERT_GE(db.AllDifficulty.size(), 4u);
  const DifficultyCard& chosen = *db.AllDifficulty[3];
  ASSERT_TRUE(chosen.IsLock()) << "a new profile has only the first level open";
  std::string error;
  ASSERT_TRUE(RunLaunch::Start(1001, 3, false, error)) << error;
  ASSERT_TRUE(Settle([] {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == StartupScenes::kRunScene && MapMananger::Instance() &&
           !SceneMgr::Instance()->switching();
  })) << "the run scene loads";
  EXPECT_EQ(PlayerRunData::Difficulty, &chosen);
  EXPECT_EQ(MapMananger::Instance()->gameObject().name(), chosen.DifficultyMapInfor.MapAssetName);
}

// The page as the player sees it: the start button, the level's pictures and texts on the stage,
// the bar around it.
TEST_F(LobbyLaunchTest, AScreenshotShowsThePage) {
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  Frames(30);
  UIChoicePage* page = LobbyPage();
  ASSERT_NE(page, nullptr);
  const Screenshot shot = TakeScreenshot("lobby_page");
  if (!shot.drawable) GTEST_SKIP() << "no offscreen drawing here";
  ASSERT_TRUE(shot.image.has_value()) << "no screenshot at " << shot.path;
  const engine::Image* image = &*shot.image;
  const auto at = [&](engine::Vec2 p) {
    return image->At(static_cast<int>(p.x), static_cast<int>(static_cast<float>(image->height()) - 1.f - p.y));
  };
  lobbyshot::ExpectLobby([&](float x, float y) { return at({x, y}); });
  const engine::Color32 start = at(CentreOf(*page->StartButton.front()) + engine::Vec2{-60.f, 0.f});
  EXPECT_TRUE(lobbyshot::Near(start, {0x3F, 0xA3, 0x4D, 255})) << "the start button is green";
  const engine::Color32 map = at(CentreOf(page->MapIcon->gameObject()));
  EXPECT_FALSE(lobbyshot::Near(map, {0x2F, 0x47, 0x60, 255})) << "the map picture is drawn on the stage";
}

}  // namespace
