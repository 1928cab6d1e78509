#pragma once
// The start-up as the game runs it, on the engine's frame clock: a fresh in-memory store, the
// game's assets and texts, an HTTP transport with canned answers, the data layer wired in, and
// stand-in templates for the menus the start-up opens (lobby page, navigation bar, toast).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Timer.h"
#include "engine/motion/Tween.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Localization.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "framework/InitGame.h"
#include "framework/LanguageTable.h"
#include "framework/StartupHooks.h"
#include "app/StartupWiring.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuToast.h"
#include "platform/ChannelConfig.h"
#include "tests/framework/FrameworkFixture.h"

class StartupTest : public EngineTest {
 protected:
  static constexpr std::chrono::year_month_day kToday{std::chrono::year(2024), std::chrono::month(5), std::chrono::day(14)};

  void SetUp() override {
    EngineTest::SetUp();
    Prepare();
  }
  // A fresh process: every state the start-up leaves behind is put back.
  void Prepare() {
    Fresh();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    engine::Localization::Main().Clear();
    LanguageTable::LoadSources();
    transport = std::make_shared<engine::FakeHttpTransport>();
    engine::SetHttpTransport(transport);
    InstallDataStartupHooks();
    InitGame::today = [this] { return today; };
    RegisterMenuTemplates();
  }
  void TearDown() override {
    Fresh();
    engine::SetHttpTransport(nullptr);
    engine::Assets::SetRoot("");
    EngineTest::TearDown();
  }

  static void Fresh() {
    engine::MainLoop::ResetForTests();
    engine::Timers::ResetForTests();
    engine::Tweens::ResetForTests();
    engine::AudioSystem::ResetForTests();
    engine::UISystem::Uninstall();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::UITemplates::Clear();
    engine::SetStore(nullptr);
    StartupHooks::Reset();
    CurrentSettings::isLanguageOffered = nullptr;
    InitGame::today = nullptr;
    InitGame::ResetFirstEntry();
    ChannelConfig::StartupFinished = false;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
  }

  // Templates of the menus the start-up opens: a plain menu of each identifier (a toast menu for
  // MenuToast), with a rectangle to live in.
  static void RegisterMenuTemplates() {
    for (MenuId id : {MenuId::MenuChoicePage, MenuId::MenuNavigation}) {
      engine::UITemplates::Register(std::string(MenuIdName(id)) + ".prefab", [id](engine::GameObject& o) {
        engine::RectTransform::Of(o);
        o.AddComponent<UIMenuBase>().MenuID = id;
      });
    }
    engine::UITemplates::Register("MenuToast.prefab", [](engine::GameObject& o) {
      engine::RectTransform::Of(o);
      o.AddComponent<UIMenuToast>().MenuID = MenuId::MenuToast;
    });
  }

  // A menu manager in the active scene, as the configuration scene leaves one.
  static UIManagers& AddMenuManager() {
    return engine::RectTransform::Create("UIManagers").gameObject().AddComponent<UIManagers>();
  }

  // Frames of 1/60 s until `done` or `maxFrames`; whether `done` came true.
  template <typename F>
  static bool RunUntil(F&& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  static std::shared_ptr<engine::AudioClip> Clip(const char* name, double seconds) {
    return std::make_shared<engine::AudioClip>(name, seconds, 8000, 1);
  }

  std::shared_ptr<engine::FakeHttpTransport> transport;
  std::chrono::year_month_day today = kToday;
};
