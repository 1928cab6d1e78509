#pragma once
// Shared by the tests of structures, drops, the tower base and the NPCs: the fighter fixture
// (database, local and simulated player, units with hurt areas, trigger world) plus the weapons'
// scripted random source for the arena's draws, a stand-in for the run around the arena and
// recorders of the arena sounds and heal requests. Objects are stepped with explicit frame times (the fake clock);
// the engine's clocks are set to match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ArenaSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/motion/Tween.h"
#include "tests/combat/arena/WeaponFixture.h"

namespace arena_test {

using weapons::ScriptedRandom;

struct Sound {
  std::shared_ptr<engine::AudioClip> clip;
  engine::Vec2 position;
  float volumeOffset = 0.f, pitchSpread = 0.f;
  bool is2D = false;
};

inline std::shared_ptr<engine::AudioClip> Clip(const char* name) {
  return std::make_shared<engine::AudioClip>(name, 0.1, 44100, 1);
}

class ArenaObjectTest : public fighters::FighterTest {
 protected:
  static constexpr float kTick = 1.f / 60.f;

  void SetUp() override {
    FighterTest::SetUp();
    engine::Tweens::ResetForTests();
    ArenaRandom::SetSource(&random);
    SetClock(kTick);
    mine = local;
    ArenaSounds::SetRecorder([this](const ArenaSounds::Clip& clip, engine::Vec2 p, float v, float s, bool is2D) {
      sounds.push_back({clip, p, v, s, is2D});
    });
    RunEvents::HealRequested += RunEvents::HealEvent::DelegateType::Lambda(
        this, &kHeal, [this](int amount, bool) { heals.push_back(amount); });
  }

  void TearDown() override {
    RunEvents::UnitShocked.Clear();
    ArenaSounds::SetRecorder(nullptr);
    ArenaRandom::SetSource(nullptr);
    engine::Tweens::ResetForTests();
    FighterTest::TearDown();
  }

  // The engine's frame and fixed step both `dt`, as the fake clock says.
  static void SetClock(float dt) {
    engine::Time::state().deltaTime = dt;
    engine::Time::state().fixedDeltaTime = dt;
  }

  // An enemy of 10 health at `at` with a hurt area of radius 20.
  Unit& MakeEnemy(engine::Vec2 at, const std::string& name = "Enemy") { return MakeUnit(name, 10, at); }

  // The local player's character at `at`, with a hurt area of radius 20.
  PlayerBody& MakeLocalPlayer(engine::Vec2 at) {
    engine::GameObject& o = engine::GameObject::Create("Player");
    o.transform().SetPosition(at);
    PlayerBody& player = o.AddComponent<PlayerBody>();
    engine::GameObject::Create("Hurt", &o.transform()).AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
    player.Info = PlayerRoster::players[0].get();
    player.Info->Controller = &player;
    player.RunOwner = local;
    return player;
  }

  // The run around the arena (installed for the whole test).
  FakeRunHost& MakeMainService() { return host; }

  FakeRunHost host;
  ScriptedRandom random;
  PlayerRunData* mine = nullptr;
  std::vector<Sound> sounds;
  std::vector<int> heals;

 private:
  static inline const char kHeal = 0;
};

}  // namespace arena_test
