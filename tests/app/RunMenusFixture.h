#pragma once
// The run's menus as the game wires them: a screen canvas with the menu manager, the local player
// with the first character, and the run service started.
#include <gtest/gtest.h>

#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIManagers.h"
#include "run/MainService.h"
#include "run/PlayerManager.h"
#include "tests/app/AppFixture.h"

class RunMenusTest : public AppTest {
 protected:
  // Fills menus, run and service; a failed assertion leaves them null.
  void StartRunMenus() {
    engine::RectTransform& root = engine::RectTransform::Create("UIManagers");
    root.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
    menus = &root.gameObject().AddComponent<UIManagers>();
    ASSERT_NE(GameData::Instance(), nullptr);
    PlayerManager::players.clear();
    PlayerManager::InitMyPlayer();
    run = PlayerRunData::Mine();
    ASSERT_NE(run, nullptr);
    run->SetCharacter(GameData::Instance()->AllCharacter[0]);
    service = &engine::GameObject::Create("MainService").AddComponent<MainService>();
    service->Start();
    Frames(1);
  }

  UIManagers* menus = nullptr;
  PlayerRunData* run = nullptr;
  MainService* service = nullptr;
};
