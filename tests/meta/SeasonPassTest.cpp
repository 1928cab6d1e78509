// The season pass on the shipped database and a store on disk: levels from a run's combat seconds,
// claims on both rows, the advanced pass bought through a store's answers (paid, then consumed;
// cancelled; failed; and a doubled delivery), conversions, and every grant still there after the game is killed and started
// again.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "data/GameData.h"
#include "data/GameStoreData.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "framework/EventCenter.h"
#include "framework/PaymentService.h"
#include "meta/GamePass.h"
#include "meta/SeasonPass.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using rewardpage::RewardPageTest;

// Both reward rows are built to this length, and at 100 experience a level it makes up PassMaxEX.
constexpr int kLevels = 10;

// The key is needed for profile values alone; the other rewards are described by kind and value.
PassItemData Item(PassRewardKind kind, int value, std::string key = {}) {
  PassItemData item;
  item.ItemCardType = kind;
  item.Value = value;
  item.NameOrKey = std::move(key);
  return item;
}

// What a claim left in the profile and the card keys.
struct Held {
  // The field order matters, as the expected results below are written as {diamonds, claimed,
  // level, experience, advanced}. The claimed field is a count of levels, so claiming level index
  // 0 makes it 1.
  int diamonds = 0;
  int unlocked = 0;
  int level = 0;
  int exp = 0;
  bool advanced = false;
  bool operator==(const Held&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Held& h) {
  return os << "{diamonds " << h.diamonds << ", claimed " << h.unlocked << ", level " << h.level << ", exp " << h.exp
            << ", advanced " << h.advanced << "}";
}

class SeasonPassTest : public RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    ClientStaticConfig config;
    // A default config leaves the pass switched off, and Settle would then book nothing.
    config.PassDataSwitch = true;
    ClientStaticConfig::SetInstance(config);
    // Free level k: 10 (k + 1) diamonds; advanced level k: 100 (k + 1) diamonds, but level 2 a
    // weapon, level 3 a character, level 4 a profile value and level 5 a prop.
    for (const CharacterCard* c : shipped->AllCharacter)
      if (c->IsLock() && !c->FirstWeapons.empty() && characterIndex < 0) characterIndex = c->ID;
    // The character must be locked and have a first weapon, since the card test checks both the
    // unlock and the piece that comes with it. The stored ID doubles as an index into
    // AllCharacter.
    ASSERT_GE(characterIndex, 0) << "the shipped database has a locked character";
    // Takes the first locked weapon, so that a grant shows as IsLock() turning false.
    for (const WeaponCard* w : shipped->AllWeapon)
      if (w->IsLock() && !weapon) weapon = w;
    ASSERT_NE(weapon, nullptr) << "the shipped database has a locked weapon";
    for (const PropCard* p : shipped->AllProp)
      if (p->IsLock() && !prop) prop = p;
    ASSERT_NE(prop, nullptr);
    auto store = std::make_shared<GameStoreData>();
    // 1000 experience over 10 levels makes 100 a level.
    store->PassMaxEX = 100.f * kLevels;
    store->LowToMiddleCurrencyRatio = 10;
    store->MiddleToHighCurrencyRatio = 5;
    // Row 0 is the free row and row 1 the advanced one, whose IsFree keeps its default.
    store->PassData.resize(2);
    store->PassData[0].IsFree = true;
    for (int k = 0; k < kLevels; ++k) {
      store->PassData[0].PassItemDatas.push_back(Item(PassRewardKind::Diamond, 10 * (k + 1)));
      store->PassData[1].PassItemDatas.push_back(Item(PassRewardKind::Diamond, 100 * (k + 1)));
    }
    auto& advanced = store->PassData[1].PassItemDatas;
    // Index 1 is level 2, and so on. Value is a card number for the weapon and the prop, an index
    // into AllCharacter for the character, and an amount for the profile value.
    advanced[1] = Item(PassRewardKind::Weapon, weapon->CardNumber);
    advanced[2] = Item(PassRewardKind::Character, characterIndex);
    advanced[3] = Item(PassRewardKind::ValueKey, 2, "stat_max_hp");
    advanced[4] = Item(PassRewardKind::Prop, prop->CardNumber);
    GameStoreData::SetInstance(store);
    // The same object as the installed instance, so a test that edits the table changes what
    // SeasonPass reads.
    table = store;
    Profile().DiamondNumber = 0;
    ASSERT_TRUE(Saves().Save());
  }
  void TearDown() override {
    // These are statics that outlive the fixture, so the store, the table and the config are put
    // back before the base class cleans up.
    PaymentService::Install(nullptr);
    GameStoreData::SetInstance(nullptr);
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    RewardPageTest::TearDown();
  }

  // Puts the profile at a chosen point of the pass and saves it, so memory and disk agree before
  // the step under test. Diamonds and owned cards are left as they are.
  void Start(int level, int claimed, bool advanced, int exp = 0) {
    Profile().PassLevel = level;
    Profile().UnlockedLevel = claimed;
    Profile().HighPassIsUnlock = advanced;
    Profile().CurrentPassEx = exp;
    ASSERT_TRUE(Saves().Save());
  }
  Held Now() {
    const PlayerSave& p = Profile();
    return {p.DiamondNumber, p.UnlockedLevel, p.PassLevel, p.CurrentPassEx, p.HighPassIsUnlock};
  }
  int MaxHpBonus() {
    // Adds up the entries under the key, so a value granted twice shows whether it was merged or
    // appended.
    int sum = 0;
    for (const PassDataValue& v : Profile().passDataValues)
      if (v.Key == "stat_max_hp") sum += v.Value;
    return sum;
  }
  const CharacterCard& Character() { return *GameData::Instance()->AllCharacter[static_cast<size_t>(characterIndex)]; }

  std::shared_ptr<GameStoreData> table;
  int characterIndex = -1;
  const WeaponCard* weapon = nullptr;
  const PropCard* prop = nullptr;
};

// --- levels from combat time ---

struct SettleCase {
  const char* what;
  float maxEx;  // PassMaxEX of the 10 levels
  int level, exp;
  float seconds;
  Held after;
  // Both fills are counted in levels from the bottom of the starting level, so 2.3 is two full
  // levels and 30 percent of the third.
  float fillBefore, fillAfter;
  bool isMax;
};

class SettleTest : public SeasonPassTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleTest, ARunBooksItsWholeSecondsIntoLevelAndExperience) {
  const SettleCase& c = GetParam();
  // Set after SetUp and before Settle, which works out the experience per level from it.
  table->PassMaxEX = c.maxEx;
  Start(c.level, 0, false, c.exp);
  const SeasonPass::Settlement s = SeasonPass::Settle(c.seconds);
  ASSERT_TRUE(s.booked);
  EXPECT_EQ(s.isMax, c.isMax);
  // From the top level there is no next level to fill towards, so the fills are not compared.
  if (!c.isMax) {
    EXPECT_NEAR(s.fillBefore, c.fillBefore, 1e-4);
    EXPECT_NEAR(s.fillAfter, c.fillAfter, 1e-4);
  }
  EXPECT_EQ(Now(), c.after);
  Relaunch();
  EXPECT_EQ(Now(), c.after) << "after a restart";
}

// The level is the whole number of filled levels plus one. In the first case 250 + 180 = 430 at
// 100 a level gives level 5, and the fill goes from 0.5 to 0.5 + 1.8 = 2.3. In the last, 850 + 500
// = 1350 gives level 14: the stored level may pass the 10 of the table.
INSTANTIATE_TEST_SUITE_P(
    Runs, SettleTest,
    ::testing::Values(
        SettleCase{"two_levels_and_a_part", 1000.f, 3, 250, 180.f, {0, 0, 5, 430, false}, 0.5f, 2.3f, false},
        SettleCase{"inside_the_level", 1000.f, 3, 250, 20.f, {0, 0, 3, 270, false}, 0.5f, 0.7f, false},
        SettleCase{"at_the_top_only_experience", 1000.f, 10, 950, 30.f, {0, 0, 10, 980, false}, 0.f, 0.f, true},
        // 100.5 per level: 100.7 s is 100 points, short of level 2 (the seconds are not counted twice).
        SettleCase{"a_part_second_is_not_a_level", 1005.f, 1, 0, 100.7f, {0, 0, 1, 100, false}, 0.f, 100.f / 100.5f, false},
        SettleCase{"a_long_run_passes_the_top", 1000.f, 9, 850, 500.f, {0, 0, 14, 1350, false}, 0.5f, 5.5f, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SeasonPassTest, NothingIsBookedWhileThePassIsOffOrHasNoLevels) {
  Start(2, 0, false, 120);
  // First the pass is switched off, then it is on with no experience to a level. Both must stop
  // before anything is divided or stored.
  ClientStaticConfig::SetInstance(ClientStaticConfig{});
  EXPECT_FALSE(SeasonPass::Settle(300.f).booked);
  ClientStaticConfig config;
  config.PassDataSwitch = true;
  ClientStaticConfig::SetInstance(config);
  table->PassMaxEX = 0.f;
  EXPECT_FALSE(SeasonPass::Settle(300.f).booked);
  EXPECT_EQ(Now(), (Held{0, 0, 2, 120, false}));
}

// --- claims ---

struct ClaimCase {
  const char* what;
  int level, claimed;
  bool advanced;
  int claim;  // level index
  bool accepted;
  Held after;
};

class PassClaimTest : public SeasonPassTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(PassClaimTest, AClaimGrantsTheTablesRewardsOnceAndKeepsThem) {
  const ClaimCase& c = GetParam();
  Start(c.level, c.claimed, c.advanced);
  int heard = 0;
  static const char key = 0;
  // Sums the announced amounts. The listener is identified by the address of the static key, so
  // the removal below passes the same key and its lambda can be empty.
  EventCenter::AddListener<MetaEventArg>(MetaEventType::ChangeDiamond,
                                         EventCallback<MetaEventArg>::Lambda(nullptr, &key, [&heard](const MetaEventArg& a) {
                                           // The event argument is a variant; get_if gives null
                                           // for another type, which is then skipped.
                                           if (const int* d = std::get_if<int>(&a)) heard += *d;
                                         }));
  EXPECT_EQ(SeasonPass::ClaimUpTo(c.claim), c.accepted);
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::ChangeDiamond,
                                            EventCallback<MetaEventArg>::Lambda(nullptr, &key, [](const MetaEventArg&) {}));
  EXPECT_EQ(Now(), c.after);
  // Diamonds start at 0, so the announced sum must equal the balance, and a refused claim must
  // announce nothing.
  EXPECT_EQ(heard, c.after.diamonds) << "the diamonds are announced";
  // False in every case: either the level has just been claimed or it was refused the first time
  // for a reason that still holds.
  EXPECT_FALSE(SeasonPass::ClaimUpTo(c.claim)) << "a second claim of the same level";
  Relaunch();
  EXPECT_EQ(Now(), c.after) << "after a restart";
}

// With level 1 claimed, index 3 takes levels 2, 3 and 4 in one go for 20 + 30 + 40. With the
// advanced pass, level 1 pays 10 + 100 from the two rows. Index 10 is refused even at level 14,
// because the table ends at index 9.
INSTANTIATE_TEST_SUITE_P(
    Levels, PassClaimTest,
    ::testing::Values(
        ClaimCase{"new_profile_claims_level_1", 1, 0, false, 0, true, {10, 1, 1, 0, false}},
        ClaimCase{"not_reached", 1, 0, false, 1, false, {0, 0, 1, 0, false}},
        ClaimCase{"a_cell_claims_the_levels_below", 4, 1, false, 3, true, {20 + 30 + 40, 4, 4, 0, false}},
        ClaimCase{"claimed_already", 4, 4, false, 2, false, {0, 4, 4, 0, false}},
        ClaimCase{"both_rows_with_the_pass", 1, 0, true, 0, true, {10 + 100, 1, 1, 0, true}},
        ClaimCase{"past_the_top_is_not_a_level", 14, 0, false, 10, false, {0, 0, 14, 0, false}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SeasonPassTest, ClaimAllStopsAtTheTopLevel) {
  // The profile's level 14 lies past the table. Levels 9 and 10 are paid, 90 + 100, and the
  // claimed count stops at 10.
  Start(14, 8, false);
  EXPECT_TRUE(SeasonPass::ClaimAll());
  EXPECT_EQ(Now(), (Held{90 + 100, 10, 14, 0, false}));
  EXPECT_FALSE(SeasonPass::ClaimAll()) << "nothing waits";
}

TEST_F(SeasonPassTest, CardRewardsUnlockOnceAndACharacterGetsItsFirstWeapon) {
  // Levels 2 to 5 are waiting on both rows, so one claim covers the weapon, the character, the
  // profile value and the prop.
  Start(5, 1, true);
  const size_t pieces = Profile().EquipDatas.size();
  ASSERT_TRUE(SeasonPass::ClaimUpTo(4));
  EXPECT_FALSE(weapon->IsLock());
  EXPECT_FALSE(prop->IsLock());
  EXPECT_FALSE(Character().IsLock());
  EXPECT_EQ(MaxHpBonus(), 2);
  // Free levels 2-5; the advanced ones are all cards and a profile value.
  EXPECT_EQ(Profile().DiamondNumber, 20 + 30 + 40 + 50);
  ASSERT_EQ(Profile().EquipDatas.size(), pieces + 1) << "the character's first weapon piece";
  // The first weapon is not just added but also worn: the character's weapon slot must hold the id
  // of a piece with that weapon's card number.
  const int worn = SaveManager::GetEquipWeaponId(Character().CardNumber, EquipType::Weapon);
  ASSERT_NE(Saves().GetEquipData(worn), nullptr);
  EXPECT_EQ(Saves().GetEquipData(worn)->CardNumber, Character().FirstWeapons.front()->CardNumber);
  // Repeated after a reload, because the locks, the pieces and the profile value must all have
  // reached the disk.
  Relaunch();
  EXPECT_FALSE(weapon->IsLock());
  EXPECT_FALSE(Character().IsLock());
  EXPECT_EQ(Profile().EquipDatas.size(), pieces + 1);
  EXPECT_EQ(MaxHpBonus(), 2);
}

TEST_F(SeasonPassTest, AnOwnedCardGivesDiamondsAndABadCharacterIndexGivesNothing) {
  // Marks both cards as owned before the claim, so their rewards have nothing left to unlock and
  // are paid in diamonds.
  SaveManager::UpdateLockState(weapon->ItemName, 1);
  SaveManager::UpdateLockState(Character().ItemName, 1);
  Start(3, 1, true);
  const size_t pieces = Profile().EquipDatas.size();
  ASSERT_TRUE(SeasonPass::ClaimUpTo(2));
  // Levels 2 and 3 of the free row pay 20 + 30, and the two owned cards add the fixed amount each.
  EXPECT_EQ(Profile().DiamondNumber, 20 + 30 + 2 * SeasonPass::kOwnedCardDiamonds);
  EXPECT_EQ(Profile().EquipDatas.size(), pieces) << "no second piece for an owned character";

  // One index below the list and one just past its end.
  for (int bad : {-1, static_cast<int>(shipped->AllCharacter.size())}) {
    table->PassData[1].PassItemDatas[3] = Item(PassRewardKind::Character, bad);
    // Claimed is set back to 3 each time round, so level 4 alone is waiting and the second index
    // is tried on the same level.
    Start(4, 3, true);
    const int before = Profile().DiamondNumber;
    // The claim still counts as accepted; a bad entry in the table must not block the free reward
    // of its level.
    EXPECT_TRUE(SeasonPass::ClaimUpTo(3)) << bad;
    EXPECT_EQ(Profile().DiamondNumber, before + 40) << "only the free reward, for index " << bad;
  }
}

// --- the advanced pass ---

// A store answering as Google Play does: a confirmed purchase is reported as paid, then, once
// consumed, again; a cancelled one, one without a dialog and an unknown product fail.
class ScriptedStore : public PaymentService {
 public:
  std::optional<bool> buy = true;  // none: the dialog cannot be shown
  int asked = 0;
  // The callbacks run before this returns, so a test can check the result straight after buying.
  void StartPay(const std::string& productId, Delivered delivered, Failed failed) override {
    if (productId != SeasonPass::kAdvancedPassProduct) return failed("unknown product");
    ++asked;
    if (!buy) return failed("no dialog");
    if (!*buy) return failed("cancelled");
    PurchaseResult r;
    r.OrderId = "GPA.1";
    r.ProductId = "store.pass";
    r.Kind = PurchaseKind::Purchase;
    // The pass must answer false at this stage, since true means that the order has been dealt
    // with.
    EXPECT_FALSE(delivered(r)) << "a paid purchase is granted once consumed";
    r.Kind = PurchaseKind::Consume;
    // Keeps the pass's answer to the consumed order, which is true once the purchase is booked.
    taken = delivered(r);
  }
  bool taken = false;
};

class PurchaseTest : public SeasonPassTest {
 protected:
  void SetUp() override {
    SeasonPassTest::SetUp();
    store = std::make_shared<ScriptedStore>();
    // The test keeps its own pointer to the installed store so that it can script the next answer.
    // The base TearDown removes it again.
    PaymentService::Install(store);
  }
  // As the pass menu buys: the delivery goes to the pass, a failure is only heard.
  void Buy(const std::string& product = SeasonPass::kAdvancedPassProduct) {
    PaymentService::Pay(product, [this](const PurchaseResult& r) {
      // Counted before the pass handles the result, so a delivery that it turns down is counted
      // too.
      ++deliveries;
      return SeasonPass::OnPurchaseResult(r);
    }, [this](const std::string& reason) { failures.push_back(reason); });
  }
  std::shared_ptr<ScriptedStore> store;
  int deliveries = 0;
  std::vector<std::string> failures;
};

TEST_F(PurchaseTest, AConfirmedPurchaseUnlocksTheRowWithoutAFreeLevel) {
  // The start has two reached levels unclaimed and level 1 taken from the free row alone, so
  // buying has to make up both kinds.
  Start(3, 1, false, 250);
  Buy();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(deliveries, 2) << "paid, then consumed";
  EXPECT_TRUE(store->taken) << "the consumed order is taken once saved";
  // Level 1's advanced reward (claimed before), then levels 2 and 3 claimed on both rows.
  const Held bought{100 + 20 + 30, 3, 3, 250, true};
  EXPECT_EQ(Now(), bought);
  EXPECT_FALSE(weapon->IsLock());
  EXPECT_FALSE(Character().IsLock());
  Relaunch();
  EXPECT_EQ(Now(), bought) << "after a restart";
  EXPECT_FALSE(weapon->IsLock());
}

TEST_F(PurchaseTest, ACancelledOrFailedPurchaseChangesNothing) {
  Start(3, 1, false);
  store->buy = false;
  Buy();
  // An empty optional stands for a dialog that cannot be shown, unlike false, which is a cancelled
  // one.
  store->buy.reset();
  Buy();
  Buy("another_product");
  EXPECT_EQ(failures, (std::vector<std::string>{"cancelled", "no dialog", "unknown product"}));
  EXPECT_EQ(deliveries, 0);
  EXPECT_EQ(Now(), (Held{0, 1, 3, 0, false}));
  EXPECT_TRUE(weapon->IsLock());
  // Without an installed store Pay must still call the failure callback, or the buyer would get no
  // answer.
  PaymentService::Install(nullptr);
  Buy();
  EXPECT_EQ(failures.back(), "no store");
}

TEST_F(PurchaseTest, ASecondDeliveryGrantsNothing) {
  Start(2, 0, false);
  Buy();
  const Held once = Now();
  EXPECT_TRUE(once.advanced);
  PurchaseResult again;
  again.Kind = PurchaseKind::Consume;
  again.OrderId = "GPA.1";
  // The answer is true although nothing is granted. False would leave an order that is already
  // paid out open at the store.
  EXPECT_TRUE(SeasonPass::OnPurchaseResult(again)) << "taken: the store may consume it";
  EXPECT_EQ(Now(), once);
  // A result that is not a consumed purchase changes nothing.
  Start(2, 0, false);
  again.Kind = PurchaseKind::Purchase;
  EXPECT_FALSE(SeasonPass::OnPurchaseResult(again));
  again.Kind = PurchaseKind::Ad;
  EXPECT_FALSE(SeasonPass::OnPurchaseResult(again));
  EXPECT_FALSE(Profile().HighPassIsUnlock);
}

// --- conversions ---

struct ConvertCase {
  const char* what;
  int kind, count;
  // Only this ratio varies between the cases; the step from middle to high keeps the 5 set in
  // SetUp.
  int lowRatio;
  int diamonds, middle, high;
  bool accepted;
  int diamondsAfter, middleAfter, highAfter;
};

class ConvertTest : public SeasonPassTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertTest, AConversionIsCheckedSavedAndAnnounced) {
  const ConvertCase& c = GetParam();
  table->LowToMiddleCurrencyRatio = c.lowRatio;
  Profile().DiamondNumber = c.diamonds;
  Profile().MiddleCurrencyNumber = c.middle;
  Profile().HighCurrencyNumber = c.high;
  // Saved before converting, so that a refused conversion has known balances to reload.
  ASSERT_TRUE(Saves().Save());
  int heard = 0;
  static const char key = 0;
  // Counts the events and ignores the amounts, unlike the listener in the claim test.
  EventCenter::AddListener<MetaEventArg>(MetaEventType::ChangeDiamond,
                                         EventCallback<MetaEventArg>::Lambda(nullptr, &key, [&heard](const MetaEventArg&) { ++heard; }));
  EXPECT_EQ(SeasonPass::Convert(c.kind, c.count), c.accepted);
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::ChangeDiamond,
                                            EventCallback<MetaEventArg>::Lambda(nullptr, &key, [](const MetaEventArg&) {}));
  // The middle to high conversion spends no diamonds, so it must not announce a change of them;
  // nor may a refused one.
  EXPECT_EQ(heard, c.accepted && c.kind == SeasonPass::kDiamondsToMiddle ? 1 : 0);
  Relaunch();
  EXPECT_EQ(Profile().DiamondNumber, c.diamondsAfter);
  EXPECT_EQ(Profile().MiddleCurrencyNumber, c.middleAfter);
  EXPECT_EQ(Profile().HighCurrencyNumber, c.highAfter);
}

// Nine at 10 diamonds cost 90 and leave 5, while ten would cost 100 of the 95 held. Three high
// cost 15 middle, so 16 becomes 1 and the high count goes from 1 to 4. A ratio of 0 has to be
// refused because it would hand out currency for nothing.
INSTANTIATE_TEST_SUITE_P(
    Pages, ConvertTest,
    ::testing::Values(ConvertCase{"diamonds_to_middle", 2, 9, 10, 95, 0, 0, true, 5, 9, 0},
                      ConvertCase{"short_of_diamonds", 2, 10, 10, 95, 0, 0, false, 95, 0, 0},
                      ConvertCase{"ratio_0_is_refused", 2, 1, 0, 95, 0, 0, false, 95, 0, 0},
                      ConvertCase{"count_0_is_refused", 2, 0, 10, 95, 0, 0, false, 95, 0, 0},
                      ConvertCase{"middle_to_high", 3, 3, 10, 0, 16, 1, true, 0, 1, 4}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SeasonPassTest, TheSliderStartsAtTheLargestAffordableCount) {
  Profile().DiamondNumber = 95;
  // 95 / 10 is rounded down to 9. With a ratio of 0 the answer is 0 and no division takes place.
  EXPECT_EQ(SeasonPass::AffordableCount(SeasonPass::kDiamondsToMiddle, Profile()), 9);
  table->LowToMiddleCurrencyRatio = 0;
  EXPECT_EQ(SeasonPass::AffordableCount(SeasonPass::kDiamondsToMiddle, Profile()), 0);
}

TEST_F(SeasonPassTest, RowsOfAnotherLengthAreLeftOutAtLoad) {
  // The first and third rows have two items and the middle one has a single item. A level index is
  // used on both rows, so a shorter row cannot be kept.
  nlohmann::json doc = {{"PassMaxEX", 100},
                        {"PassData",
                         {{{"IsFree", true}, {"PassItemDatas", {{{"Value", 1}}, {{"Value", 2}}}}},
                          {{"IsFree", false}, {"PassItemDatas", {{{"Value", 3}}}}},
                          {{"IsFree", false}, {"PassItemDatas", {{{"Value", 4}}, {{"Value", 5}}}}}}}};
  engine::Result<GameStoreData> read = GameStoreData::LoadFromAsset(doc);
  ASSERT_TRUE(read);
  ASSERT_EQ(read.value().PassData.size(), 2u);
  // The value 4 shows that the third row has moved up into the place of the dropped one.
  EXPECT_EQ(read.value().PassData[1].PassItemDatas[0].Value, 4);
}

// --- the menu ---

class GamePassMenuTest : public SeasonPassTest {
 protected:
  void SetUp() override {
    SeasonPassTest::SetUp();
    // Registered before Menu() opens the page, which is then expected to be fully built.
    GamePass::RegisterTemplateReaders();
  }
  GamePass& Menu() {
    GamePass* menu = Open<GamePass>(MenuId::MenuPassData);
    EXPECT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Built());
    return *menu;
  }
};

TEST_F(GamePassMenuTest, ACellOfAReachedLevelClaimsItAndTheLevelsBelow) {
  Start(4, 1, false);
  GamePass& menu = Menu();
  ASSERT_EQ(menu.Levels.size(), static_cast<size_t>(kLevels));
  // Cell 0 of a level belongs to the free row and cell 1 to the advanced row. Waiting depends on
  // the level reached and Lock on the purchase, so both marks can show at once.
  EXPECT_TRUE(menu.Levels[3].cells[1].Waiting->activeSelf()) << "an unbought reward of a reached level waits";
  EXPECT_TRUE(menu.Levels[3].cells[1].Lock->activeSelf()) << "and stays locked";
  // Index 3 is level 4, the highest one reached; a click on it claims instead of opening the
  // reward page.
  menu.OnCellClicked(3);
  // Levels 2 to 4 of the free row only: the advanced pass is not bought.
  EXPECT_EQ(Now(), (Held{20 + 30 + 40, 4, 4, 0, false}));
  EXPECT_FALSE(menu.InforShown());
  EXPECT_TRUE(menu.Levels[2].cells[0].Claimed->activeSelf());
  EXPECT_FALSE(menu.Levels[2].cells[0].Waiting->activeSelf());
  EXPECT_EQ(menu.DiamondText->text(), "90");
  // A claimed level, clicked, shows its rewards; clicked again, the page closes.
  menu.OnCellClicked(2);
  EXPECT_TRUE(menu.InforShown());
  EXPECT_EQ(Now().diamonds, 90) << "nothing more is granted";
  menu.OnCellClicked(2);
  EXPECT_FALSE(menu.InforShown());
  // A level not reached shows its rewards only.
  menu.OnCellClicked(6);
  EXPECT_TRUE(menu.InforShown());
  EXPECT_EQ(Now().unlocked, 4);
  menu.OnGetAllUnlockPassItem();
  EXPECT_EQ(Now().diamonds, 90) << "nothing waits";
}

TEST_F(GamePassMenuTest, TheConversionPageStartsAtTheAffordableCountAndConvertsIt) {
  Profile().DiamondNumber = 95;
  ASSERT_TRUE(Saves().Save());
  GamePass& menu = Menu();
  menu.ShowConversionPage(SeasonPass::kDiamondsToMiddle);
  EXPECT_TRUE(menu.ConversionShown());
  EXPECT_EQ(menu.ConversionCount, 9);
  // One step up to 10. The slider may go past the affordable count, and it is the conversion that
  // refuses and shows a tip.
  menu.UpdateSliderValue(true);
  menu.OnClickConversion();
  EXPECT_EQ(Profile().DiamondNumber, 95) << "10 x 10 is more than 95";
  EXPECT_FALSE(menu.ConversionTip->text().empty());
  // Brings the count back to 9, which costs 90 and is accepted.
  menu.SetSliderValueMinMax(false);
  menu.OnClickConversion();
  EXPECT_EQ(Profile().DiamondNumber, 5);
  EXPECT_EQ(Profile().MiddleCurrencyNumber, 9);
  EXPECT_EQ(menu.DiamondText->text(), "5") << "the diamonds shown follow the change";
  EXPECT_EQ(menu.Currency_2->text(), "9");
  // Hiding the menu has to close the page as well, or it would still be open when the menu is
  // shown again.
  menu.gameObject().SetActive(false);
  EXPECT_FALSE(menu.ConversionShown()) << "a hidden menu closes its pages";
}

}  // namespace
