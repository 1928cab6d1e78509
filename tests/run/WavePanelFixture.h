#pragma once
// The wave panel in the arena: the monster fixture (database, players, difficulty, run manager,
// spawner with its monster templates) plus the panel built on a HUD canvas, a menu manager with
// a stand-in game-over page, and a journal of what the panel asked of the run: the run
// controller's calls, the wave-closed event and the game-over page, each with the game time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/units/RunEvents.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/motion/Timer.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuId.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"
#include "run/UIMatchInfor.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace wave_panel {

class WavePanelTest : public monsters::MonsterTest {
 protected:
  // Frames are a quarter second long, so game time adds up exactly.
  static constexpr float kFrame = 0.25f;

  void SetUp() override {
    MonsterTest::SetUp();
    engine::Timers::ResetForTests();
    engine::UITemplates::Clear();
    engine::UITemplates::Register(std::string(MenuIdName(MenuId::MenuGameOver)) + ".prefab", [](engine::GameObject& o) {
      engine::RectTransform::Of(o);
      o.AddComponent<UIMenuBase>().MenuID = MenuId::MenuGameOver;
    });
    engine::Canvas& root = engine::RectTransform::Create("UIManagers").gameObject().AddComponent<engine::Canvas>();
    root.PlaceOnScreen();
    menus = &root.gameObject().AddComponent<UIManagers>();
    hud = &engine::RectTransform::Create("HUD").gameObject().AddComponent<engine::Canvas>();
    hud->PlaceOnScreen();

    UIMatchInfor::links().gameRoundOver = [this] { Note("round-over"); };
    UIMatchInfor::links().startPlayGame = [this] { Note("play"); };
    UIMatchInfor::links().gameOverOpened = [this](UIMenuBase&, int type) { Note("game-over " + std::to_string(type)); };
    RunEvents::WaveClosed += RunEvents::VoidEvent::DelegateType::Lambda(this, &kClosed, [this] { Note("wave-closed"); });

    difficulty->MaxWave = 20;
    difficulty->LevelTime = std::vector<int>(20, 20);
    GameManager::SetMatchState(MatchState::Wait);
  }
  void TearDown() override {
    UIMatchInfor::links() = {};
    UIMatchInfor::ClearInstance();
    RunEvents::WaveClosed.Clear();
    engine::Timers::ResetForTests();
    engine::UITemplates::Clear();
    engine::UISystem::Uninstall();
    engine::Time::SetTimeScale(1.f);
    MonsterTest::TearDown();
  }

  UIMatchInfor& Panel() {
    if (!panel) {
      panel = &UIMatchInfor::Create(hud->transform());
      panel->InitData(difficulty);
      Run(kFrame);  // the panel's first frame: it takes the run's spawner
    }
    return *panel;
  }

  // Frames of kFrame until `seconds` of real time have passed.
  static void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine::MainLoop::RunFrame(kFrame);
  }

  void Note(const std::string& what) {
    journal.push_back(what + " @" + std::to_string(static_cast<int>(std::lround(engine::Time::time() * 4.0))) + "q");
  }
  // The game time of a journal line, in quarter seconds since the test began ("@10q" = 2.5 s).
  static std::string At(const std::string& what, double seconds) {
    return what + " @" + std::to_string(static_cast<int>(std::lround(seconds * 4.0))) + "q";
  }

  // A group of one unit of the monster `settings`, identified by `id` (its area).
  static WaveGroupData Group(int id, int timing, const MonsterSettings* settings) {
    WaveGroupData g;
    g.area = id;
    g.spawn_timing = timing;
    g.repeating = 0;
    WaveUnitData u;
    u.UnitData = settings;
    g.wave_units_data.push_back(u);
    return g;
  }
  MonsterSettings& Monster(int number) {
    auto m = std::make_unique<MonsterSettings>();
    m->Nubmer = number;
    m->Settings.PrefabPath = "Prefabs/Monsters/Wave";
    m->Settings.Health = 10;
    m->Settings.Speed = 100;
    monsters_.push_back(std::move(m));
    return *monsters_.back();
  }

  UIManagers* menus = nullptr;
  engine::Canvas* hud = nullptr;
  UIMatchInfor* panel = nullptr;
  std::vector<std::string> journal;

 private:
  static inline const char kClosed = 0;
  std::vector<std::unique_ptr<MonsterSettings>> monsters_;
};

}  // namespace wave_panel
