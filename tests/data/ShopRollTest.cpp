// The shop rolls with a written random source: the filters of one good, the tier chances, the
// weapon/item split of a shop row, and the upgrade rolls (including the ones nothing can satisfy).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "DataFixture.h"
#include "data/ItemService.h"
#include "engine/core/Random.h"
#include "engine/services/Assets.h"
#include "engine/services/JsonReader.h"

namespace {

using fixture::Candidates;
using fixture::ScriptedRandom;

// Puts a fake run and a scripted random source behind an item service loaded from the game's JSON,
// so a test decides both the run's stats and the draws. The service is given pointers to run and
// rnd once, here, so tests change these objects in place. The pools are built once as well: a test
// that changes something the build reads has to call BuildItemPools again before it looks at a
// pool.
class ShopRollTest : public fixture::DataTest {
 public:
  void SetUp() override {
    DataTest::SetUp();
    const auto text = engine::Assets::LoadDataAsset("Singletons/ItemService");
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use items without
    // a null check.
    ASSERT_TRUE(text);
    auto loaded = ItemService::Load(nlohmann::json::parse(*text), "Singletons/ItemService.json", db.get());
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    items = std::make_unique<ItemService>(std::move(loaded).value());
    items->SetDatabase(db.get());
    items->SetRun(&run);
    items->SetRandom(&rnd);
    // 20010 is not equipped here, yet the cases expect it among the weapons: it is the Money
    // weapon, which is offered without being equipped.
    Equip({20001, 20005, 20009, 20016});
    items->BuildItemPools();
  }

  // Card numbers from 100000 up are looked up as items and lower ones as weapons, so one list can
  // mix both kinds, as {20001, 100001} does.
  std::vector<ShopItem> Goods(const std::vector<int>& numbers) {
    std::vector<ShopItem> goods;
    for (int n : numbers) {
      CardBase* c = n >= 100000 ? Prop(n) : Weapon(n);
      goods.emplace_back(c, 1, false);
    }
    return goods;
  }

  std::unique_ptr<ItemService> items;
  ScriptedRandom rnd;
};

// One roll of a single good: the state before it, the arguments of RollShopGood and the card
// numbers that may come out. The expected set is compared as a whole, so a case fails on a card
// that is missing as well as on one too many.
struct GoodCase {
  const char* name;
  ItemPoolKey type;
  // Runs after the run, the equipped weapons and the stored knife level are reset, so it states
  // only what differs from that base.
  std::function<void(ShopRollTest&)> setup;
  std::vector<int> current;
  // Goods of the previous row. An empty list is passed as a null pointer, so no case here covers a
  // previous row that exists but is empty.
  std::vector<int> other;
  std::vector<float> draws;  // float draws of the roll; 0.5 after them
  std::optional<PickupType> pickup;
  TurretFilter turrets;
  bool noDefence;
  int wave;
  std::set<int> expected;
};

constexpr ItemPoolKey W = ItemPoolKey::WEAPONS;
constexpr ItemPoolKey I = ItemPoolKey::ITEMS;
const auto kNone = [](ShopRollTest&) {};

// Filters are applied at the time of the roll: the setups change equipment, stats and owned cards
// without rebuilding the pools, and the results still follow.
TEST_F(ShopRollTest, FiltersOfOneGood) {
  const std::set<int> allWeapons = {20001, 20005, 20009, 20010, 20016};
  const std::set<int> baseItems = {100001, 100002, 100003, 100006, 100007};
  // When the filters leave nothing, a backup pool is used. It takes back goods already offered and
  // also 100004, whose prerequisite 100003 is not owned, but still refuses an owned Unique item,
  // an Astrict item at its limit and weapons the run forbids. Only when that is empty too does an
  // owned Unique item return, as 100301 does from the legendary box. In the maximum tier case,
  // both 0.5 and 0.1 would give a tier above the first at wave 11, so the result shows the limit
  // at work.
  const GoodCase cases[] = {
      {"equipped weapons and Money weapons", W, kNone, {}, {}, {}, {}, TurretFilter::None, false, 1, allWeapons},
      {"a weapon not equipped in the meta-game", W, [](ShopRollTest& t) { t.db->FindWeapon(20005)->SetIsEquiped(false); },
       {}, {}, {}, {}, TurretFilter::None, false, 1, {20001, 20009, 20010, 20016}},
      {"a weapon already in the row", W, kNone, {20001}, {}, {}, {}, TurretFilter::None, false, 1,
       {20005, 20009, 20010, 20016}},
      {"a weapon of the previous row", W, kNone, {}, {20005}, {}, {}, TurretFilter::None, false, 1,
       {20001, 20009, 20010, 20016}},
      {"no melee weapons", W, [](ShopRollTest& t) { t.run.ints["no_melee_weapons"] = 1; }, {}, {}, {}, {},
       TurretFilter::None, false, 1, {20005}},
      {"no ranged weapons", W, [](ShopRollTest& t) { t.run.ints["no_ranged_weapons"] = 1; }, {}, {}, {}, {},
       TurretFilter::None, false, 1, {20001, 20009, 20010, 20016}},
      {"the only candidate is offered again through the backup", W,
       [](ShopRollTest& t) { t.run.ints["no_melee_weapons"] = 1; }, {20005}, {}, {}, {}, TurretFilter::None, false, 1,
       {20005}},
      {"everything offered: the backup allows offered goods", W, kNone, {20001, 20005, 20009, 20010, 20016}, {}, {}, {},
       TurretFilter::None, false, 1, allWeapons},
      {"no defence weapons", W, kNone, {}, {}, {}, {}, TurretFilter::None, true, 1, {20001, 20005, 20010, 20016}},
      {"no turrets", W, kNone, {}, {}, {}, {}, TurretFilter::NoTurrets, false, 1, {20001, 20005, 20009, 20010}},
      {"turrets only", W, kNone, {}, {}, {}, {}, TurretFilter::TurretsOnly, false, 1, {20016}},
      {"class bias keeps to the owned weapons' classes", W,
       [](ShopRollTest& t) { t.run.weapons = {t.db->FindWeapon(20001)}; }, {}, {}, {0.1f}, {}, TurretFilter::None,
       false, 1, {20001, 20005}},
      {"class bias draw above the bonus", W, [](ShopRollTest& t) { t.run.weapons = {t.db->FindWeapon(20001)}; }, {},
       {}, {0.2f}, {}, TurretFilter::None, false, 1, allWeapons},
      {"class bias with no class in the pool", W, [](ShopRollTest& t) { t.run.weapons = {t.db->FindWeapon(20020)}; },
       {}, {}, {0.1f}, {}, TurretFilter::None, false, 1, allWeapons},
      {"class bias at wave index 6", W,
       [](ShopRollTest& t) {
         // The owned weapon supplies the classes to prefer. In the tier-1 pool 20001 and 20005
         // match them, so a bias that takes effect narrows five candidates to two.
         t.run.weapons = {t.db->FindWeapon(20001)};
         // The bonus is smaller than at the start of the run but not gone: a draw of 0.02 still
         // triggers the bias at index 6.
         t.run.waveIndex = 6;
       },
       {}, {}, {0.02f}, {}, TurretFilter::None, false, 1, {20001, 20005}},
      {"no class bias from wave index 7", W,
       [](ShopRollTest& t) {
         t.run.weapons = {t.db->FindWeapon(20001)};
         // The draw is 0, the lowest possible, and still gives no bias, so from this index on no
         // draw can trigger it.
         t.run.waveIndex = 7;
       },
       {}, {}, {0.f}, {}, TurretFilter::None, false, 1, allWeapons},
      {"minimum weapon tier", W, [](ShopRollTest& t) { t.run.ints["min_weapon_tier"] = 2; }, {}, {}, {}, {},
       TurretFilter::None, false, 1, {20002}},
      {"maximum weapon tier below the rolled tier", W, [](ShopRollTest& t) { t.run.ints["max_weapon_tier"] = 1; }, {},
       {}, {0.5f, 0.1f}, {}, TurretFilter::None, false, 11, allWeapons},

      {"items of tier 1", I, kNone, {}, {}, {}, {}, TurretFilter::None, false, 1, baseItems},
      {"an item already in the row", I, kNone, {100001}, {}, {}, {}, TurretFilter::None, false, 1,
       {100002, 100003, 100006, 100007}},
      {"a prerequisite owned", I, [](ShopRollTest& t) { t.run.items = {t.Prop(100003)}; }, {}, {}, {}, {},
       TurretFilter::None, false, 1, {100001, 100002, 100003, 100004, 100006, 100007}},
      {"the weapon of a level-up item at its level", I,
       [](ShopRollTest&) { engine::Store().SetInt("Txt_Weapon_Name_Knife_LevelUp", 2); }, {}, {}, {}, {},
       TurretFilter::None, false, 1, {100001, 100002, 100003, 100005, 100006, 100007}},
      {"the weapon of a level-up item not equipped", I,
       [](ShopRollTest& t) {
         // Level 2 alone would admit 100005, as the case before shows. With the knife not equipped
         // it drops out again, so both conditions must hold.
         engine::Store().SetInt("Txt_Weapon_Name_Knife_LevelUp", 2);
         t.db->FindWeapon(20001)->SetIsEquiped(false);
       },
       {}, {}, {}, {}, TurretFilter::None, false, 1, baseItems},
      {"an owned Unique item", I, [](ShopRollTest& t) { t.run.items = {t.Prop(100002)}; }, {}, {}, {}, {},
       TurretFilter::None, false, 1, {100001, 100003, 100006, 100007}},
      {"an owned Unique item is not in the backup either", I, [](ShopRollTest& t) { t.run.items = {t.Prop(100002)}; },
       {100001, 100003, 100006, 100007}, {}, {}, {}, TurretFilter::None, false, 1,
       {100001, 100003, 100004, 100006, 100007}},
      {"an owned Unique item through the last fallback only", I,
       [](ShopRollTest& t) { t.run.items = {t.Prop(100301)}; }, {}, {}, {}, PickupType::LegendaryBox,
       TurretFilter::None, false, 1, {100301}},
      {"an Astrict item below its limit", I, [](ShopRollTest& t) { t.run.items = {t.Prop(100003)}; }, {}, {}, {}, {},
       TurretFilter::None, false, 1, {100001, 100002, 100003, 100004, 100006, 100007}},
      {"an Astrict item at its limit", I, [](ShopRollTest& t) { t.run.items = {t.Prop(100003), t.Prop(100003)}; }, {},
       {}, {}, {}, TurretFilter::None, false, 1, {100001, 100002, 100004, 100006, 100007}},
      {"an Astrict item at its limit is not in the backup", I,
       [](ShopRollTest& t) { t.run.items = {t.Prop(100003), t.Prop(100003)}; }, {100001, 100002, 100004, 100006, 100007},
       {}, {}, {}, TurretFilter::None, false, 1, {100001, 100002, 100004, 100006, 100007}},
      {"the character's favoured tags", I, [](ShopRollTest& t) { t.run.character = t.db->AllCharacter[0]; }, {}, {},
       {0.5f, 0.5f, 0.01f}, {}, TurretFilter::None, false, 1, {100007}},
      {"favour draw at 0.05", I, [](ShopRollTest& t) { t.run.character = t.db->AllCharacter[0]; }, {}, {},
       {0.5f, 0.5f, 0.05f}, {}, TurretFilter::None, false, 1, baseItems},
      {"no favour without a character", I, kNone, {}, {}, {0.5f, 0.5f, 0.01f}, {}, TurretFilter::None, false, 1,
       baseItems},
      {"turret items only", I, kNone, {}, {}, {}, {}, TurretFilter::TurretsOnly, false, 1, {100006}},
      {"a legendary box gives the top tier", I, kNone, {}, {}, {}, PickupType::LegendaryBox, TurretFilter::None, false,
       1, {100301}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning a fresh value keeps the address of run, which the service was given in SetUp.
    // Stats, owned cards and wave index of the case before are gone after this.
    run = fixture::FakeRun{};
    // A setup may have cleared the equipped flag on a card of the shared database, and resetting
    // the run does not restore that.
    Equip({20001, 20005, 20009, 20016});
    // The level lives in the engine's store, outside the run, so it has to be removed separately
    // or 100005 would show up in later cases.
    engine::Store().DeleteKey("Txt_Weapon_Name_Knife_LevelUp");
    c.setup(*this);
    const std::vector<ShopItem> current = Goods(c.current);
    const std::vector<ShopItem> other = Goods(c.other);
    const std::set<int> got = Candidates(rnd, c.draws, [&] {
      // The scripted source supplies the case's float draws first. For items the favour draw comes
      // third, which is why those cases put two neutral 0.5 values before it.
      return items->RollShopGood(c.wave, c.type, current, c.other.empty() ? nullptr : &other, c.pickup, c.turrets,
                                 c.noDefence);
    });
    EXPECT_EQ(got, c.expected);
  }
}

// Checks the pools themselves, before the filters of a roll. Each change of run or mode is
// followed by a rebuild, because the pools hold what was true when they were built.
TEST_F(ShopRollTest, PoolsFollowLocksMixedRunsAndLiveBans) {
  auto numbers = [](const std::vector<CardBase*>& cards) {
    std::set<int> out;
    for (const CardBase* c : cards) out.insert(c->CardNumber);
    return out;
  };
  // Indexes start at 0, so m_TiersData[0] is tier 1 and m_TiersData[3] is tier 4.
  const auto& tier1 = items->m_TiersData[0];
  EXPECT_EQ(numbers(tier1.Pool(ItemPoolKey::ITEMS)),
            (std::set<int>{100001, 100002, 100003, 100004, 100005, 100006, 100007}));  // no UnAvailable, no locked
  EXPECT_EQ(numbers(tier1.Pool(ItemPoolKey::WEAPONS)), (std::set<int>{20001, 20005, 20009, 20010, 20016}));
  // The combined pool counts the 7 items, the 5 weapons and the 6 upgrades 101 to 106 of the tier.
  EXPECT_EQ(tier1.Pool(ItemPoolKey::ALL_ITEMS).size(), 7u + 5u + 6u);
  EXPECT_TRUE(tier1.Pool(ItemPoolKey::CONSUMABLES).empty());
  EXPECT_EQ(numbers(items->m_TiersData[1].Pool(ItemPoolKey::WEAPONS)), (std::set<int>{20002}));
  EXPECT_EQ(numbers(items->m_TiersData[3].Pool(ItemPoolKey::UPGRADES)), (std::set<int>{401}));
  // The filtered pool drops the level-up item whose weapon is not at its level yet.
  EXPECT_EQ(numbers(items->GetFilteredPool(0, ItemPoolKey::ITEMS)),
            (std::set<int>{100001, 100002, 100003, 100004, 100006, 100007}));

  run.mixRun = true;
  items->BuildItemPools();
  EXPECT_TRUE(numbers(items->m_TiersData[0].Pool(ItemPoolKey::ITEMS)).count(PropCard::kMixRunItem));

  run.mixRun = false;
  MatchSettings::mode = GameMode::Live;
  items->BuildItemPools();
  // Compared with the normal tier-1 list, live mode leaves out 100002 and 100005, and below the
  // weapon 20009.
  EXPECT_EQ(numbers(items->m_TiersData[0].Pool(ItemPoolKey::ITEMS)), (std::set<int>{100001, 100003, 100004, 100006, 100007}));
  EXPECT_FALSE(numbers(items->m_TiersData[0].Pool(ItemPoolKey::WEAPONS)).count(20009));
}

// RollTier returns a tier index from 0 to 3. One draw is compared with the chance of the top tier
// first, then with each lower one, and the first chance it does not exceed wins. The chances are
// not added up: at wave 30 a draw of 0.2501 misses tier 3 although tier 4 has a chance of its own.
TEST_F(ShopRollTest, TierChancesAtAGivenWave) {
  struct Case {
    int wave;
    float luck;
    float draw;
    int tier;
  };
  // The values fit a fixed step per wave: 0.0023 from wave 8 for tier 4, 0.02 from wave 4 for tier
  // 3 and 0.06 from wave 2 for tier 2. At wave 11 that is 4 x 0.0023 = 0.0092, 8 x 0.02 = 0.16 and
  // 10 x 0.06 = 0.6. With luck 100 tier 3 reaches 0.32 and is cut to 0.25, so 0.2 hits it and 0.26
  // does not.
  const Case cases[] = {
      // Luck 0 at wave 11: tier 4 at 0.0092, tier 3 at 0.16, tier 2 at 0.6.
      {11, 0, 0.005f, 3}, {11, 0, 0.1f, 2}, {11, 0, 0.3f, 1}, {11, 0, 0.59f, 1}, {11, 0, 0.7f, 0},
      // First waves of each tier; the chance is inclusive.
      {1, 0, 0.01f, 0}, {2, 0, 0.06f, 1}, {2, 0, 0.0601f, 0}, {4, 0, 0.02f, 2}, {7, 0, 0.0001f, 2}, {8, 0, 0.0023f, 3},
      // Caps: 0.08, 0.25, 0.6.
      {50, 0, 0.08f, 3}, {50, 0, 0.0801f, 2}, {30, 0, 0.25f, 2}, {30, 0, 0.2501f, 1}, {30, 0, 0.61f, 0},
      // Luck 100 doubles the wave part before the cap, luck -100 halves it.
      {11, 0, 0.2f, 1}, {11, 100, 0.2f, 2}, {11, 100, 0.26f, 1}, {11, 100, 0.61f, 0}, {11, -100, 0.1f, 1},
      {11, -100, 0.31f, 0}, {11, 100, 0.015f, 3},
  };
  for (const Case& c : cases) {
    run.totals["stat_luck"] = c.luck;
    rnd.values = {c.draw};
    EXPECT_EQ(items->RollTier(c.wave), c.tier) << "wave " << c.wave << " luck " << c.luck << " draw " << c.draw;
  }
}

TEST_F(ShopRollTest, ShopRowsSplitWeaponsAndItems) {
  // Turns a row into a string such as "WI", so that the order of the kinds is compared and not
  // just their number.
  auto kinds = [](const std::vector<ShopItem>& goods) {
    std::string out;
    for (const ShopItem& g : goods) out += g.Card->AsWeapon() ? 'W' : g.Card->AsProp() ? 'I' : '?';
    return out;
  };
  // No kept goods: every good is a weapon, each one different.
  std::vector<ShopItem> row = items->RollShopGoods(1, 4, {}, nullptr, false);
  EXPECT_EQ(kinds(row), "WWWW");
  std::set<const CardBase*> distinct;
  for (const ShopItem& g : row) {
    distinct.insert(g.Card);
    EXPECT_EQ(g.WaveValue, 1);
    EXPECT_FALSE(g.IsBought);
  }
  EXPECT_EQ(distinct.size(), 4u);

  // Two kept weapons, count 2, from wave 4 on: a weapon when the draw is below 0.35.
  const std::vector<ShopItem> kept = Goods({20001, 20005});
  // The wave index counts from 0, so index 4 goes with wave 5 in the calls below.
  run.waveIndex = 4;
  // 0.2 is below 0.35 and gives the weapon. The values after it are all 0.5 or more, so whichever
  // decides the second good makes it an item.
  rnd.values = {0.2f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(kinds(items->RollShopGoods(5, 2, {}, &kept, false)), "WI");
  // The bound is exclusive: a draw of exactly 0.35 gives an item.
  rnd.values = {0.35f};
  EXPECT_EQ(kinds(items->RollShopGoods(5, 1, {}, &kept, false)), "I");
  // Up to wave 3 no draw: both items.
  run.waveIndex = 2;
  // Zeros would pass a test for being below 0.35, so "II" shows that the split did not draw at
  // all.
  rnd.values = {0.f, 0.f, 0.f, 0.f};
  EXPECT_EQ(kinds(items->RollShopGoods(3, 2, {}, &kept, false)), "II");
  // One kept weapon among two kept goods leaves one weapon place.
  const std::vector<ShopItem> mixed = Goods({20001, 100001});
  EXPECT_EQ(kinds(items->RollShopGoods(3, 2, {}, &mixed, false)), "WI");
  // Without weapon slots everything is an item.
  run.ints["weapon_slot"] = 0;
  EXPECT_EQ(kinds(items->RollShopGoods(1, 3, {}, nullptr, false)), "III");
}

TEST_F(ShopRollTest, ItemChoicesAndBoxes) {
  // Tier 1 offers five items here, so four different ones can be found without the backup pool.
  const std::vector<ShopItem> choice = items->RollPropChoice(1, 4);
  ASSERT_EQ(choice.size(), 4u);
  std::set<const CardBase*> distinct;
  for (const ShopItem& g : choice) {
    ASSERT_TRUE(g.Card->AsProp());
    distinct.insert(g.Card);
  }
  EXPECT_EQ(distinct.size(), 4u);

  EXPECT_EQ(items->RollShopItem(1, PickupType::LegendaryBox)->CardNumber, 100301);
  // Goods the player has locked count as already offered: the five base items without these two
  // are what a box can hold.
  run.locked = Goods({100001, 100002});
  const std::set<int> boxed = Candidates(rnd, {}, [&] { return items->RollShopItem(1, PickupType::Box); });
  EXPECT_EQ(boxed, (std::set<int>{100003, 100006, 100007}));
}

TEST_F(ShopRollTest, UpgradeTiersFollowTheLevel) {
  struct Case {
    int level;
    std::set<int> cards;
  };
  // Levels 5, 10 and 20 move up a tier and 15 and 25 stay at the tier reached. Level 0 falls into
  // the top tier like 20 and 25, while level 1 draws from tier 1.
  const Case cases[] = {{5, {201}}, {10, {301}}, {15, {301}}, {20, {401}}, {25, {401}}, {0, {401}},
                        {1, {101, 102, 103, 104, 105, 106}}};
  for (const Case& c : cases) {
    EXPECT_EQ(Candidates(rnd, {}, [&] { return items->RollLevelUpCard(c.level); }), c.cards) << "level " << c.level;
  }
}

TEST_F(ShopRollTest, UpgradesOfCappedStatsAreDrawnAgain) {
  // Tier-1 upgrades in order: 101 melee, 102 dodge, 103 crit chance, 104 max hp, ...
  run.totals["stat_crit_chance"] = 100;
  // Picks are positions in the upgrade list. Position 2 is the crit chance card, refused twice
  // because the stat stands at 100, and position 0 then gives 101.
  rnd.picks = {2, 2, 0};
  EXPECT_EQ(items->RollLevelUpCard(1)->CardNumber, 101);
  run.totals["stat_crit_chance"] = 99.5f;
  rnd.picks = {2};
  EXPECT_EQ(items->RollLevelUpCard(1)->CardNumber, 103);

  run.totals["stat_dodge"] = 60;  // dodge_cap 60
  rnd.picks = {1, 3};
  EXPECT_EQ(items->RollLevelUpCard(1)->CardNumber, 104);
  run.ints["dodge_cap"] = 70;
  // With the cap raised to 70 a dodge of 60 has room again, so the same position 1 that was
  // refused above is accepted at once.
  rnd.picks = {1};
  EXPECT_EQ(items->RollLevelUpCard(1)->CardNumber, 102);
}

TEST_F(ShopRollTest, UpgradeRollsEndWhenNothingCanSatisfyThem) {
  // Tier 4 holds only a dodge upgrade and dodge is at its cap: the draw stands.
  run.totals["stat_dodge"] = 60;
  rnd.rangeCalls = 0;
  EXPECT_EQ(items->RollLevelUpCard(20)->CardNumber, 401);
  // A single draw shows that the roll does not retry when each card of the tier is capped.
  // Retrying would never end here.
  EXPECT_EQ(rnd.rangeCalls, 1);

  // Four choices from one card: each later slot gives up after 50 rejected draws.
  rnd.rangeCalls = 0;
  const auto four = items->RollLevelUpChoices(20, {});
  for (const LevelUpCard* c : four) EXPECT_EQ(c->CardNumber, 401);
  // The first slot takes 401 with one draw. Each of the other three makes one draw and 50 more,
  // then keeps the duplicate: 1 + 3 x 51 = 154.
  EXPECT_EQ(rnd.rangeCalls, 1 + 3 * 51);

  // No upgrades at all: nothing, and no endless loop.
  ItemService empty;
  empty.SetDatabase(db.get());
  empty.SetRun(&run);
  empty.SetRandom(&rnd);
  EXPECT_EQ(empty.RollLevelUpCard(3), nullptr);
  for (const LevelUpCard* c : empty.RollLevelUpChoices(3, {})) EXPECT_EQ(c, nullptr);
  EXPECT_EQ(empty.RollShopGood(1, ItemPoolKey::ITEMS, {}, nullptr, std::nullopt, TurretFilter::None, false), nullptr);
  // A good that cannot be rolled is left out of the row, while a single roll reports the same
  // failure as null.
  EXPECT_TRUE(empty.RollShopGoods(1, 4, {}, nullptr, false).empty());
}

// Uses the real generator with a fixed seed, so the rejection loop meets varied draws but a
// failure can be repeated.
TEST_F(ShopRollTest, FourUpgradeChoicesAreDistinctAndAvoidThePreviousOnes) {
  engine::Random seeded(1234);
  EngineRandomSource source(seeded);
  items->SetRandom(&source);
  for (int attempt = 0; attempt < 20; ++attempt) {
    // These are 101 and 102. Six tier-1 upgrades less two leave exactly four, so each attempt must
    // return the same set, in whatever order. The last slot accepts only one card of six and
    // depends on the redraws.
    const std::vector<const LevelUpCard*> avoid = {db->AllLevelUpCards[0], db->AllLevelUpCards[1]};
    const auto four = items->RollLevelUpChoices(1, avoid);
    std::set<int> got;
    for (const LevelUpCard* c : four) got.insert(c->CardNumber);
    EXPECT_EQ(got, (std::set<int>{103, 104, 105, 106}));
  }
}

TEST_F(ShopRollTest, SetsAndTierSprites) {
  ASSERT_NE(items->GetSetEffect(CardType::Blade), nullptr);
  EXPECT_EQ(items->GetSetEffect(CardType::Blade)->SetBonuses.size(), 5u);
  EXPECT_EQ(items->GetSetEffect(CardType::Gun), nullptr);
  ASSERT_EQ(items->Elites.size(), 1u);
  EXPECT_EQ(items->Elites[0]->Name, "BigSlime");
  // The first argument chooses between the Head and Mask sprites. The tier index counts from 0, so
  // 2 gives Head3, and values outside the range are held at the ends: -1 gives Head1 and 9 gives
  // Head4.
  EXPECT_EQ(items->GetTierSprite(true, -1), "Sprites/UI/Head1");
  EXPECT_EQ(items->GetTierSprite(true, 2), "Sprites/UI/Head3");
  EXPECT_EQ(items->GetTierSprite(true, 9), "Sprites/UI/Head4");
  EXPECT_EQ(items->GetTierSprite(false, 3), "Sprites/UI/Mask2");
}

}  // namespace
