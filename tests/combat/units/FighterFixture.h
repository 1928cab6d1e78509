#pragma once
// Shared by the fighter tests: the run data fixture (local player and a simulated one) plus units
// built from a template (a root with Unit and a body, a child hurt area), hit areas on their own
// objects, and a recorder of what a unit's damage event said.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RunDataFixture.h"
#include "combat/units/BurningParticles.h"
#include "combat/units/EffectPoolManager.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "combat/units/Unit.h"
#include "data/UnitStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"

namespace fighters {

// One OnTookDamage call.
struct TookDamage {
  int damage = 0;
  bool crit = false, dodged = false, isProtected = false;
  float effectChance = 0.f;
  DamageRewardKind reward = DamageRewardKind::NORMAL;
};

class FighterTest : public rundata::RunDataTest {
 protected:
  void SetUp() override {
    RunDataTest::SetUp();
    engine::PhysicsSystem2D::ResetForTests();
    engine::PhysicsSystem2D::Install();
    Unit::hooks() = {};
    Unit::hooks().playHitSound = [this](HitFeedbackType kind, engine::Vec2, bool, const engine::AudioClip*, bool) {
      sounds.push_back(kind);
    };
  }
  void TearDown() override {
    Unit::hooks() = {};
    EffectPoolManager::createCacheScene = nullptr;
    RunEvents::HealRequested.Clear();
    engine::SceneManager::Shutdown();
    engine::PhysicsSystem2D::ResetForTests();
    RunDataTest::TearDown();
  }

  // A unit with the given live stats (maximum = current), at `at`, with a hurt area of radius 20.
  Unit& MakeUnit(const std::string& name, int health, engine::Vec2 at = {}, int armor = 0) {
    auto prefab = std::make_unique<engine::Prefab>(name, [](engine::GameObject& o) {
      o.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
      o.AddComponent<Unit>();
      engine::GameObject& hurt = engine::GameObject::Create("HurtBox", &o.transform());
      hurt.AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
      hurt.AddComponent<HurtBox>();
    });
    engine::GameObject& object = engine::Instantiate(*prefab, at);
    prefabs.push_back(std::move(prefab));
    Unit& unit = *object.GetComponent<Unit>();
    unit.Stats = &stats;
    unit.Init();
    unit.MaxStats.health = unit.CurrentStats.health = unit.MaxHp = unit.CurHp = health;
    unit.CurrentStats.armor = unit.MaxStats.armor = armor;
    unit.CurrentStats.speed = unit.MaxStats.speed = 300;
    return unit;
  }

  // A hit area of radius 10 at `at` owned by `from`.
  HitBox& MakeHit(int damage, Unit* from = nullptr, engine::Vec2 at = {1000.f, 1000.f}) {
    engine::GameObject& o = engine::GameObject::Create("Hit");
    o.transform().SetPosition(at);
    o.AddComponent<engine::TriggerArea2D>().SetCircle(10.f);
    HitBox& hit = o.AddComponent<HitBox>();
    hit.Damage = damage;
    hit.From = from;
    return hit;
  }

  // Records the unit's damage events.
  void Watch(Unit& unit) {
    unit.OnTookDamage += Unit::TookDamageEvent::DelegateType::Lambda(
        this, &kTook,
        [this](Unit*, int damage, engine::Vec2, float, bool crit, bool dodged, bool, bool isProtected, float chance,
               DamageRewardKind reward) { took.push_back({damage, crit, dodged, isProtected, chance, reward}); });
    unit.OnHealthUpdate += Unit::HealthEvent::DelegateType::Lambda(this, &kHealth, [this](float, float) { ++healthUpdates; });
  }

  // Frames of one fixed step each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::RunFrame(engine::Time::fixedDeltaTime());
  }

  UnitStats stats;
  std::vector<std::unique_ptr<engine::Prefab>> prefabs;
  std::vector<HitFeedbackType> sounds;
  std::vector<TookDamage> took;
  int healthUpdates = 0;

 private:
  static inline const char kTook = 0, kHealth = 0;
};

}  // namespace fighters
