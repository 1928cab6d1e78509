/*
 * Follows a land mine from being stepped on, through the explosion when an enemy leaves, to being
 * armed again. Most tests call OnStepOn and Explode directly with a unit's trigger area, and the
 * last one also lets the physics world raise them. Random draws are scripted, and sounds and
 * pooled explosions are read back from the fixture.
 */
#include <memory>
#include <vector>

#include "StructureTestSupport.h"
#include "combat/arena/LandMine.h"
#include "combat/arena/PlayerExplosion.h"
#include "combat/units/HitBox.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteRenderer.h"

namespace arena_test {
namespace {

class LandMineTest : public StructureTest {
 protected:
  // The damage of 12 comes from the structure definition and is what the explosion's hit box must
  // carry later.
  LandMine& MakeMine(engine::Vec2 at = {}) {
    LandMine& mine = Place<LandMine>(Effect(StructureDef(StructureTemplates::kLandMine, {{"damage", 12}})), at);
    mine.PressedSounds = {click1, click2};
    return mine;
  }
  // The mine's handlers take the touching area rather than the unit, so tests pass the one found
  // among the unit's children.
  static engine::TriggerArea2D* AreaOf(Unit& unit) { return unit.gameObject().GetComponentInChildren<engine::TriggerArea2D>(); }

  std::shared_ptr<engine::AudioClip> click1 = std::make_shared<engine::AudioClip>("click1", 0.1, 44100, 1);
  std::shared_ptr<engine::AudioClip> click2 = std::make_shared<engine::AudioClip>("click2", 0.1, 44100, 1);
};

TEST_F(LandMineTest, TwoUnitsPressItOnceAndTheFirstToLeaveSetsItOff) {
  LandMine& mine = MakeMine({50, 0});
  const auto unpressed = mine.Renderer->sprite();
  Unit& a = MakeEnemy({50, 0});
  Unit& b = MakeEnemy({55, 0});

  // The scripted draw is an index: 1 of {click1, click2} gives click2. The second step adds no
  // sound.
  random.ints = {1};
  mine.OnStepOn(AreaOf(a));
  mine.OnStepOn(AreaOf(b));
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].clip, click2);
  EXPECT_EQ(sounds[0].position, (engine::Vec2{50, 0}));
  EXPECT_FLOAT_EQ(sounds[0].volumeOffset, -0.05f);
  EXPECT_FLOAT_EQ(sounds[0].pitchSpread, 2.f);
  EXPECT_TRUE(mine.IsPressed());
  EXPECT_EQ(mine.UnpressedSprite, unpressed);

  // Unit b stepped on last but leaves first, so the unit that sets the mine off need not be the
  // one that pressed it.
  mine.Explode(AreaOf(b));
  EXPECT_TRUE(mine.IsDead);
  ASSERT_EQ(pool->ActiveExplosionCount(), 1);
  mine.Explode(AreaOf(a));
  EXPECT_EQ(pool->ActiveExplosionCount(), 1) << "a dead mine explodes no more";
}

TEST_F(LandMineTest, TheExplosionCarriesTheLiveDamageAndTheMinesAreaFactor) {
  LandMine& mine = MakeMine({80, 20});
  // Nobody stepped on the mine before this call: exploding does not depend on it being pressed.
  mine.Explode(AreaOf(MakeEnemy({80, 20})));
  ASSERT_EQ(pool->ActiveExplosionCount(), 1);
  std::vector<PlayerExplosion*> explosions;
  engine::SceneManager::FindObjectsOfType(explosions);
  ASSERT_EQ(explosions.size(), 1u);
  PlayerExplosion& e = *explosions[0];
  EXPECT_EQ(e.transform().position(), (engine::Vec2{80, 20}));
  ASSERT_NE(e.ExplosionHitBox, nullptr);
  EXPECT_EQ(e.ExplosionHitBox->Damage, 12);
  EXPECT_FLOAT_EQ(e.ExplosionHitBox->accuracy, 1.f);
  EXPECT_FLOAT_EQ(e.ExplosionHitBox->Crit_chance, 0.f);
  EXPECT_FALSE(e.ExplosionHitBox->Burning_data.has_value());
  EXPECT_FLOAT_EQ(e.transform().localScale().x, 1.5f) << "explosion_size 0";
}

TEST_F(LandMineTest, APlacedAgainMineIsArmedWithItsUnpressedPicture) {
  LandMine& mine = MakeMine();
  const auto unpressed = mine.Renderer->sprite();
  Unit& a = MakeEnemy({});
  mine.OnStepOn(AreaOf(a));
  mine.Explode(AreaOf(a));
  // Init runs on the same dead object, so it has to undo the death, the pressed state and the
  // swapped picture.
  mine.Init();
  EXPECT_FALSE(mine.IsDead);
  EXPECT_EQ(mine.Renderer->sprite(), unpressed);
  EXPECT_FALSE(mine.IsPressed());
}

TEST_F(LandMineTest, OnlyEnemiesPressOrSetItOff) {
  LandMine& mine = MakeMine();
  // The player stands on the mine's own spot, so distance is not what keeps it unpressed.
  Unit& player = MakeEnemy({}, "Player");
  player.RunOwner = PlayerRunData::Mine();
  mine.OnStepOn(AreaOf(player));
  mine.Explode(AreaOf(player));
  EXPECT_FALSE(mine.IsPressed());
  EXPECT_FALSE(mine.IsDead);

  // Through the trigger world: an enemy walks in and out again.
  Unit& enemy = MakeEnemy({500, 0});
  // The enemy is first simulated far away, so the jump to the mine counts as entering and the jump
  // back as leaving.
  Frames(2);
  enemy.transform().SetPosition({0, 0});
  Frames(2);
  EXPECT_TRUE(mine.IsPressed());
  enemy.transform().SetPosition({500, 0});
  Frames(2);
  EXPECT_TRUE(mine.IsDead);
}

}  // namespace
}  // namespace arena_test
