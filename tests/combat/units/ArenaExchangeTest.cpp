// A small arena run headless: the local player's hero strikes monsters through a hit area on the
// trigger world, a monster's body touches the hero, a critical blow kills and pays the hero's
// owner, and a burning monster burns to death. The events must come in the game's order.
#include <string>
#include <vector>

#include "FighterFixture.h"
#include "engine/core/MainLoop.h"
#include "combat/units/ParticleEvent.h"
#include "engine/render/ParticleSystem.h"

namespace fighters {
namespace {

using engine::Vec2;

// Steps its units every frame, as the spawner and the run manager do.
class UnitStepper : public engine::Component {
 public:
  std::vector<engine::Ref<Unit>> units;
  void Update() override {
    for (const engine::Ref<Unit>& u : units)
      if (u && !u->IsDead) u->OnUpdate();
  }
};

class ArenaExchangeTest : public FighterTest {
 protected:
  void Record(Unit& unit) {
    const std::string name = unit.name();
    unit.OnHealthUpdate += Unit::HealthEvent::DelegateType::Lambda(this, &unit, [this, name](float cur, float max) {
      log.push_back("health " + name + " " + std::to_string(static_cast<int>(cur)) + "/" + std::to_string(static_cast<int>(max)));
    });
    unit.OnTookDamage += Unit::TookDamageEvent::DelegateType::Lambda(
        this, &unit,
        [this, name](Unit*, int damage, Vec2, float, bool, bool, bool, bool, float, DamageRewardKind reward) {
          log.push_back("took " + name + " " + std::to_string(damage) +
                        (reward == DamageRewardKind::GOLD_ON_CRIT_KILL ? " gold" : ""));
        });
    unit.AddUnitDead(Unit::UnitDeadListener::Lambda(this, &unit, [this, name](Unit*, Unit* killer) {
      log.push_back("dead " + name + " by " + (killer ? killer->name() : std::string("none")));
    }));
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  using Log = std::vector<std::string>;
  std::vector<std::string> log;
};

TEST_F(ArenaExchangeTest, ScriptedHitsEndInDeathsWithEventsInOrder) {
  engine::GameObject& managers = engine::GameObject::Create("Managers");
  UnitStepper& stepper = managers.AddComponent<UnitStepper>();
  engine::Prefab sparks("Sparks", [](engine::GameObject& o) {
    o.AddComponent<engine::ParticleSystem>();
    o.AddComponent<ParticleEvent>();
  });
  EffectPoolManager& pool = managers.AddComponent<EffectPoolManager>();
  pool.HitPartycle = &sparks;

  Prop(700, {rundata::Def(EffectKind::StatEffect, "gold_on_crit_kill", 100, {{"EffectKey", "gold_on_crit_kill"}})});
  local->ApplyCard(db->AllProp.back(), -1);
  const int gold = local->Materials;
  RunEvents::MaterialsChanged += RunEvents::IntEvent::DelegateType::Lambda(
      this, &log, [this](int total) { log.push_back("materials " + std::to_string(total)); });

  Unit& hero = MakeUnit("hero", 20, {0.f, 0.f});
  hero.RunOwner = local;
  Unit& brute = MakeUnit("brute", 10, {300.f, 0.f});
  Unit& imp = MakeUnit("imp", 4, {600.f, 0.f});
  for (Unit* u : {&hero, &brute, &imp}) {
    Record(*u);
    stepper.units.emplace_back(u);
  }

  // The hero's strike area: like a weapon's, it hits each unit once per strike.
  const Vec2 away{5000.f, 5000.f};
  HitBox& strike = MakeHit(4, &hero, away);
  strike.OnHitSomeThins = [&](Unit* u) {
    log.push_back("hit " + u->name());
    strike.Ignore(u);
  };
  strike.OnCriticallyHitThins = [&](Unit* u) { log.push_back("crit " + u->name()); };
  strike.OnKilledThins = [&](Unit* u) { log.push_back("killed " + u->name()); };
  auto strikeAt = [&](Unit& target) {
    strike.IgnoredObjects.clear();
    strike.transform().SetPosition(target.transform().position() + Vec2{5.f, 0.f});
  };
  engine::HeadlessDriver driver(50);

  strikeAt(brute);
  driver.Run(3);
  EXPECT_EQ(Take(), (Log{"health brute 6/10", "took brute 4", "hit brute"})) << "one hit per strike";
  strike.transform().SetPosition(away);
  driver.Run(1);
  strikeAt(brute);
  driver.Run(1);
  EXPECT_EQ(Take(), (Log{"health brute 2/10", "took brute 4", "hit brute"}));

  // The imp's body touches the hero; the imp's own body never hurts the imp.
  HitBox& body = MakeHit(3, &imp, imp.transform().position());
  body.OnHitSomeThins = [&](Unit* u) { log.push_back("touch " + u->name()); };
  driver.Run(1);
  EXPECT_TRUE(Take().empty());
  hero.transform().SetPosition(imp.transform().position() + Vec2{0.f, 25.f});
  driver.Run(1);
  EXPECT_EQ(Take(), (Log{"health hero 17/20", "took hero 3", "touch hero"}));
  hero.transform().SetPosition({0.f, 0.f});
  engine::Destroy(&body.gameObject());

  // A critical strike kills the brute: the killer's owner is paid before the damage is told.
  strike.transform().SetPosition(away);
  driver.Run(1);
  strike.Crit_chance = 1.f;
  strike.Crit_damage = 2.f;
  strikeAt(brute);
  driver.Run(1);
  EXPECT_EQ(Take(), (Log{"crit brute", "health brute 0/10", "killed brute", "dead brute by hero",
                         "materials " + std::to_string(gold + 1), "took brute 8 gold", "hit brute"}));
  EXPECT_TRUE(brute.UnitHurtBox->ColliderIsDisable());

  // A burning strike on the imp: the hit, then two ticks half a second apart; the last kills with
  // no killer.
  strike.Crit_chance = 0.f;
  strike.Damage = 1;
  strike.Burning_data = BurningData(1.f, 2.f, 2, 0, BurningKind::ELEMENTAL);
  strike.transform().SetPosition(away);
  driver.Run(1);
  strikeAt(imp);
  driver.Run(1);
  EXPECT_EQ(Take(), (Log{"health imp 3/4", "took imp 1", "hit imp"}));
  strike.transform().SetPosition(away);
  EXPECT_TRUE(driver.RunUntil([&] { return imp.IsDead; }, 200));
  EXPECT_EQ(Take(), (Log{"health imp 1/4", "took imp 2", "health imp 0/4", "dead imp by none", "took imp 2"}));
  EXPECT_GT(pool.activeCount() + static_cast<int>(pool.queued(&sparks)), 0) << "hits showed particles";

  // Nothing more happens to the dead.
  strikeAt(brute);
  driver.Run(5);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(hero.CurrentStats.health, 17);
}

}  // namespace
}  // namespace fighters
