// The database's lookups, Live-mode bans, endless groups, gift offers and tower levels.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/GameStoreData.h"
#include "data/SaveManager.h"
#include "engine/core/MainLoop.h"
#include "data/PassLevelData.h"
#include "data/ProgressData.h"
#include "engine/core/Log.h"

namespace {

using fixture::DataTest;

// Works for any container of card pointers and keeps its order, so the comparisons below also fix
// the order in which lookups return cards.
std::vector<int> Numbers(const auto& cards) {
  std::vector<int> out;
  for (const auto* c : cards) out.push_back(c->CardNumber);
  return out;
}

TEST_F(DataTest, WeaponLookups) {
  EXPECT_EQ(Numbers(db->GetWeaponsOfTier(1, false)), (std::vector<int>{20001, 20005, 20009, 20016, 20020}));
  EXPECT_EQ(Numbers(db->GetWeaponsOfTier(1, true)), (std::vector<int>{20001, 20005, 20009, 20016}));  // hammer locked
  EXPECT_EQ(Numbers(db->GetWeaponsOfTier(2, false)), (std::vector<int>{20002}));
  EXPECT_EQ(Numbers(db->GetWeaponsOfRarity(0, true)), (std::vector<int>{20001, 20005, 20009, 20016}));
  EXPECT_TRUE(db->GetWeaponsOfRarity(3, false).empty());
  EXPECT_EQ(db->GetWeaponByName("Txt_Weapon_Name_Knife")->CardNumber, 20001);  // the tier-1 card
  EXPECT_EQ(db->GetWeaponByName("Txt_Weapon_Name_Coin"), nullptr);            // Money weapons have no tier list
  EXPECT_EQ(db->GetWeaponByType(WeaponType::Hammer)->CardNumber, 20016);      // the first of its type
  EXPECT_EQ(db->GetWeaponByType(WeaponType::Rocket), nullptr);
  EXPECT_TRUE(db->GetEquipedWeapons().empty());
  Equip({20005});
  // Only the card whose flag was just set is listed, and the line before the call shows that a
  // fresh store starts with none.
  EXPECT_EQ(Numbers(db->GetEquipedWeapons()), (std::vector<int>{20005}));
  // The first argument picks the list to search: 0 for weapons, 1 for props, 2 for upgrades.
  // Another value, such as 3 below, finds nothing even for a name that exists.
  EXPECT_EQ(Numbers(db->FindCardsByName(0, "Txt_Weapon_Name_Knife")), (std::vector<int>{20001, 20002}));
  EXPECT_EQ(Numbers(db->FindCardsByName(1, "Txt_Prop_Apple")), (std::vector<int>{100001}));
  EXPECT_EQ(Numbers(db->FindCardsByName(2, "Txt_LevelUp_Keen")), (std::vector<int>{106}));
  EXPECT_TRUE(db->FindCardsByName(3, "Txt_Prop_Apple").empty());
  EXPECT_EQ(db->GetCardByNumber(20005)->kind(), CardKind::Weapon);
  EXPECT_EQ(db->GetCardByNumber(30001)->EquipType, EquipType::Ring);
  // The prop exists, as FindCardsByName has just shown, but this lookup does not cover props.
  EXPECT_EQ(db->GetCardByNumber(100001), nullptr);
  EXPECT_EQ(Numbers(db->GetLockedCharacters()), (std::vector<int>{1002}));

  const engine::Color c = db->GetLevelColor(2, 0.5f);
  // The colour channels come from the level's entry, while alpha is the second argument.
  EXPECT_FLOAT_EQ(c.b, 0xF3 / 255.f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  EXPECT_FLOAT_EQ(db->GetLevelColor(9, 1.f).g, 1.f);  // outside the array: entry 0 (white)
  db->ResetCards();
}

TEST_F(DataTest, LiveModeBansCardsByNumber) {
  struct Case {
    int kind, number;
    bool single, live;
  };
  // A ban applies to a kind and number together: 100002 is banned as a prop, yet allowed under the
  // unknown kind 7. The entry "x" in the list of banned props is no number and does not disturb
  // the other two.
  const Case cases[] = {
      {1, 100002, true, false}, {1, 100005, true, false}, {1, 100017, true, true},  // "100005,100002, x"
      {0, 20009, true, false},  {0, 20001, true, true},   {2, 101, true, true},     // no upgrade bans
      {7, 100002, true, true},
  };
  for (const Case& c : cases) {
    // The same database answers for both modes, so the mode must be read at each call and not once
    // at loading.
    MatchSettings::mode = GameMode::Single;
    EXPECT_EQ(db->IsCardAllowed(c.kind, c.number), c.single) << c.number;
    MatchSettings::mode = GameMode::Live;
    EXPECT_EQ(db->IsCardAllowed(c.kind, c.number), c.live) << c.number;
  }
}

TEST_F(DataTest, EndlessGroupsSpreadOverTheWave) {
  fixture::ScriptedRandom rnd;
  db->SetRandom(&rnd);
  // Group 1: template 1, on the edge, area 250, interval 7, unit template 0, the bat.
  // Group 2: template 0, not on the edge, whole map, interval 6, unit template 1, the slime.
  rnd.values = {0.7f, 0.2f, 0.3f, 0.9f};
  // Queued numbers are added to the lower bound of each draw, so 1 and 0 give the intervals 7 and
  // 6. The first group uses five of them and the second four, because only a group on the edge
  // draws an area. An extra or reordered draw in BuildEndlessGroups shifts every value after it.
  rnd.picks = {1, 50, 1, 0, 1, 0, 0, 1, 0};
  const std::vector<WaveGroupData> groups = db->BuildEndlessGroups(12, 60);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].spawn_timing, 1);
  EXPECT_EQ(groups[1].spawn_timing, 5);  // 50 / 12 + 1, truncated
  EXPECT_EQ(groups[0].repeating, 20);
  EXPECT_TRUE(groups[0].spawn_edge_of_map);
  EXPECT_EQ(groups[0].area, 250);
  EXPECT_EQ(groups[0].repeating_interval, 7);
  EXPECT_FALSE(groups[1].spawn_edge_of_map);
  EXPECT_EQ(groups[1].area, -1);
  EXPECT_EQ(groups[1].repeating_interval, 6);
  ASSERT_EQ(groups[0].wave_units_data.size(), 1u);
  // The unit template's own minimum is 1, as checked below, so the 3 shows that the count was
  // raised in the copy.
  EXPECT_EQ(groups[0].wave_units_data[0].min_number, 3);
  EXPECT_EQ(groups[0].wave_units_data[0].max_number, 5);
  EXPECT_EQ(groups[0].wave_units_data[0].UnitData->Nubmer, 102);
  EXPECT_EQ(groups[1].wave_units_data[0].UnitData->Nubmer, 101);
  // The templates are copied, never changed.
  EXPECT_EQ(db->EndlessGroups[1].spawn_timing, 1);
  EXPECT_TRUE(db->EndlessGroups[1].wave_units_data.empty());
  EXPECT_EQ(db->EndlessUnitGroups[0].min_number, 1);

  // The number of groups is a fifth of the wave, rounded: wave 12 gives 2.4 and so two groups.
  EXPECT_TRUE(db->BuildEndlessGroups(2, 60).empty());  // 0.4 rounds to 0
  EXPECT_TRUE(db->BuildEndlessGroups(0, 60).empty());
  GameData empty;
  EXPECT_TRUE(empty.BuildEndlessGroups(12, 60).empty());  // no templates: none, with an error logged
}

class GiftOfferTest : public DataTest {
 public:
  void SetUp() override {
    // The base must run first: it creates `db` and installs a default configuration, which the one
    // with the gift then replaces.
    DataTest::SetUp();
    engine::MainLoop::ResetForTests();
    ClientStaticConfig config;
    GiftConfig gift;
    gift.Id = 7;
    gift.Rate = 50;
    gift.TypeId = GiftType::Goods;
    // Items holds pairs of a kind and an amount.
    gift.Items = {1, 100};  // 100 gold
    config.Gifts.push_back(gift);
    ClientStaticConfig::SetInstance(config);
    db->SetRandom(&rnd);
    // Keeps the callback instead of answering at once, so a test can check the state while the
    // offer is open and then play the player's reply through `answer`.
    GameData::giftPresenter = [this](const GiftConfig& g, std::function<void(int)> result) {
      shown.push_back(g.Id);
      answer = std::move(result);
    };
  }
  void TearDown() override {
    // The static hook captures `this`, so it has to be cleared before the fixture object is
    // destroyed.
    GameData::giftPresenter = nullptr;
    engine::MainLoop::ResetForTests();
    DataTest::TearDown();
  }
  fixture::ScriptedRandom rnd;
  int Gold() { return SaveManager::Instance()->state.GoldsNumber; }
  std::vector<int> shown;
  std::function<void(int)> answer;
  int successes = 0;
};

TEST_F(GiftOfferTest, AnOfferIsShownWhenTheDrawIsWithinItsRate) {
  // The gift's rate is 50: a draw of 51 misses it, and 50 itself still counts as a hit.
  rnd.picks = {51};
  db->TryOfferGift(7, [this] { ++successes; });
  EXPECT_TRUE(shown.empty());
  rnd.picks = {50};
  db->TryOfferGift(7, [this] { ++successes; });
  ASSERT_EQ(shown, std::vector<int>{7});
  answer(0);  // declined
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(successes, 0);
  // Only the reply 1 pays out and runs the success callback; the 0 before it changed nothing.
  answer(1);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(successes, 1);
}

TEST_F(GiftOfferTest, NothingHappensWithoutAConfigurationOrALockedCharacter) {
  rnd.picks = {0};
  db->TryOfferGift(99, [this] { ++successes; });  // no such gift in the configuration
  EXPECT_TRUE(shown.empty());
  // An unknown gift is turned away before any random number is drawn, so the queued 0 is still
  // there for the next call.
  EXPECT_EQ(rnd.rangeCalls, 0);
  // A stored 1 means unlocked. It leaves no locked character, and the offer is withheld even
  // though a draw of 0 would pass the rate of 50.
  engine::Store().SetInt(db->AllCharacter[1]->Keys().Lock, 1);
  db->TryOfferGift(7, [this] { ++successes; });
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(Gold(), 0);
}

TEST_F(DataTest, UnknownTowerWeaponsReadNothing) {
  std::vector<int> home(6, 0), miner(6, 0), weapon(48, 0);
  home[2] = 4;
  miner[5] = 3;
  // The array holds four levels per tower weapon, so position 4 covers entries 16 to 19, and 48
  // entries make room for 12 weapons.
  for (int j = 0; j < 4; ++j) weapon[4 * 4 + j] = 10 + j;  // 20001 is tower weapon 5 (position 4)
  weapon[0] = 99;                                           // position 0: 20069
  // Hands out pointers to the local vectors, so the hook has to be cleared before this test
  // returns.
  GameData::runTowerLevels = [&] { return GameData::RunTowerLevels{&home, &miner, &weapon}; };

  EXPECT_EQ(GameData::TowerWeaponIndex(20001), 4u);
  EXPECT_EQ(GameData::TowerWeaponIndex(20026), 11u);
  // The second argument names the source of the levels. Only 2 reads the run's arrays; other
  // sources get zeros.
  EXPECT_EQ(db->GetWeaponLevels(20001, 2), (std::array<int, 4>{10, 11, 12, 13}));
  EXPECT_EQ(db->GetHomeLevel(2, 2), 4);
  EXPECT_EQ(db->GetMinerLevel(5, 2), 3);
  EXPECT_EQ(db->GetMinerLevel(6, 2), 0);   // outside the array
  EXPECT_EQ(db->GetHomeLevel(-1, 2), 0);
  EXPECT_EQ(db->GetHomeLevel(2, 3), 0);    // another source
  EXPECT_EQ(db->GetWeaponLevels(20001, 5), (std::array<int, 4>{}));

  const auto warnings = engine::log::counters().warn.load();
  EXPECT_FALSE(GameData::TowerWeaponIndex(424242).has_value());
  EXPECT_EQ(db->GetWeaponLevels(424242, 2), (std::array<int, 4>{}));  // not the first tower weapon's 99
  // One warning from each of the two lookups of the unknown number.
  EXPECT_EQ(engine::log::counters().warn.load(), warnings + 2);
  GameData::runTowerLevels = nullptr;
  EXPECT_EQ(db->GetWeaponLevels(20001, 2), (std::array<int, 4>{}));  // no run
}

}  // namespace

namespace {

TEST_F(DataTest, SingletonsLoadOnFirstUse) {
  // Removes the database that the fixture installed, so that Instance() has to load one by itself.
  GameData::SetInstance(nullptr);
  ASSERT_NE(GameData::Instance(), nullptr);
  EXPECT_EQ(GameData::Instance()->AllWeapon.size(), 7u);
  ASSERT_NE(ItemService::Instance(), nullptr);
  EXPECT_EQ(ItemService::Instance()->Elites.size(), 1u);
  // Singletons loaded here come from the fixture folder; they are dropped after use so that no
  // later test finds them.
  ItemService::SetInstance(nullptr);

  ASSERT_NE(ProgressData::Instance(), nullptr);
  EXPECT_FLOAT_EQ(ProgressData::Instance()->EnemyScaling.Health, 1.5f);
  EXPECT_FLOAT_EQ(ProgressData::Instance()->EnemyScaling.Speed, 1.f);
  ProgressData::SetInstance(nullptr);

  const GameStoreData* store = GameStoreData::Instance();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->LowToMiddleCurrencyRatio, 100);
  ASSERT_EQ(store->PassData.size(), 2u);
  EXPECT_TRUE(store->PassData[0].IsFree);
  EXPECT_EQ(store->PassData[0].PassItemDatas[0].ItemCardType, PassRewardKind::ValueKey);
  EXPECT_TRUE(store->PassData[1].PassItemDatas[0].IsLimit);
  GameStoreData::SetInstance(nullptr);

  const PassLevelData* pass = PassLevelData::Instance();
  ASSERT_NE(pass, nullptr);
  ASSERT_EQ(pass->LevelData.size(), 2u);
  EXPECT_TRUE(pass->LevelData[0].GrantAll().empty());  // no reward handler yet
  std::vector<RewardKind> granted;
  // Replaces the reward handler with one that notes each kind and returns the value unchanged, so
  // nothing is really paid out.
  ItemData::grant = [&](const ItemData& d) {
    granted.push_back(d.ItemCardType);
    return GoodsEntry{d.ItemCardType, d.Value, nullptr};
  };
  const std::vector<GoodsEntry> goods = pass->LevelData[0].GrantAll();
  // Cleared as soon as the call is done, because the handler refers to the local `granted`.
  ItemData::grant = nullptr;
  EXPECT_EQ(granted, (std::vector<RewardKind>{RewardKind::Golds, RewardKind::Weapon}));
  ASSERT_EQ(goods.size(), 2u);
  EXPECT_EQ(goods[1].Value, 20001);
  PassLevelData::SetInstance(nullptr);
}

}  // namespace
