// How simulated players grow: a Live rival's catch-up and per-wave step, the 30-second step, and
// a teammate's set-up, per-wave step and weapon step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/CharacterCard.h"
#include "tests/live/RivalFixture.h"

namespace rivals {
namespace {

// Every stat that growth may touch. Tests compare the whole map, so an expected map must name all
// of these keys, and a stat that grows by mistake is caught too.
const std::vector<std::string> kGrown = {
    "stat_max_hp",      "stat_percent_damage", "stat_armor",         "stat_dodge",
    "stat_attack_speed", "stat_melee_damage",  "stat_hp_regeneration", "stat_lifesteal",
    "stat_ranged_damage", "stat_elemental_damage", "stat_engineering"};

class AIPlayerGrowthTest : public RivalTest {
 protected:
  std::map<std::string, int> Snapshot() const {
    std::map<std::string, int> s;
    for (const std::string& key : kGrown) s[key] = other->GetInt(StatKey(key));
    return s;
  }
  std::map<std::string, int> Grown(const std::map<std::string, int>& before) const {
    std::map<std::string, int> d;
    // Both maps are built from the same key list, so at() finds each key. Differences are used
    // because the record's stats carry over from one rival to the next within a test.
    for (const auto& [key, value] : Snapshot()) d[key] = value - before.at(key);
    return d;
  }
};

TEST_F(AIPlayerGrowthTest, ALiveRivalCatchesUpWithTheWavesPlayedBeforeItCame) {
  MatchSettings::Set(GameMode::Live, true, true);
  struct Case {
    int wave;
    std::map<std::string, int> grown;
  };
  // The totals combine catch-up and wave step. The catch-up follows the sum of the waves so far, 1
  // for wave 1 and 1 + 2 = 3 for wave 2; the step follows the wave index plus one. Health fits 30
  // × 1 + 3 × 2 = 36 and 30 × 3 + 3 × 3 = 99.
  const Case cases[] = {
      {1,
       {{"stat_max_hp", 36}, {"stat_percent_damage", -70}, {"stat_armor", 26}, {"stat_dodge", 6},
        {"stat_attack_speed", 10}, {"stat_melee_damage", 4}, {"stat_hp_regeneration", 2}, {"stat_lifesteal", 2},
        {"stat_ranged_damage", 2}, {"stat_elemental_damage", 2}, {"stat_engineering", 2}}},
      {2,
       {{"stat_max_hp", 99}, {"stat_percent_damage", -65}, {"stat_armor", 38}, {"stat_dodge", 18},
        {"stat_attack_speed", 15}, {"stat_melee_damage", 6}, {"stat_hp_regeneration", 3}, {"stat_lifesteal", 3},
        {"stat_ranged_damage", 3}, {"stat_elemental_damage", 3}, {"stat_engineering", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    PlayerRunData::WaveIndex = c.wave;
    AIPlayerController& rival = MakeRival(1000);
    const auto before = Snapshot();
    // InitAIData applies the catch-up and Init then adds the wave's own step. Checking between the
    // two calls separates them: at wave 2 percent damage is -80 here and -65 after Init, so the
    // step gives 15, while armour is already at its final 38.
    rival.InitAIData();
    if (c.wave == 2) {
      EXPECT_EQ(Grown(before).at("stat_armor"), 38) << "20 + 6 × (1 + 2) before the wave's own step";
      EXPECT_EQ(Grown(before).at("stat_percent_damage"), -80);
    }
    Frames(1);
    rival.Init();
    EXPECT_EQ(Grown(before), c.grown);
    EXPECT_EQ(rival.MaxStats.health, 1000 + c.grown.at("stat_max_hp"));
    engine::Destroy(&rival.gameObject());
    Frames(1);
  }
}

TEST_F(AIPlayerGrowthTest, TheThirtySecondStepGrowsHealthArmourAndDodgeAtOnce) {
  MatchSettings::Set(GameMode::Live, true, true);
  struct Case {
    int wave, argument, hp, armor;
  };
  // An argument of -1 stands for the current wave index, and any other value replaces it. The step
  // is that index plus one, with 5 health and 1 armour and dodge for each: wave 2 gives 3 steps,
  // so 15 and 3, while argument 0 at wave 2 gives one step, so 5 and 1.
  for (const Case c : {Case{2, -1, 15, 3}, Case{1, -1, 10, 2}, Case{2, 0, 5, 1}, Case{0, -1, 5, 1}}) {
    SCOPED_TRACE(testing::Message() << c.wave << " " << c.argument);
    PlayerRunData::WaveIndex = c.wave;
    AIPlayerController& rival = WaveRival(100);
    // Taken after the rival has started its wave, so growth from that start is not counted.
    const auto before = Snapshot();
    const int maximum = rival.MaxStats.health;
    rival.AddAIDataEffects(c.argument);
    const auto grown = Grown(before);
    for (const auto& [key, value] : grown) {
      // Armour and dodge share one expected value; every other stat must stay unchanged.
      const int want = key == "stat_max_hp" ? c.hp : key == "stat_armor" || key == "stat_dodge" ? c.armor : 0;
      EXPECT_EQ(value, want) << key;
    }
    // The body's own maximum must rise in the same call, without waiting for the next Init.
    EXPECT_EQ(rival.MaxStats.health, maximum + c.hp);
    EXPECT_EQ(rival.MaxStats.armor, other->GetInt(StatKey("stat_armor")));
    engine::Destroy(&rival.gameObject());
    Frames(1);
  }
}

TEST_F(AIPlayerGrowthTest, DodgeBeyondItsCapRaisesTheStatButNotTheChance) {
  MatchSettings::Set(GameMode::Live, true, true);
  other->SetStat("dodge_cap", 60);
  other->SetStat("stat_dodge", 59);
  AIPlayerController& rival = WaveRival();
  // Argument 2 adds three points of dodge, taking the stat from 59 to 62. The chance is a fraction
  // held at the cap, so it reads 60 / 100 = 0.6.
  rival.AddAIDataEffects(2);
  EXPECT_EQ(other->GetInt(StatKey("stat_dodge")), 62);
  EXPECT_FLOAT_EQ(rival.MaxStats.dodge, 0.6f);
}

TEST_F(AIPlayerGrowthTest, ATeammateIsToughenedOnceAndGrowsByOneStepAWave) {
  MatchSettings::Set(GameMode::Cooperation, false, false);
  PlayerRunData::WaveIndex = 0;
  AIPlayerController& mate = MakeRival();
  // Taken before InitAIData so that the one-time set-up of 20 armour and 30 dodge is part of the
  // difference.
  auto before = Snapshot();
  mate.InitAIData();
  Frames(1);
  mate.Init();
  std::map<std::string, int> want;
  for (const std::string& key : kGrown) want[key] = 0;
  want["stat_armor"] = 20;
  want["stat_dodge"] = 30;
  EXPECT_EQ(Grown(before), want) << "the first wave adds nothing more";

  // Waves 1 and 4 expect the same growth: a teammate's step does not scale with the wave as a Live
  // rival's does. The zeros for armour and dodge show that the set-up is not applied again.
  for (const int wave : {1, 4}) {
    SCOPED_TRACE(wave);
    PlayerRunData::WaveIndex = wave;
    before = Snapshot();
    mate.Init();
    EXPECT_EQ(Grown(before), (std::map<std::string, int>{{"stat_max_hp", 3}, {"stat_percent_damage", 5},
                                                         {"stat_armor", 0}, {"stat_dodge", 0},
                                                         {"stat_attack_speed", 5}, {"stat_melee_damage", 2},
                                                         {"stat_hp_regeneration", 1}, {"stat_lifesteal", 1},
                                                         {"stat_ranged_damage", 1}, {"stat_elemental_damage", 1},
                                                         {"stat_engineering", 1}}));
  }
}

TEST_F(AIPlayerGrowthTest, ATeammateGainsAFirstWeaponWhileASlotIsFreeElseUpgradesItsLowest) {
  MatchSettings::Set(GameMode::Cooperation, false, false);
  CharacterCard& armed = Character(1);
  CharacterCard& unarmed = Character(2);
  WeaponCard& first = Weapon(20001, "first");
  armed.FirstWeapons = {&first};
  other->Character = &unarmed;
  AIPlayerController& mate = WaveRival();
  // AddAIData adds nothing in the first wave, so the index has to be above 0 for the weapon step
  // to run.
  PlayerRunData::WaveIndex = 1;

  // Fewer weapons than slots: a first weapon of the character, when it has any.
  mate.AddAIData();
  EXPECT_TRUE(other->Weapons.empty()) << "no first weapon to give";
  // The character is swapped on the record while the mate exists, so AddAIData has to read it at
  // the time of the call.
  other->Character = &armed;
  mate.AddAIData();
  ASSERT_EQ(other->Weapons.size(), 1u);
  EXPECT_EQ(other->Weapons[0], &first);

  // Every slot taken: the first of the lowest upgradable weapons becomes its higher tier.
  other->RemoveAllWeapons();
  // Makes a card of the given tier whose upgrade is whatever card is passed in; null means it
  // cannot be upgraded. The upgrade target must exist first, which is why top is made before the
  // others.
  auto tier = [this](int number, int level, WeaponCard* higher) -> WeaponCard& {
    WeaponCard& card = Weapon(number, "w" + std::to_string(number), {}, {}, AttackType::SHOOT, level);
    card.HigherLevelCard = higher;
    return card;
  };
  WeaponCard& top = tier(21000, 4, nullptr);
  WeaponCard& up2 = tier(21002, 2, &top);
  WeaponCard& up1a = tier(21011, 1, &top);
  WeaponCard& up1b = tier(21012, 1, &top);
  WeaponCard& plain = tier(21020, 1, nullptr);
  // Tier 1 is the lowest that can be upgraded. The plain cards are tier 1 too but lead nowhere,
  // and up1a comes before up1b, so up1a is replaced by top: top goes from one to two and the total
  // stays six.
  for (WeaponCard* card : {&up2, &up1a, &up1b, &plain, &plain, &top}) other->AddWeapon(card, false);
  // Six weapons must fill every slot, otherwise the call below would take the free-slot path
  // instead.
  ASSERT_EQ(other->GetInt(StatKey("weapon_slot")), 6);
  mate.AddAIData();
  EXPECT_EQ(std::count(other->Weapons.begin(), other->Weapons.end(), &up1a), 0);
  EXPECT_EQ(std::count(other->Weapons.begin(), other->Weapons.end(), &up1b), 1);
  EXPECT_EQ(std::count(other->Weapons.begin(), other->Weapons.end(), &top), 2);
  EXPECT_EQ(other->Weapons.size(), 6u);

  // Nothing upgradable: nothing changes.
  other->RemoveAllWeapons();
  for (int i = 0; i < 6; ++i) other->AddWeapon(&plain, false);
  // A copy, so that the comparison after the call covers both the cards and their order.
  const std::vector<WeaponCard*> held = other->Weapons;
  mate.AddAIData();
  EXPECT_EQ(other->Weapons, held);

  // The next wave's start rebuilds the bodies of the weapons held.
  mate.Init();
  EXPECT_EQ(mate.CurrentWeapons.size(), 6u);
}

TEST_F(AIPlayerGrowthTest, TheFirstWaveGrowsNothingInEveryMode) {
  for (const GameMode mode : {GameMode::Live, GameMode::Cooperation}) {
    SCOPED_TRACE(GameModeName(mode));
    MatchSettings::Set(mode, mode == GameMode::Live, mode == GameMode::Live);
    // The index is set before the rival is made, so its wave start and the direct call below both
    // run as the first wave.
    PlayerRunData::WaveIndex = 0;
    AIPlayerController& rival = WaveRival();
    const auto before = Snapshot();
    const size_t weapons = other->Weapons.size();
    rival.AddAIData();
    // Unlike the tests above, which expect growth at later waves, neither mode may change a stat
    // or the number of weapons here.
    for (const auto& [key, value] : Grown(before)) EXPECT_EQ(value, 0) << key;
    EXPECT_EQ(other->Weapons.size(), weapons);
    engine::Destroy(&rival.gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace rivals
