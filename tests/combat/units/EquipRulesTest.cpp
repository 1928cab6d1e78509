// Owned equipment pieces: their stat lines rolled from the shipped line table, the bonus of their
// upgrade level, their exact effect on a run's stats as they are worn, upgraded and taken off, a
// second roll, a save and reload, and the text that describes them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RunDataFixture.h"
#include "combat/units/Effect.h"
#include "combat/units/EquipRules.h"
#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "data/EquipStatLines.h"
#include "data/SaveManager.h"
#include "data/UITexts.h"
#include "engine/services/Assets.h"
#include "engine/services/Localization.h"

namespace rundata {
namespace {

// Connects the equipment rules to the run data and save manager through their hooks, then gives
// tests cards and owned pieces to work with. A card is registered in the database, a piece refers
// to it by card number, and the effects built from the piece's lines are what the run applies.
class EquipRulesTest : public RunDataTest {
 protected:
  void SetUp() override {
    RunDataTest::SetUp();
    // Must come before the first use of EquipStatLines::Instance, which loads the table from this
    // root.
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    ASSERT_NE(EquipStatLines::Instance(), nullptr) << "the shipped line table does not load";
    // As the game wires them.
    EquipData::createEffectHook = &EquipRules::CreateEffect;
    EquipData::initEffectHook = &EquipRules::InitEffect;
    Effect::hooks().equipLevelBonus = &EquipRules::GetLevelUpProp;
    PlayerRunData::hooks().equipThis = &EquipRules::EquipThis;
    PlayerRunData::hooks().discardThis = &EquipRules::DiscardThis;
  }
  void TearDown() override {
    // These hooks are static, so they are cleared here or later tests would run with the equipment
    // rules still attached.
    EquipData::createEffectHook = nullptr;
    EquipData::initEffectHook = nullptr;
    Effect::hooks().equipLevelBonus = nullptr;
    // Only the text test sets this hook; clearing it here covers the case where that test stops
    // early.
    Effect::hooks().statTextKey = nullptr;
    engine::Localization::Main().Clear();
    // Drops the loaded table, so that the next test loads its own and does not depend on which ran
    // first.
    EquipStatLines::SetInstance(nullptr);
    engine::Assets::SetRoot("");
    RunDataTest::TearDown();
  }

  // The fixture owns the card and the database holds a raw pointer to it. The returned reference
  // stays valid as more cards are added, because each card has its own allocation.
  EquipCard& Equip(int number, EquipType slot, int tier, std::vector<EffectDef> effects = {},
                   std::vector<float> upgrades = {}) {
    auto card = std::make_unique<EquipCard>();
    card->CardNumber = number;
    card->ItemName = "equip_" + std::to_string(number);
    card->EquipType = slot;
    card->EquipLevel = tier;
    card->Effects = std::move(effects);
    card->UpgradeValues = std::move(upgrades);
    // Taken before the push, so the ID equals the card's index in AllEquips.
    card->ID = static_cast<int>(db->AllEquips.size());
    db->AllEquips.push_back(card.get());
    EquipCard& out = *card;
    equips_.push_back(std::move(card));
    return out;
  }

  // An owned piece with the given lines, known to the save manager as the game's pieces are.
  std::shared_ptr<EquipData> Piece(const EquipCard& card, std::vector<StatPair> lines, int level) {
    auto piece = std::make_shared<EquipData>();
    piece->Id = nextId_++;
    piece->CardNumber = card.CardNumber;
    piece->Level = level;
    piece->ExtraEffects = std::move(lines);
    // Builds the live effects from the card number and the lines, so both must be set first.
    piece->InitEffect();
    SaveManager::Instance()->state.EquipDatas.push_back(piece);
    return piece;
  }

  static std::vector<std::string> Keys(const EquipData& piece) {
    std::vector<std::string> keys;
    for (const StatPair& line : piece.ExtraEffects) keys.push_back(line.Item1);
    return keys;
  }
  // Every line has its effect, in order, and nothing more.
  static void ExpectEffectsMirrorLines(const EquipData& piece) {
    // ASSERT in a helper leaves only the helper and the calling test goes on, so callers check the
    // line count themselves before they index.
    ASSERT_EQ(piece.Effects.size(), piece.ExtraEffects.size());
    for (size_t i = 0; i < piece.Effects.size(); ++i) {
      ASSERT_NE(piece.Effects[i], nullptr);
      EXPECT_EQ(piece.Effects[i]->Key.str(), piece.ExtraEffects[i].Item1);
      EXPECT_EQ(piece.Effects[i]->value, piece.ExtraEffects[i].Item2);
      // A plain summing effect with no custom key is what makes wearing a piece a simple addition
      // to the stat the line names.
      EXPECT_EQ(piece.Effects[i]->kind(), EffectKind::Effect);
      EXPECT_EQ(piece.Effects[i]->Storage, EffectStorage::SUM);
      EXPECT_FALSE(piece.Effects[i]->CustomKey.valid());
    }
  }

  // Keeps the cards alive for as long as the database points to them.
  std::vector<std::unique_ptr<EquipCard>> equips_;
  int nextId_ = 1;
};

constexpr int kRows = 9;
// Order matters: a row's position decides its chance in the roll, and it is the index into
// kRowValues too.
const std::array<const char*, kRows> kRowKeys = {
    "stat_dodge",         "stat_crit_chance",      "stat_luck",
    "stat_melee_damage",  "stat_ranged_damage",    "stat_elemental_damage",
    "stat_engineering",   "stat_lifesteal",        "stat_hp_regeneration"};
// One row per key above, one column per tier from 1 to 4. Luck at tier 3 is row 2, column 2, worth
// 25. The numbers are repeated here so that a change to the shipped table is noticed.
const std::array<std::array<int, 4>, kRows> kRowValues = {{{3, 5, 8, 10},
                                                            {3, 8, 15, 20},
                                                            {5, 10, 25, 40},
                                                            {3, 7, 10, 15},
                                                            {2, 4, 8, 12},
                                                            {2, 4, 8, 12},
                                                            {2, 5, 10, 15},
                                                            {2, 4, 6, 8},
                                                            {1, 2, 3, 4}}};

// Gives -1 for a key that is not in the table; callers must check before using it as an index.
int RowOf(const std::string& key) {
  for (int k = 0; k < kRows; ++k)
    if (key == kRowKeys[static_cast<size_t>(k)]) return k;
  return -1;
}

TEST_F(EquipRulesTest, TheShippedTableHoldsTheNineRowsInOrder) {
  const EquipStatLines& table = *EquipStatLines::Instance();
  // An ASSERT, since the loop below indexes the table up to kRows.
  ASSERT_EQ(table.Lines.size(), static_cast<size_t>(kRows));
  for (int k = 0; k < kRows; ++k) {
    const EquipStatLine& line = table.Lines[static_cast<size_t>(k)];
    EXPECT_EQ(line.Key.str(), kRowKeys[static_cast<size_t>(k)]);
    EXPECT_EQ(line.Values, std::vector<int>(kRowValues[static_cast<size_t>(k)].begin(), kRowValues[static_cast<size_t>(k)].end()));
  }
  // Growth per level is sampled from two rows only, critical chance and life steal; the values are
  // fractions, unlike the whole numbers of the lines.
  EXPECT_EQ(table.Lines[1].LevelUpValues, (std::vector<float>{1.0f, 1.6f, 2.3f, 3.0f}));
  EXPECT_EQ(table.Lines[7].LevelUpValues, (std::vector<float>{0.6f, 0.8f, 1.0f, 1.2f}));
}

// Seeded: a non-ring piece keeps the lower of two distinct rows, so row k comes with probability
// (8 - k) / 36 and the last row never; a ring has two different lines, the lower row first. Each
// line is worth the table's value for the card's tier.
TEST_F(EquipRulesTest, NewPiecesRollTheirLinesFromTheTable) {
  // A fixed seed gives the same draws on each run, so the statistical check below cannot pass one
  // time and fail the next.
  engine::Random::Global().Seed(20240601);
  constexpr int kDraws = 3600;
  for (EquipType slot : {EquipType::Head, EquipType::Body, EquipType::Legs, EquipType::Arm, EquipType::Ring}) {
    SCOPED_TRACE(static_cast<int>(slot));
    std::array<int, kRows> count{};
    for (int tier = 1; tier <= 4; ++tier) {
      // The number combines slot and tier, so each of the twenty cards has its own and a piece
      // finds the right one.
      const EquipCard& card = Equip(30000 + static_cast<int>(slot) * 10 + tier, slot, tier);
      // 900 pieces for each of the four tiers make 3600 per slot. The tiers are counted together
      // because the tier decides a line's value and not which row is drawn.
      for (int i = 0; i < kDraws / 4; ++i) {
        EquipData piece;
        piece.CardNumber = card.CardNumber;
        piece.CreateEffect();
        ExpectEffectsMirrorLines(piece);
        const size_t expected = slot == EquipType::Ring ? 2 : 1;
        ASSERT_EQ(piece.ExtraEffects.size(), expected);
        // Starting below row 0 lets the first line pass; after that each row must be higher than
        // the one before, which rules out duplicates as well as wrong order.
        int last = -1;
        for (const StatPair& line : piece.ExtraEffects) {
          const int k = RowOf(line.Item1);
          ASSERT_GE(k, 0) << line.Item1;
          EXPECT_GT(k, last) << "ring lines are distinct and in table order";
          last = k;
          EXPECT_EQ(line.Item2, kRowValues[static_cast<size_t>(k)][static_cast<size_t>(tier - 1)]);
        }
        // The size check above guarantees a front line, and its row was found to be non-negative,
        // so the index is valid.
        ++count[static_cast<size_t>(RowOf(piece.ExtraEffects.front().Item1))];
      }
    }
    // The expected counts hold for the lower of two rows kept alone; a ring keeps both and is
    // covered by the checks inside the loop.
    if (slot == EquipType::Ring) continue;
    EXPECT_EQ(count[8], 0) << "hp regeneration is never the line of a non-ring piece";
    for (int k = 0; k < 8; ++k) {
      // Nine rows form 36 pairs, and row k is the lower one in 8 - k of them. Row 0 is expected
      // 3600 x 8 / 36 = 800 times, row 7 just 100 times.
      const double expected = kDraws * (8.0 - k) / 36.0;
      // The allowance is about four standard deviations plus 5 for the small counts: 118 either
      // way around 800, 45 around 100.
      EXPECT_NEAR(count[static_cast<size_t>(k)], expected, 4.0 * std::sqrt(expected) + 5.0) << kRowKeys[static_cast<size_t>(k)];
    }
  }
}

TEST_F(EquipRulesTest, WeaponPiecesGetTwoLinesWorthNothingAtLevelZero) {
  // The turret effect on the card is what changes the first line from percent damage to
  // engineering.
  EffectDef turret = Def(EffectKind::TurretEffect, "effect_turret", 1);
  const WeaponCard& pistol = Weapon(20005, "pistol", {Sum("stat_ranged_damage", 1)});
  const WeaponCard& wrench = Weapon(20009, "wrench", {turret});
  for (const auto& [card, first] : {std::pair{&pistol, "stat_percent_damage"}, std::pair{&wrench, "stat_engineering"}}) {
    EquipData piece;
    piece.CardNumber = card->CardNumber;
    piece.CreateEffect();
    // Weapon lines start at 0 because their worth comes from the card's increments per level; they
    // must exist all the same, as a bonus is given only to a line the piece has.
    EXPECT_EQ(piece.ExtraEffects, (std::vector<StatPair>{{first, 0}, {"stat_attack_speed", 0}}));
    ExpectEffectsMirrorLines(piece);
  }
}

// Mend: a second roll used to append a second set of lines.
TEST_F(EquipRulesTest, RollingOrRebuildingAgainKeepsOneSetOfLines) {
  const EquipCard& ring = Equip(30005, EquipType::Ring, 2);
  EquipData piece;
  piece.CardNumber = ring.CardNumber;
  piece.CreateEffect();
  // A copy and not a reference, because the second roll works on the same vector.
  const std::vector<StatPair> lines = piece.ExtraEffects;
  ASSERT_EQ(lines.size(), 2u);
  piece.CreateEffect();
  EXPECT_EQ(piece.ExtraEffects, lines);
  ExpectEffectsMirrorLines(piece);
  // InitEffect only rebuilds effects from the lines, so running it twice must neither roll again
  // nor double them.
  piece.InitEffect();
  piece.InitEffect();
  EXPECT_EQ(piece.ExtraEffects, lines);
  ExpectEffectsMirrorLines(piece);
}

// The bonus has two sources. An effect found on the card grows by the card's own UpgradeValues,
// and a rolled line the card does not list grows by the table's rate for its tier.
TEST_F(EquipRulesTest, TheLevelBonusComesFromTheTableOrTheCardsIncrements) {
  // Increments of the card's own effects, two per level: effect 0, then effect 1.
  std::vector<float> halves;
  // Ten levels with two entries each, so level n of effect e sits at index 2n + e: effect 0 reads
  // 0.25 each time and effect 1 reads 0.75.
  for (int level = 0; level < 10; ++level) halves.insert(halves.end(), {0.25f, 0.75f});
  // Lists stat_dodge itself, so that a rolled dodge line meets both sources and shows which one
  // wins.
  const EquipCard& cap = Equip(30002, EquipType::Head, 3, {Sum("stat_armor", 2), Sum("stat_dodge", 1)}, halves);
  const EquipCard& band = Equip(30011, EquipType::Arm, 1);
  std::vector<float> weaponSteps;
  for (int level = 0; level < 10; ++level) weaponSteps.insert(weaponSteps.end(), {2.5f, 0.35f});
  WeaponCard& pistol = Weapon(20005, "pistol");
  pistol.UpgradeValues = weaponSteps;

  // Warned of at load: a third effect of the card has no increments of its own.
  const EquipCard& crowded = Equip(30012, EquipType::Ring, 1, {Sum("stat_armor", 1), Sum("stat_dodge", 1), Sum("stat_speed", 1)},
                                   std::vector<float>(20, 1.f));
  auto crowdedPiece = Piece(crowded, {{"stat_luck", 5}}, 0);
  auto luck = Piece(cap, {{"stat_luck", 25}}, 0);
  auto dodge = Piece(cap, {{"stat_dodge", 8}}, 0);  // the card lists the line itself
  auto lifesteal = Piece(band, {{"stat_lifesteal", 2}}, 0);
  // Both lines are worth 0, so what the cases read is the increments alone.
  auto gun = Piece(pistol, {{"stat_percent_damage", 0}, {"stat_attack_speed", 0}}, 0);
  const Effect& armor = *Effect::Of(cap.Effects[0]);

  struct Case {
    const char* what;
    const EquipData* piece;
    const Effect* line;
    int levels;
    float bonus;
  };
  const std::vector<Case> cases = {
      {"no levels", luck.get(), luck->Effects[0].get(), 0, 0.f},
      {"tier-3 luck, 4 levels: 3.0 x 4", luck.get(), luck->Effects[0].get(), 4, 12.f},
      {"tier-1 lifesteal, 1 level", lifesteal.get(), lifesteal->Effects[0].get(), 1, 0.6f},
      {"tier-1 lifesteal, 2 levels", lifesteal.get(), lifesteal->Effects[0].get(), 2, 1.2f},
      {"the card's own first effect: 0.25 rounds to the even 0.2", luck.get(), &armor, 1, 0.2f},
      {"the card's own first effect, 3 levels: 0.75 rounds to 0.8", luck.get(), &armor, 3, 0.8f},
      {"a rolled line the card lists: its increments, not the table", dodge.get(), dodge->Effects[0].get(), 2, 1.5f},
      {"weapon line 0 takes entries 0, 2, 4", gun.get(), gun->Effects[0].get(), 3, 7.5f},
      {"weapon line 1: 0.35 is below the half, 0.3", gun.get(), gun->Effects[1].get(), 1, 0.3f},
      {"weapon line 1, 2 levels", gun.get(), gun->Effects[1].get(), 2, 0.7f},
      {"a line the piece does not have", lifesteal.get(), luck->Effects[0].get(), 5, 0.f},
      {"the card's second effect", crowdedPiece.get(), Effect::Of(crowded.Effects[1]), 2, 2.f},
      {"the card's third effect does not grow", crowdedPiece.get(), Effect::Of(crowded.Effects[2]), 2, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The level count is passed in, so the pieces can stay at level 0.
    EXPECT_FLOAT_EQ(EquipRules::GetLevelUpProp(*c.piece, *c.line, c.levels), c.bonus);
  }
  // An exact half goes to the even tenth: 2.5 tenths become 2 and 7.5 become 8. The sign does not
  // change the rule, as -0.25 gives -0.2.
  EXPECT_DOUBLE_EQ(EquipRules::RoundToTenth(0.25), 0.2);
  EXPECT_DOUBLE_EQ(EquipRules::RoundToTenth(0.75), 0.8);
  EXPECT_DOUBLE_EQ(EquipRules::RoundToTenth(-0.25), -0.2);
}

// The menu's upgrade: take the piece off, raise its level, put it on again. Every step changes the
// stats by exactly the lines, the card's effects and their whole-step bonus.
TEST_F(EquipRulesTest, AWornPieceChangesTheStatsExactlyAsItIsUpgradedAndTakenOff) {
  std::vector<float> steps;
  // Only the card's first effect grows, by 1.5 a level; an odd level then leaves a half, which the
  // whole-step rule has to drop.
  for (int level = 0; level < 10; ++level) steps.insert(steps.end(), {1.5f, 0.f});
  const EquipCard& ring = Equip(30001, EquipType::Ring, 3, {Sum("stat_armor", 2)}, steps);
  const EquipCard& band = Equip(30011, EquipType::Arm, 1);
  auto piece = Piece(ring, {{"stat_luck", 25}, {"stat_lifesteal", 6}}, 4);
  auto small = Piece(band, {{"stat_lifesteal", 2}}, 1);
  // Stats are compared with these starting values, so the test does not depend on what a fresh run
  // begins with.
  const int luck = Int("stat_luck"), armor = Int("stat_armor"), lifesteal = Int("stat_lifesteal");

  local->AddEquip(piece);
  // luck 25 + 3.0 x 4; lifesteal 6 + 1.0 x 4; armor 2 + 1.5 x 4.
  EXPECT_EQ(Int("stat_luck"), luck + 37);
  EXPECT_EQ(Int("stat_lifesteal"), lifesteal + 10);
  EXPECT_EQ(Int("stat_armor"), armor + 8);

  // The level is raised only while the piece is off, so that what is taken away matches what was
  // added at level 4.
  local->RemoveEquip(piece);
  piece->Level = 5;
  local->AddEquip(piece);
  // 25 + 3.0 x 5 = 40 luck and 6 + 1.0 x 5 = 11 life steal. Adding on top of the old 37 instead of
  // after the removal would show here.
  EXPECT_EQ(Int("stat_luck"), luck + 40);
  EXPECT_EQ(Int("stat_lifesteal"), lifesteal + 11);
  EXPECT_EQ(Int("stat_armor"), armor + 9) << "7.5 counts as 7";

  // A fraction counts in whole steps only: 0.6 adds nothing, 1.2 adds 1.
  local->AddEquip(small);
  // Two pieces now feed the same stat. The small one adds 2 and its 0.6 is dropped by itself, not
  // pooled with the other piece's bonus.
  EXPECT_EQ(Int("stat_lifesteal"), lifesteal + 11 + 2);
  local->RemoveEquip(small);
  small->Level = 2;
  local->AddEquip(small);
  EXPECT_EQ(Int("stat_lifesteal"), lifesteal + 11 + 3);

  local->RemoveEquip(piece);
  local->RemoveEquip(small);
  // Back to the start after three rounds of adding and removing, so no dropped fraction has built
  // up as a difference.
  EXPECT_EQ(Int("stat_luck"), luck);
  EXPECT_EQ(Int("stat_lifesteal"), lifesteal);
  EXPECT_EQ(Int("stat_armor"), armor);
  EXPECT_TRUE(local->Equips.empty());
}

// The profile is the player's own file: a line naming one of the run's lists is refused, so the
// list is not overwritten with a number.
TEST_F(EquipRulesTest, ASavedLineNamingARunListLeavesTheListAlone) {
  const EquipCard& band = Equip(30011, EquipType::Arm, 1);
  auto piece = Piece(band, {{"temp_stats_on_hit", 5}, {"stat_luck", 5}}, 3);
  const StatKey list("temp_stats_on_hit");
  // Checks the premise: if the key did not hold an object to begin with, the checks after it would
  // prove nothing.
  ASSERT_EQ(local->Stats.KindOf(list), StatDictionary::Kind::Object);
  const int luck = Int("stat_luck");
  local->AddEquip(piece);
  EXPECT_EQ(local->Stats.KindOf(list), StatDictionary::Kind::Object);
  // The refused line does not stop the next one: luck gets its 5 plus 1.0 x 3 for the three
  // levels.
  EXPECT_EQ(Int("stat_luck"), luck + 5 + 3);
  // Taking the piece off must skip the refused line as well, or it would subtract from a list that
  // nothing was added to.
  local->RemoveEquip(piece);
  EXPECT_EQ(local->Stats.KindOf(list), StatDictionary::Kind::Object);
  EXPECT_EQ(Int("stat_luck"), luck);
}

TEST_F(EquipRulesTest, AWeaponPieceAddsItsLevelsIncrementsWhileEquipped) {
  WeaponCard& pistol = Weapon(20005, "pistol");
  // Each level adds 2.5 to the first line and 1 to the second, so level 2 gives 5 and 2 on top of
  // lines worth 0.
  for (int level = 0; level < 10; ++level) pistol.UpgradeValues.insert(pistol.UpgradeValues.end(), {2.5f, 1.f});
  auto piece = Piece(pistol, {{"stat_percent_damage", 0}, {"stat_attack_speed", 0}}, 2);
  const int damage = Int("stat_percent_damage"), speed = Int("stat_attack_speed");
  local->EquipWeapon(piece, true);
  EXPECT_EQ(Int("stat_percent_damage"), damage + 5);
  EXPECT_EQ(Int("stat_attack_speed"), speed + 2);
  // Compares the pointers, so the run must hold this very piece and not a copy.
  EXPECT_EQ(local->EquippedWeapon, piece);
  local->UnequipWeapon(piece);
  EXPECT_EQ(Int("stat_percent_damage"), damage);
  EXPECT_EQ(Int("stat_attack_speed"), speed);
}

TEST_F(EquipRulesTest, ACreatedPieceKeepsItsLinesThroughASaveAndReload) {
  const EquipCard& ring = Equip(30001, EquipType::Ring, 4);
  SaveManager& saves = *SaveManager::Instance();
  // The save manager rolls the lines itself here, unlike in the tests that hand them to Piece.
  const std::shared_ptr<EquipData> created = saves.CreateEquip(ring);
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(created->ExtraEffects.size(), 2u);
  // Changed after creation and before Save, so the level read back shows that the piece is written
  // in its current state.
  created->Level = 3;
  saves.Save();
  // Read out before the reset, so the comparison does not go through the old save manager.
  const std::vector<StatPair> lines = created->ExtraEffects;
  const int id = created->Id;

  engine::MainLoop::ResetForTests();  // the next launch: a new save manager reads the store
  const std::shared_ptr<EquipData> loaded = SaveManager::Instance()->GetEquipData(id);
  ASSERT_NE(loaded, nullptr);
  // A different object shows the piece was read from the store. Since created still holds the old
  // one, its address cannot have been used again.
  EXPECT_NE(loaded, created);
  EXPECT_EQ(loaded->ExtraEffects, lines);
  EXPECT_EQ(loaded->Level, 3);
  // Confirms that loading rebuilds the live effects from the saved lines.
  ExpectEffectsMirrorLines(*loaded);
}

// The texts as the English player reads them, from the shipped texts: each line's description with
// its bonus at the piece's level, then the gain up to the level looked at, when there is one.
TEST_F(EquipRulesTest, ThePiecesTextListsItsLinesAndTheGainOfAHigherLevel) {
  engine::Localization::Main().LoadFromAssets("Localization");
  engine::Localization::Main().SetCurrentLanguage("en");
  // Stat keys without a text of their own yield nullopt and not an empty string, which keeps "no
  // entry" apart from an empty text.
  Effect::hooks().statTextKey = [](std::string_view key) -> std::optional<std::string> {
    const std::string* text = UITexts::FindStatTextKey(key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
  };
  const EquipCard& ring = Equip(30001, EquipType::Ring, 3);
  const EquipCard& band = Equip(30011, EquipType::Arm, 1);
  auto piece = Piece(ring, {{"stat_dodge", 8}, {"stat_luck", 25}}, 0);
  auto small = Piece(band, {{"stat_lifesteal", 2}}, 1);

  // The second argument is the level looked at. It equals the piece's own level here, so no gain
  // is shown, and each line ends with its own line break, the last included.
  EXPECT_EQ(EquipRules::GetStatsText(*piece, 0),
            "<color=#28D121>+8</color> Dodge\r\n<color=#28D121>+25</color> Luck\r\n");
  // At tier 3 dodge grows 1.6 a level and luck 3.0, so two levels show 3.2 and 6. The gain keeps
  // its fraction, while the main number stays at the current level.
  EXPECT_EQ(EquipRules::GetStatsText(*piece, 2),
            "<color=#28D121>+8</color> Dodge<color=#FFB800>  (+3.2)</color>\r\n"
            "<color=#28D121>+25</color> Luck<color=#FFB800>  (+6)</color>\r\n");
  piece->Level = 2;
  // The bonus has moved into the main number, in whole steps: 8 + 3.2 shows as 11 and 25 + 6 as
  // 31.
  EXPECT_EQ(EquipRules::GetStatsText(*piece, 2),
            "<color=#28D121>+11</color> Dodge\r\n<color=#28D121>+31</color> Luck\r\n")
      << "at its own level a piece shows no gain";
  // The piece is at level 1, so the gain covers one step of 0.6, and the 0.6 it already has leaves
  // the main number at 2.
  EXPECT_EQ(EquipRules::GetStatsText(*small, 2), "<color=#28D121>+2</color> Life Steal<color=#FFB800>  (+0.6)</color>\r\n");
}

}  // namespace
}  // namespace rundata
