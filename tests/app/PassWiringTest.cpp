// The season pass and the activities as the game wires them: the bar's activities tab opens the
// list, its entry the daily challenge's page, whose start goes through the lobby's run start; a
// run's end books its combat time into the pass on the reward page; the pass menu buys the
// advanced pass through the built-in configuration's store (the Google Play stand-in and its
// confirmation), also when the game is killed before the store's answer came; and screenshots of
// the pass menu and the activities page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/RectTransform.h"
#include "framework/InitGame.h"
#include "framework/PrivacyScene.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "framework/UIMenuToast.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/KeyValueStore.h"
#include "platform/GooglePlayStandIn.h"
#include "run/PlayerManager.h"
#include "meta/GamePass.h"
#include "meta/MenuActivities.h"
#include "meta/MenuActivityUI.h"
#include "meta/SeasonPass.h"
#include "run/GameManager.h"
#include "run/MenuGameOver.h"
#include "run/UISettlement.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/run/ScreenChecks.h"

namespace {

// Drives the wired game frame by frame, from launch to the lobby or into a running wave, and then
// checks the save, the menus and the pixels. Menus and store answers arrive over later frames, so
// the tests poll with Settle before they read a result. The profile, configuration, menus and
// store are reached through process-wide accessors, so a value set by a test is the one the game
// sees. The purchase tests share one route: open the pass, ask to buy, accept the confirmation,
// then let frames run so the answer can arrive.
class PassWiringTest : public RunSceneTest {
 protected:
  void TearDown() override {
    // The configuration outlives a test, so the defaults go back here; otherwise a pass switched
    // on by PassOn would stay on for the next test.
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    RunSceneTest::TearDown();
  }
  static void PassOn() {
    // Changes a copy of the current configuration, so every other loaded setting keeps its value.
    ClientStaticConfig config = ClientStaticConfig::Instance();
    config.PassDataSwitch = true;
    ClientStaticConfig::SetInstance(config);
  }
  static void LaunchToLobby() {
    // Consent must be stored before the launch, or the start would stop at the privacy screen
    // instead of reaching the lobby.
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    ASSERT_TRUE(Settle([] { return LobbyShown(); }));
    Frames(30);
  }
  // Looked up again on every call and returned by reference: writes change the live save, and no
  // caller holds on to a save from before a restart.
  static PlayerSave& Profile() { return SaveManager::Instance()->state; }
  static GamePass* OpenPass() {
    GamePass* pass = nullptr;
    // The menu is handed over through the callback, possibly frames later, so the wait covers both
    // its arrival and the building of its contents. On a timeout the result may be null, which
    // callers check.
    UIManagers::Instance()->PushMenu<GamePass>(MenuId::MenuPassData, [&](GamePass* m) { pass = m; });
    EXPECT_TRUE(Settle([&] { return pass != nullptr && pass->Built(); }));
    return pass;
  }
  // The pass page's buy button, and the store's confirmation accepted.
  static void ConfirmPurchase(GamePass& pass) {
    pass.OnClickUnlockHighPass();
    UIMenuToast* toast = nullptr;
    // The condition also stores the toast it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(Settle([&] { return (toast = Current<UIMenuToast>()) != nullptr; })) << "the store asks to confirm";
    EXPECT_FALSE(Profile().HighPassIsUnlock);
    // Accepting does not unlock the pass by itself: no frame runs after this call, so the answer
    // is still on its way when the helper returns. The kill test depends on that gap; other
    // callers must Settle.
    toast->onClickOK(0);
  }
  static engine::Vec2 CentreOf(const engine::GameObject& object) {
    // A missing rectangle fails the test but yields the origin, so the caller goes on without
    // dereferencing null.
    engine::RectTransform* rect = engine::RectTransform::Find(object.transform());
    EXPECT_NE(rect, nullptr) << object.name();
    return rect ? rect->WorldRect().center() : engine::Vec2{};
  }
  template <typename T>
  static T* Current() {
    // Null while another type of menu is current, which lets callers poll until the wanted one
    // appears.
    return dynamic_cast<T*>(UIManagers::Instance()->GetCurrentMenu());
  }
  template <typename T>
  static T* Shown(MenuId id) {
    // A menu can be registered while hidden, so being found is not enough; it must also be active
    // along with its parents.
    T* m = UIManagers::Instance()->GetMenu<T>(id);
    return m && m->gameObject().activeInHierarchy() ? m : nullptr;
  }
  // A screenshot of what is drawn now; none where offscreen drawing is missing.
  static std::optional<engine::Image> Shot(const char* name) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // picture.
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".png")).string();
    auto target = std::make_unique<engine::OffscreenTarget>();
    if (!target->valid()) return std::nullopt;
    engine::RenderSystem::Install();
    // This only places the request; the next frame draws and writes the file, so the target has to
    // live past Frames(1).
    target->renderer().RequestScreenshot(path);
    Frames(1);
    std::optional<engine::Image> image = engine::Image::Load(path);
    // The image is already in memory, so the file can go. Setting KEEP_SHOTS to any value keeps it
    // for viewing.
    if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove(path);
    return image;
  }
};

TEST_F(PassWiringTest, TheActivitiesTabLeadsToTheChallengeWhoseStartIsTheLobbysRunStart) {
  LaunchToLobby();
  Navigation* bar = Navigation::ins();
  ASSERT_NE(bar, nullptr);
  ASSERT_GE(bar->MenuBtns.size(), 4u);
  // Index 3 is the fourth tab, hence the size check of at least 4 above.
  Tap(CentreOf(bar->MenuBtns[3]->gameObject()));
  MenuActivities* list = nullptr;
  // Waits for the entries as well as the page, since Items[0] is read right after.
  ASSERT_TRUE(Settle([&] { return (list = Shown<MenuActivities>(MenuId::MenuActivities)) != nullptr && !list->Items.empty(); }))
      << "tab 4 opens the activity list";
  // A new profile has all three of the day's attempts left.
  EXPECT_EQ(list->Items[0]->TxtDayTimes->text(), GameUtils::Localize("Txt_Activity_TimesLeft", 3));

  Frames(30);
  Tap(CentreOf(list->Items[0]->gameObject()));
  MenuActivityUI* page = nullptr;
  ASSERT_TRUE(Settle([&] { return (page = Shown<MenuActivityUI>(MenuId::MenuActivityUI)) != nullptr && page->Config; }));
  EXPECT_TRUE(bar->BtnBack->activeSelf()) << "the bar shows its back button inside the activity";
  EXPECT_FALSE(page->countdown.text->text().empty());

  // Short of stamina: refused, nothing spent, the purchase offered.
  Profile().StrengthNumber = 4;
  EXPECT_FALSE(page->OnClickStart());
  EXPECT_EQ(Profile().StrengthNumber, 4);
  ASSERT_TRUE(Settle([] { return UIManagers::Instance()->IsOverlayMenu(MenuId::MenuBuyStrength); }));
  EXPECT_NE(engine::SceneManager::GetActiveScene()->name(), StartupScenes::kRunScene);

  Profile().StrengthNumber = 12;
  // Called directly rather than tapped, because this test never closes the purchase offer opened
  // by the refusal.
  EXPECT_TRUE(page->OnClickStart());
  EXPECT_EQ(Profile().StrengthNumber, 12 - UIChoicePage::kRunStamina);
  ASSERT_TRUE(Settle([] {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == StartupScenes::kRunScene;
  })) << "the challenge's run loads";
}

TEST_F(PassWiringTest, ARunsEndBooksItsCombatTimeIntoThePassOnce) {
  StartFirstWave();
  // Must follow the start, since loading the shipped configuration would switch the pass off
  // again.
  PassOn();  // the shipped configuration leaves the pass off
  const int exp = Profile().CurrentPassEx;
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  GameManager::GameCombatTime = 400.f;
  manager->GameFinish(false);
  MenuGameOver* page = nullptr;
  ASSERT_TRUE(Settle([&] { return (page = Shown<MenuGameOver>(MenuId::MenuGameOver)) != nullptr; })) << "the reward page opens";
  const int booked = Profile().CurrentPassEx - exp;
  EXPECT_GE(booked, 400);
  // The clock may run past 400 before the run closes, so the booking is compared with its final
  // value, fraction dropped: 400.7 seconds would book 400.
  EXPECT_EQ(booked, static_cast<int>(GameManager::GameCombatTime)) << "the run's whole seconds";
  const float e = SeasonPass::ExpPerLevel();
  ASSERT_GT(e, 0.f);
  // Levels count from 1 and experience is a running total: 2.5 levels' worth gives 1 + 2 = 3.
  EXPECT_EQ(Profile().PassLevel, 1 + static_cast<int>(static_cast<float>(Profile().CurrentPassEx) / e));
  engine::Transform* panel = page->transform().Find("PassSettlement");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject().activeSelf()) << "the pass panel shows the booking";
  // The run has ended: a second end books nothing more.
  manager->GameFinish(false);
  Frames(10);
  EXPECT_EQ(Profile().CurrentPassEx - exp, booked);
}

TEST_F(PassWiringTest, ThePassMenuBuysTheAdvancedPassThroughTheStoresConfirmation) {
  LaunchToLobby();
  GamePass* pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  ASSERT_EQ(pass->Levels.size(), static_cast<size_t>(SeasonPass::LevelCount()));
  // Read before buying, so the reward claimed with the purchase shows up as a gain.
  const int diamonds = Profile().DiamondNumber;
  ASSERT_NO_FATAL_FAILURE(ConfirmPurchase(*pass));
  ASSERT_TRUE(Settle([] { return Profile().HighPassIsUnlock; })) << "the store's answers unlock the pass";
  EXPECT_EQ(Profile().PassLevel, 1) << "buying gives no level";
  // Level 1 of both rows claimed at once.
  EXPECT_EQ(Profile().UnlockedLevel, 1);
  EXPECT_GT(Profile().DiamondNumber, diamonds);
  Frames(5);
  EXPECT_FALSE(pass->HightPassBuyTip->activeSelf());
  ASSERT_NE(GooglePlayStandIn::Current(), nullptr);
  EXPECT_TRUE(GooglePlayStandIn::Current()->OpenOrders().empty()) << "the store consumed the order";
}

TEST_F(PassWiringTest, APassPaidForAndKilledBeforeTheStoresAnswerIsGrantedOnceAtTheNextStart) {
  // A store on disk is needed here, because the paid order has to survive the simulated restart.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pass_kill_" + std::to_string(::getpid()) + ".db")).string();
  std::filesystem::remove(path);
  const auto openStore = [&path] {
    engine::SetStore(engine::OpenSqliteStore(path));
    UseJsonTemplates();
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  };
  openStore();
  LaunchToLobby();
  GamePass* pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  const int diamonds = Profile().DiamondNumber;
  ASSERT_NO_FATAL_FAILURE(ConfirmPurchase(*pass));
  ASSERT_EQ(GooglePlayStandIn::Current()->OpenOrders().size(), 1u) << "the store took the payment";
  EXPECT_FALSE(Profile().HighPassIsUnlock);

  // Killed before the store's answer reached the game: the answers on their way are lost.
  const auto restart = [&] {
    // Saving first keeps the paid order, then clearing the queue drops the undelivered answers.
    // The same file is reopened after Prepare and before the launch, so the new start reads the
    // old profile and order.
    engine::Store().Save();
    engine::MainThreadQueue::Clear();
    engine::Input::Reset();
    PlayerManager::players.clear();
    Prepare();
    openStore();
    LaunchToLobby();
  };
  restart();
  ASSERT_TRUE(Settle([] { return Profile().HighPassIsUnlock; })) << "the paid pass is granted at the next start";
  const int granted = Profile().DiamondNumber;
  EXPECT_GT(granted, diamonds);
  EXPECT_EQ(Profile().UnlockedLevel, 1);
  EXPECT_TRUE(GooglePlayStandIn::Current()->OpenOrders().empty()) << "the store consumed the order";

  // Once: a later start grants nothing more.
  restart();
  Frames(10);
  EXPECT_TRUE(Profile().HighPassIsUnlock);
  EXPECT_EQ(Profile().DiamondNumber, granted);
  // The store is let go before its files are deleted, including the -wal and -shm files SQLite may
  // leave beside the database.
  engine::SetStore(nullptr);
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
}

TEST_F(PassWiringTest, AScreenshotShowsThePassMenu) {
  LaunchToLobby();
  Profile().PassLevel = 3;
  Profile().UnlockedLevel = 1;
  // Two and a half levels' worth matches level 3 (1 + 2) and leaves half a level over. All three
  // values are set before the menu opens, so it is built from them.
  Profile().CurrentPassEx = static_cast<int>(SeasonPass::ExpPerLevel() * 2.5f);
  UIManagers* menus = UIManagers::Instance();
  GamePass* pass = nullptr;
  menus->PushMenu<GamePass>(MenuId::MenuPassData, [&](GamePass* m) { pass = m; });
  ASSERT_TRUE(Settle([&] { return pass != nullptr && pass->Built(); }));
  Frames(30);
  const std::optional<engine::Image> shot = Shot("pass_menu");
  if (!shot) GTEST_SKIP() << "no offscreen drawing here";
  const screencheck::Screen screen{shot->width(), shot->height()};
  ASSERT_GE(pass->Levels.size(), 4u);
  // Level 1 claimed, levels 2 and 3 waiting on the free row, level 4 locked; the advanced row locked.
  screen.ExpectDrawn(*shot, *pass->Levels[0].cells[0].Claimed, "claimed mark of level 1");
  screen.ExpectDrawn(*shot, *pass->Levels[1].cells[0].Waiting, "waiting mark of level 2");
  EXPECT_FALSE(pass->Levels[1].cells[0].Lock->activeSelf());
  screen.ExpectDrawn(*shot, *pass->Levels[3].cells[0].Lock, "lock of level 4");
  screen.ExpectDrawn(*shot, *pass->Levels[1].cells[1].Lock, "lock of the advanced reward of level 2");
  screen.ExpectDrawn(*shot, *pass->HightPassBuyTip, "the advanced pass offer");
  // Of the 2.5 levels' worth, two were used to reach level 3, so the bar towards level 4 stands at
  // 0.5.
  EXPECT_NEAR(pass->Levels[3].SliderImage->fillAmount(), 0.5f, 0.01f) << "half way to level 4";
  EXPECT_GT(screen.Ink(*shot, *pass->DiamondText), 5) << "the diamonds are written";
}

TEST_F(PassWiringTest, AScreenshotShowsTheActivitiesPage) {
  LaunchToLobby();
  // Switches tabs through the handler; the tap itself is covered by the first test.
  Navigation::ins()->OnClickBtns(Navigation::kActivitiesTab);
  MenuActivities* list = nullptr;
  ASSERT_TRUE(Settle([&] { return (list = Shown<MenuActivities>(MenuId::MenuActivities)) != nullptr && !list->Items.empty(); }));
  Frames(30);
  const std::optional<engine::Image> shot = Shot("activities");
  if (!shot) GTEST_SKIP() << "no offscreen drawing here";
  const screencheck::Screen screen{shot->width(), shot->height()};
  UIActivityItem& item = *list->Items[0];
  screen.ExpectDrawn(*shot, item.gameObject(), "the daily challenge's entry");
  screen.ExpectDrawn(*shot, item.ImgIcon->gameObject(), "its icon");
  // The entry's background colour is passed so that the text is measured against it.
  EXPECT_GT(screen.Ink(*shot, *item.TxtItemName, item.ImgBg->color()), 10) << "its name";
  EXPECT_GT(screen.Ink(*shot, *item.countdown.text, item.ImgBg->color()), 10) << "its countdown";
  EXPECT_GT(screen.Ink(*shot, *item.TxtDayTimes, item.ImgBg->color()), 5) << "its attempts";

  // The challenge's page.
  item.OnClickGo();
  MenuActivityUI* page = nullptr;
  ASSERT_TRUE(Settle([&] { return (page = Shown<MenuActivityUI>(MenuId::MenuActivityUI)) != nullptr && page->Config; }));
  Frames(30);
  // Opens the tip before the second picture, which checks both the tip and its amounts.
  page->OnClickReward(0);
  const std::optional<engine::Image> pageShot = Shot("activity_page");
  // A failure here, not a skip: the first picture has already shown that offscreen drawing works.
  ASSERT_TRUE(pageShot);
  engine::Transform* start = page->transform().Find("Wrapper/BtnStart");
  ASSERT_NE(start, nullptr);
  screen.ExpectDrawn(*pageShot, start->gameObject(), "the start button");
  screen.ExpectDrawn(*pageShot, page->ImgRewards[0]->gameObject(), "a reward image");
  screen.ExpectDrawn(*pageShot, *page->TipsTrans, "the reward tip");
  EXPECT_GT(screen.Ink(*pageShot, *page->countdown.text), 10) << "the countdown";
  EXPECT_GT(screen.Ink(*pageShot, *page->TipRewardNums[2]), 5) << "the tip's amounts";
}

}  // namespace
