// An item that raises the weapons' maximum-health gain, taken from the level-up choice: the
// character keeps the health it had lost, so the new maximum is added to its current health.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "run/PropChoice.h"

namespace players {
namespace {

class PropChoiceHealthTest : public PlayerTest {};

TEST_F(PropChoiceHealthTest, AMaxHealthGainTakenAtTwelveOfTwentyLeavesSeventeenOfTwentyFive) {
  FirstPlayerController& player = WavePlayer(20);
  player.CurrentStats.health = 12;
  float shownCurrent = -1.f, shownMax = -1.f;
  static const char key = 0;
  player.OnHealthUpdate += Unit::HealthEvent::DelegateType::Lambda(&player, &key, [&](float current, float most) {
    shownCurrent = current;
    shownMax = most;
  });
  PropCard& prop = Prop(900010, {rundata::Def(EffectKind::WeaponEffect, "gain_stat_max_hp", 0),
                                 rundata::Def(EffectKind::Effect, "stat_max_hp", 5)});
  PropChoice::Links links;
  links.updatePlayerStats = [&] { player.UpdatePlayerStats(); };
  PropChoice::TakeCard(&prop, *local, links);
  EXPECT_EQ(player.MaxStats.health, 25);
  EXPECT_EQ(player.CurrentStats.health, 17);
  EXPECT_FLOAT_EQ(shownCurrent, 17.f);
  EXPECT_FLOAT_EQ(shownMax, 25.f);
}

}  // namespace
}  // namespace players
