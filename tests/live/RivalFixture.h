#pragma once
// Shared by the simulated-player tests: the player fixture (database, the local record and a
// simulated one, the run manager, projectiles, a scripted random source, the local body) plus the
// simulated player's body built from its template and bound to the second record, effects given to
// either record, and frames that drive a body as the spawner does.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/Assets.h"
#include "framework/MatchSettings.h"
#include "live/AIPlayerController.h"
#include "tests/run/PlayerFixture.h"

namespace rivals {

class RivalTest : public players::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
  }
  void TearDown() override {
    MatchSettings::Set(GameMode::Single, false, false);
    PlayerTest::TearDown();
    engine::Assets::SetRoot("");
  }

  // A simulated player's body from its template, bound to the record at that index (the second
  // record by default), not yet initialised.
  AIPlayerController& MakeRival(int maxHp = 100, engine::Vec2 at = {}, size_t record = 1) {
    PlayerEntry& entry = *PlayerRoster::players.at(record);
    entry.RunData->SetStat("stat_max_hp", maxHp);
    engine::GameObject& object = engine::Instantiate(AIPlayerController::Template(), at);
    AIPlayerController& rival = *object.GetComponent<AIPlayerController>();
    rival.Stats = &stats;
    rival.Info = &entry;
    entry.Controller = &rival;
    return rival;
  }
  // The body at the start of a wave (after its first frame).
  AIPlayerController& WaveRival(int maxHp = 100, engine::Vec2 at = {}, size_t record = 1) {
    AIPlayerController& rival = MakeRival(maxHp, at, record);
    Frames(1);
    rival.Init();
    return rival;
  }
  // Engine frames, each followed by the body's own frame steps.
  void Drive(int n, PlayerController& body) {
    for (int i = 0; i < n; ++i) {
      engine::MainLoop::RunFrame(kFrame);
      body.OnUpdate();
      body.OnFixUpdate();
    }
  }

  // An effect of the definition applied to that run data (its list or its stat).
  void GiveTo(PlayerRunData& data, EffectKind kind, std::string_view key, int value,
              nlohmann::json fields = nlohmann::json::object(), std::string_view customKey = {}) {
    auto def = std::make_unique<EffectDef>(rundata::Def(kind, key, value, std::move(fields)));
    if (!customKey.empty()) def->CustomKey = engine::Name(customKey);
    Effect::Of(*def)->Apply(data, {data.NewEffectOwner(), 0});
    defs.push_back(std::move(def));
  }
  void GiveChanceTo(PlayerRunData& data, std::string_view list, std::string_view key, int value, int chance = 100) {
    GiveTo(data, EffectKind::ChanceStatDamageEffect, key, value, {{"Chance", chance}}, list);
  }
};

}  // namespace rivals
