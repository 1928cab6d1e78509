#pragma once
// Shared by the player tests: the weapon fixture (database, local and simulated player, units with
// hurt areas, the run manager, projectiles, a scripted random source) plus the local player's body
// built from its template, stat and list helpers, and frames that drive the body as the spawner
// does (its OnUpdate once per frame, after the frame's input and UI).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "engine/core/MainLoop.h"
#include "engine/motion/Timer.h"
#include "engine/motion/Tween.h"
#include "run/FirstPlayerController.h"
#include "run/PlayerInput.h"
#include "tests/combat/arena/WeaponFixture.h"

namespace players {

class PlayerTest : public weapons::WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    engine::Timers::ResetForTests();
    stats.Speed = 300;
  }
  void TearDown() override {
    PlayerController::links() = {};
    PlayerInput::moveJoystick = nullptr;
    RunEvents::RebirthOffer.Clear();
    RunEvents::StatPopup.Clear();
    engine::Timers::ResetForTests();
    WeaponTest::TearDown();
  }

  // The local player's body from its template, with the given maximum health, not yet initialised.
  FirstPlayerController& MakePlayer(int maxHp = 100) {
    local->SetStat("stat_max_hp", maxHp);
    engine::GameObject& object = engine::Instantiate(FirstPlayerController::Template());
    FirstPlayerController& player = *object.GetComponent<FirstPlayerController>();
    player.Info = PlayerRoster::players[0].get();
    player.Info->Controller = &player;
    player.RunOwner = local;
    player.Stats = &stats;
    return player;
  }
  // The body at the start of a wave (after its first frame).
  FirstPlayerController& WavePlayer(int maxHp = 100) {
    FirstPlayerController& player = MakePlayer(maxHp);
    Frames(1);
    player.Init();
    return player;
  }

  // One frame of the engine, then the player's own per-frame step.
  void Frames(int n, FirstPlayerController* player = nullptr) {
    for (int i = 0; i < n; ++i) {
      engine::MainLoop::RunFrame(kFrame);
      if (player) player->OnUpdate();
    }
  }

  // An effect of the definition applied to the local player (its list or its stat).
  void Give(EffectKind kind, std::string_view key, int value, nlohmann::json fields = nlohmann::json::object(),
            std::string_view customKey = {}) {
    auto def = std::make_unique<EffectDef>(rundata::Def(kind, key, value, std::move(fields)));
    if (!customKey.empty()) def->CustomKey = engine::Name(customKey);
    Effect::Of(*def)->Apply(*local, {local->NewEffectOwner(), 0});
    defs.push_back(std::move(def));
  }
  // A temporary stat of a "temp_stats_…" list.
  void GiveTemp(std::string_view list, std::string_view key, int value) {
    Give(EffectKind::StatEffect, key, value, {{"EffectKey", std::string(list)}});
  }
  // A chance damage (or heal) of a list, always rolled.
  void GiveChance(std::string_view list, std::string_view key, int value, int chance = 100) {
    Give(EffectKind::ChanceStatDamageEffect, key, value, {{"Chance", chance}}, list);
  }

  static constexpr double kFrame = 1.0 / 60.0;
};

}  // namespace players
