// Loading cards, monsters and waves from their files: defaults, references, IDs, and faults
// that name their file and field while the rest loads.
#include <gtest/gtest.h>

#include <algorithm>

#include "DataFixture.h"
#include "data/LocalPrefs.h"
#include "engine/services/KeyValueStore.h"

namespace {

using fixture::DataTest;

// Loads the game database from three sources, the DataTest fixture, a folder of faulty files and
// the shipped assets, then compares cards, waves and load reports with what those files should
// give. A file's fault goes into loadReport() while the load succeeds, and only an unreadable main
// document makes the load itself fail. Mentions ties a fault to its file by requiring both texts
// in the same report line. The key-value store, assets root, GameData instance and client
// configuration are shared, so tests that change them put them back, and several checks depend on
// the state left by the lines above them.
bool Mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
  });
}

TEST_F(DataTest, FixtureLoadsWithoutFaultsInListedOrder) {
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(db->loadReport().errors.empty()) << db->loadReport().errors.front();
  EXPECT_TRUE(db->loadReport().warnings.empty()) << db->loadReport().warnings.front();
  ASSERT_EQ(db->AllWeapon.size(), 7u);
  EXPECT_EQ(db->AllWeapon[6]->CardNumber, 20002);
  // ID is the position in the loaded list and has nothing to do with CardNumber: card 20002 sits
  // at index 6 and so has ID 6. Reordering the list changes the IDs.
  for (size_t i = 0; i < db->AllWeapon.size(); ++i) EXPECT_EQ(db->AllWeapon[i]->ID, static_cast<int>(i));
  EXPECT_EQ(db->AllProp.size(), 12u);
  EXPECT_EQ(db->AllProp[3]->ID, 3);
  EXPECT_EQ(db->AllCharacter.size(), 2u);
  EXPECT_EQ(db->AllDifficulty.size(), 3u);
  EXPECT_EQ(db->AllLevelUpCards.size(), 9u);
  EXPECT_EQ(db->AllEquips.size(), 1u);
  EXPECT_EQ(db->AllMonsters.size(), 3u);
  ASSERT_EQ(db->AllWaveData.size(), 2u);
  EXPECT_EQ(db->AllWaveData[1].WaveNumber, "2");
}

TEST_F(DataTest, ReferencesByNumberBecomeCards) {
  const CharacterCard* hero = db->AllCharacter[0];
  ASSERT_EQ(hero->FirstWeapons.size(), 2u);
  // Comparing pointers checks that the number was resolved to the database's own card and not to
  // an equal copy.
  EXPECT_EQ(hero->FirstWeapons[1], db->FindWeapon(20005));
  const WeaponCard* knife = db->FindWeapon(20001);
  EXPECT_EQ(knife->HigherLevelCard, db->FindWeapon(20002));
  ASSERT_EQ(knife->LevelUpProps.size(), 1u);
  EXPECT_EQ(knife->LevelUpProps[0], db->FindProp(100005));
  EXPECT_EQ(db->FindWeapon(20002)->HigherLevelCard, nullptr);
  const EffectDef& give = db->FindProp(100301)->Effects[0];
  EXPECT_EQ(give.Item, db->FindProp(100001));

  const WaveData& w2 = db->AllWaveData[1];
  ASSERT_EQ(w2.GroupsData.size(), 2u);
  EXPECT_EQ(w2.GroupsData[1].wave_units_data[0].UnitData, db->FindMonster(201));
  EXPECT_EQ(w2.GroupsData[1].wave_units_data[0].UnitType, UnitType::BOSS);
  EXPECT_EQ(db->EliteGroup.wave_units_data[0].UnitData->Name, "BigSlime");
  ASSERT_EQ(db->EndlessEnemy.size(), 2u);
  EXPECT_EQ(db->EndlessEnemy[1]->Nubmer, 102);
}

TEST_F(DataTest, FieldsNotWrittenKeepTheirDefaults) {
  // Rogue writes almost nothing; Wave_01's unit entry and the Bat's stats leave most fields out.
  const CharacterCard* rogue = db->AllCharacter[1];
  EXPECT_FALSE(rogue->DefaultLockState);
  EXPECT_TRUE(rogue->Effects.empty());
  EXPECT_EQ(rogue->CartState, CardState::Show);

  const DifficultyCard* d = db->AllDifficulty[0];
  EXPECT_EQ(d->MaxEnemies, 100);
  EXPECT_EQ(d->CurMaxEnemies, 100);
  EXPECT_EQ(d->TestNubmer(), 100);
  EXPECT_EQ(d->EnemyHPIncrease, 1);
  EXPECT_EQ(d->DifficultyMapInfor.MapAssetName, "Map_01");
  // The colour channel becomes a fraction of 255: 0x44 is 68, which gives about 0.267.
  EXPECT_FLOAT_EQ(d->DifficultyMapInfor.MapColor.g, 0x44 / 255.f);

  const UnitStats& bat = db->FindMonster(102)->Settings;
  EXPECT_EQ(bat.Health, 3);
  EXPECT_FLOAT_EQ(bat.HealthIncreaseEachWave, 2.f);
  EXPECT_EQ(bat.Speed, 320);
  EXPECT_TRUE(bat.can_drop_consumables);
  EXPECT_FALSE(bat.always_drop_consumables);
  EXPECT_EQ(bat.Armor, 1);

  const WaveGroupData& g = db->AllWaveData[0].GroupsData[0];
  EXPECT_FLOAT_EQ(g.spawn_chance, 1.f);
  EXPECT_EQ(g.repeating, 5);
  EXPECT_EQ(g.repeating_interval, 3);
  EXPECT_EQ(g.min_repeating_interval, 1);
  EXPECT_EQ(g.area, -1);
  EXPECT_EQ(g.max_wave, 99);
  const WaveUnitData& u = g.wave_units_data[0];
  EXPECT_EQ(u.UnitType, UnitType::ENEMY);
  EXPECT_EQ(u.max_number, 3);
  EXPECT_FLOAT_EQ(u.spawn_chance, 1.f);

  const HomeConfig& home0 = db->HomeConfigs[0];
  EXPECT_EQ(home0.HP, 20);
  EXPECT_EQ(home0.SkipWavePrice, 150);
  EXPECT_EQ(db->HomeConfigs[1].HP, 30);
  EXPECT_FLOAT_EQ(db->MinerConfigs[0].CollectTime, 7.5f);
  EXPECT_EQ(db->MinerConfigs[1].IgnorePrice, 5000);
  EXPECT_FLOAT_EQ(db->ArmatureOffset[1], -7.f);
}

TEST_F(DataTest, EffectsKeepTheirKindAndOwnFields) {
  const WeaponCard* wrench = db->FindWeapon(20016);
  ASSERT_EQ(wrench->Effects.size(), 1u);
  const EffectDef& turret = wrench->Effects[0];
  EXPECT_EQ(turret.Kind, EffectKind::TurretEffect);
  // IsA follows the family of kinds, so a turret also counts as a structure. HasEffectOfType,
  // tested further down, does not.
  EXPECT_TRUE(turret.IsA(EffectKind::StructureEffect));
  EXPECT_FALSE(turret.IsA(EffectKind::NullEffect));
  EXPECT_EQ(turret.Key.str(), "effect_turret");
  EXPECT_EQ(turret.IntField("SpawnCooldown"), 600);
  EXPECT_EQ(turret.IntField("SpawnAroundPlayer"), -1);       // default of the base kind
  EXPECT_TRUE(turret.BoolField("CanBeGrouped"));
  EXPECT_FLOAT_EQ(turret.FloatField("ShootingAnimationSpeed"), 1.f);
  // Nested values such as the turret's stats are reached through Fields directly, whereas the
  // typed calls above read one field by name and supply the kind's default if it is not written.
  EXPECT_EQ(turret.Fields["Stats"]["damage"], 3);
  ASSERT_EQ(turret.Effects.size(), 1u);
  EXPECT_EQ(turret.Effects[0].Kind, EffectKind::ExplodingEffect);
  EXPECT_FLOAT_EQ(turret.Effects[0].FloatField("Chance"), 0.25f);
  EXPECT_EQ(turret.Effects[0].IntField("BaseSmokeAmount"), 40);

  const EffectDef& plain = db->AllCharacter[0]->Effects[1];
  EXPECT_EQ(plain.Kind, EffectKind::Effect);
  EXPECT_EQ(plain.value, -5);
  EXPECT_EQ(plain.Storage, EffectStorage::SUM);
  EXPECT_EQ(plain.Sign, EffectSign::FROM_VALUE);
  EXPECT_FALSE(plain.CustomKey.valid());

  const EffectDef& gate = db->FindProp(100005)->Effects[0];
  EXPECT_TRUE(gate.IsA(EffectKind::LevelUpEffect));
  // The second argument differs on purpose from the expected value, so getting Dagger shows that
  // the field was read and the argument was not just handed back.
  EXPECT_EQ(gate.EnumField("WeaponType", WeaponType::Glove), WeaponType::Dagger);
  // This has to be an ASSERT, because the next line dereferences the optional, which is undefined
  // when it is empty.
  ASSERT_TRUE(db->FindProp(100005)->AsProp()->LevelUpGate.has_value());
  EXPECT_EQ(db->FindProp(100005)->AsProp()->LevelUpGate->level, 2);
  // An empty optional compares unequal to a number, so this also checks that FrontCard is present.
  EXPECT_EQ(db->FindProp(100004)->AsProp()->FrontCard, 100003);
  EXPECT_FALSE(db->FindProp(100001)->AsProp()->FrontCard.has_value());

  // Weapon upgrade entries carry the weapon stat changes.
  const WeaponCard* knife = db->FindWeapon(20001);
  ASSERT_EQ(knife->UpgradeDatas.size(), 2u);
  // The cast is unchecked. It holds only while the loader creates a weapon card's upgrade entries
  // as WeaponUpgradeData.
  EXPECT_EQ(static_cast<const WeaponUpgradeData&>(*knife->UpgradeDatas[1]).CoolDown, -2);
  // The base value still reads 40, so loading keeps the upgrade's change of -2 apart from it.
  EXPECT_EQ(knife->Stats["coolDown"], 40);
}

TEST_F(DataTest, CardQueriesOverEffectsAndUpgrades) {
  const WeaponCard* knife = db->FindWeapon(20001);
  const engine::Name maxHp("stat_max_hp");
  EXPECT_TRUE(knife->HasEffectWithKey(maxHp));
  EXPECT_FALSE(knife->HasEffectWithKey(engine::Name("stat_luck")));
  EXPECT_TRUE(db->FindWeapon(20016)->HasEffectOfType(EffectKind::TurretEffect));
  EXPECT_FALSE(db->FindWeapon(20016)->HasEffectOfType(EffectKind::StructureEffect));  // exact kind only

  // The plain effect of upgrade 1 does not match the base StatEffect: another kind.
  EXPECT_EQ(knife->GetUpgradeBonus(knife->Effects[0], 2), 0);
  // The level says how many upgrade entries are counted: 0 counts none, 1 counts the first and
  // gives 1. Level 9 stops at the two entries there are, and the second adds nothing to this
  // effect.
  EXPECT_EQ(knife->GetUpgradeBonus(knife->UpgradeDatas[0]->Effects[0], 0), 0);
  EXPECT_EQ(knife->GetUpgradeBonus(knife->UpgradeDatas[0]->Effects[0], 1), 1);
  EXPECT_EQ(knife->GetUpgradeBonus(knife->UpgradeDatas[0]->Effects[0], 9), 1);  // levels past the list
  EXPECT_TRUE(CardBase::ContainsEffect(knife->Effects, knife->Effects[0]));
  EXPECT_FALSE(CardBase::ContainsEffect(knife->Effects, knife->UpgradeDatas[0]->Effects[0]));
}

TEST_F(DataTest, PersistentKeysAreFormedFromTheItemName) {
  const CardKeys& k = db->FindWeapon(20001)->Keys();
  EXPECT_EQ(k.Lock, "Txt_Weapon_Name_Knife_LOCK");
  EXPECT_EQ(k.LevelUp, "Txt_Weapon_Name_Knife_LevelUp");
  EXPECT_EQ(k.EndLessDiff, "Txt_Weapon_Name_Knife_EndLessDiff");
  EXPECT_EQ(k.Equiped, "Txt_Weapon_Name_Knife_Equiped");
  // This key joins its suffix without an underscore, unlike the four above. The exact spelling
  // matters, since progress saved under one key is not found under another.
  EXPECT_EQ(k.TodayADPro, "Txt_Weapon_Name_KnifeTodayADPro");

  CharacterCard* hero = db->AllCharacter[0];
  // With nothing stored yet, LevelUp() starts at 1 while the other three report -1.
  EXPECT_EQ(hero->Level(), -1);
  EXPECT_EQ(hero->LevelUp(), 1);
  EXPECT_EQ(hero->EndLessLevel(), -1);
  EXPECT_EQ(hero->EndLessDiff(), -1);
  // Writing to the store directly, after the getters have already run once, shows that they read
  // it on each call and keep no cached value.
  engine::Store().SetInt("Txt_Character_Name_Hero_Level", 7);
  engine::Store().SetInt("Txt_Character_Name_Hero_LevelUp", 3);
  EXPECT_EQ(hero->Level(), 7);
  EXPECT_EQ(hero->LevelUp(), 3);
  hero->SetTodayAdProgress(2);
  // Reading the raw key proves where the setter writes; a setter and getter that shared a wrong
  // key would still agree with each other.
  EXPECT_EQ(engine::Store().GetInt("Txt_Character_Name_HeroTodayADPro"), 2);
  EXPECT_EQ(hero->GetTodayAdProgress(), 2);

  // Both tiers of a weapon share its name, so its equipped flag and upgrade level.
  WeaponCard* knife = db->FindWeapon(20001);
  EXPECT_FALSE(db->FindWeapon(20002)->IsEquiped());
  knife->SetIsEquiped(true);
  EXPECT_EQ(engine::Store().GetInt("Txt_Weapon_Name_Knife_Equiped"), 1);
  EXPECT_TRUE(db->FindWeapon(20002)->IsEquiped());
  knife->SetIsEquiped(false);
  // The fallback of -1 tells a stored 0 from a missing key: unequipping writes 0 and does not
  // delete the entry.
  EXPECT_EQ(engine::Store().GetInt("Txt_Weapon_Name_Knife_Equiped", -1), 0);

  // Tiers and prices as the kinds read them.
  EXPECT_EQ(knife->Level(), 1);
  EXPECT_EQ(knife->CardPrice(), 10);
  EXPECT_TRUE(knife->IsDefaultLock());
  EXPECT_EQ(db->FindProp(100101)->Level(), 2);
  EXPECT_EQ(db->FindProp(100101)->CardPrice(), 40);
  EXPECT_EQ(db->AllLevelUpCards[6]->Level(), 2);
  EXPECT_EQ(db->AllDifficulty[2]->Level(), 2);
  EXPECT_EQ(db->AllEquips[0]->LevelUp(), 1);
}

TEST_F(DataTest, UpgradeTotalAndEffectSums) {
  WeaponCard* knife = db->FindWeapon(20001);
  struct Case {
    int levelUp;
    int total;
  };
  // UpgradeValues 0.4 each: 0.4 rounds to 0, 0.8 to 1, 1.2 to 1; levels past the list stop there.
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{9, 1}}) {
    engine::Store().SetInt("Txt_Weapon_Name_Knife_LevelUp", c.levelUp);
    // Rounding applies to the sum, not to each value. Rounding every 0.4 first would give 0 at
    // every level.
    EXPECT_EQ(knife->GetUpgradeTotal(), c.total) << "LevelUp " << c.levelUp;
  }
  engine::Store().SetInt("Txt_Weapon_Name_Knife_LevelUp", 2);
  // The two parts are the effect's own 5 and the upgrade total of 1 that LevelUp 2 gives in the
  // table above. A key that no effect carries stays at 0 in the next line, so the upgrade total is
  // not added by itself.
  EXPECT_EQ(knife->SumEffectValue(engine::Name("stat_max_hp")), 5 + 1);
  EXPECT_EQ(knife->SumEffectValue(engine::Name("stat_luck")), 0);
  EXPECT_TRUE(db->FindWeapon(20005)->IsRangedWeapon());
  EXPECT_FALSE(knife->IsRangedWeapon());
}

TEST_F(DataTest, LockRulesOfEveryKind) {
  // Characters: open by default, by the configuration, or by their key.
  CharacterCard* hero = db->AllCharacter[0];
  CharacterCard* rogue = db->AllCharacter[1];
  EXPECT_FALSE(hero->IsLock());
  EXPECT_TRUE(rogue->IsLock());
  ClientStaticConfig all;
  // Despite its name, this switch opens characters when it is true.
  all.EnableLockRole = true;
  ClientStaticConfig::SetInstance(all);
  EXPECT_FALSE(rogue->IsLock());
  // The configuration is put back first. Otherwise the stored key tested next could not be shown
  // to open the character by itself.
  ClientStaticConfig::SetInstance(ClientStaticConfig{});
  // A 1 stored under the Lock key means unlocked. Difficulties and weapons read their keys the
  // same way below.
  engine::Store().SetInt(rogue->Keys().Lock, 1);
  EXPECT_FALSE(rogue->IsLock());

  // Difficulties: level 0 always open; level n opens when level n - 1's best wave reaches its MaxWave.
  DifficultyCard* d0 = db->AllDifficulty[0];
  DifficultyCard* d1 = db->AllDifficulty[1];
  DifficultyCard* d2 = db->AllDifficulty[2];
  EXPECT_FALSE(d0->IsLock());
  EXPECT_TRUE(d1->IsLock());
  // Level 0 has 20 waves, so a best wave of 19 is one short and 20 is just enough. Level 2 stays
  // locked after that, because it looks at level 1's best wave, which has not been raised.
  LocalPrefs::Instance().SetDifficultyMaxLevel(0, 19);
  EXPECT_TRUE(d1->IsLock());
  LocalPrefs::Instance().SetDifficultyMaxLevel(0, 20);
  EXPECT_FALSE(d1->IsLock());
  EXPECT_TRUE(d2->IsLock());
  engine::Store().SetInt(d2->Keys().Lock, 1);
  EXPECT_FALSE(d2->IsLock());
  // The key alone opens level 2 and lifts the top to 2. Deleting it brings the top back to 1,
  // which is the state the hammer checks below start from.
  EXPECT_EQ(db->GetTopUnlockedDifficulty(), 2);
  engine::Store().DeleteKey(d2->Keys().Lock);
  EXPECT_EQ(db->GetTopUnlockedDifficulty(), 1);

  // Props: open by default or by key; item 100170 is open in every mixed run.
  CardBase* ticket = db->FindProp(PropCard::kMixRunItem);
  EXPECT_TRUE(ticket->IsLock());
  run.mixRun = true;
  EXPECT_FALSE(ticket->IsLock());
  // Reset so that the remaining checks run outside a mixed run.
  run.mixRun = false;
  EXPECT_FALSE(db->FindProp(100001)->IsLock());

  // Level-up cards never lock; plain equipment uses its stored value.
  EXPECT_FALSE(db->AllLevelUpCards[0]->IsLock());
  EXPECT_FALSE(db->AllEquips[0]->IsLock());

  // Weapons: the hammer needs the top open difficulty - 1 to reach its UnLockCondition 1.
  WeaponCard* hammer = db->FindWeapon(20020);
  EXPECT_TRUE(hammer->IsLock());  // top open difficulty is 1 now
  // Reaching wave 20 on level 1 opens level 2, so the top goes from 1 to 2. The hammer compares
  // top - 1 with its condition of 1: before this it had 0 and stayed locked, now it has 1 and
  // opens.
  LocalPrefs::Instance().SetDifficultyMaxLevel(1, 20);
  EXPECT_FALSE(hammer->IsLock());
  // Closing level 2 again leaves the stored key as the only thing that can open the hammer in the
  // next check.
  LocalPrefs::Instance().SetDifficultyMaxLevel(1, 0);
  engine::Store().SetInt(hammer->Keys().Lock, 1);
  EXPECT_FALSE(hammer->IsLock());
  // With the key gone and level 2 closed, the hammer would be locked again if a database were
  // there, so the last result can only come from its absence.
  engine::Store().DeleteKey(hammer->Keys().Lock);
  // The root moves to a folder without a database as well, so none can be loaded in place of the
  // dropped instance. The weapon then counts as open. The hammer is still used after this, so its
  // card has to outlive the shared instance.
  GameData::SetInstance(nullptr);
  engine::Assets::SetRoot(fixture::Root("broken/Cards"));  // no database there
  EXPECT_FALSE(hammer->IsLock());
}

// Loads the folder of faulty files afresh for each test. The result stays in db and is not made
// the shared GameData instance, so these tests look only at what was loaded and what was reported.
class BrokenDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetStore(engine::MakeMemoryStore());
    engine::Assets::SetRoot(fixture::Root("broken"));
    auto loaded = GameData::LoadFromPath("Singletons/GameData");
    // Faults in single files do not make the load fail; they are listed in the report. If this
    // does fail, the test body is skipped, so the tests can use db without a null check.
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    db = std::make_unique<GameData>(std::move(loaded).value());
  }
  // Runs even when SetUp stopped early, so the shared root and store are reset either way. The
  // database itself is destroyed later, together with the fixture.
  void TearDown() override {
    engine::Assets::SetRoot("");
    engine::SetStore(nullptr);
  }
  std::unique_ptr<GameData> db;
};

TEST_F(BrokenDataTest, EachFaultNamesItsFileAndField) {
  const auto& errors = db->loadReport().errors;
  struct Case {
    const char* file;
    const char* field;
  };
  // One missing card can be reported in several places: 20002 is named by HigherMissing.json and
  // again by entry 1 of AllWeapon. Indexes in the field paths count from 0, and each text needs to
  // be only a part of the reported line.
  const Case cases[] = {
      {"Cards/Weapons/BadStats.json", "field Stats.damage: expected an integer, found text \"six\""},
      {"Cards/Weapons/SameNumber.json", "field CardNumber: 20001 is already used by Cards/Weapons/Good.json"},
      {"Cards/Weapons/HigherMissing.json", "field HigherLevelCard: no weapon card numbered 20002"},
      {"Cards/Characters/NeedsBrokenWeapon.json", "field FirstWeapons[1]: no weapon card numbered 20003"},
      {"Cards/Props/BadEnum.json", "field CardTypes[0]: expected one of Character"},
      {"Cards/Props/NotJson.json", "does not parse"},
      {"Cards/Props/BadEffectKind.json", "field Effects[1].Kind: expected one of Effect StatEffect"},
      {"Cards/Props/BadEffectField.json",
       "field UpgradeDatas[0].Effects[0].MaxRemoved: expected an integer, found text \"lots\""},
      {"Cards/Props/NoNumber.json", "field CardNumber: missing"},
      {"Cards/Props/GivesMissing.json", "field Effects[0].ItemNumber: no weapon card numbered 29999"},
      {"Waves/Wave_01.json", "field GroupsData[0].wave_units_data[1].UnitData: no monster numbered 999"},
      {"Waves/Wave_02.json", "field GroupsData[0].spawn_timing: expected an integer, found text \"soon\""},
      {"Singletons/GameData.json", "field AllWeapon[1]: no weapon card numbered 20002"},
      {"Singletons/GameData.json", "field AllWeapon[2]: no weapon card numbered 20004"},
      {"Singletons/GameData.json", "field AllWaveData[2]: no wave file Waves/Wave_09.json"},
      {"Cards/Difficulties/Plain.json", "field LevelTime: 0 wave times, but MaxWave is 20"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Mentions(errors, c.file, c.field)) << c.file << ": " << c.field;
  // A field the loader does not know is a warning, not an error, and its card still loads.
  EXPECT_TRUE(Mentions(db->loadReport().warnings, "Cards/Props/Typo.json", "field BasePropPrise: unknown field"));
  // Equipment cards that break the piece rules load, with a line saying what their pieces do.
  const Case equipment[] = {
      {"Cards/Equips/ThreeEffects.json", "field Effects: an equipment card has at most 2 effects, found 3"},
      {"Cards/Equips/NoSlot.json", "field EquipType: an equipment card needs a slot other than Weapon"},
      {"Cards/Equips/TierFive.json", "field EquipLevel: must be 1 to 4, found 5"},
  };
  for (const Case& c : equipment)
    EXPECT_TRUE(Mentions(db->loadReport().warnings, c.file, c.field)) << c.file << ": " << c.field;
  EXPECT_FALSE(Mentions(db->loadReport().warnings, "Cards/Equips/Band.json")) << "a sound card loads quietly";
}

TEST_F(BrokenDataTest, TheRestLoads) {
  ASSERT_EQ(db->AllWeapon.size(), 1u);
  EXPECT_EQ(db->AllWeapon[0]->ItemName, "Txt_Weapon_Name_Good");
  ASSERT_EQ(db->AllCharacter.size(), 1u);
  EXPECT_EQ(db->AllCharacter[0]->CardNumber, 1002);
  EXPECT_EQ(db->AllCharacter[0]->FirstWeapons[0], db->AllWeapon[0]);

  // Props not listed in the document: every good one, by number.
  std::vector<int> props;
  // Collecting the numbers lets one comparison check which cards are left, how many there are and
  // their order.
  for (const PropCard* p : db->AllProp) props.push_back(p->CardNumber);
  EXPECT_EQ(props, (std::vector<int>{100001, 100004}));
  // Equipment cards that break the piece rules still load (each with its warning).
  std::vector<int> equips;
  for (const EquipCard* e : db->AllEquips) equips.push_back(e->CardNumber);
  EXPECT_EQ(equips, (std::vector<int>{30001, 30002, 30003, 30004}));
  EXPECT_EQ(db->FindProp(100004)->CardPrice(), 11);  // the misspelt field is ignored

  // A minimal card keeps every default, effect kinds' own fields included.
  const PropCard* d = db->FindProp(100001)->AsProp();
  EXPECT_EQ(d->PropLevel, 0);
  EXPECT_FALSE(d->PropDefaultLock);
  EXPECT_EQ(d->NumberLimit, 0);
  ASSERT_EQ(d->Effects.size(), 2u);
  EXPECT_EQ(d->Effects[0].value, 0);
  EXPECT_EQ(d->Effects[0].Kind, EffectKind::Effect);
  EXPECT_EQ(d->Effects[1].IntField("MaxRemoved"), 20);

  // A difficulty whose wave times do not match its wave count is reported but kept: a run at it
  // has MaxWave waves.
  ASSERT_EQ(db->AllDifficulty.size(), 1u);
  EXPECT_EQ(db->AllDifficulty[0]->WaveCount(), 20);

  // The wave with a bad unit keeps its other entries; the unreadable wave is left out.
  ASSERT_EQ(db->AllWaveData.size(), 1u);
  // A bad unit costs only its own entry: the first group loses the one that names monster 999 and
  // keeps the Slime. A group without units stays in the list, so code that walks the groups must
  // accept an empty one.
  ASSERT_EQ(db->AllWaveData[0].GroupsData.size(), 2u);
  ASSERT_EQ(db->AllWaveData[0].GroupsData[0].wave_units_data.size(), 1u);
  EXPECT_EQ(db->AllWaveData[0].GroupsData[0].wave_units_data[0].UnitData->Name, "Slime");
  EXPECT_TRUE(db->AllWaveData[0].GroupsData[1].wave_units_data.empty());
}

TEST(GameDataDocument, AnUnreadableDocumentFailsTheLoad) {
  // Here the main document itself is wrong, with a text where the list of weapons belongs, so
  // there is no database to return. The error names the usual file even though the JSON was passed
  // in directly.
  const auto bad = GameData::LoadFromAsset(nlohmann::json::parse(R"({"AllWeapon": "20001"})"));
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("Singletons/GameData.json: field AllWeapon: expected a list"), std::string::npos)
      << bad.error();
  EXPECT_FALSE(GameData::LoadFromAsset(nlohmann::json::array()).ok());
}

}  // namespace

namespace {

// The content shipped with the game loads without a fault and fills every tier of every pool.
TEST(ShippedContent, LoadsCleanlyAndFillsEveryTier) {
  // There is no fixture here, so the test sets the shared store, root and instance itself and
  // clears them at the end.
  engine::SetStore(engine::MakeMemoryStore());
  engine::Assets::SetRoot(GAME_ASSETS_DIR);
  auto loaded = GameData::LoadFromPath("Singletons/GameData");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  // The item service below is given plain pointers to this database. Declaring db before items
  // means that it is destroyed after them.
  auto db = std::make_shared<GameData>(std::move(loaded).value());
  EXPECT_TRUE(db->loadReport().errors.empty()) << db->loadReport().errors.front();
  EXPECT_TRUE(db->loadReport().warnings.empty()) << db->loadReport().warnings.front();
  EXPECT_EQ(db->AllWaveData.size(), 20u);
  GameData::SetInstance(db);

  const auto text = engine::Assets::LoadDataAsset("Singletons/ItemService");
  ASSERT_TRUE(text);
  auto items = ItemService::Load(nlohmann::json::parse(*text), "Singletons/ItemService.json", db.get());
  ASSERT_TRUE(items.ok()) << items.error();
  // The database is set before the pools are built, and the pools are inspected only after that.
  items->SetDatabase(db.get());
  items->BuildItemPools();
  // Every pair of tier and pool is checked, so a failure names the exact gap. Tiers are indexed
  // from 0, but the message counts them from 1.
  for (int tier = 0; tier < ItemService::kTierCount; ++tier) {
    for (ItemPoolKey key : {ItemPoolKey::ITEMS, ItemPoolKey::WEAPONS, ItemPoolKey::UPGRADES}) {
      EXPECT_FALSE(items->m_TiersData[static_cast<size_t>(tier)].Pool(key).empty())
          << "tier " << tier + 1 << " " << EnumName(key);
    }
  }
  // Dropping the shared instance does not end the database, because the local pointer still holds
  // it for items.
  GameData::SetInstance(nullptr);
  engine::Assets::SetRoot("");
  engine::SetStore(nullptr);
}

}  // namespace
