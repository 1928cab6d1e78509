// Who hurts whom in Live and Cooperation runs, through the run's physics layers: hit areas on the
// attackers' layers laid over the fighters' hurt areas, and the weapons' choice of target.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/arena/RangeWeapon.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/WeaponBase.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "tests/live/RivalFixture.h"

namespace rivals {
namespace {

enum class Who { Local, RivalA, RivalB, Mate, Monster };

const char* Name(Who w) {
  switch (w) {
    case Who::Local: return "the local player";
    case Who::RivalA: return "rival A";
    case Who::RivalB: return "rival B";
    case Who::Mate: return "a teammate";
    case Who::Monster: return "a monster";
  }
  return "?";
}

class WhoHurtsWhomTest : public RivalTest {
 protected:
  // The fighters of a run of that mode, each far from the others.
  void Arena(GameMode mode) {
    bodies.clear();
    const bool live = mode == GameMode::Live;
    MatchSettings::Set(mode, live, live);
    RunLayers::Install();
    AddPlayer(3);
    bodies[Who::Local] = &WavePlayer(100);
    bodies[Who::Local]->transform().SetPosition({0.f, 0.f});
    if (live) {
      bodies[Who::RivalA] = &WaveRival(100, {1000.f, 0.f}, 1);
      bodies[Who::RivalB] = &WaveRival(100, {2000.f, 0.f}, 2);
    } else {
      bodies[Who::Mate] = &WaveRival(100, {1000.f, 0.f}, 1);
    }
    Unit& monster = MakeUnit("Monster", 100, {3000.f, 0.f});
    monster.UnitHurtBox->gameObject().SetLayer(RunLayers::IndexOf("Enemy"));
    bodies[Who::Monster] = &monster;
    Frames(1);
  }
  std::map<Who, Unit*> bodies;
};

TEST_F(WhoHurtsWhomTest, TheInstalledPairsDecideWhoHurtsWhom) {
  struct Case {
    GameMode mode;
    const char* layer;  // the attacker's hit area
    Who from, victim;
    bool hurts;
  };
  const Case cases[] = {
      {GameMode::Live, "Player_Projectiles", Who::Local, Who::RivalA, true},
      {GameMode::Live, "Player_Weapon", Who::Local, Who::RivalA, true},
      {GameMode::Live, "Player_Projectiles", Who::Local, Who::Monster, true},
      {GameMode::Live, "Neutral_Projectiles", Who::RivalA, Who::RivalB, true},
      {GameMode::Live, "Neutral_Projectiles", Who::RivalA, Who::Local, true},
      {GameMode::Live, "Neutral_Projectiles", Who::RivalA, Who::Monster, true},
      {GameMode::Live, "Neutral_Projectiles", Who::RivalA, Who::RivalA, false},  // its own shot
      {GameMode::Live, "Enemy_Hit", Who::Monster, Who::Local, true},
      {GameMode::Cooperation, "Player_Projectiles", Who::Mate, Who::Monster, true},
      {GameMode::Cooperation, "Player_Projectiles", Who::Mate, Who::Local, false},
      {GameMode::Cooperation, "Player_Projectiles", Who::Local, Who::Mate, false},
      {GameMode::Cooperation, "Player_Weapon", Who::Local, Who::Mate, false},
      {GameMode::Cooperation, "Enemy_Hit", Who::Monster, Who::Mate, true},
      {GameMode::Cooperation, "Enemy_Projectiles", Who::Monster, Who::Mate, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GameModeName(c.mode)) + ": " + c.layer + " of " + Name(c.from) + " on " + Name(c.victim));
    TearDown();
    SetUp();
    Arena(c.mode);
    Unit& victim = *bodies.at(c.victim);
    const int before = victim.CurrentStats.health;
    HitBox& hit = MakeHit(10, bodies.at(c.from), victim.transform().position());
    hit.gameObject().SetLayer(RunLayers::IndexOf(c.layer));
    Frames(2);
    EXPECT_EQ(victim.CurrentStats.health < before, c.hurts);
  }
}

TEST_F(WhoHurtsWhomTest, ARivalsWeaponAimsAtTheNearestOtherFighterNeverItself) {
  WeaponCard& gun = Card(20001, {{"damage", 3}, {"maxRange", 400}, {"coolDown", 600}});
  for (const GameMode mode : {GameMode::Live, GameMode::Cooperation}) {
    SCOPED_TRACE(GameModeName(mode));
    TearDown();
    SetUp();
    other->AddWeapon(&gun, false);
    Arena(mode);
    // The local player and the monster stand in reach of the simulated player's weapon (which hangs
    // 30 below the body), the local player nearer.
    AIPlayerController& shooter = *static_cast<AIPlayerController*>(bodies.at(mode == GameMode::Live ? Who::RivalA : Who::Mate));
    bodies.at(Who::Local)->transform().SetPosition({1000.f, 150.f});
    bodies.at(Who::Monster)->transform().SetPosition({1000.f, -300.f});
    Frames(1);
    ASSERT_EQ(shooter.CurrentWeapons.size(), 1u);
    WeaponBase& weapon = *shooter.CurrentWeapons[0];
    Drive(3, shooter);
    // A rival fights the local player (nearer); a teammate only the monster.
    EXPECT_EQ(weapon.Target.get(), mode == GameMode::Live ? bodies.at(Who::Local) : bodies.at(Who::Monster));
    EXPECT_NE(weapon.Target.get(), &shooter);
  }
}

}  // namespace
}  // namespace rivals
