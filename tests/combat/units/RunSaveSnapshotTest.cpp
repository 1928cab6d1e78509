// The run save snapshot: what goes into which field, and a restore that gives back the run as it
// was saved, through the stored XML text.
#include <gtest/gtest.h>

#include "combat/units/Effect.h"
#include "data/GameSave.h"
#include "data/SaveManager.h"
#include "tests/combat/units/RunDataFixture.h"

namespace rundata {
namespace {

// A bag shape with fixed answers and no neighbours, enough for a snapshot to read the weapon, its
// place and its cells.
class Shape final : public BagShape {
 public:
  Shape(WeaponCard* weapon, int place, std::vector<int> cells) : weapon_(weapon), place_(place), cells_(std::move(cells)) {}
  WeaponCard* Weapon() const override { return weapon_; }
  int PlaceBagItem() const override { return place_; }
  std::span<const int> CellIds() const override { return cells_; }
  size_t NearCellCount() const override { return 0; }
  const BagShape* NearCellOccupant(size_t) const override { return nullptr; }

 private:
  WeaponCard* weapon_;
  int place_;
  std::vector<int> cells_;
};

class RunSave : public RunDataTest {
 protected:
  // The order of creation fixes the IDs that the saves refer to. The database stays the same
  // through saving and restoring, so an ID leads back to the very same card object and the tests
  // can compare pointers.
  void SetUp() override {
    RunDataTest::SetUp();
    hard = &Difficulty(0);
    hard2 = &Difficulty(4, {Sum("enemy_damage", 15)});
    hero = &Character(1001, {Sum("stat_max_hp", 5)});
    // No pointer is kept, but the card takes character ID 1, which a later test names as the
    // second character.
    Character(1002);
    mix = &Prop(PropCard::kMixRunItem, {Sum("stat_luck", 2)});
    pistol = &Weapon(20001, "pistol", {Sum("stat_ranged_damage", 2)});
    sword = &Weapon(20002, "sword", {Sum("stat_melee_damage", 3)}, {}, AttackType::SWEEP);
    nextWave = Def(EffectKind::Effect, "stat_armor", 4);
    // Holds the effect back in the next-wave list.
    nextWave.CustomKey = engine::Name("stats_next_wave");
    EffectDef nextWave2 = nextWave;
    // The two effects differ only in value, 4 and 6, so a test can tell which one is left.
    nextWave2.value = 6;
    charm = &Prop(100100, {nextWave, nextWave2});
    upgrade = &LevelUp(101, 1, {Sum("stat_speed", 3)});
    Elite(501);
    Elite(502);
  }

  // A run in the middle of wave 7 with a bit of everything.
  void PlayAWhile() {
    local->ResetRun(false);
    // The run-wide values follow ResetRun, because a local reset writes some of them, such as
    // RebirthsLeft.
    PlayerRunData::IsMixRun = true;
    PlayerRunData::MaxWave = 20;
    PlayerRunData::WaveIndex = 6;
    PlayerRunData::RebirthsLeft = 2;
    PlayerRunData::ShopBuyAssetCount = 4;
    local->SetCharacter(hero);
    local->AddItem(mix);
    // true makes the pistol the starting weapon as well as an owned one.
    local->AddWeapon(pistol, true);
    // The difficulty comes before the plan, which takes the number of special waves from its
    // level.
    local->SetDifficulty(hard2);
    local->PlanEliteWaves(10, 0.4f);
    local->AddWeapon(sword, false);
    // A second pistol after the sword shows that duplicates and their order survive.
    local->AddWeapon(pistol, false);
    local->AddItem(charm);
    local->AddUpgrade(upgrade);
    local->AddMaterials(17);
    // 30 passes the first threshold of 16, leaving level 1 with 14 experience and a next threshold
    // of 25.
    local->AddExperience(30);
    local->AddSilver(12.5f);
    local->AddWood(4.f);
    local->AddUnpickedCoins(9);
    local->Diamonds = 3;
    local->SetStat(RunStats::HpShop, 1);
    ASSERT_TRUE(local->PayPrice(4));  // a stat change no card reproduces
    local->AddHomeLevel(1);
    local->AddWeaponLevel(3, GameData::WeaponsList[11]);
    local->KeepShopItem(ShopItem(sword, 5, true));
    local->KeepShopItem(ShopItem(mix, 6, false));
    local->BagUnlocks = {3, 4};
    shapes.push_back(std::make_unique<Shape>(pistol, 7, std::vector<int>{7, 8}));
    // BagShapes takes a raw pointer; the fixture's shapes vector owns the object and keeps it
    // alive after this method returns.
    local->BagShapes.push_back(shapes.back().get());
    // One of the two next-wave effects has been used up.
    auto& pending = *local->GetList<EffectList<Effect>>(RunStats::StatsNextWave);
    ASSERT_EQ(pending.size(), 2u);
    // Erasing the first leaves only the effect with value 6 waiting.
    pending.erase(pending.begin());
  }

  // The stored text of a snapshot read back, as the resume would.
  GameSave StoredAndReadBack(const GameSave& save) {
    const std::string text = SaveManager::Serialize(save);
    engine::Result<GameSave> read = SaveManager::DeserializeGameSave(text);
    EXPECT_TRUE(read.ok());
    // A failed read is already reported above; returning an empty save lets the test go on without
    // touching a missing value.
    return read.ok() ? read.value() : GameSave{};
  }

  DifficultyCard *hard = nullptr, *hard2 = nullptr;
  CharacterCard* hero = nullptr;
  PropCard *mix = nullptr, *charm = nullptr;
  WeaponCard *pistol = nullptr, *sword = nullptr;
  LevelUpCard* upgrade = nullptr;
  EffectDef nextWave;
  // Destroyed after TearDown, which has by then removed the player that points at these shapes.
  std::vector<std::unique_ptr<Shape>> shapes;
};

TEST_F(RunSave, ASnapshotListsPropsOnlyAndTheWeaponsInOrder) {
  PlayAWhile();
  Shape good(sword, 0, {});
  BagShape* row[] = {&good};
  // The arguments are the goods on show, the current bag index and its ad flag.
  const std::shared_ptr<GameSave> save = local->BuildGameSave(row, 2, true);
  ASSERT_EQ(save, local->Save);
  // The hero is also among the player's items but is left out here, since characters have fields
  // of their own.
  EXPECT_EQ(save->Items, (std::vector<int32_t>{mix->ID, charm->ID}));
  EXPECT_EQ(save->Weapons, (std::vector<int32_t>{pistol->ID, sword->ID, pistol->ID}));
  EXPECT_EQ(save->LevelUpItems, (std::vector<int32_t>{upgrade->ID}));
  EXPECT_EQ(save->CurrentCharacterID, hero->ID);
  EXPECT_EQ(save->CurrentOtherCharacterID, -1);
  EXPECT_EQ(save->EquipId, -1);
  // The starting weapon is stored by card number, as are ShopItems and the bag entries; the other
  // card fields checked here hold database IDs.
  EXPECT_EQ(save->StartingWeapon, 20001);
  EXPECT_EQ(save->DifficultyID, hard2->ID);
  // 30 at the start plus 17 added.
  EXPECT_EQ(save->Gold, 47);
  EXPECT_EQ(save->GameWave, 6);
  EXPECT_EQ(save->ShopItems, (std::vector<int32_t>{20002}));
  EXPECT_EQ(save->CurBagIndex, 2);
  EXPECT_TRUE(save->CurBagAD);
  // Each triple is kind, ID and wave value, with kind 0 for a weapon and 1 for a prop. The kind is
  // needed because both lists count their IDs from 0.
  EXPECT_EQ(save->LockedShopItems, (std::vector<IntTriple>{{0, sword->ID, 5}, {1, mix->ID, 6}}));
  EXPECT_EQ(save->StatsNextWave, (std::vector<StatPair>{{"stat_armor", 6}}));
  ASSERT_EQ(save->BagItems.size(), 1u);
  EXPECT_EQ(save->BagItems[0], (SaveDragItem{7, 20001, {7, 8}}));
  for (int32_t v : {save->ShopRerollPrice, save->UpgradeRerollPrice, save->LastRerollPrice,
                    save->InitialFreeRerolls, save->FreeRerolls}) {
    EXPECT_EQ(v, 0);
  }
  // Every int stat, in dictionary order; lists are left out.
  ASSERT_EQ(save->Effects.size(), 114u);
  EXPECT_EQ(save->Effects.front(), (StatPair{"stat_max_hp", 11}));
  // The same record is filled again by the next snapshot.
  local->AddMaterials(1);
  // Whoever keeps the returned pointer sees its content change with the next snapshot. The shop
  // row is now empty, and so is the list, so nothing is carried over from the last filling.
  EXPECT_EQ(local->BuildGameSave({}, -1, false).get(), save.get());
  EXPECT_EQ(save->Gold, 48);
  EXPECT_TRUE(save->ShopItems.empty());
}

TEST_F(RunSave, TheRunFlowsQueuesAndFightingTimeComeThroughItsHooks) {
  PlayAWhile();
  // This pointer shares its record with the next snapshot, so the empty values must be checked
  // before the hooks are set.
  const std::shared_ptr<GameSave> unset = local->BuildGameSave({}, -1, false);
  EXPECT_TRUE(unset->UpgradesToProcess.empty());
  EXPECT_TRUE(unset->BoxItems.empty());
  EXPECT_EQ(unset->GameCombatTime, 0.f);

  PlayerRunData::hooks().upgradesToProcess = [] { return std::vector<int32_t>{3, 4}; };
  PlayerRunData::hooks().boxItems = [] { return std::vector<int32_t>{1}; };
  PlayerRunData::hooks().combatTime = [] { return 187.25f; };
  const GameSave saved = StoredAndReadBack(*local->BuildGameSave({}, -1, false));
  EXPECT_EQ(saved.UpgradesToProcess, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(saved.BoxItems, (std::vector<int32_t>{1}));
  // 187.25 is exact in binary, so plain equality holds after the trip through text.
  EXPECT_EQ(saved.GameCombatTime, 187.25f);
}

TEST_F(RunSave, ARestoredRunEqualsTheSavedOne) {
  PlayAWhile();
  // Reading the text back gives a separate record, which the later reset and restore cannot alter.
  const GameSave saved = StoredAndReadBack(*local->BuildGameSave({}, 1, false));

  std::vector<std::pair<std::string, int>> stats;
  for (size_t i = 0; i < local->Stats.size(); ++i) {
    const StatKey key = local->Stats.KeyAt(i);
    // FindInt gives null for a list stat, so only int stats are gathered.
    if (const int* v = local->Stats.FindInt(key)) stats.emplace_back(key.str(), *v);
  }
  // Copies, because the reset below empties the originals.
  const std::vector<WeaponCard*> weapons = local->Weapons;
  const std::vector<CardBase*> itemCards = local->Items;
  const std::vector<EliteWavePlan> plan = local->ElitePlan;
  const int materials = local->Materials, level = local->Level, next = local->NextLevelExperience;
  const float experience = local->Experience, silver = local->Silver;
  const std::vector<int> weaponLevels = local->WeaponLevels, homeLevels = local->HomeLevels;

  // A new launch: the run-wide values and the run data start over, then the resume restores.
  ResetRunWideValues();
  local->ResetRun(false);
  local->LoadFromSave(saved);

  std::vector<std::pair<std::string, int>> restored;
  for (size_t i = 0; i < local->Stats.size(); ++i) {
    const StatKey key = local->Stats.KeyAt(i);
    if (const int* v = local->Stats.FindInt(key)) restored.emplace_back(key.str(), *v);
  }
  // Covers order as well as values. Had the restored cards added their effects on top of the saved
  // stats, the hero's 5 would count twice.
  EXPECT_EQ(restored, stats);
  EXPECT_EQ(Int("stat_max_hp"), 11);  // 10 + 5 − 4 paid
  EXPECT_EQ(local->Weapons, weapons);
  EXPECT_EQ(local->Items, itemCards);
  EXPECT_EQ(local->Upgrades, (std::vector<CardBase*>{upgrade}));
  EXPECT_EQ(local->Character, hero);
  EXPECT_EQ(local->OtherCharacter, nullptr);
  EXPECT_EQ(local->StartingWeapon, pistol);
  EXPECT_EQ(PlayerRunData::Difficulty, hard2);
  EXPECT_EQ(local->ElitePlan, plan);
  EXPECT_EQ(local->Materials, materials);
  EXPECT_EQ(local->Level, level);
  EXPECT_FLOAT_EQ(local->Experience, experience);
  EXPECT_FLOAT_EQ(local->Silver, silver);
  EXPECT_FLOAT_EQ(local->Wood, 4.f);
  EXPECT_EQ(local->UnpickedCoins, 9);
  EXPECT_EQ(local->Diamonds, 3);
  EXPECT_EQ(local->WeaponLevels, weaponLevels);
  EXPECT_EQ(local->HomeLevels, homeLevels);
  EXPECT_EQ(local->BagUnlocks, (std::vector<int>{3, 4}));
  ASSERT_EQ(local->SavedBagItems.size(), 1u);
  EXPECT_EQ(local->SavedBagItems[0].CardNumber, 20001);
  EXPECT_EQ(local->CurrentBagIndex, 1);
  EXPECT_TRUE(PlayerRunData::LoadedFromSave);
  EXPECT_TRUE(PlayerRunData::IsMixRun);
  EXPECT_EQ(PlayerRunData::WaveIndex, 6);
  EXPECT_EQ(PlayerRunData::RebirthsLeft, 2);
  EXPECT_EQ(PlayerRunData::ShopBuyAssetCount, 4);

  // Kept goods come back as the same cards, with their wave values and not bought.
  ASSERT_EQ(local->LockedShopItems.size(), 2u);
  EXPECT_EQ(local->LockedShopItems[0].Card, sword);
  EXPECT_EQ(local->LockedShopItems[0].WaveValue, 5);
  EXPECT_FALSE(local->LockedShopItems[0].IsBought);
  EXPECT_EQ(local->LockedShopItems[1].Card, mix);

  // Only the pending next-wave effect stays pending.
  const auto& pending = *local->GetList<EffectList<Effect>>(RunStats::StatsNextWave);
  // The charm card carries both effects, so restoring the card alone would bring back the used one
  // as well.
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]->value, 6);

  // Mend: the next threshold follows the restored level (it used to stay at level 0's 16).
  EXPECT_EQ(local->NextLevelExperience, next);
}

TEST_F(RunSave, EliteTextsRestoreHordesAndUnknownMonsters) {
  GameSave save;
  save.DifficultyID = hard->ID;
  save.CurrentCharacterID = hero->ID;
  save.CurrentOtherCharacterID = -1;
  save.EquipId = -1;
  save.StartingWeapon = -1;
  // The texts read wave#kind#number, with kind 1 for an elite and 2 for a horde. A text that does
  // not fit is dropped, so four texts give three entries.
  save.ElitesSpawn = {"13#2#0", "10#1#502", "16#1#999", "garbage"};
  local->LoadFromSave(save);
  ASSERT_EQ(local->ElitePlan.size(), 3u);
  EXPECT_EQ(local->ElitePlan[0], (EliteWavePlan{13, EliteWaveKind::HORDE, 0, nullptr}));
  EXPECT_EQ(local->ElitePlan[1].Number, 502);
  EXPECT_NE(local->ElitePlan[1].Stats, nullptr);
  // An unknown monster keeps its wave and kind but loses its number and stats, so the wave still
  // counts as an elite wave.
  EXPECT_EQ(local->ElitePlan[2], (EliteWavePlan{16, EliteWaveKind::ELITE, 0, nullptr}));
  EXPECT_EQ(local->StartingWeapon, nullptr);
  EXPECT_EQ(local->OtherCharacter, nullptr);
}

TEST_F(RunSave, CardIdsOutsideTheDatabaseAreSkipped) {
  GameSave save;
  save.DifficultyID = hard->ID;
  save.CurrentCharacterID = hero->ID;
  save.CurrentOtherCharacterID = 1;
  save.EquipId = -1;
  save.StartingWeapon = -1;
  // One ID beyond the list and one below 0; both are skipped and the valid one before them stays.
  save.Weapons = {pistol->ID, 99, -3};
  save.Items = {mix->ID, 42};
  // ID 77 names no weapon and is dropped; the two entries for the prop merge into one.
  save.LockedShopItems = {{0, 77, 1}, {1, mix->ID, 2}, {1, mix->ID, 3}};
  const uint64_t errors = engine::log::counters().error.load();
  local->LoadFromSave(save);
  EXPECT_GT(engine::log::counters().error.load(), errors);
  EXPECT_EQ(local->Weapons, (std::vector<WeaponCard*>{pistol}));
  EXPECT_EQ(local->Items.size(), 3u);  // both characters and the prop
  ASSERT_EQ(local->LockedShopItems.size(), 1u);
  EXPECT_EQ(local->LockedShopItems[0].WaveValue, 3);  // the later of two goods of one card
}

}  // namespace
}  // namespace rundata
