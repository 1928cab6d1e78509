// The weapons shipped with the game, loaded through the real loaders: the faults the loader lets
// through (tables of different lengths, stat keys no run knows, a tower weapon without the stat its
// upgrade row raises, a reordered weapon list, a new profile that cannot launch a run).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/units/RunStatCatalog.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "framework/MatchSettings.h"
#include "tests/data/ShippedAssets.h"
#include "tests/framework/StartupFixture.h"

namespace {

// The families by the number of their first tier; tier n of a family is that number + 100 (n - 1).
const std::vector<int> kFamilies = {20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009,
                                    20010, 20011, 20012, 20013, 20014, 20015, 20016, 20017, 20018,
                                    20019, 20020, 20021, 20022, 20023, 20024, 20025, 20026, 20027,
                                    20028, 20029, 20030, 20044, 20048, 20056, 20062, 20069};

const std::set<std::string> kShotTemplates = {
    "Prefabs/Projectiles/Bullet",  "Prefabs/Projectiles/Arrow",     "Prefabs/Projectiles/Fireball",
    "Prefabs/Projectiles/Laser",   "Prefabs/Projectiles/Rocket",    "Prefabs/Projectiles/Shuriken",
    "Prefabs/Projectiles/Bolt",    "Prefabs/Projectiles/Orb",       "Prefabs/Projectiles/Needle",
    "Prefabs/Projectiles/Icicle",  "Prefabs/Projectiles/Spark",     "Prefabs/Projectiles/Boomerang",
    "Prefabs/Projectiles/Pellet",  "Prefabs/Projectiles/Acid",      "Prefabs/Projectiles/Star"};

// Skills unlock at weapon levels 1, 3 and 5: one prop per skill row of the weapon page.
constexpr size_t kSkillRows = 3;
// The tower panel reads the price of row j at level L as UpgradePrices[L * 4 + j], L up to 9.
constexpr size_t kTowerPriceEntries = 40;
// The tower panel's home and miner rows go up to level 10, each level needing its own entry.
constexpr size_t kTowerLevels = 11;

bool IsLevelUpNumber(int n) { return n / 100 >= 1 && n / 100 <= 4 && n % 100 >= 1 && n % 100 <= 13; }
bool IsNameableProp(int n) { return n >= 100001 && n <= 100170; }

bool ParsesAsInt(const std::string& text, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

class ShippedWeaponsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shipped_.Load();
    db_ = shipped_.db;
    items_ = shipped_.items;
  }
  static void TearDownTestSuite() {
    items_.reset();
    db_.reset();
    shipped_.Unload();
  }
  void SetUp() override {
    ASSERT_TRUE(db_);
    for (const std::string& e : db_->loadReport().errors)
      if (e.find("Cards/Weapons/") != std::string::npos) ADD_FAILURE() << e;
  }

  static std::vector<const WeaponCard*> TierOne() {
    std::vector<const WeaponCard*> out;
    for (const WeaponCard* w : db_->AllWeapon)
      if (w->Level() == 1) out.push_back(w);
    return out;
  }

  static inline ShippedAssets shipped_;
  static inline std::shared_ptr<GameData> db_;
  static inline std::shared_ptr<ItemService> items_;
};

TEST_F(ShippedWeaponsTest, TheWeaponListKeepsItsOrderTierByTier) {
  // Run saves store a weapon by its position in this list: a reorder would give saved runs other weapons.
  std::vector<int> expected;
  for (int tier = 1; tier <= 4; ++tier)
    for (int family : kFamilies) expected.push_back(family + 100 * (tier - 1));
  std::vector<int> listed;
  for (const WeaponCard* w : db_->AllWeapon) listed.push_back(w->CardNumber);
  EXPECT_EQ(listed, expected);
}

TEST_F(ShippedWeaponsTest, EveryFamilyHasFourChainedTiersThatAgree) {
  for (int family : kFamilies) {
    SCOPED_TRACE(family);
    const WeaponCard* first = db_->FindWeapon(family);
    ASSERT_NE(first, nullptr);
    const WeaponCard* w = first;
    for (int tier = 1; tier <= 4; ++tier) {
      ASSERT_NE(w, nullptr) << "tier " << tier;
      EXPECT_EQ(w->CardNumber, family + 100 * (tier - 1));
      EXPECT_EQ(w->Level(), tier);
      // Tiers share the name, so one deploy flag and one upgrade level, and must agree on what they are.
      EXPECT_EQ(w->ItemName, first->ItemName);
      EXPECT_EQ(w->WeaponType, first->WeaponType);
      EXPECT_EQ(w->AttackType, first->AttackType);
      EXPECT_EQ(w->WeaponAttackType, first->WeaponAttackType);
      EXPECT_EQ(w->ShapeType, first->ShapeType);
      EXPECT_EQ(w->WeaponDefaultLock, first->WeaponDefaultLock);
      EXPECT_EQ(w->UnLockCondition, first->UnLockCondition);
      EXPECT_EQ(w->CardTypes, first->CardTypes);
      w = w->HigherLevelCard;
    }
    EXPECT_EQ(w, nullptr) << "a fifth tier";
  }
}

TEST_F(ShippedWeaponsTest, UpgradeTablesSkillsAndRecommendationsAreWhole) {
  std::set<std::string> iconPaths;
  for (const WeaponCard* w : db_->AllWeapon) {
    SCOPED_TRACE(w->CardNumber);
    // The weapon page takes the gold price and the fragments of one level from the same index.
    EXPECT_FALSE(w->UpgradePrices.empty());
    EXPECT_EQ(w->UpgradePrices.size(), w->UpgradeDebris.size());
    EXPECT_TRUE(std::all_of(w->UpgradePrices.begin(), w->UpgradePrices.end(), [](int p) { return p > 0; }));
    EXPECT_TRUE(std::all_of(w->UpgradeDebris.begin(), w->UpgradeDebris.end(), [](int d) { return d > 0; }));
    ASSERT_EQ(w->LevelUpProps.size(), kSkillRows);
    for (const PropCard* p : w->LevelUpProps) {
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(IsNameableProp(p->CardNumber)) << p->CardNumber;
    }
    EXPECT_NE(w->ShapeType, ItemShape::None);
    EXPECT_TRUE(iconPaths.insert(w->IconPath).second) << "icon shared: " << w->IconPath;
    if (w->Level() == 1) {
      EXPECT_GE(w->Rarity, 1);
      EXPECT_LE(w->Rarity, 3);
    }
    if (w->IsRangedWeapon()) {
      const auto path = w->Stats.find("ProjectilePrefabPath");
      ASSERT_NE(path, w->Stats.end()) << "a ranged weapon without a shot";
      EXPECT_TRUE(kShotTemplates.contains(path->get<std::string>())) << *path;
    } else {
      EXPECT_FALSE(w->Stats.contains("ProjectilePrefabPath"));
    }

    int n = 0;
    EXPECT_FALSE(w->RecommendWeapons.empty());
    for (const std::string& r : w->RecommendWeapons) {
      ASSERT_TRUE(ParsesAsInt(r, n)) << r;
      EXPECT_NE(db_->FindWeapon(n), nullptr) << r;
    }
    EXPECT_FALSE(w->RecommendProps.empty());
    for (const std::string& r : w->RecommendProps) EXPECT_TRUE(ParsesAsInt(r, n) && IsNameableProp(n)) << r;
    EXPECT_FALSE(w->RecommendLevelUps.empty());
    for (const std::string& r : w->RecommendLevelUps) EXPECT_TRUE(ParsesAsInt(r, n) && IsLevelUpNumber(n)) << r;
  }
}

TEST_F(ShippedWeaponsTest, StatKeysAreKnownToTheRun) {
  std::set<std::string> known;
  for (const RunStatDefault& d : RunStatCatalog::Defaults()) known.insert(d.key.str());
  auto checkEffects = [&](const std::vector<EffectDef>& effects, const std::string& where) {
    for (const EffectDef& e : effects) {
      // Null effects and their kinds are behaviours, not stats: their key is only their name.
      if (e.IsA(EffectKind::NullEffect)) continue;
      EXPECT_TRUE(known.contains(e.Key.str())) << where << ": effect key " << e.Key.str();
    }
  };
  for (const WeaponCard* w : db_->AllWeapon) {
    const std::string where = std::to_string(w->CardNumber);
    checkEffects(w->Effects, where);
    for (const nlohmann::json& s : w->Stats.value("ScalingStats", nlohmann::json::array()))
      EXPECT_TRUE(known.contains(s.at("StatName").get<std::string>())) << where << ": scaling stat " << s;
  }
  for (const SuitCardEffect& set : items_->Sets)
    for (const SetEffects& bonus : set.SetBonuses) checkEffects(bonus.Effects, std::string(EnumName(set.WeaponClass)));
}

TEST_F(ShippedWeaponsTest, TowerWeaponsAreOpenRangedAndCarryTheStatTheirRowRaises) {
  using Check = bool (*)(const WeaponCard&);
  const auto positive = [](const WeaponCard& w, const char* field) {
    return w.Stats.contains(field) && w.Stats[field].get<double>() > 0;
  };
  static const auto bounce = [](const WeaponCard& w) { return w.Stats.value("Bounce", 0) >= 1; };
  static const auto piercing = [](const WeaponCard& w) { return w.Stats.value("Piercing", 0) >= 1; };
  const std::map<int, Check> stat = {
      {20069,
       [](const WeaponCard& w) {
         return w.Stats.value("AdditionalCooldownMultiplier", -1.0) > 0 && w.Stats.value("AdditionalCooldownEveryXShots", -1) > 0;
       }},
      {20048, [](const WeaponCard& w) { return bounce(w); }},
      {20044, [](const WeaponCard& w) { return bounce(w); }},
      {20062, [](const WeaponCard& w) { return bounce(w); }},
      {20001, [](const WeaponCard& w) { return bounce(w); }},
      {20056, [](const WeaponCard& w) { return piercing(w); }},
      {20016, [](const WeaponCard& w) { return piercing(w); }},
      {20009, [](const WeaponCard& w) { return piercing(w); }},
      {20024, [](const WeaponCard& w) { return piercing(w); }},
      {20028, [](const WeaponCard& w) { return piercing(w); }},
      {20005, [](const WeaponCard& w) { return w.Stats.value("NbProjectiles", 0) >= 1; }},
      // The explosion row sets the run's explosion size from UpgradeValues[3]; the weapon must explode.
      {20026,
       [](const WeaponCard& w) {
         return std::any_of(w.Effects.begin(), w.Effects.end(),
                            [](const EffectDef& e) { return e.IsA(EffectKind::ExplodingEffect); });
       }},
  };
  ASSERT_EQ(stat.size(), GameData::WeaponsList.size());
  for (int number : GameData::WeaponsList) {
    SCOPED_TRACE(number);
    const WeaponCard* w = db_->FindWeapon(number);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Level(), 1);
    EXPECT_TRUE(w->IsRangedWeapon());
    EXPECT_NE(w->WeaponType, WeaponType::Money);
    EXPECT_TRUE(w->WeaponDefaultLock);
    EXPECT_TRUE(positive(*w, "coolDown") && positive(*w, "damage") && positive(*w, "maxRange"));
    ASSERT_TRUE(stat.contains(number));
    EXPECT_TRUE(stat.at(number)(*w)) << w->Stats.dump();
    // One step per level for each of the four rows.
    ASSERT_GE(w->UpgradeValues.size(), 4u);
    EXPECT_TRUE(std::all_of(w->UpgradeValues.begin(), w->UpgradeValues.begin() + 4, [](float u) { return u > 0; }));
    EXPECT_GE(w->UpgradePrices.size(), kTowerPriceEntries);
    // Ten levels of the cooldown row keep a cooldown.
    EXPECT_GT(w->Stats["coolDown"].get<double>() - 10 * w->UpgradeValues[0], 0);
  }
  // The extra-cooldown row lowers the multiplier by UpgradeValues[3] for each of its 5 levels.
  const WeaponCard* gatling = db_->FindWeapon(20069);
  EXPECT_GT(gatling->Stats["AdditionalCooldownMultiplier"].get<double>() - 5 * gatling->UpgradeValues[3], 0);
}

TEST_F(ShippedWeaponsTest, FamiliesCoverEveryTypeAttackKindAndShape) {
  std::set<WeaponType> types;
  std::set<AttackType> attacks;
  std::set<WeaponAttackType> roles;
  std::set<ItemShape> shapes;
  std::map<int, int> rarities;
  int money = 0;
  for (const WeaponCard* w : TierOne()) {
    types.insert(w->WeaponType);
    attacks.insert(w->AttackType);
    roles.insert(w->WeaponAttackType);
    shapes.insert(w->ShapeType);
    if (w->WeaponType == WeaponType::Money) ++money;
    else if (w->WeaponDefaultLock) ++rarities[w->Rarity];
  }
  EXPECT_EQ(types.size(), EnumNames<WeaponType>::kNames.size());
  EXPECT_EQ(attacks.size(), EnumNames<AttackType>::kNames.size());
  EXPECT_EQ(roles.size(), EnumNames<WeaponAttackType>::kNames.size());
  // Every shape but None has a backpack template, and each is some weapon's.
  EXPECT_EQ(shapes.size(), EnumNames<ItemShape>::kNames.size() - 1);
  EXPECT_FALSE(shapes.contains(ItemShape::None));
  EXPECT_GE(money, 1);
  EXPECT_EQ(db_->FindWeapon(20010)->WeaponType, WeaponType::Money);
  // Store offers and box draws take fragments of open weapons by rarity; rarity 1 is drawn most.
  EXPECT_GE(rarities[1], 1);
  EXPECT_GE(rarities[2], 1);
}

TEST_F(ShippedWeaponsTest, EveryWeaponClassHasSetBonusesForTwoToSixWeapons) {
  std::set<CardType> classes;
  for (const WeaponCard* w : db_->AllWeapon)
    for (CardType c : w->CardTypes) classes.insert(c);
  for (CardType c : classes) {
    SCOPED_TRACE(EnumName(c));
    EXPECT_GE(static_cast<int>(c), static_cast<int>(CardType::Primitive)) << "not a weapon class";
    EXPECT_NE(c, CardType::UnAvailable);
    const SuitCardEffect* set = items_->GetSetEffect(c);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->SetBonuses.size(), 5u);  // 2, 3, 4, 5 and 6 weapons of the class
    for (const SetEffects& bonus : set->SetBonuses) EXPECT_FALSE(bonus.Effects.empty());
  }
}

TEST_F(ShippedWeaponsTest, TowerTablesCoverEveryLevelThePanelShows) {
  ASSERT_GE(db_->HomeConfigs.size(), kTowerLevels);
  ASSERT_GE(db_->MinerConfigs.size(), kTowerLevels);
  for (size_t level = 1; level < kTowerLevels; ++level) {
    SCOPED_TRACE(level);
    const HomeConfig& home = db_->HomeConfigs[level];
    const HomeConfig& below = db_->HomeConfigs[level - 1];
    EXPECT_GT(home.HP, below.HP);
    EXPECT_GE(home.AddHP, below.AddHP);
    EXPECT_GT(home.HPPrice, 0);
    const MinerConfig& miner = db_->MinerConfigs[level];
    EXPECT_LE(miner.CollectTime, db_->MinerConfigs[level - 1].CollectTime);
    EXPECT_GT(miner.CollectTime, 0.f);
    EXPECT_GT(miner.CollectPrice, 0);
  }
}

TEST_F(ShippedWeaponsTest, LiveLimitsNameCardsOfTheirKind) {
  const GameMode before = MatchSettings::mode;
  MatchSettings::mode = GameMode::Live;
  EXPECT_FALSE(db_->IsCardAllowed(1, 100005));
  EXPECT_FALSE(db_->IsCardAllowed(1, 100017));
  EXPECT_TRUE(db_->IsCardAllowed(1, 100018));
  MatchSettings::mode = before;
  EXPECT_TRUE(db_->IsCardAllowed(1, 100017));

  auto numbers = [](const std::string& list) {
    std::vector<int> out;
    size_t start = 0;
    while (start <= list.size()) {
      const size_t comma = std::min(list.find(',', start), list.size());
      int n = 0;
      EXPECT_TRUE(ParsesAsInt(list.substr(start, comma - start), n)) << list;
      out.push_back(n);
      start = comma + 1;
    }
    return out;
  };
  for (int n : numbers(db_->LimitWeaponIds)) EXPECT_NE(db_->FindWeapon(n), nullptr) << n;
  for (int n : numbers(db_->LimitPropIds)) EXPECT_TRUE(IsNameableProp(n)) << n;
  for (int n : numbers(db_->LimitUpgradeIds)) EXPECT_TRUE(IsLevelUpNumber(n)) << n;
}

// A new profile, started as the game starts: the first tier-1 weapons open from the start are
// deployed, exactly as many as the lobby needs to launch a run and the deploy cells hold.
class NewProfileTest : public StartupTest {};

TEST_F(NewProfileTest, DeploysTheFirstOpenWeaponsUpToTheDeployCells) {
  GameData::SetInstance(nullptr);  // the start-up reads the shipped database itself
  StartupHooks::GetRandomName = [] { return std::string("Nick"); };
  InitGame::FirstEntryHousekeeping();
  const GameData* data = GameData::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->loadReport().errors.empty()) << data->loadReport().errors.front();
  const std::vector<WeaponCard*> deployed = data->GetEquipedWeapons();
  EXPECT_EQ(deployed.size(), GameData::kDeployedWeapons);
  for (const WeaponCard* w : deployed) {
    EXPECT_EQ(w->Level(), 1) << w->CardNumber;
    EXPECT_NE(w->WeaponType, WeaponType::Money) << w->CardNumber;
    EXPECT_FALSE(w->IsLock()) << w->CardNumber;
  }
  // More weapons are open than deployed; the ones deployed come first in the database's order.
  std::vector<const WeaponCard*> open;
  for (const WeaponCard* w : data->GetWeaponsOfTier(1, false)) {
    if (w->IsDefaultLock()) open.push_back(w);
  }
  ASSERT_GT(open.size(), GameData::kDeployedWeapons);
  for (size_t i = 0; i < open.size(); ++i) EXPECT_EQ(open[i]->IsEquiped(), i < GameData::kDeployedWeapons) << open[i]->CardNumber;
  // Upper tiers share the deploy flag, so every shop tier can offer weapons.
  EXPECT_TRUE(data->FindWeapon(20305)->IsEquiped());
}

}  // namespace
