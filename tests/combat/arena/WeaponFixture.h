#pragma once
// Shared by the weapon tests: the fighter fixture (database, local and simulated player, units
// with hurt areas, trigger world) plus a scripted random source, the run manager with its camera,
// the projectile pool, a player controller carrying weapons, weapon cards with stat blocks and
// level-up rewards for a backpack shape.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/MeleeWeapon.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/RangeWeapon.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/BagShape.h"
#include "combat/units/Effect.h"
#include "engine/motion/Tween.h"
#include "engine/render/Camera.h"
#include "tests/combat/arena/FakeRunHost.h"
#include "combat/arena/PlayerBody.h"
#include "tests/combat/units/FighterFixture.h"

namespace weapons {

// Draws given in advance; once they run out, Value gives `value` and Range its lower bound.
class ScriptedRandom final : public RandomSource {
 public:
  std::deque<float> values;
  std::deque<int32_t> ints;
  float value = 0.5f;
  int valueDraws = 0;

  float Value() override {
    ++valueDraws;
    if (values.empty()) return value;
    const float v = values.front();
    values.pop_front();
    return v;
  }
  int32_t Range(int32_t min, int32_t max) override {
    if (ints.empty()) return min;
    const int32_t v = ints.front();
    ints.pop_front();
    return v < min ? min : (max > min && v >= max ? max - 1 : v);
  }
};

// A backpack item holding one weapon.
class Shape final : public BagShape {
 public:
  explicit Shape(WeaponCard* weapon) : weapon_(weapon) {}
  WeaponCard* Weapon() const override { return weapon_; }
  int PlaceBagItem() const override { return 0; }
  std::span<const int> CellIds() const override { return {}; }
  size_t NearCellCount() const override { return 0; }
  const BagShape* NearCellOccupant(size_t) const override { return nullptr; }

 private:
  WeaponCard* weapon_;
};

class WeaponTest : public fighters::FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    ArenaRandom::SetSource(&random);
    engine::Tweens::ResetForTests();
    engine::GameObject& run = engine::GameObject::Create("Run");
    camera = &run.AddComponent<engine::Camera>();
    manager->MainRenderCamera = camera;
    pool = &run.AddComponent<ProjectilesPool>();
    ProjectilesPool::SetInstance(pool);
    pool->CreateCache();
    manager->SetMatchState(MatchState::Playing);
  }
  void TearDown() override {
    WeaponStatsCalculator::hooks() = {};
    WeaponStatsCalculator::InstallUnitHooks();
    ArenaRandom::SetSource(nullptr);
    engine::Tweens::ResetForTests();
    ProjectilesPool::SetInstance(nullptr);
    manager->SetMatchState(MatchState::Wait);
    RunEvents::MatchStateChanged.Clear();
    FighterTest::TearDown();
  }

  // A weapon card with a stat block (ranged for SHOOT).
  WeaponCard& Card(int number, nlohmann::json stats, AttackType attack = AttackType::SHOOT,
                   std::vector<EffectDef> effects = {}, std::vector<CardType> types = {}) {
    WeaponCard& card = Weapon(number, "weapon_" + std::to_string(number), std::move(effects), std::move(types), attack);
    card.Stats = std::move(stats);
    return card;
  }

  // The local player's character, carrying `weapons` weapons' worth of cooldown jitter.
  PlayerBody& Player(engine::Vec2 at = {}) {
    engine::GameObject& o = engine::GameObject::Create("Player");
    o.transform().SetPosition(at);
    PlayerBody& player = o.AddComponent<PlayerBody>();
    player.Info = PlayerRoster::players[0].get();
    player.Info->Controller = &player;
    player.RunOwner = local;
    return player;
  }

  template <typename W>
  W& MakeWeapon(PlayerBody* owner, WeaponCard& card, int carried = 1) {
    auto prefab = std::make_unique<engine::Prefab>("Weapon", [](engine::GameObject& o) { W::BuildTemplate(o); });
    engine::GameObject& object = engine::Instantiate(*prefab, owner ? &owner->transform() : nullptr);
    prefabs.push_back(std::move(prefab));
    W& weapon = *object.GetComponent<W>();
    if (owner) {
      owner->CurrentWeapons.clear();
      for (int i = 0; i < carried; ++i) owner->CurrentWeapons.push_back(&weapon);
    }
    weapon.WeaponEnable(owner, &card);
    return weapon;
  }

  // A level-up reward of the shape's weapon type, applied to the local player.
  void LevelUpReward(EffectKind kind, std::string_view key, int value, const WeaponCard& weapon,
                     nlohmann::json fields = nlohmann::json::object()) {
    fields["WeaponType"] = std::string(EnumName(weapon.WeaponType));
    auto def = std::make_unique<EffectDef>(rundata::Def(kind, key, value, std::move(fields)));
    Effect::Of(*def)->Apply(*local, {local->NewEffectOwner(), 0});
    defs.push_back(std::move(def));
  }

  // Live effects of definitions kept for the test.
  const Effect* Live(EffectDef def) {
    defs.push_back(std::make_unique<EffectDef>(std::move(def)));
    return Effect::Of(*defs.back());
  }

  ScriptedRandom random;
  FakeRunHost host;
  FakeRunHost* manager = &host;
  engine::Camera* camera = nullptr;
  ProjectilesPool* pool = nullptr;
  std::vector<std::unique_ptr<EffectDef>> defs;
};

}  // namespace weapons
