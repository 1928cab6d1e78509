#pragma once
// The game wired as the executable wires it, on the start-up fixture's fresh engine (in-memory
// store, canned HTTP answers, the game's assets and texts), with the menus read from their JSON
// templates instead of the fixture's stand-ins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/GameStartup.h"
#include "engine/core/Input.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UITemplates.h"
#include "framework/InitGame.h"
#include "framework/MenuId.h"
#include "framework/SceneMgr.h"
#include "framework/StartupHooks.h"
#include "framework/UIManagers.h"
#include "meta/CutsceneManager.h"
#include "meta/Navigation.h"
#include "meta/UIChoicePage.h"
#include "platform/NetworkTime.h"
#include "platform/VantisManager.h"
#include "run/PlayerManager.h"
#include "tests/framework/StartupFixture.h"

class AppTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // A fresh process: the time check and the uploader start over.
    NetworkTime::ResetForTests();
    KestrelSDK::VantisManager::ResetForTests();
    withTutorial = false;
    UseJsonTemplates();
  }
  void TearDown() override {
    PlayerManager::players.clear();
    engine::RenderSystem::ResetForTests();
    StartupTest::TearDown();
  }
  // The built-in configuration runs the tutorial over the lobby. These tests switch it off in
  // their own configuration (applied after the game's), unless a test of the tutorial sets this
  // before it starts the game.
  static inline bool withTutorial = false;

  // Drops the fixture's stand-in menus and wires the game. The profile has seen the first-launch
  // cutscene, so that the lobby is what its first start shows (the cutscene's tests clear this).
  static void UseJsonTemplates() {
    for (MenuId id : {MenuId::MenuChoicePage, MenuId::MenuNavigation, MenuId::MenuToast})
      engine::UITemplates::Unregister(std::string(MenuIdName(id)) + ".prefab");
    GameStartup::Wire();
    StartupHooks::ApplyConfig = [apply = StartupHooks::ApplyConfig](std::string_view text) {
      if (apply) apply(text);
      if (withTutorial) return;
      ClientStaticConfig config = ClientStaticConfig::Instance();
      config.EnableTeaching = false;
      ClientStaticConfig::SetInstance(config);
    };
    CutsceneManager::FirstEnterCutscene.Set(1);
    CutsceneManager::FirstFightOver.Set(1);
  }

  // The options of a command line; a line that does not parse fails the test.
  static GameStartup::Options Options(std::vector<std::string_view> args) {
    std::string error;
    std::optional<GameStartup::Options> options = GameStartup::Parse(args, error);
    EXPECT_TRUE(options.has_value()) << error;
    return options.value_or(GameStartup::Options{});
  }

  // Frames until `done`: menu templates load on a reader thread, so frames are spaced by a
  // millisecond of wall time, for ten seconds at most; whether `done` came true.
  template <typename F>
  static bool Settle(F&& done) {
    for (int i = 0; i < 10000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return done();
  }

  // A touch at a reference pixel: pressed in the next frame, released in the one after.
  static void Tap(engine::Vec2 at) {
    engine::InputScript script;
    script.Tap(engine::Time::frameCount() + 1, at);
    Play(script, 2);
  }
  // Runs the scripted frames, then ends the frame's input as a driver does before the next frame:
  // Frames() runs the loop without a driver, and a released touch left in the input would be seen
  // by the event system as a new touch in every one of them.
  static void Play(const engine::InputScript& script, int frames) {
    engine::HeadlessDriver driver;
    driver.SetScript(&script);
    driver.Run(static_cast<uint64_t>(frames));
    engine::Input::BeginFrame();
  }

  // The lobby as the start-up opens it, with a scene switcher: the page in the stack, the bar over
  // it (a resume question may come above both). The page, or null when it did not open.
  static UIChoicePage* OpenLobbyWithScenes() {
    engine::GameObject::Create("SceneMgr").AddComponent<SceneMgr>();
    AddMenuManager();
    // The settings read the profile before the first frame, as the start-up does.
    CurrentSettings::Instance();
    engine::GameObject::Create("InitGame").AddComponent<InitGame>();
    EXPECT_TRUE(Settle([] {
      UIManagers* menus = UIManagers::Instance();
      return menus->IsMenu(LobbyPage()) && menus->IsOverlayMenu(menus->GetMenu<Navigation>(MenuId::MenuNavigation));
    }));
    return LobbyPage();
  }
  static UIChoicePage* LobbyPage() {
    UIManagers* menus = UIManagers::Instance();
    return menus ? menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage) : nullptr;
  }
  // The first `count` tier-1 weapons deployed, the others not.
  static void Deploy(size_t count) {
    const std::vector<WeaponCard*> weapons = GameData::Instance()->GetWeaponsOfTier(1, false);
    ASSERT_GE(weapons.size(), count);
    for (size_t i = 0; i < weapons.size(); ++i) weapons[i]->SetIsEquiped(i < count);
    ASSERT_EQ(GameData::Instance()->GetEquipedWeapons().size(), count);
  }

  // The next frame drawn offscreen and read back from a file in the temporary folder (kept when
  // KEEP_SHOTS is set). `drawable` false: this machine cannot draw offscreen.
  struct Screenshot {
    bool drawable = false;
    std::string path;
    std::optional<engine::Image> image;
  };
  static Screenshot TakeScreenshot(const std::string& name) {
    Screenshot shot;
    shot.path = (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".png")).string();
    auto target = std::make_unique<engine::OffscreenTarget>();
    if (!target->valid()) return shot;
    shot.drawable = true;
    engine::RenderSystem::Install();
    target->renderer().RequestScreenshot(shot.path);
    Frames(1);
    shot.image = engine::Image::Load(shot.path);
    if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove(shot.path);
    return shot;
  }

  // The lobby is what the player sees: the navigation bar is the current menu over the lobby page
  // at the top of the stack.
  static bool LobbyShown() {
    UIManagers* menus = UIManagers::Instance();
    if (!menus) return false;
    auto* page = menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage);
    auto* bar = menus->GetMenu<Navigation>(MenuId::MenuNavigation);
    return page && bar && menus->IsMenu(page) && menus->IsOverlayMenu(bar) && menus->GetCurrentMenu() == bar &&
           page->gameObject().activeInHierarchy() && bar->gameObject().activeInHierarchy();
  }
};

// Colours the lobby's templates draw with, and what a screenshot of the lobby shows where.
namespace lobbyshot {

struct Probe {
  const char* what;
  engine::Vec2 at;  // reference pixels, origin bottom-left
  engine::Color32 colour;
};

inline constexpr Probe kProbes[] = {
    {"navigation bar below the tabs", {320.f, 5.f}, {0x1E, 0x3A, 0x5F, 255}},
    {"store tab, normal", {12.f, 96.f}, {0x2E, 0x5C, 0x8A, 255}},
    {"lobby tab, selected", {172.f, 96.f}, {0xF0, 0xA8, 0x30, 255}},
    {"equipment bag tab, normal", {332.f, 96.f}, {0x2E, 0x5C, 0x8A, 255}},
    {"currency bar", {320.f, 1060.f}, {0x10, 0x18, 0x22, 255}},
    {"stamina icon", {40.f, 1096.f}, {0x4C, 0xD9, 0x64, 255}},  // the middle of its bolt
    {"gold icon", {386.f, 1096.f}, {0xFF, 0xC9, 0x3C, 255}},    // the middle of its coin
    // Below the left column of side buttons (the season pass sits at the height of the stage's middle).
    {"lobby page background", {30.f, 400.f}, {0x24, 0x34, 0x47, 255}},
    {"lobby page stage", {320.f, 568.f}, {0x2F, 0x47, 0x60, 255}},
};

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Every probe of the lobby, read through `at` (reference pixels to the screenshot's pixel).
template <typename At>
void ExpectLobby(At at) {
  for (const Probe& p : kProbes) {
    const engine::Color32 got = at(p.at.x, p.at.y);
    EXPECT_TRUE(Near(got, p.colour)) << p.what << " at (" << p.at.x << ", " << p.at.y << ") is " << int(got.r) << ","
                                     << int(got.g) << "," << int(got.b);
  }
}

}  // namespace lobbyshot
