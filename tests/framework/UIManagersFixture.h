#pragma once
// A menu manager on a canvas in a fresh engine, with stand-in menus that write every hook the
// manager calls into one journal ("MenuShop.Init"), the game's assets and texts, and a stand-in
// ad service that keeps the requests it gets.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "ads/AdShowService.h"
#include "app/UIManagersWiring.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/LanguageTable.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"
#include "framework/UIMenuToast.h"
#include "tests/framework/FrameworkFixture.h"

class RecordingMenu : public UIMenuBase {
 public:
  static inline std::vector<std::string> journal;

  void Load(const AddressableHandle& handle) override {
    UIMenuBase::Load(handle);
    Note("Load");
  }
  void Setup() override {
    UIMenuBase::Setup();
    Note("Setup");
  }
  void Init() override { Note("Init"); }
  void Resume() override { Note("Resume"); }
  void Suspend() override { Note("Suspend"); }
  void Cleanup() override { Note("Cleanup"); }
  void UnLoad() override {
    UIMenuBase::UnLoad();
    Note("UnLoad");
  }

  // The journal since the last call, emptied.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }

 private:
  void Note(const char* hook) { journal.push_back(std::string(MenuIdName(MenuID)) + "." + hook); }
};

class MenuTest : public EngineTest {
 protected:
  struct AdRequest {
    int kind;
    AdShowService::Action completed;
  };

  void SetUp() override {
    EngineTest::SetUp();
    Fresh();
    InstallMenuAdLink();
    engine::SetStore(engine::MakeMemoryStore());
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    engine::Localization::Main().Clear();
    LanguageTable::LoadSources();
    engine::Localization::Main().SetCurrentLanguage("en");
    AdShowService::Install([this](int kind, AdShowService::Action completed, AdShowService::Action, AdShowService::Action) {
      ads.push_back({kind, std::move(completed)});
      return true;
    });
    ads.clear();
    // As the start-up scenes make it: the manager on a root canvas of its own.
    canvas = &engine::RectTransform::Create("UIManagers").gameObject().AddComponent<engine::Canvas>();
    canvas->PlaceOnScreen();
    manager = &canvas->gameObject().AddComponent<UIManagers>();
  }
  void TearDown() override {
    Fresh();
    AdShowService::Install(nullptr);
    engine::SetStore(nullptr);
    engine::Assets::SetRoot("");
    EngineTest::TearDown();
  }
  static void Fresh() {
    engine::MainLoop::ResetForTests();
    engine::Tweens::ResetForTests();
    engine::UISystem::Uninstall();
    engine::UITemplates::Clear();
    GameUtils::ReleaseAllHandles();
    engine::Text::SetMeasure(&HalfWidthMeasure);
    UIManagers::links() = {};
    RecordingMenu::journal.clear();
  }
  static engine::Vec2 HalfWidthMeasure(std::string_view text, float size, bool) {
    return {static_cast<float>(text.size()) * size * 0.5f, size};
  }

  // A stand-in template for each identifier: a rectangle with a recording menu.
  static void RegisterRecording(std::initializer_list<MenuId> ids) {
    for (MenuId id : ids)
      engine::UITemplates::Register(std::string(MenuIdName(id)) + ".prefab", [id](engine::GameObject& o) {
        engine::RectTransform::Of(o);
        o.AddComponent<RecordingMenu>().MenuID = id;
      });
  }

  // Frames of 1/60 s until `done` or `maxFrames`, giving the asset reader a moment between frames;
  // whether `done` came true.
  template <typename F>
  static bool RunUntil(F&& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return done();
  }
  // Real seconds of frames (1/60 s each) whatever the time scale.
  static void RunFor(double seconds) {
    const double end = engine::Time::unscaledTime() + seconds;
    while (engine::Time::unscaledTime() < end - 1e-9) Frames(1);
  }
  template <typename T>
  T* Loaded(MenuId id) {
    RunUntil([&] { return manager->GetMenu<T>(id) != nullptr; });
    return manager->GetMenu<T>(id);
  }

  // The toast copies alive under the manager (those not on their way out).
  std::vector<UIMenuToast*> Copies() const {
    std::vector<UIMenuToast*> all, copies;
    manager->gameObject().GetComponentsInChildren(all, true);
    for (UIMenuToast* t : all)
      if (t->copy() && !t->IsDestroyedOrDestroying()) copies.push_back(t);
    return copies;
  }

  engine::Canvas* canvas = nullptr;
  UIManagers* manager = nullptr;
  std::vector<AdRequest> ads;
};

// Five recording menus registered and the manager's first frame run; menus pushed or overlaid by
// identifier come back once loaded.
class StackedMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    RegisterRecording({MenuId::MenuUI, MenuId::MenuShop, MenuId::MenuPause, MenuId::MenuGift, MenuId::MenuDailyTask});
    Frames(1);  // the manager's first frame
  }
  RecordingMenu* Push(MenuId id) {
    manager->PushMenu<RecordingMenu>(id);
    return Loaded<RecordingMenu>(id);
  }
  RecordingMenu* Overlay(MenuId id) {
    manager->AddOverlayMenu<RecordingMenu>(id);
    return Loaded<RecordingMenu>(id);
  }
};
