// Rewards of every kind reach the profile on both grant paths, and are on disk when the grant
// returns: a killed and restarted game finds each one exactly once. Lines that cannot be granted
// grant nothing and the others still go through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "data/RewardEntry.h"
#include "engine/core/Log.h"
#include "tests/data/RewardFixture.h"

namespace {

using rewardtest::RewardTest;

// The name as the fixture database spells it: the fragment cases need it to resolve to a weapon,
// while Txt_Weapon_Name_Nothing must not.
constexpr const char* kKnife = "Txt_Weapon_Name_Knife";

// One snapshot of the figures a reward can move. Comparing the whole struct shows that the right
// number changed and that the others stayed put; an empty {} in a table stands for nothing gained.
struct Totals {
  int golds = 0, diamonds = 0, strength = 0, knifeDebris = 0, pieces = 0;
  bool operator==(const Totals&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Totals; without it a failed comparison prints raw bytes.
std::ostream& operator<<(std::ostream& os, const Totals& t) {
  return os << "{gold " << t.golds << ", diamonds " << t.diamonds << ", stamina " << t.strength << ", knife fragments "
            << t.knifeDebris << ", pieces " << t.pieces << "}";
}

class RewardGrantTest : public RewardTest {
 protected:
  // Goes through the singleton on each call, so after Relaunch it reads the reloaded profile and
  // not the one the grant changed.
  Totals Now() {
    const PlayerSave& p = Profile();
    return {p.GoldsNumber, p.DiamondNumber, p.StrengthNumber, Debris(kKnife), static_cast<int>(p.EquipDatas.size())};
  }
  // The profile's start: 28 stamina, no currencies, no pieces, saved.
  void Start() {
    // 28 lies just under the stamina cap of 30, so the row that adds 10 ends at 38 and shows that
    // neither the grant nor the reload clamps it.
    Profile().StrengthNumber = 28;
    Profile().EquipDatas.clear();
    ASSERT_TRUE(Saves().Save());
  }
};

// The pieces figure in gained is not used: the test expects the piece count to stay as it was for
// each row.
struct LineCase {
  const char* what;
  RewardEntry line;
  Totals gained;
  bool logsError;
};

class RewardLineTest : public RewardGrantTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(RewardLineTest, TheLineIsGrantedAndSavedOnce) {
  const LineCase& c = GetParam();
  Start();
  const Totals before = Now();
  // Read after Start, so that an error logged while the profile was set up does not count against
  // the row.
  const uint64_t errors = engine::log::counters().error.load();
  const RewardEntry lines[] = {c.line};
  // True is expected for the rows that grant nothing too: a refused line does not make the call
  // fail.
  EXPECT_TRUE(reward::GrantRewards(lines));
  EXPECT_EQ(engine::log::counters().error.load() > errors, c.logsError);
  const Totals expected{before.golds + c.gained.golds, before.diamonds + c.gained.diamonds,
                        before.strength + c.gained.strength, before.knifeDebris + c.gained.knifeDebris, before.pieces};
  // Checked in memory first, then again after Relaunch with no Save in between, so the second
  // check passes only if the grant itself wrote the profile.
  EXPECT_EQ(Now(), expected);
  Relaunch();
  EXPECT_EQ(Now(), expected) << "after a restart";
}

// The knife row ends in 2 and still gains 3 fragments, so that last number does not multiply the
// amount. The weapon row grants nothing and, unlike the two other refused rows, logs no error.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardLineTest,
    ::testing::Values(
        LineCase{"gold", {RewardKind::Golds, 0, 50, "", 1}, {50, 0, 0, 0, 0}, false},
        LineCase{"diamonds", {RewardKind::Diamond, 0, 7, "", 1}, {0, 7, 0, 0, 0}, false},
        // stamina may go past its cap of 30 here
        LineCase{"stamina", {RewardKind::Strength, 0, 10, "", 1}, {0, 0, 10, 0, 0}, false},
        LineCase{"fragments", {RewardKind::WeaponDebris, 0, 3, kKnife, 2}, {0, 0, 0, 3, 0}, false},
        LineCase{"fragments of no weapon", {RewardKind::WeaponDebris, 0, 3, "Txt_Weapon_Name_Nothing", 2}, {}, true},
        LineCase{"negative gold", {RewardKind::Golds, 0, -40, "", 1}, {}, true},
        LineCase{"a piece is no line", {RewardKind::Weapon, 0, 20001, "", 1}, {}, false}),
    [](const auto& info) {
      // Test names may not hold spaces, so "negative gold" becomes "negative_gold".
      std::string name = info.param.what;
      for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The bad line stands second, so the lines after it prove that the loop goes on. The two knife
// lines add up: 4 + 1 = 5.
TEST_F(RewardGrantTest, ALineThatCannotBeGrantedLeavesTheOthersGranted) {
  Start();
  const std::vector<RewardEntry> lines = {{RewardKind::Golds, 0, 120, "", 1},
                                          {RewardKind::WeaponDebris, 0, 2, "Txt_Weapon_Name_Nothing", 1},
                                          {RewardKind::WeaponDebris, 0, 4, kKnife, 1},
                                          {RewardKind::WeaponDebris, 0, 1, kKnife, 1}};
  EXPECT_TRUE(reward::GrantRewards(lines));
  Relaunch();
  EXPECT_EQ(Now(), (Totals{120, 0, 28, 5, 0}));
  EXPECT_EQ(Debris("Txt_Weapon_Name_Nothing"), 0);
}

// A pieceCard other than 0 is the card number expected on the new piece; 0 also covers a card that
// does not exist.
struct ItemCase {
  const char* what;
  ItemData item;
  Totals gained;
  int pieceCard;  // 0: no piece
};

class RewardItemTest : public RewardGrantTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(RewardItemTest, TheRecordIsGrantedAndSavedOnce) {
  const ItemCase& c = GetParam();
  Start();
  const Totals before = Now();
  const GoodsEntry got = reward::GrantItem(c.item);
  // The entry repeats the record's kind and value even when nothing was granted, as for card
  // 99999; a null Equip is what tells the caller.
  EXPECT_EQ(got.Kind, c.item.ItemCardType);
  EXPECT_EQ(got.Value, c.item.Value);
  ASSERT_EQ(got.Equip != nullptr, c.pieceCard != 0);
  const Totals expected{before.golds + c.gained.golds, before.diamonds + c.gained.diamonds, before.strength,
                        before.knifeDebris, before.pieces + c.gained.pieces};
  EXPECT_EQ(Now(), expected);
  Relaunch();
  EXPECT_EQ(Now(), expected) << "after a restart";
  if (c.pieceCard != 0) {
    ASSERT_FALSE(Profile().EquipDatas.empty());
    EXPECT_EQ(Profile().EquipDatas.back()->CardNumber, c.pieceCard);
    // Compared by Id, since the reloaded profile holds a newly built piece.
    EXPECT_EQ(Profile().EquipDatas.back()->Id, got.Equip->Id);
  }
}

// The labels serve as test names unchanged, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardItemTest,
    ::testing::Values(ItemCase{"gold", {RewardKind::Golds, 75}, {75, 0, 0, 0, 0}, 0},
                      ItemCase{"diamonds", {RewardKind::Diamond, 9}, {0, 9, 0, 0, 0}, 0},
                      ItemCase{"weapon_piece", {RewardKind::Weapon, 20001}, {0, 0, 0, 0, 1}, 20001},
                      ItemCase{"equipment_piece", {RewardKind::Equip, 30001}, {0, 0, 0, 0, 1}, 30001},
                      ItemCase{"no_such_card", {RewardKind::Equip, 99999}, {}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RewardGrantTest, ABundleGrantsEachRecordInOrderAndItsPreviewGrantsNothing) {
  Start();
  RewardItemData bundle;
  bundle.Datas = {{RewardKind::Equip, 30001}, {RewardKind::Golds, 10}, {RewardKind::Diamond, 2}};
  const std::vector<GoodsEntry> preview = bundle.ToGoodsEntries();
  ASSERT_EQ(preview.size(), 3u);
  // Building the preview must leave the profile at its start values, and its entries carry no
  // piece.
  EXPECT_EQ(Now(), (Totals{0, 0, 28, 0, 0}));
  for (const GoodsEntry& e : preview) EXPECT_EQ(e.Equip, nullptr);

  const std::vector<GoodsEntry> granted = bundle.GrantAll();
  ASSERT_EQ(granted.size(), 3u);
  EXPECT_EQ(granted[0].Kind, RewardKind::Equip);
  EXPECT_NE(granted[0].Equip, nullptr);
  EXPECT_EQ(granted[1].Value, 10);
  Relaunch();
  EXPECT_EQ(Now(), (Totals{10, 2, 28, 0, 1}));
}

}  // namespace
