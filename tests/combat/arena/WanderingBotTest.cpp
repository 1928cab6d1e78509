/*
 * Tests the bot that circles the player and slows what it touches. Placement draws the orbit's
 * angle, radius and speed, Orbit then moves the bot around the player's current position, and a
 * hit on its box slows and shocks the unit.
 */
#include <cmath>
#include <vector>

#include "StructureTestSupport.h"
#include "combat/arena/WanderingBot.h"
#include "combat/units/HitBox.h"
#include "engine/audio/AudioClip.h"

namespace arena_test {
namespace {

class WanderingBotTest : public StructureTest {};

TEST_F(WanderingBotTest, CirclesThePlayerOnAnOrbitDrawnAtEachPlacement) {
  FakeRunHost& run = host;
  engine::GameObject& player = engine::GameObject::Create("Player");
  player.transform().SetPosition({300, -100});
  run.PlayerReferences.transform = &player.transform();

  // Angle 0 (t = 1), radius 200 (t = 0), speed 2 (t = 1).
  random.values = {1.f, 0.f, 1.f};
  WanderingBot& bot = Place<WanderingBot>(Effect(StructureDef(StructureTemplates::kWanderingBot, {{"maxRange", 300}})));
  EXPECT_FLOAT_EQ(bot.OrbitAngle, 0.f);
  EXPECT_FLOAT_EQ(bot.OrbitRadius, 200.f);
  EXPECT_FLOAT_EQ(bot.OrbitSpeed, 2.f);

  for (float dt : {0.25f, 0.5f}) {
    // Worked out before the call, since Orbit advances OrbitAngle itself: 0 to 0.5, then to 1.5
    // rad.
    const float angle = bot.OrbitAngle + dt * 2.f;
    bot.Orbit(dt);
    EXPECT_NEAR(bot.transform().position().x, 300.f + std::cos(angle) * 200.f, 1e-3f);
    EXPECT_NEAR(bot.transform().position().y, -100.f + std::sin(angle) * 200.f, 1e-3f);
  }
  player.transform().SetPosition({0, 0});
  // A step of zero time leaves the angle alone but still follows the moved centre.
  bot.Orbit(0.f);
  EXPECT_NEAR(bot.transform().position().Magnitude(), 200.f, 1e-3f) << "the centre is followed";
}

TEST_F(WanderingBotTest, ItsTouchSlowsAndShocksWithoutDamage) {
  WanderingBot& bot = Place<WanderingBot>(Effect(StructureDef(StructureTemplates::kWanderingBot, {{"maxRange", 300}})));
  ASSERT_NE(bot.BotHitBox, nullptr);
  EXPECT_FALSE(bot.BotHitBox->Deals_damage);
  std::vector<Unit*> shocked;
  RunEvents::UnitShocked += RunEvents::UnitEvent::DelegateType::Lambda(this, &bot, [&](Unit* u) { shocked.push_back(u); });
  bot.SlowSound = std::make_shared<engine::AudioClip>("slow", 0.1, 44100, 1);

  Unit& unit = MakeEnemy({40, 0});
  // The hit is reported directly, so no physics step is needed.
  bot.BotHitBox->OnHitSomeThins(&unit);
  EXPECT_FLOAT_EQ(unit.DecayingSpeed, -250.f);
  EXPECT_EQ(unit.CurHp, 10);
  ASSERT_EQ(shocked.size(), 1u);
  EXPECT_EQ(shocked[0], &unit);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].position, (engine::Vec2{40, 0}));
  EXPECT_FLOAT_EQ(sounds[0].pitchSpread, 0.2f);
}

}  // namespace
}  // namespace arena_test
