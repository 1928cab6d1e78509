// The hurt rules the local player's body and a simulated player's body share, each case played on
// both: healing hits, protection, the dodge reactions, the kept loot, the explosion on hit and the
// length of the protection; then the gate each body puts in front of them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "combat/arena/PickupLoot.h"
#include "combat/units/HitBox.h"
#include "tests/live/RivalFixture.h"

namespace rivals {
namespace {

enum class BodyKind { Local, Simulated };

std::string Name(BodyKind kind) { return kind == BodyKind::Local ? "local player" : "simulated player"; }

class PlayerHitTest : public RivalTest {
 protected:
  // A body of that kind at the start of a wave with 100 health, and the run data it reads.
  PlayerController& Body(BodyKind kind) {
    if (kind == BodyKind::Local) return WavePlayer(100);
    return WaveRival(100);
  }
  PlayerRunData& DataOf(BodyKind kind) { return kind == BodyKind::Local ? *local : *other; }
  // A hit lowering health without starting protection.
  static void Hurt(PlayerController& body, int amount) {
    body.TakeDamage(amount, nullptr, false, false, nullptr, 1.f, true);
  }
  // Every dodgeable hit dodged (the hit reads the local player's cap too).
  void Dodging(PlayerRunData& data) {
    data.SetStat("stat_dodge", 100);
    data.SetStat("dodge_cap", 100);
    local->SetStat("dodge_cap", 100);
  }
  PickupLoot& Drop(PickupType type) {
    PickupLoot& loot = *engine::Instantiate(PickupLoot::DefaultTemplate()).GetComponent<PickupLoot>();
    loot.PickupType = type;
    return loot;
  }
};

struct HitCase {
  std::string name;
  std::function<void(PlayerRunData&)> before;  // set the run data up
  std::function<void(PlayerController&)> check;
};

TEST_F(PlayerHitTest, BothBodiesShareTheHurtRules) {
  const HitCase cases[] = {
      {"a healing hit heals by its damage and deals nothing", nullptr,
       [this](PlayerController& body) {
         Hurt(body, 20);
         HitBox& heal = MakeHit(5);
         heal.is_healing = true;
         EXPECT_EQ(body.TakeDamage(5, &heal, true, true, nullptr, 1.f, false), (std::array<int, 3>{0, 0, 0}));
         EXPECT_EQ(body.CurrentStats.health, 85);
         EXPECT_FALSE(body.IsHitProtected);
       }},
      {"protection stops a hit unless the hit ignores it", nullptr,
       [](PlayerController& body) {
         body.StartHitProtection(10.f);
         EXPECT_EQ(body.TakeDamage(10, nullptr, true, false, nullptr, 1.f, false), (std::array<int, 3>{0, 0, 0}));
         EXPECT_EQ(body.CurrentStats.health, 100);
         EXPECT_EQ(body.TakeDamage(10, nullptr, false, false, nullptr, 1.f, true)[1], 10);
         EXPECT_EQ(body.CurrentStats.health, 90);
       }},
      {"a dodge strikes back at a living attacker and heals by the rolled entries",
       [this](PlayerRunData& data) {
         Dodging(data);
         GiveChanceTo(data, "heal_on_dodge", "stat_max_hp", 4);
         GiveChanceTo(data, "heal_on_dodge", "stat_max_hp", 9, 0);  // never rolled
         GiveChanceTo(data, "dmg_on_dodge", "stat_max_hp", 10);     // 10 % of 100 maximum health
       },
       [this](PlayerController& body) {
         Unit& attacker = MakeUnit("Attacker", 50);
         HitBox& hit = MakeHit(30, &attacker);
         Hurt(body, 20);
         const std::array<int, 3> r = body.TakeDamage(30, &hit, true, true, nullptr, 1.f, false);
         EXPECT_EQ(r[2], 1);
         EXPECT_EQ(body.CurrentStats.health, 84);
         EXPECT_LT(attacker.CurrentStats.health, 50);
       }},
      {"a dodge whose strike rolls nothing deals nothing back",
       [this](PlayerRunData& data) {
         Dodging(data);
         GiveChanceTo(data, "dmg_on_dodge", "stat_max_hp", 10, 0);
       },
       [this](PlayerController& body) {
         Unit& attacker = MakeUnit("Attacker", 50);
         Watch(attacker);
         HitBox& hit = MakeHit(30, &attacker);
         EXPECT_EQ(body.TakeDamage(30, &hit, true, true, nullptr, 1.f, false)[2], 1);
         EXPECT_EQ(attacker.CurrentStats.health, 50);
         EXPECT_TRUE(took.empty()) << "no hit of 0 comes through armour as 1";
       }},
      {"a dodge with no attacker left strikes nobody",
       [this](PlayerRunData& data) {
         Dodging(data);
         GiveChanceTo(data, "dmg_on_dodge", "stat_max_hp", 10);
       },
       [this](PlayerController& body) {
         Unit& attacker = MakeUnit("Attacker", 50);
         HitBox& hit = MakeHit(30, &attacker);
         attacker.Die(nullptr, {}, false);
         const int before = attacker.CurrentStats.health;
         body.TakeDamage(30, &hit, true, true, nullptr, 1.f, false);
         EXPECT_EQ(attacker.CurrentStats.health, before);
       }},
      {"kept loot flies after a hurt above 0; a recycled pickup is dropped", nullptr,
       [this](PlayerController& body) {
         PickupLoot& food = Drop(PickupType::Food);
         PickupLoot& recycled = Drop(PickupType::Food);
         body.OnLootTouched(food.TriggerArea);
         body.OnLootTouched(recycled.TriggerArea);
         ASSERT_EQ(body.PendingConsumables.size(), 2u);
         EXPECT_EQ(food.AttractedBy.get(), nullptr) << "at full health it waits";
         body.HitProtection = 1;
         Hurt(body, 10);  // absorbed by the protection charge: no health lost
         EXPECT_EQ(food.AttractedBy.get(), nullptr);
         recycled.Pickup();  // picked by someone else and back in its pool
         Hurt(body, 1);
         EXPECT_EQ(food.AttractedBy.get(), &body.transform());
         EXPECT_EQ(recycled.AttractedBy.get(), nullptr);
         ASSERT_EQ(body.PendingConsumables.size(), 1u);
         EXPECT_EQ(body.PendingConsumables[0].get(), &food);
       }},
      {"a hurt sets off the explosion on hit; a dodged one does not",
       [this](PlayerRunData& data) {
         GiveTo(data, EffectKind::ItemExplodingEffect, "explode_on_hit", 0,
                  {{"WeaponStats", {{"damage", 5}}}});
       },
       [this](PlayerController& body) {
         const int before = pool->ActiveExplosionCount();
         body.TakeDamage(10, nullptr, true, false, nullptr, 1.f, false);
         EXPECT_EQ(pool->ActiveExplosionCount(), before + 1);
         Dodging(*body.RunData());
         body.UpdatePlayerStats();
         body.IsHitProtected = false;
         body.TakeDamage(10, nullptr, true, false, nullptr, 1.f, false);
         EXPECT_EQ(pool->ActiveExplosionCount(), before + 1);
       }},
      {"protection lasts from 0.2 to 0.4 s by the share of health lost", nullptr,
       [](PlayerController& body) {
         struct Step {
           int damage;
           float seconds;
         };
         // 10 of 100 is a tenth as a real number: 0.1 × 0.4 × 6.7.
         for (const Step s : {Step{0, 0.2f}, Step{5, 0.2f}, Step{10, 0.268f}, Step{50, 0.4f}}) {
           SCOPED_TRACE(s.damage);
           body.IsHitProtected = false;
           body.CurrentStats.health = body.MaxStats.health = 100;
           body.TakeDamage(s.damage, nullptr, true, false, nullptr, 1.f, false);
           EXPECT_TRUE(body.IsHitProtected);
           EXPECT_NEAR(body.HitProtectionTimer.Duration(), s.seconds, 1e-5f);
         }
       }},
  };
  for (const BodyKind kind : {BodyKind::Local, BodyKind::Simulated}) {
    for (const HitCase& c : cases) {
      SCOPED_TRACE(Name(kind) + ": " + c.name);
      TearDown();
      SetUp();
      if (c.before) c.before(DataOf(kind));
      c.check(Body(kind));
    }
  }
}

TEST_F(PlayerHitTest, EachBodyIgnoresHitsOutsideItsFight) {
  // The local player stops taking hits once the wave is torn down.
  FirstPlayerController& player = WavePlayer();
  player.CleanUp();
  EXPECT_EQ(player.TakeDamage(50, nullptr, true, true, nullptr, 1.f, true), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(player.CurrentStats.health, 100);

  // A simulated player takes hits only while the match is played, even ignoring protection.
  AIPlayerController& rival = WaveRival();
  for (const MatchState state : {MatchState::Wait, MatchState::Shoping, MatchState::Pause}) {
    manager->SetMatchState(state);
    EXPECT_EQ(rival.TakeDamage(50, nullptr, false, false, nullptr, 1.f, true), (std::array<int, 3>{0, 0, 0}));
  }
  EXPECT_EQ(rival.CurrentStats.health, 100);
  manager->SetMatchState(MatchState::Playing);
  EXPECT_EQ(rival.TakeDamage(50, nullptr, false, false, nullptr, 1.f, true)[1], 50);
}

}  // namespace
}  // namespace rivals
