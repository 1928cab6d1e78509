#pragma once
// A fresh engine for the map tests: the run's physics layers, the shipped map descriptions, no
// links connected, and a player body (a player controller with one area on the player layer)
// that a test moves around.
#include <gtest/gtest.h>

#include <string>

#include "combat/arena/MapDescription.h"
#include "combat/arena/RunLayers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/services/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/MatchSettings.h"
#include "run/EnterNextLevel.h"
#include "run/MapMananger.h"
#include "run/PlayerController.h"
#include "tests/engine/core/ScreenTap.h"

class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fresh();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    const MapDescriptions::Report maps = MapDescriptions::LoadAll();
    ASSERT_TRUE(maps.errors.empty()) << maps.errors.front();
    engine::GameObject& container = engine::GameObject::Create("MapContainer");
    this->container = &container.transform();
  }
  void TearDown() override {
    engine::SceneManager::Shutdown();
    Fresh();
    MapDescriptions::Clear();
    engine::Assets::SetRoot("");
  }
  static void Fresh() {
    engine::UISystem::Uninstall();
    engine::MainLoop::ResetForTests();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::EventSystem::SetEnabled(true);
    engine::Tweens::ResetForTests();
    engine::PhysicsSystem2D::ResetForTests();
    engine::PhysicsSystem2D::Install();
    RunLayers::Install();
    MapMananger::ClearInstance();
    MapMananger::MapScale = 1.f;
    MapMananger::links() = {};
    EnterNextLevel::links() = {};
    MatchSettings::mode = GameMode::Single;
  }
  static void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::MainLoop::RunFrame(seconds);
  }

  static void Tap(engine::Vec2 at) { screen_tap::Tap(at); }
  // The centre of a UI object on the screen, as laid out now.
  static engine::Vec2 CentreOf(engine::Component& ui) {
    engine::Canvas::ForceUpdateCanvases();
    return engine::RectTransform::Of(ui.gameObject()).WorldRect().center();
  }

  // A player controller at `at` with a body area of radius 20 on the player layer (a child, as
  // the player template has it).
  PlayerController& MakePlayer(engine::Vec2 at, const char* name = "Player") {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetPosition(at);
    PlayerController& player = o.AddComponent<PlayerController>();
    engine::GameObject& body = engine::GameObject::Create("Body", &o.transform());
    body.SetLayer(RunLayers::IndexOf("Player"));
    body.AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
    return player;
  }

  engine::Transform* container = nullptr;
};
