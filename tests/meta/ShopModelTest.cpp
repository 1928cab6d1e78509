// The lobby store's rules on the shipped tables and database: box levels and configurations
// (stored levels outside the table included), box experience, boxes granted and saved as they are
// bought, draws without candidates, the free and advert rewards, gold packs, and the debris offers
// rolled once a day, priced from their draws, bought once and refreshed. Every grant is checked
// again after the game is killed and started again.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "data/PrefKey.h"
#include "data/ShopData.h"
#include "data/WeaponCard.h"
#include "framework/MetaClock.h"
#include "meta/ShopModel.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using rewardpage::Draws;

// The constant itself is noon UTC. SetUp adds the seconds left to local midnight and then half a
// day, so the clock starts at the next local noon in whatever time zone the test runs.
constexpr int64_t kStart = 1798718400;  // a moment of 2026's last day, moved to a local noon below
constexpr int64_t kDay = 86400;

// What a player owns, reduced to three numbers, so that a single EXPECT_EQ covers the price paid,
// the reward given and whatever should have stayed untouched.
struct Wallet {
  int golds = 0, diamonds = 0, fragments = 0;
  bool operator==(const Wallet&) const = default;
};
// GoogleTest finds this operator by argument-dependent lookup and uses it to print both wallets
// when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Wallet& w) {
  return os << "{gold " << w.golds << ", diamonds " << w.diamonds << ", fragments " << w.fragments << "}";
}

class ShopModelTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    // Drops a table that an earlier test may have put in place, so that Data() on the next line
    // has to come up with the shipped one.
    ShopData::SetInstance(nullptr);
    ASSERT_NE(ShopModel::Data(), nullptr) << "the shipped store tables load";
    // Noon, local time, so that a day forward or back is another local day.
    now = kStart + MetaClock::SecondsToMidnight(kStart) + kDay / 2;
    // The lambda reads the fixture's member at each call, so a test moves time simply by assigning
    // to now, even after a Relaunch.
    MetaClock::source = [this] { return now; };
  }
  void TearDown() override {
    // The source holds a pointer to this fixture. It has to be cleared before the fixture is
    // destroyed, or a later clock read would use a dead object.
    MetaClock::source = nullptr;
    ShopData::SetInstance(nullptr);
    RewardPageTest::TearDown();
  }

  // Debris is summed over the weapons, so this proves how much was granted but not for which
  // weapon. Tests that care about the weapon compare the reward's Name as well.
  Wallet Held() {
    const PlayerSave& p = Profile();
    int fragments = 0;
    for (const WeaponDebris& d : p.WeaponDebries) fragments += d.Count;
    return {p.GoldsNumber, p.DiamondNumber, fragments};
  }
  // Debris is left as it is. The save matters: Relaunch reads the profile back from storage, so an
  // unsaved balance would be lost and the checks after the restart would compare against the wrong
  // start.
  void SetWallet(int golds, int diamonds) {
    Profile().GoldsNumber = golds;
    Profile().DiamondNumber = diamonds;
    ASSERT_TRUE(Saves().Save());
  }
  // Counts debris units, not lines: one line of 12 and two lines of 6 both give 12. Currency lines
  // are skipped, so the result can be set against Wallet::fragments.
  static int Fragments(const std::vector<RewardEntry>& lines) {
    int n = 0;
    for (const RewardEntry& e : lines)
      if (e.Kind == RewardKind::WeaponDebris) n += e.Amount;
    return n;
  }
  // The draws a box makes of the rarities that have unlocked weapons.
  int ReachableDraws(const StoreBoxConfig& config) {
    // A rarity without an unlocked weapon yields nothing when drawn, so its draws must not be
    // expected. With {3, 0}, {2, 10}, {1, 50} and weapons unlocked in rarity 1 alone, the answer
    // is 50, not 60.
    int n = 0;
    for (const auto& [rarity, draws] : config.DebrisRewards)
      if (!shipped->GetWeaponsOfRarity(rarity, true).empty()) n += draws;
    return n;
  }

  // Seconds, as MetaClock::source returns them; SetUp gives it its real value.
  int64_t now = 0;
  // Stands in for chance. A test lists offsets, which the draws take in order, and an empty list
  // makes a draw take its first candidate.
  Draws draws;
};

// --- box levels and configurations ---

struct BoxCase {
  const char* what;
  std::optional<int> stored;  // "BoxLevel"; none: absent
  // The level after clamping to the table, which can differ from the stored one.
  int level;
  // Counted from zero, so the cases named box1 pass 0 and those named box2 pass 1.
  int box;
  int price;
  std::vector<std::pair<RewardKind, int>> currencies;
  // Rarity and number of draws, highest rarity first. A rarity with no draws at this level still
  // has its entry, as in {3, 0}, and the comparison depends on that.
  std::vector<std::pair<int, int>> debris;
};

class BoxConfigTest : public ShopModelTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxConfigTest, TheBoxDrawsByTheStoredLevelWithinTheTable) {
  const BoxCase& c = GetParam();
  // The absent case must not write the key at all, since a stored default would not test how a new
  // player's missing level is read.
  if (c.stored) prefs::SetInt(ShopModel::kBoxLevel, *c.stored);
  EXPECT_EQ(ShopModel::BoxLevel(), c.level);
  const std::optional<StoreBoxConfig> config = ShopModel::GetBoxConfig(c.box);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Price, c.price);
  // Currency 1 means diamonds and 0 means gold, the same codes the debris offers use.
  EXPECT_EQ(config->Currency, 1);
  EXPECT_EQ(config->CurrencyRewards, c.currencies);
  EXPECT_EQ(config->DebrisRewards, c.debris);
}

// Levels outside 1 to 10 are pulled to the nearest end: 0 and -4 draw as level 1, 11 draws as
// level 10. The price does not move with the level, while the draws do: box 2 costs 200
// throughout, but its rarity-1 draws go from 40 at level 1 to 50 at level 2 and 150 at level 10.
INSTANTIATE_TEST_SUITE_P(
    Levels, BoxConfigTest,
    ::testing::Values(BoxCase{"absent_box1", std::nullopt, 1, 0, 30, {}, {{2, 0}, {1, 12}}},
                      BoxCase{"level1_box2", 1, 1, 1, 200, {{RewardKind::Golds, 500}}, {{3, 0}, {2, 5}, {1, 40}}},
                      BoxCase{"level2_box2", 2, 2, 1, 200, {{RewardKind::Golds, 500}}, {{3, 0}, {2, 10}, {1, 50}}},
                      BoxCase{"level5_box1", 5, 5, 0, 30, {}, {{2, 4}, {1, 20}}},
                      BoxCase{"level10_box2", 10, 10, 1, 200, {{RewardKind::Golds, 500}}, {{3, 4}, {2, 85}, {1, 150}}},
                      BoxCase{"level0_reads_1", 0, 1, 0, 30, {}, {{2, 0}, {1, 12}}},
                      BoxCase{"negative_reads_1", -4, 1, 1, 200, {{RewardKind::Golds, 500}}, {{3, 0}, {2, 5}, {1, 40}}},
                      BoxCase{"level11_reads_10", 11, 10, 0, 30, {}, {{2, 9}, {1, 30}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ShopModelTest, ThereIsNoThirdBox) {
  // Indexes on both sides of the two boxes give an empty optional, and BuyBox turns that into a
  // refusal rather than reading past the table.
  EXPECT_FALSE(ShopModel::GetBoxConfig(2));
  EXPECT_FALSE(ShopModel::GetBoxConfig(-1));
  EXPECT_EQ(ShopModel::BuyBox(2, draws).refusal, ShopRefusal::Unavailable);
}

struct ExpCase {
  const char* what;
  // The stored level and experience before the call, and what the call adds.
  int level, exp, added;
  int levelAfter, expAfter;
};

class BoxExpTest : public ShopModelTest, public ::testing::WithParamInterface<ExpCase> {};

// Both values are written before the call, so the outcome depends on these numbers alone. The
// level is read back through BoxLevel(), which clamps, so a stored 12 shows as 10.
TEST_P(BoxExpTest, ExperienceRaisesAtMostOneLevelAndKeepsTheSurplus) {
  const ExpCase& c = GetParam();
  prefs::SetInt(ShopModel::kBoxLevel, c.level);
  prefs::SetInt(ShopModel::kBoxExp, c.exp);
  ShopModel::AddBoxExp(c.added);
  EXPECT_EQ(ShopModel::BoxLevel(), c.levelAfter);
  EXPECT_EQ(ShopModel::BoxExp(), c.expAfter);
}

// Level 1 needs 400: 350 + 200 = 550 gives level 2 with 150 over. Reaching the need exactly is
// enough, as 1900 + 300 = 2200 at level 3 gives level 4 with 0. A gain of 5000 at level 1 still
// climbs one level and keeps 4600, although that is far more than level 2 needs. At level 10 there
// is nothing left to climb, so the gain is dropped.
INSTANTIATE_TEST_SUITE_P(Exp, BoxExpTest,
                         ::testing::Values(ExpCase{"below", 1, 100, 200, 1, 300}, ExpCase{"reaches", 1, 350, 200, 2, 150},
                                           ExpCase{"exactly", 3, 1900, 300, 4, 0}, ExpCase{"one_level_a_call", 1, 0, 5000, 2, 4600},
                                           ExpCase{"level9", 9, 9900, 200, 10, 100}, ExpCase{"highest", 10, 0, 200, 10, 0},
                                           ExpCase{"stored_past_highest", 12, 0, 200, 10, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- buying and opening boxes ---

TEST_F(ShopModelTest, ABoughtBoxIsGrantedAndSavedAtOnce) {
  SetWallet(100, 500);
  // Puts the purchase just below a level change, which makes the order of steps visible:
  // experience has to be added before the box is drawn, or the draws would be those of level 1.
  prefs::SetInt(ShopModel::kBoxExp, 350);
  const ShopResult result = ShopModel::BuyBox(1, draws);
  ASSERT_TRUE(result);
  // 350 + 200 reaches level 2 with 150 left, and the box draws at level 2.
  EXPECT_EQ(ShopModel::BoxLevel(), 2);
  EXPECT_EQ(ShopModel::BoxExp(), 150);
  // Asks for level 2 by number instead of through the stored level, so the expectation stays
  // independent of what the purchase wrote.
  const std::optional<StoreBoxConfig> level2 = ShopModel::GetBoxConfig(1, 2);
  ASSERT_TRUE(level2);
  ASSERT_FALSE(result.rewards.empty());
  // Currency lines come before debris lines.
  EXPECT_EQ(result.rewards.front().Kind, RewardKind::Golds);
  EXPECT_EQ(result.rewards.front().Amount, 500);
  EXPECT_EQ(Fragments(result.rewards), ReachableDraws(*level2));
  // 100 gold + 500 from the box = 600, and 500 diamonds - 200 for the box = 300.
  const Wallet expected{600, 300, Fragments(result.rewards)};
  EXPECT_EQ(Held(), expected);
  // The test has not saved since the purchase, so whatever is still there afterwards was written
  // by BuyBox itself.
  Relaunch();
  EXPECT_EQ(Held(), expected) << "after a restart";
  EXPECT_EQ(ShopModel::BoxLevel(), 2);
  EXPECT_EQ(ShopModel::BoxExp(), 150);
}

TEST_F(ShopModelTest, ABoxBeyondTheDiamondsIsRefusedAndChangesNothing) {
  // One diamond short of box 1's price of 30, the closest amount that must be refused.
  SetWallet(0, 29);
  const ShopResult result = ShopModel::BuyBox(0, draws);
  EXPECT_EQ(result.refusal, ShopRefusal::NoDiamonds);
  EXPECT_TRUE(result.rewards.empty());
  EXPECT_EQ(Held(), (Wallet{0, 29, 0}));
  // Experience comes with a purchase, so the balance must be tested before any is added.
  EXPECT_EQ(ShopModel::BoxExp(), 0);
}

TEST_F(ShopModelTest, DrawsWithoutCandidatesGiveNothingAndRepeatsAreCounted) {
  draws.offsets = {};  // every draw takes the first candidate
  StoreBoxConfig none;
  none.DebrisRewards = {{9, 25}};  // no weapon has rarity 9
  // All 25 draws find no candidate, and the result has no line at all rather than lines with an
  // amount of zero or an empty name.
  EXPECT_TRUE(ShopModel::DrawBox(none, draws).empty());
  // Currencies do not depend on the draws: the same hopeless debris row now returns just the
  // diamond line.
  none.CurrencyRewards = {{RewardKind::Diamond, 3}};
  const std::vector<RewardEntry> currencyOnly = ShopModel::DrawBox(none, draws);
  ASSERT_EQ(currencyOnly.size(), 1u);
  EXPECT_EQ(currencyOnly[0].Kind, RewardKind::Diamond);

  StoreBoxConfig twelve;
  twelve.DebrisRewards = {{1, 12}};
  const std::vector<RewardEntry> lines = ShopModel::DrawBox(twelve, draws);
  ASSERT_EQ(lines.size(), 1u) << "twelve draws of the same weapon are one line";
  EXPECT_EQ(lines[0].Amount, 12);
  EXPECT_EQ(lines[0].Name, shipped->GetWeaponsOfRarity(1, true).at(0)->ItemName);

  // Weapons in the order they were first drawn.
  const std::vector<WeaponCard*> ones = shipped->GetWeaponsOfRarity(1, true);
  // The offset 1 used below needs a second unlocked weapon of rarity 1 to land on.
  ASSERT_GE(ones.size(), 2u);
  // The draws pick ones[1], ones[0], ones[1]. The third adds to the first line instead of opening
  // a new one, so the lines are ones[1] with 2 and ones[0] with 1.
  draws.offsets = {1, 0, 1};
  twelve.DebrisRewards = {{1, 3}};
  const std::vector<RewardEntry> mixed = ShopModel::DrawBox(twelve, draws);
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(mixed[0].Name, ones[1]->ItemName);
  EXPECT_EQ(mixed[0].Amount, 2);
  EXPECT_EQ(mixed[1].Name, ones[0]->ItemName);
}

TEST_F(ShopModelTest, ABoxOfAStoreWithoutUnlockedWeaponsStillPaysOnlyForWhatItGives) {
  // A copy is changed, not the loaded table, and SetInstance puts it in use until TearDown drops
  // it.
  auto table = std::make_shared<ShopData>(*ShopModel::Data());
  // Five draws of rarity 9, which no weapon has, with a bonus of zero for each of the ten box
  // levels.
  table->Boxes[0].Draws = {{9, 5, std::vector<int>(10, 0)}};
  ShopData::SetInstance(table);
  SetWallet(0, 30);
  // The wallet holds exactly the price, so the checks show a purchase that succeeds, returns no
  // lines and takes the 30 diamonds.
  const ShopResult result = ShopModel::BuyBox(0, draws);
  ASSERT_TRUE(result) << "an empty draw is no crash";
  EXPECT_TRUE(result.rewards.empty());
  EXPECT_EQ(Held(), (Wallet{0, 0, 0}));
}

// --- free, advert and box-advert rewards ---

enum class Act { GoldFree, GemFree, GoldAd, GemAd, Box1Ad, Box2Ad };

// One claim: the stored value that guards it, and what the claim should do to the wallet and to
// that value.
struct FreeCase {
  const char* what;
  Act act;
  // The keys work in two directions. The free claims store a taken flag, where absent or 0 means
  // available and 1 means taken. The advert keys count what is left, where absent or 0 means
  // nothing to claim.
  const char* key;
  std::optional<int> stored;  // none: absent
  ShopRefusal refusal;
  // Gold and diamonds only; debris depends on the draws and is taken from the result in the test.
  Wallet gained;
  int keyAfter;
};

class FreeRewardTest : public ShopModelTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(FreeRewardTest, EachFreeRewardTestsItsFlagAndSpendsItOnceSaved) {
  const FreeCase& c = GetParam();
  SetWallet(10, 10);
  if (c.stored) prefs::SetInt(c.key, *c.stored);
  // Kept as a lambda because the same claim is made twice, the second time after the restart.
  const auto act = [&] {
    switch (c.act) {
      case Act::GoldFree: return ShopModel::ClaimGoldFree();
      case Act::GemFree: return ShopModel::ClaimGemFree();
      case Act::GoldAd: return ShopModel::ClaimGoldAd();
      case Act::GemAd: return ShopModel::ClaimGemAd();
      case Act::Box1Ad: return ShopModel::OpenBoxForAd(0, draws);
      case Act::Box2Ad: return ShopModel::OpenBoxForAd(1, draws);
    }
    // Reached by no listed action; it gives the lambda a return value on the path after the
    // switch.
    return ShopResult{};
  };
  const ShopResult result = act();
  EXPECT_EQ(result.refusal, c.refusal);
  Wallet expected{10 + c.gained.golds, 10 + c.gained.diamonds, 0};
  // The box cases draw debris whose number depends on the unlocked weapons, so the wallet is held
  // against the lines returned: what was announced must be what was granted.
  expected.fragments = Fragments(result.rewards);
  if (c.refusal != ShopRefusal::None) {
    EXPECT_TRUE(result.rewards.empty());
  }
  EXPECT_EQ(Held(), expected);
  // The fallback -99 tells a missing key from a stored 0. A refused claim on an absent counter
  // must leave it absent, not write a 0.
  EXPECT_EQ(prefs::GetInt(c.key, -99), c.keyAfter);
  Relaunch();
  EXPECT_EQ(Held(), expected) << "after a restart";
  EXPECT_EQ(prefs::GetInt(c.key, -99), c.keyAfter) << "after a restart";
  // Once more: a flag or counter spent stays spent, and gives nothing.
  if (c.act == Act::GoldFree || c.act == Act::GemFree || c.keyAfter <= 0) {
    // Cases with claims left are kept out by the condition: gold_ad goes from 3 to 2 and could
    // rightly be claimed again. An absent counter reads -99 here, so it is included.
    EXPECT_EQ(act().refusal, ShopRefusal::Taken) << "once more";
    EXPECT_EQ(Held(), expected) << "once more";
  }
}

// An absent flag lets gold_free through, while an absent counter refuses gold_ad. A granted advert
// takes one from its counter: 3 becomes 2, and 1 becomes 0, after which the repeat is refused. The
// 500 gold of box2_ad is the currency row of box 2.
INSTANTIATE_TEST_SUITE_P(
    Flags, FreeRewardTest,
    ::testing::Values(
        FreeCase{"gold_free", Act::GoldFree, ShopModel::kGoldFree, std::nullopt, ShopRefusal::None, {500, 0, 0}, 1},
        FreeCase{"gold_free_taken", Act::GoldFree, ShopModel::kGoldFree, 1, ShopRefusal::Taken, {0, 0, 0}, 1},
        FreeCase{"gem_free", Act::GemFree, ShopModel::kGemFree, 0, ShopRefusal::None, {0, 100, 0}, 1},
        FreeCase{"gem_free_taken", Act::GemFree, ShopModel::kGemFree, 1, ShopRefusal::Taken, {0, 0, 0}, 1},
        FreeCase{"gold_ad", Act::GoldAd, ShopModel::kGoldAdTimes, 3, ShopRefusal::None, {500, 0, 0}, 2},
        FreeCase{"gold_ad_last", Act::GoldAd, ShopModel::kGoldAdTimes, 1, ShopRefusal::None, {500, 0, 0}, 0},
        FreeCase{"gold_ad_none_absent", Act::GoldAd, ShopModel::kGoldAdTimes, std::nullopt, ShopRefusal::Taken, {0, 0, 0}, -99},
        FreeCase{"gem_ad", Act::GemAd, ShopModel::kGemAdTimes, 10, ShopRefusal::None, {0, 100, 0}, 9},
        FreeCase{"gem_ad_none", Act::GemAd, ShopModel::kGemAdTimes, 0, ShopRefusal::Taken, {0, 0, 0}, 0},
        FreeCase{"box1_ad", Act::Box1Ad, ShopModel::kBox1AdFree, 1, ShopRefusal::None, {0, 0, 0}, 0},
        FreeCase{"box1_ad_spent", Act::Box1Ad, ShopModel::kBox1AdFree, 0, ShopRefusal::Taken, {0, 0, 0}, 0},
        FreeCase{"box2_ad", Act::Box2Ad, ShopModel::kBox2AdFree, 1, ShopRefusal::None, {500, 0, 0}, 0},
        FreeCase{"box2_ad_absent", Act::Box2Ad, ShopModel::kBox2AdFree, std::nullopt, ShopRefusal::Taken, {0, 0, 0}, -99}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ShopModelTest, AnAdvertBoxOpeningAddsExperienceButCostsNoDiamonds) {
  // With an empty wallet, any attempt to charge the box would be refused or show up as a changed
  // balance.
  SetWallet(0, 0);
  prefs::SetInt(ShopModel::kBox1AdFree, 1);
  ASSERT_TRUE(ShopModel::OpenBoxForAd(0, draws));
  // The same 30 that box 1 costs in diamonds, counted from an absent experience of 0.
  EXPECT_EQ(ShopModel::BoxExp(), 30);
  EXPECT_EQ(Profile().DiamondNumber, 0);
}

// --- gold packs ---

TEST_F(ShopModelTest, GoldPacksArePaidInDiamondsOrRefused) {
  // The full wallet after the attempt, not the gain.
  struct Case {
    int pack, diamonds;
    ShopRefusal refusal;
    Wallet after;
  };
  // Pack 1 costs 1500, so 1600 leaves 100 and 1499 is one short. The indexes 2 and -1 come with
  // 9999 diamonds, so their refusal can't be blamed on the balance.
  for (const Case& c : {Case{0, 500, ShopRefusal::None, {2500, 0, 0}}, Case{1, 1600, ShopRefusal::None, {10000, 100, 0}},
                        Case{1, 1499, ShopRefusal::NoDiamonds, {0, 1499, 0}}, Case{2, 9999, ShopRefusal::Unavailable, {0, 9999, 0}},
                        Case{-1, 9999, ShopRefusal::Unavailable, {0, 9999, 0}}}) {
    // Resets both balances, so a case does not inherit gold from the pack bought before it.
    SetWallet(0, c.diamonds);
    EXPECT_EQ(ShopModel::BuyGoldPack(c.pack).refusal, c.refusal) << "pack " << c.pack;
    EXPECT_EQ(Held(), c.after) << "pack " << c.pack;
    Relaunch();
    EXPECT_EQ(Held(), c.after) << "pack " << c.pack << " after a restart";
  }
}

// --- debris offers ---

TEST_F(ShopModelTest, OfferPricesFollowTheirDraws) {
  // Slot 0 below is steered to rarity 2. Without an unlocked weapon of that rarity the expected
  // row could not come out.
  ASSERT_FALSE(shipped->GetWeaponsOfRarity(2, true).empty()) << "the shipped profile has a rarity-2 weapon";
  // Per slot: the rarity draw, the weapon, the amount step, the discount (offsets from each minimum).
  draws.offsets = {80, 0, 6, 3,   // slot 0, gold: rarity 2, 7 debris, discount 8
                   0, 0, 9, 5,    // slot 1, gold: rarity 1, 50 debris, full price
                   79, 0, 0, 0,   // slot 2, diamonds: rarity 1, 5 debris, discount 5
                   0, 0, 6, 0};   // slot 3, diamonds: rarity 1, 35 debris, discount 5
  // The rarity draw changes over between 79, which stays at rarity 1, and 80, which gives rarity
  // 2. For rarity 1 the amount grows by 5 a step, so step 9 is 50 debris; for rarity 2 it grows by
  // 1, so step 6 is 7. Discounts start at 5 and 10 is the full price.
  const std::vector<StoreGoods> offers = ShopModel::RollOffers(draws);
  ASSERT_EQ(offers.size(), ShopModel::Data()->Offers.size());
  struct Expect {
    int rarity, amount, currency, discount, price;
  };
  // Price is amount times unit price times discount over 10, rounded down. Slot 0: 7 x 20 gold x
  // 0.8 = 112. Slot 1: 50 x 5 = 250. Slot 2: 5 x 1 diamond x 0.5 = 2.5, so 2. Slot 3: 35 x 0.5 =
  // 17.5, so 17.
  const Expect expected[] = {{2, 7, 0, 8, 112}, {1, 50, 0, 10, 250}, {1, 5, 1, 5, 2}, {1, 35, 1, 5, 17}};
  // Covers the four slots steered above; the remaining offers are checked by number alone.
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Expect& e = expected[i];
    EXPECT_EQ(offers[i].Rarity, e.rarity) << "slot " << i;
    EXPECT_EQ(offers[i].Amount, e.amount) << "slot " << i;
    EXPECT_EQ(offers[i].Currency, e.currency) << "slot " << i;
    EXPECT_EQ(offers[i].Discount, e.discount) << "slot " << i;
    EXPECT_EQ(offers[i].Price, e.price) << "slot " << i;
    EXPECT_FALSE(offers[i].Sold);
    // The offer stores a weapon by name, so the name must lead back to a card for the purchase to
    // have something to grant.
    EXPECT_NE(shipped->GetWeaponByName(offers[i].Name), nullptr) << "slot " << i;
  }
}

TEST_F(ShopModelTest, OffersAreRolledOnceADay) {
  draws.offsets = {0, 0, 1, 1};
  const std::vector<StoreGoods> first = ShopModel::TodayOffers(draws);
  ASSERT_FALSE(first.empty());
  // Other draws, four for each of six offers. Should the store roll again by mistake, slot 0 would
  // change from 10 debris at discount 6 to 30 at discount 9, and the comparisons below would fail.
  draws.offsets = {0, 1, 5, 4, 0, 1, 5, 4, 0, 1, 5, 4, 0, 1, 5, 4, 0, 1, 5, 4, 0, 1, 5, 4};
  EXPECT_EQ(ShopModel::TodayOffers(draws), first) << "the store opened again the same day";
  // An hour past noon is still the same local day, which is why SetUp starts at noon.
  now += 3600;
  Relaunch();
  EXPECT_EQ(ShopModel::TodayOffers(draws), first) << "the game restarted the same day";
  // Two days back. Keeping the offers here means that setting the clock back and forth gives no
  // fresh roll.
  now -= 2 * kDay;
  EXPECT_EQ(ShopModel::TodayOffers(draws), first) << "a clock moved back is not a new day";
  // Three days forward from there is one day after the first roll, at 13:00 local time.
  now += 3 * kDay;
  const std::vector<StoreGoods> next = ShopModel::TodayOffers(draws);
  EXPECT_NE(next, first) << "the next day";
  // The new roll was stored too, so asking again returns it without drawing.
  EXPECT_EQ(ShopModel::TodayOffers(draws), next);
}

TEST_F(ShopModelTest, UnreadableStoredOffersAreRolledAgain) {
  // In turn: text that does not parse, a missing list, an offer lacking most of its fields, and an
  // empty list. The last two carry a day far ahead, which by the rule for a clock moved back would
  // keep stored offers, so the new roll must come from the bad list.
  for (const char* text : {"not json", "{\"Day\": 1}", "{\"Day\": 99999999, \"Offers\": [{\"Id\": 0}]}",
                           "{\"Day\": 99999999, \"Offers\": []}"}) {
    // Written over the offers that the previous pass rolled and stored.
    engine::Store().SetString(ShopModel::kOffers, text);
    EXPECT_EQ(ShopModel::TodayOffers(draws).size(), ShopModel::Data()->Offers.size()) << text;
  }
}

TEST_F(ShopModelTest, AnOfferIsBoughtOnceAndItsSoldMarkIsKept) {
  draws.offsets = {0, 0, 1, 1};  // slot 0: rarity 1, 10 debris at discount 6 = 30 gold
  const std::vector<StoreGoods> offers = ShopModel::TodayOffers(draws);
  ASSERT_GE(offers.size(), 3u);
  // A copy of the offer as it looked unsold, used again after the purchase as a page that was not
  // refreshed would.
  const StoreGoods gold = offers[0];
  ASSERT_EQ(gold.Currency, 0);
  // One gold short; the refusal must leave the offer unsold, since the next attempt buys it.
  SetWallet(gold.Price - 1, 0);
  EXPECT_EQ(ShopModel::BuyOffer(0, gold).refusal, ShopRefusal::NoGolds);
  EXPECT_EQ(Held(), (Wallet{gold.Price - 1, 0, 0}));

  SetWallet(gold.Price + 5, 0);
  const ShopResult bought = ShopModel::BuyOffer(0, gold);
  ASSERT_TRUE(bought);
  ASSERT_EQ(bought.rewards.size(), 1u);
  EXPECT_EQ(bought.rewards[0].Kind, RewardKind::WeaponDebris);
  EXPECT_EQ(bought.rewards[0].Name, gold.Name);
  EXPECT_EQ(bought.rewards[0].Amount, gold.Amount);
  // The 5 gold above the price remain.
  const Wallet after{5, 0, gold.Amount};
  EXPECT_EQ(Held(), after);
  Relaunch();
  EXPECT_EQ(Held(), after) << "after a restart";
  const std::vector<StoreGoods> reopened = ShopModel::TodayOffers(draws);
  ASSERT_GE(reopened.size(), 1u);
  EXPECT_TRUE(reopened[0].Sold) << "the sold mark is kept";
  // BuyOffer holds the offer it is given against the stored one. The sale set Sold in the store,
  // so the old copy no longer matches and is turned down as Unavailable before the sold mark is
  // looked at. The current, sold copy matches and gets Sold.
  EXPECT_EQ(ShopModel::BuyOffer(0, gold).refusal, ShopRefusal::Unavailable) << "the unsold offer shown before";
  EXPECT_EQ(ShopModel::BuyOffer(0, reopened[0]).refusal, ShopRefusal::Sold);
  StoreGoods other = offers[2];
  // A changed price breaks the match with the stored offer, so a caller can't choose what it pays.
  other.Price = 0;
  EXPECT_EQ(ShopModel::BuyOffer(2, other).refusal, ShopRefusal::Unavailable) << "an offer that is not the stored one";
  EXPECT_EQ(ShopModel::BuyOffer(17, offers[2]).refusal, ShopRefusal::Unavailable);
  // One check for the four refusals above: none of them took money or gave debris.
  EXPECT_EQ(Held(), after);
}

TEST_F(ShopModelTest, ADiamondOfferPaysInDiamonds) {
  const std::vector<StoreGoods> offers = ShopModel::TodayOffers(draws);
  ASSERT_GE(offers.size(), 3u);
  // Refers into the local vector, which stays valid and unsold whatever BuyOffer does to the
  // stored offers.
  const StoreGoods& gem = offers[2];
  ASSERT_EQ(gem.Currency, 1);
  SetWallet(0, gem.Price - 1);
  EXPECT_EQ(ShopModel::BuyOffer(2, gem).refusal, ShopRefusal::NoDiamonds);
  // Exactly the price, so the balance ends at 0. That this succeeds also shows the refused try did
  // not mark the offer sold.
  SetWallet(0, gem.Price);
  ASSERT_TRUE(ShopModel::BuyOffer(2, gem));
  EXPECT_EQ(Held(), (Wallet{0, 0, gem.Amount}));
}

TEST_F(ShopModelTest, ARefreshSpendsOneOfTheDaysRefreshesAndRollsAgain) {
  draws.offsets = {0, 0, 1, 1};
  const std::vector<StoreGoods> first = ShopModel::TodayOffers(draws);
  EXPECT_EQ(ShopModel::RefreshesLeft(), 20) << "absent: the day's twenty";
  // A different weapon, amount and discount for slot 0, so that the new roll can't equal the first
  // by chance.
  draws.offsets = {0, 1, 5, 4};
  const std::optional<std::vector<StoreGoods>> rolled = ShopModel::RefreshOffers(draws);
  ASSERT_TRUE(rolled);
  EXPECT_NE(*rolled, first);
  EXPECT_EQ(ShopModel::RefreshesLeft(), 19);
  Relaunch();
  EXPECT_EQ(ShopModel::TodayOffers(draws), *rolled) << "the refreshed offers are today's";
  // With none left the refresh returns an empty optional, and the offers already shown stay in
  // place.
  prefs::SetInt(ShopModel::kRefreshTimes, 0);
  EXPECT_FALSE(ShopModel::RefreshOffers(draws));
  EXPECT_EQ(ShopModel::TodayOffers(draws), *rolled);
}

// --- the tables' checks ---

TEST_F(ShopModelTest, BadRowsOfTheTablesAreLeftOut) {
  // Rows that break one rule at a time, next to a sound one where something should remain: a price
  // of zero, a negative amount, a bonus list shorter than the box levels, a negative box price, a
  // currency kind a box can't pay, an unknown offer currency, and two numbers out of range.
  const nlohmann::json doc = nlohmann::json::parse(R"({
    "FreeGolds": 500, "FreeDiamonds": 100, "DailyRefreshes": 20,
    "GoldPacks": [{"Price": 0, "Golds": 10}, {"Price": 5, "Golds": 10}, {"Price": 5, "Golds": -1}],
    "BoxLevelExp": [0, 100, 0, 300],
    "Boxes": [{"Name": "a", "Price": 30, "Draws": [{"Rarity": 1, "Base": 1, "Bonus": [0, 1]}]},
              {"Name": "b", "Price": 30, "Draws": [{"Rarity": 1, "Base": 1, "Bonus": [0]}]},
              {"Name": "c", "Price": -30},
              {"Name": "d", "Price": 30, "Currencies": [{"Kind": "Strength", "Amount": 3}]}],
    "DebrisPrices": [{"Rarity": 1, "Golds": 0, "Diamonds": 1, "MinAmount": 1, "MaxAmount": 2}],
    "Offers": [{"Currency": 0}, {"Currency": 2}],
    "HigherRarityChance": 140, "MinDiscount": 0})");
  // Bad rows do not fail the load; it succeeds with what is left.
  const engine::Result<ShopData> read = ShopData::LoadFromAsset(doc);
  ASSERT_TRUE(read);
  const ShopData& t = read.value();
  ASSERT_EQ(t.GoldPacks.size(), 1u);
  EXPECT_EQ(t.GoldPacks[0].Price, 5);
  // Level 2 needs 100 and the next entry is 0, so the list ends there and the 300 behind it is not
  // used. Box a then fits with its two bonuses, while box b has one too few.
  EXPECT_EQ(t.MaxBoxLevel(), 2) << "the levels stop at the one that needs no experience";
  ASSERT_EQ(t.Boxes.size(), 1u);
  EXPECT_EQ(t.Boxes[0].Name, "a");
  EXPECT_TRUE(t.DebrisPrices.empty());
  EXPECT_EQ(t.Offers.size(), 1u);
  // Single numbers are corrected rather than dropped: a chance of 140 becomes 100, and a minimum
  // discount of 0 becomes 10, the full price, instead of giving debris away.
  EXPECT_EQ(t.HigherRarityChance, 100);
  EXPECT_EQ(t.MinDiscount, 10);
}

}  // namespace
