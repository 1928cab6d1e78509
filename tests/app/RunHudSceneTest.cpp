// The run HUD in a run started the way the lobby starts one, as the game wires it: its read-outs
// follow the run's data, its wave panel counts the wave down, its speed buttons unlock a speed for
// a rewarded advert, and a screenshot of a wave in progress shows it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ads/AdShowService.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "data/CharacterCard.h"
#include "data/SaveManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/MenuId.h"
#include "framework/PrivacyScene.h"
#include "framework/StartupScenes.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuAdTips.h"
#include "framework/UIMenuToast.h"
#include "run/FirstPlayerController.h"
#include "run/GameManager.h"
#include "run/MenuSelectProp.h"
#include "run/PropChoice.h"
#include "run/RunPilot.h"
#include "framework/MatchState.h"
#include "run/MainService.h"
#include "run/MenuGame.h"
#include "run/MenuPause.h"
#include "run/RunLaunch.h"
#include "run/RunShop.h"
#include "run/UIMatchInfor.h"
#include "run/UIPlayerBank.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The ad module as a test drives it: it remembers the last request and answers when told.
struct FakeAds {
  struct Request {
    int kind = 0;
    AdShowService::Action completed, failed, shown;
  };
  std::vector<Request> requests;
  void Install() {
    AdShowService::Install([this](int kind, AdShowService::Action completed, AdShowService::Action failed,
                                  AdShowService::Action shown) {
      requests.push_back({kind, std::move(completed), std::move(failed), std::move(shown)});
      return true;
    });
  }
  // The last rewarded advert is shown and then watched to its end, or it fails.
  void Finish(bool watched) {
    ASSERT_FALSE(requests.empty());
    Request r = requests.back();
    ASSERT_EQ(r.kind, 3) << "a rewarded advert";
    if (!watched) {
      if (r.failed) r.failed();
      return;
    }
    if (r.shown) r.shown();
    if (r.completed) r.completed();
  }
};

class RunHudSceneTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    AdShowService::Install(nullptr);
    MenuGame::links().reportRewardAd = [this](std::string_view name, int stage, int unitId) {
      reports.emplace_back(std::string(name), stage, unitId);
    };
  }
  void TearDown() override {
    MenuGame::links().reportRewardAd = nullptr;
    AdShowService::Install(nullptr);
    engine::Time::SetTimeScale(1.f);
    RunSceneTest::TearDown();
  }

  void StartWave() {
    ASSERT_NO_FATAL_FAILURE(StartFirstWave());
    hud = MenuGame::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->PlayerBank.get(), nullptr);
    bank = hud->PlayerBank.get();
    panel = UIMatchInfor::Instance();
    mine = PlayerRunData::Mine();
    ASSERT_NE(mine, nullptr);
  }

  // Frames of game time at the current time scale.
  static void GameSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame / std::max(engine::Time::timeScale(), 1e-3f)) + 1;
    Frames(frames, kFrame);
  }
  static bool IsUnder(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->parent())
      if (p == &root) return true;
    return false;
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static void Click(UISelectButton& button) { button.GetComponent<engine::Button>()->onClick()(); }
  UIMenuAdTips* Tips() const {
    UIManagers* menus = UIManagers::Instance();
    UIMenuAdTips* tips = menus->GetMenu<UIMenuAdTips>(MenuId::MenuAdTips);
    return tips && menus->IsOverlayMenu(tips) ? tips : nullptr;
  }
  std::vector<int>& Locks() const { return SaveManager::Instance()->state.SpeedLocks; }

  MenuGame* hud = nullptr;
  UIPlayerBank* bank = nullptr;
  UIMatchInfor* panel = nullptr;
  PlayerRunData* mine = nullptr;
  std::vector<std::tuple<std::string, int, int>> reports;
};

TEST_F(RunHudSceneTest, TheReadoutsFollowTheRunsHealthExperienceSilverGoldAndWave) {
  ASSERT_NO_FATAL_FAILURE(StartWave());
  ASSERT_NE(hud->SkillBtn.get(), nullptr);
  EXPECT_FALSE(hud->SkillBtn->activeSelf()) << "the skill is offered from the third wave on";
  // Health: the local player writes the bank's bar and value.
  FirstPlayerController& player = *MainService::Instance()->Player;
  const int max = player.MaxStats.health;
  ASSERT_GT(max, 4);
  player.TakeDamage(max / 4, nullptr, false, false, nullptr, 1.f, true);
  const int left = player.CurrentStats.health;
  ASSERT_LT(left, max);
  EXPECT_NEAR(bank->HealthSlider->fillAmount(), static_cast<float>(left) / static_cast<float>(max), 1e-4f);
  EXPECT_EQ(bank->HealthValue->text(), std::to_string(left));

  // Experience and level.
  EXPECT_EQ(bank->LevelText->text(), "LV." + std::to_string(mine->Level));
  const int level = mine->Level;
  mine->AddExperience(1);
  EXPECT_NEAR(bank->LevelSlider->fillAmount(), mine->Experience / static_cast<float>(mine->NextLevelExperience), 1e-4f);
  EXPECT_GT(bank->LevelSlider->fillAmount(), 0.f);
  mine->AddExperience(mine->NextLevelExperience);
  ASSERT_GT(mine->Level, level);
  EXPECT_EQ(bank->LevelText->text(), "LV." + std::to_string(mine->Level));
  EXPECT_NEAR(bank->LevelSlider->fillAmount(), mine->Experience / static_cast<float>(mine->NextLevelExperience), 1e-4f);
  // The level gained opens the level-up choice over the paused run; the card taken, the run goes on.
  ASSERT_TRUE(Settle([] {
    const MenuSelectProp* menu = MenuSelectProp::Instance();
    return menu && menu->Choice() && menu->Choice()->IsOpen();
  })) << "the level-up choice did not open";
  EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the choice pauses the run";
  RunPilot().Choose();
  ASSERT_TRUE(Settle([] { return GameManager::GetMatchState() == MatchState::Playing && engine::Time::timeScale() > 0.f; }));

  // Silver and gold pop, then shrink back over about 0.7 s of game time.
  struct Case {
    const char* what;
    std::function<void()> change;
    engine::Text* label;
    std::function<std::string()> want;
  };
  const float silverBefore = mine->Silver;
  const Case cases[] = {
      {"silver", [this] { mine->AddSilver(7.6f); }, bank->MaterialsValue.get(),
       [&] { return std::to_string(static_cast<int>(silverBefore + 7.6f)); }},
      {"gold", [] { RunEvents::RaiseGoldChanged(12.9f); }, bank->BonusGoldLabel.get(), [] { return std::string("12"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.label, nullptr);
    c.change();
    EXPECT_EQ(c.label->text(), c.want());
    EXPECT_FLOAT_EQ(c.label->transform().localScale().x, UIPlayerBank::kPopScale);
    GameSeconds(0.35f);
    EXPECT_GT(c.label->transform().localScale().x, 1.f) << "still shrinking";
    GameSeconds(0.45f);
    EXPECT_LE(c.label->transform().localScale().x, 1.f);
  }
  // Coins left lying go through the run data's hook to the bank, which shows nothing of them.
  mine->SetUnpickedCoins(3);

  // The wave panel draws into the HUD: the countdown follows the wave timer.
  ASSERT_NE(panel->CountDownTime, nullptr);
  ASSERT_NE(hud->WavePanel.get(), nullptr);
  EXPECT_TRUE(IsUnder(panel->CountDownTime->transform(), hud->WavePanel->transform()));
  EXPECT_TRUE(Shown(panel->CountDownTime));
  const std::string before = panel->CountDownTime->text();
  EXPECT_NE(before.find(std::to_string(panel->RemainingSeconds)), std::string::npos) << before;
  const int remaining = panel->RemainingSeconds;
  GameSeconds(2.f);
  EXPECT_LT(panel->RemainingSeconds, remaining);
  EXPECT_NE(panel->CountDownTime->text(), before);
  EXPECT_NE(panel->CountDownTime->text().find(std::to_string(panel->RemainingSeconds)), std::string::npos);
}

TEST_F(RunHudSceneTest, TheHealthReadoutMovesAsideForTheShopAndBackInGameTime) {
  ASSERT_NO_FATAL_FAILURE(StartWave());
  ASSERT_NE(bank->HealthCanvas.get(), nullptr);
  ASSERT_NE(bank->MoveEnd.get(), nullptr);
  engine::RectTransform& health = *bank->HealthCanvas;
  const engine::Vec2 home = health.anchoredPosition();
  const engine::Vec2 place = bank->MoveEnd->transform().position();
  ASSERT_GT((health.transform().position() - place).Magnitude(), 50.f);
  bank->SetHealthCanvasMove(true);
  GameSeconds(0.15f);
  const engine::Vec2 midway = health.transform().position();
  EXPECT_GT((midway - place).Magnitude(), 0.5f) << "still on its way";
  GameSeconds(0.2f);
  EXPECT_NEAR(health.transform().position().x, place.x, 1e-3f);
  EXPECT_NEAR(health.transform().position().y, place.y, 1e-3f);
  // Stands still while paused, then goes home keeping its x.
  const float x = health.anchoredPosition().x;
  GameManager::Instance()->GamePause(true);
  bank->SetHealthCanvasMove(false);
  Frames(30, kFrame);
  EXPECT_NEAR(health.transform().position().x, place.x, 1e-3f);
  GameManager::Instance()->GamePause(false);
  GameSeconds(0.35f);
  EXPECT_NEAR(health.anchoredPosition().y, home.y, 1e-3f);
  EXPECT_NEAR(health.anchoredPosition().x, x, 1e-3f);
}

TEST_F(RunHudSceneTest, ALockedSpeedIsSavedAndAppliedOnlyOnceItsAdvertIsWatched) {
  FakeAds ads;
  ads.Install();
  ASSERT_NO_FATAL_FAILURE(StartWave());
  ASSERT_EQ(Locks(), (std::vector<int>{1, 0, 0})) << "a new profile";
  ASSERT_EQ(SaveManager::GameSpeed.Get(), 1.f);
  // Speeds 1 and 2 shown, an ad mark on the second, the third hidden.
  for (int i = 0; i < MenuGame::kSpeedCount; ++i) ASSERT_NE(hud->BtnsSpeed[static_cast<size_t>(i)].get(), nullptr);
  UISelectButton& x1 = *hud->BtnsSpeed[0];
  UISelectButton& x2 = *hud->BtnsSpeed[1];
  UISelectButton& x3 = *hud->BtnsSpeed[2];
  EXPECT_TRUE(x1.gameObject().activeSelf());
  EXPECT_TRUE(x2.gameObject().activeSelf());
  EXPECT_FALSE(x3.gameObject().activeSelf());
  EXPECT_FALSE(x1.Other->activeSelf());
  EXPECT_TRUE(x2.Other->activeSelf());

  // The offer pauses the run; a failed advert changes nothing and leaves the offer open.
  Click(x2);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  ASSERT_TRUE(Settle([this] { return Tips() != nullptr; })) << "the advert offer did not open";
  EXPECT_EQ(Tips()->kind(), AdTipsKind::Speed2);
  Tips()->onClickOK(0);
  ASSERT_EQ(ads.requests.size(), 1u);
  ads.Finish(false);
  EXPECT_EQ(SaveManager::GameSpeed.Get(), 1.f);
  EXPECT_EQ(Locks()[1], 0);
  EXPECT_EQ(engine::Time::timeScale(), 0.f) << "still paused under the offer";
  ASSERT_NE(Tips(), nullptr);
  EXPECT_FALSE(Tips()->closing());
  // Declined: the run goes on at the speed it had.
  Tips()->onClickClose(0);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Playing);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  ASSERT_EQ(reports.size(), 2u);
  const int unitId = std::get<2>(reports[0]);
  EXPECT_GE(unitId, 5);
  EXPECT_LT(unitId, 10);
  EXPECT_EQ(reports[0], std::make_tuple(std::string(MenuGame::kSpeed2AdName), 1, unitId));
  EXPECT_EQ(reports[1], std::make_tuple(std::string(MenuGame::kSpeed2AdName), 2, unitId));

  // Watched to its end: 50 silver, the speed unlocked, saved and applied, the run resumed.
  ASSERT_TRUE(Settle([this] { return Tips() == nullptr; }));
  reports.clear();
  const float silver = mine->Silver;
  Click(x2);
  ASSERT_TRUE(Settle([this] { return Tips() != nullptr && !Tips()->closing(); }));
  Tips()->onClickOK(0);
  ads.Finish(true);
  EXPECT_EQ(mine->Silver, silver + MenuGame::kSpeedAdSilver);
  EXPECT_EQ(Locks()[1], 1);
  EXPECT_EQ(SaveManager::GameSpeed.Get(), 2.f);
  EXPECT_EQ(engine::Time::timeScale(), 2.f);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Playing);
  EXPECT_TRUE(Tips() == nullptr || Tips()->closing());
  EXPECT_EQ(hud->SpeedIndex, 1);
  EXPECT_FALSE(x2.Other->activeSelf());
  EXPECT_TRUE(x3.gameObject().activeSelf()) << "the third speed is offered once the second was unlocked";
  EXPECT_TRUE(x3.Other->activeSelf());
  ASSERT_EQ(reports.size(), 4u);
  for (int stage = 1; stage <= 4; ++stage) EXPECT_EQ(std::get<1>(reports[static_cast<size_t>(stage - 1)]), stage);

  // Pause wins: a speed chosen while paused is saved, but the game stands still until it resumes.
  hud->GamePause();
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  ASSERT_TRUE(Settle([] {
    UIManagers* menus = UIManagers::Instance();
    return menus->IsOverlayMenu(menus->GetMenu<UIMenuBase>(MenuId::MenuPause));
  })) << "the pause menu did not open";
  Click(x1);
  EXPECT_EQ(SaveManager::GameSpeed.Get(), 1.f);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  Click(x2);
  GameManager::Instance()->GamePause(false);
  EXPECT_EQ(engine::Time::timeScale(), 2.f);

  // The third speed runs at 3 although its advert is named for 4, and pays in damage.
  ASSERT_TRUE(Settle([this] { return Tips() == nullptr; }));
  reports.clear();
  const int damage = mine->GetInt(StatKey("stat_percent_damage"));
  Click(x3);
  ASSERT_TRUE(Settle([this] { return Tips() != nullptr && !Tips()->closing(); }));
  EXPECT_EQ(Tips()->kind(), AdTipsKind::Speed4);
  Tips()->onClickOK(0);
  ads.Finish(true);
  EXPECT_EQ(SaveManager::GameSpeed.Get(), 3.f);
  EXPECT_EQ(engine::Time::timeScale(), 3.f);
  EXPECT_EQ(mine->GetInt(StatKey("stat_percent_damage")), damage + MenuGame::kSpeedAdDamage);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(std::get<0>(reports[0]), MenuGame::kSpeed4AdName);

  // Once the run has finished the pause button does nothing.
  ASSERT_TRUE(Settle([this] { return Tips() == nullptr; }));
  GameManager::SetMatchState(MatchState::Finish);
  hud->GamePause();
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Finish);
  EXPECT_EQ(engine::Time::timeScale(), 3.f);
}

// The HUD's pause button in the wired game: the pause menu over the paused wave, continue resumes
// it; a confirmed restart loads the run scene again as a new run (the player made again, at the
// shop); leave claims the run's reward once, drops the saved run and shows the lobby.
TEST_F(RunHudSceneTest, ThePauseMenuResumesRestartsAsANewRunAndLeavesWithTheRunsRewardOnce) {
  ASSERT_NO_FATAL_FAILURE(StartWave());
  auto pauseMenu = [] {
    UIManagers* menus = UIManagers::Instance();
    MenuPause* menu = menus ? menus->GetMenu<MenuPause>(MenuId::MenuPause) : nullptr;
    return menu && menus->IsOverlayMenu(menu) ? menu : nullptr;
  };
  hud->GamePause();
  ASSERT_TRUE(Settle([&] { return pauseMenu() != nullptr; })) << "the pause menu did not open";
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);
  pauseMenu()->OnClickContinue();
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Playing);
  EXPECT_EQ(engine::Time::timeScale(), SaveManager::GameSpeed.Get());

  // Restart, confirmed: the same character again, from its shop, with nothing of the old run.
  const GameManager* oldRun = GameManager::Instance();
  mine->Materials = 999;
  hud->GamePause();
  ASSERT_TRUE(Settle([&] { return pauseMenu() != nullptr; }));
  pauseMenu()->NewGame();
  UIMenuToast* toast = nullptr;
  ASSERT_TRUE(Settle([&] {
    toast = UIManagers::Instance()->GetMenu<UIMenuToast>(MenuId::MenuToast);
    return toast && UIManagers::Instance()->IsOverlayMenu(toast);
  }));
  toast->onClickOK(0);
  ASSERT_TRUE(Settle([&] {
    RunShop* shop = RunShop::Instance();
    return GameManager::Instance() && GameManager::Instance() != oldRun && MainService::Instance() &&
           MainService::Instance()->Player && shop && shop->isOpen();
  })) << "the restarted run did not reach its shop";
  mine = PlayerRunData::Mine();
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(mine->Character, nullptr);
  EXPECT_EQ(mine->Character->CardNumber, 1001);
  EXPECT_NE(mine->Materials, 999) << "the new run starts from nothing";
  EXPECT_EQ(PlayerRunData::WaveIndex, 0);
  EXPECT_EQ(engine::Time::timeScale(), SaveManager::GameSpeed.Get());

  // Leave: the reward granted once and kept, no saved run left, the lobby shown.
  RunShop::Instance()->StartGame();
  ASSERT_TRUE(Settle([] { return GameManager::GetMatchState() == MatchState::Playing; }));
  SaveManager& saves = *SaveManager::Instance();
  const int gold = saves.state.GoldsNumber;
  hud = MenuGame::Instance();
  hud->GamePause();
  ASSERT_TRUE(Settle([&] { return pauseMenu() != nullptr; }));
  MenuPause* menu = pauseMenu();
  menu->BackMenu();
  menu->BackMenu();
  EXPECT_GE(saves.state.GoldsNumber, gold + 100);
  const int granted = saves.state.GoldsNumber;
  ASSERT_TRUE(Settle([] { return GameStartup::LobbyShown(); })) << "the lobby did not open";
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_EQ(saves.state.GoldsNumber, granted) << "granted once";
  saves.LoadGameData();
  EXPECT_EQ(saves.GameSaveData, nullptr) << "the left run cannot be resumed";
}

TEST_F(RunHudSceneTest, TheSkillIsRefusedWithNoEnemyFreeOnceThenPaidForWithAnAdvert) {
  FakeAds ads;
  ads.Install();
  ASSERT_NO_FATAL_FAILURE(StartWave());
  EntitySpawnerManager* spawner = GameManager::Instance()->EntitySpawnerManager;
  ASSERT_NE(spawner, nullptr);
  auto living = [spawner] {
    int n = 0;
    for (const Entity* e : spawner->GetllAllEnemies()) n += e && e->IsAlive() && !e->IsDead ? 1 : 0;
    return n;
  };
  ASSERT_EQ(living(), 0) << "the wave has only begun";
  hud->OnClickUseSkill();
  Frames(2, kFrame);
  EXPECT_EQ(mine->TimeSkillCount, 0) << "refused: nothing to kill";
  EXPECT_TRUE(ads.requests.empty());

  ASSERT_TRUE(Settle([&] { return living() > 0; })) << "no enemy came";
  hud->OnClickUseSkill();
  EXPECT_TRUE(ads.requests.empty()) << "the first use is free";
  Frames(1, kFrame);
  EXPECT_EQ(mine->TimeSkillCount, 1);
  EXPECT_EQ(living(), 0);
  ASSERT_NE(hud->RectSkillEffect.get(), nullptr);
  EXPECT_TRUE(hud->RectSkillEffect->gameObject().activeSelf()) << "the sweep runs";
  GameSeconds(MenuGame::kSweepSeconds + 0.1f);
  EXPECT_FALSE(hud->RectSkillEffect->gameObject().activeSelf());

  ASSERT_TRUE(Settle([&] { return living() > 0; }));
  hud->OnClickUseSkill();
  ASSERT_EQ(ads.requests.size(), 1u) << "a later use needs an advert";
  Frames(2, kFrame);
  EXPECT_EQ(mine->TimeSkillCount, 1) << "not before the advert was watched";
  ads.Finish(true);
  Frames(1, kFrame);
  EXPECT_EQ(mine->TimeSkillCount, 2);
  EXPECT_EQ(living(), 0);
}

TEST_F(RunHudSceneTest, AScreenshotOfAWaveShowsTheHudAndItsCountdownRunningDown) {
  ASSERT_NO_FATAL_FAILURE(StartWave());
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("run_hud_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::OffscreenTarget target(640, 1136);
  ASSERT_TRUE(target.valid());
  engine::RenderSystem::Install();

  struct Shot {
    std::string countdown;
    int countdownInk = 0;
  };
  auto take = [&](const char* name) -> Shot {
    Frames(1, kFrame);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(target.renderer().SaveScreenshot(path));
    const std::optional<engine::Image> image = engine::Image::Load(path);
    EXPECT_TRUE(image.has_value()) << path;
    if (!image) return {};
    auto at = [&](float x, float y) { return image->At(static_cast<int>(x), static_cast<int>(1136.f - 1.f - y)); };
    auto near = [](engine::Color32 a, engine::Color32 b) {
      return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
    };
    // The pause button (top right), the selected first speed below it, the health bar (top left).
    EXPECT_PRED2(near, at(592 - 24, 1088 + 24), (engine::Color32{0x34, 0x49, 0x5E, 255})) << "pause button";
    EXPECT_PRED2(near, at(592 - 30, 1006 - 18), (engine::Color32{0x2E, 0x8B, 0x57, 255})) << "speed x1, selected";
    EXPECT_PRED2(near, at(24, 1100), (engine::Color32{0xE0, 0x47, 0x4C, 255})) << "health bar";
    // The countdown's white digits, top centre.
    Shot shot;
    for (float y = 1136.f * 0.90f; y < 1136.f * 0.96f; y += 1.f)
      for (float x = 640.f * 0.35f; x < 640.f * 0.65f; x += 1.f) {
        const engine::Color32 p = at(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++shot.countdownInk;
      }
    shot.countdown = panel->CountDownTime ? panel->CountDownTime->text() : std::string();
    return shot;
  };

  ASSERT_TRUE(Shown(hud->PlayerBank->HealthSlider.get()));
  ASSERT_TRUE(Shown(hud->BtnsSpeed[0].get()));
  ASSERT_TRUE(Shown(panel->CountDownTime));
  const Shot first = take("wave_a.png");
  EXPECT_GT(first.countdownInk, 20) << "the countdown is drawn";
  GameSeconds(3.f);
  const Shot later = take("wave_b.png");
  EXPECT_GT(later.countdownInk, 20);
  EXPECT_NE(later.countdown, first.countdown) << "the countdown runs down with game time";
  if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace
