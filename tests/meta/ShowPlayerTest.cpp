// The lobby's character preview: the weapons it shows (none, one, several: the first of the list is
// armed last) and the animations that put them away or arm them again.
#include <gtest/gtest.h>

#include <vector>

#include "data/WeaponCard.h"
#include "engine/ui/RectTransform.h"
#include "meta/ShowPlayer.h"
#include "tests/run/RewardPageFixture.h"

namespace {

// Runs the preview without the lobby around it, on cards from the shipped profile rather than
// made-up ones.
class ShowPlayerTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    preview = &engine::RectTransform::Create("Preview").gameObject().AddComponent<ShowPlayer>();
    // Init comes before the first ShowWeapon or PlayAnimation in both tests.
    preview->Init();
    for (const WeaponCard* card : shipped->AllWeapon) {
      // Any attack type other than SHOOT counts as melee. The first card of each kind is kept.
      if (!melee && card->AttackType != AttackType::SHOOT) melee = card;
      if (!ranged && card->AttackType == AttackType::SHOOT) ranged = card;
    }
    ASSERT_TRUE(melee && ranged);
  }
  ShowPlayer* preview = nullptr;
  const WeaponCard* melee = nullptr;
  const WeaponCard* ranged = nullptr;
};

TEST_F(ShowPlayerTest, TheWeaponsShownFollowTheListAndItsFirstCardIsArmedLast) {
  struct Case {
    const char* what;
    std::vector<const WeaponCard*> list;
    bool melee, ranged;
    const WeaponCard* armed;
  };
  // With two weapons, just one stays visible: arming the second puts the other away, so {ranged,
  // melee} ends with the ranged one.
  const std::vector<Case> cases = {
      {"no list", {}, false, false, nullptr},
      {"a melee weapon", {melee}, true, false, melee},
      {"a ranged weapon", {ranged}, false, true, ranged},
      {"ranged first, melee second", {ranged, melee}, false, true, ranged},
      {"melee first, ranged second", {melee, ranged}, true, false, melee},
  };
  for (const Case& c : cases) {
    // The same preview serves the cases in turn, so a list must also clear away what the one
    // before it left shown.
    preview->ShowWeapon(c.list);
    EXPECT_EQ(preview->MeleeShown(), c.melee) << c.what;
    EXPECT_EQ(preview->RangedShown(), c.ranged) << c.what;
    EXPECT_EQ(preview->ArmedWeapon(), c.armed) << c.what;
    EXPECT_EQ(preview->CurrentAnimation(), "Idle") << c.what;
  }
}

TEST_F(ShowPlayerTest, HandAndWaitAnimationsPutTheWeaponAwayAndOthersArmItAgain) {
  preview->ShowWeapon({melee});
  preview->PlayAnimation("Win_02_Hand");
  EXPECT_FALSE(preview->MeleeShown());
  // No new ShowWeapon call is made, so the preview has to remember the weapon it put away.
  preview->PlayAnimation("Walk");
  EXPECT_TRUE(preview->MeleeShown());
  preview->PlayAnimation("Wait");
  EXPECT_FALSE(preview->MeleeShown());
  EXPECT_EQ(preview->CurrentAnimation(), "Wait");
  preview->PlayAnimation("");
  bool idle = false;
  // Which idle animation plays is left open, so any name from the list passes.
  for (const char* name : ShowPlayer::IdleAnimations) idle = idle || preview->CurrentAnimation() == name;
  EXPECT_TRUE(idle) << "an empty name plays one of the idle animations, not " << preview->CurrentAnimation();
  preview->UpdateSkin(3);
  EXPECT_EQ(preview->Skin, 3);
}

}  // namespace
