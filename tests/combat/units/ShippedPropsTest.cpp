// The items shipped with the game, read through the real loader: their numbers and order, the
// items other parts of the game name by number, the effect kinds and stat keys they use, the
// shop tiers, and that each one goes onto a run and comes off again without a trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RunDataFixture.h"
#include "combat/units/RunStatCatalog.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "data/EffectDef.h"
#include "engine/services/Assets.h"

namespace {

using rundata::RunDataTest;

constexpr int kFirstProp = 100001;
constexpr int kLastProp = 100180;

// Every effect of a list and, depth first, the effects nested in it (a structure's own effects).
void ForEachEffect(const std::vector<EffectDef>& list, const std::function<void(const EffectDef&)>& visit) {
  for (const EffectDef& e : list) {
    visit(e);
    ForEachEffect(e.Effects, visit);
  }
}

bool HasTag(const CardBase& card, CardType type) {
  return std::find(card.CardTypes.begin(), card.CardTypes.end(), type) != card.CardTypes.end();
}

std::string Text(const engine::Name& n) { return n.valid() ? n.str() : std::string(); }

// What a fresh run's stat dictionary holds under a key (nullptr: not a key of the dictionary).
const RunStatDefault* DefaultOf(const std::string& key) {
  for (const RunStatDefault& d : RunStatCatalog::Defaults())
    if (d.key.str() == key) return &d;
  return nullptr;
}
bool IsIntKey(const std::string& key) {
  const RunStatDefault* d = DefaultOf(key);
  return d && d->kind == RunStatKind::Int;
}
bool IsListKey(const std::string& key) {
  const RunStatDefault* d = DefaultOf(key);
  return d && d->kind != RunStatKind::Int;
}
bool IsBonusKey(const std::string& key) {
  const auto keys = RunStatCatalog::BonusKeys();
  return std::any_of(keys.begin(), keys.end(), [&](StatKey k) { return k.str() == key; });
}
bool IsLinkedKey(const std::string& key) {
  const auto keys = RunStatCatalog::LinkedKeys();
  return std::any_of(keys.begin(), keys.end(), [&](StatKey k) { return k.str() == key; });
}

// The stat keys an effect reads or writes in the run's dictionary, each with what it must be
// there; an empty list for the effects that only the weapons and the arena read.
struct KeyUse {
  std::string key;
  enum Need { Int, List, Bonus, Linked, IntOrSource } need;
};
std::vector<KeyUse> KeysOf(const EffectDef& e) {
  using K = EffectKind;
  const std::string key = Text(e.Key), custom = Text(e.CustomKey);
  std::vector<KeyUse> uses;
  if (e.IsA(K::LevelUpEffect) || e.IsA(K::NullEffect) || e.Kind == K::MixEffect) {
    // Weapon rewards and weapon-only effects: their keys name weapon properties.
  } else if (e.IsA(K::StructureEffect)) {
    uses.push_back({"structures", KeyUse::List});
  } else if (e.Kind == K::StatEffect || e.Kind == K::WeaponEffect) {
    // An entry keyed by its own list ("gold_on_crit_kill") counts by its value alone.
    uses.push_back({e.TextField("EffectKey"), KeyUse::List});
    if (key != e.TextField("EffectKey")) uses.push_back({key, KeyUse::Int});
  } else if (e.Kind == K::StatWithMaxEffect || e.Kind == K::ChanceStatDamageEffect) {
    uses.push_back({custom, KeyUse::List});
    if (!key.empty()) uses.push_back({key, KeyUse::Int});
  } else if (e.Kind == K::ConvertStatEffect) {
    uses.push_back({e.TextField("EffectKey"), KeyUse::List});
    uses.push_back({key, KeyUse::Int});
    uses.push_back({e.TextField("ToStat"), KeyUse::Bonus});
  } else if (e.Kind == K::GainStatForEveryStatEffect) {
    uses.push_back({key, KeyUse::Linked});
    uses.push_back({e.TextField("StatScaled"), KeyUse::IntOrSource});
  } else if (e.Kind == K::StatGainsModificationEffect) {
    for (const auto& s : e.Fields.at("StatsModified")) uses.push_back({"gain_" + s.get<std::string>(), KeyUse::Int});
  } else if (e.IsA(K::ProjectileEffect) || e.Kind == K::ItemExplodingEffect || e.Kind == K::StartingItemEffect ||
             e.Kind == K::RemoveSpeedEffect || e.Kind == K::BurnChanceEffect) {
    uses.push_back({key, KeyUse::List});
  } else if (e.Kind == K::ClassBonusEffect) {
    uses.push_back({"weapon_class_bonus", KeyUse::List});
  } else if (!custom.empty() || e.Storage == EffectStorage::KEY_VALUE) {
    uses.push_back({custom, KeyUse::List});
  } else {
    uses.push_back({key, KeyUse::Int});  // a stat change, a replacement, a cap, a heal
  }
  return uses;
}

template <typename T>
size_t SizeOf(PlayerRunData& run, StatKey key) {
  const auto* list = run.GetList<EffectList<T>>(key);
  return list ? list->size() : 0;
}
size_t ListSize(PlayerRunData& run, const RunStatDefault& d) {
  using L = RunListType;
  switch (d.list) {
    case L::Effect: return SizeOf<Effect>(run, d.key);
    case L::StatEffect: return SizeOf<StatEffect>(run, d.key);
    case L::ItemExplodingEffect: return SizeOf<ItemExplodingEffect>(run, d.key);
    case L::GainStatForEveryStatEffect: return SizeOf<GainStatForEveryStatEffect>(run, d.key);
    case L::ChanceStatDamageEffect: return SizeOf<ChanceStatDamageEffect>(run, d.key);
    case L::ProjectileEffect: return SizeOf<ProjectileEffect>(run, d.key);
    case L::ClassBonusEffect: return SizeOf<ClassBonusEffect>(run, d.key);
    case L::ConvertStatEffect: return SizeOf<ConvertStatEffect>(run, d.key);
    case L::StructureEffect: return SizeOf<StructureEffect>(run, d.key);
    case L::LevelUpEffect: return SizeOf<LevelUpEffect>(run, d.key);
    case L::WeaponEffect: return SizeOf<WeaponEffect>(run, d.key);
    case L::None: return 0;
  }
  return 0;
}

class ShippedProps : public RunDataTest {
 protected:
  void SetUp() override {
    RunDataTest::SetUp();
    engine::SetStore(engine::MakeMemoryStore());
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    auto loaded = GameData::LoadFromPath("Singletons/GameData");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    shipped = std::make_shared<GameData>(std::move(loaded).value());
    GameData::SetInstance(shipped);
    items->SetDatabase(shipped.get());
  }
  void TearDown() override {
    engine::Assets::SetRoot("");
    RunDataTest::TearDown();
  }
  const PropCard* Find(int number) const {
    const CardBase* c = shipped->FindProp(number);
    return c ? c->AsProp() : nullptr;
  }
  // Offered by the shop to anyone: open from the start, not kept out of the pools, needing no
  // weapon upgrade and no other item first.
  static bool OfferedToAnyone(const PropCard& p) {
    return p.PropDefaultLock && !HasTag(p, CardType::UnAvailable) && !p.LevelUpGate && !p.FrontCard;
  }

  std::shared_ptr<GameData> shipped;
};

// Saved runs store an item as its position in AllProp, so the list is every number in order and
// each card sits at its own position; an item file that fails to load shows here too.
TEST_F(ShippedProps, EveryNumberLoadsInItsPinnedPlace) {
  for (const std::string& line : shipped->loadReport().errors)
    EXPECT_EQ(line.find("Cards/Props/"), std::string::npos) << line;
  for (const std::string& line : shipped->loadReport().warnings)
    EXPECT_EQ(line.find("Cards/Props/"), std::string::npos) << line;
  ASSERT_EQ(shipped->AllProp.size(), static_cast<size_t>(kLastProp - kFirstProp + 1));
  for (size_t i = 0; i < shipped->AllProp.size(); ++i) {
    EXPECT_EQ(shipped->AllProp[i]->CardNumber, kFirstProp + static_cast<int>(i)) << "position " << i;
    EXPECT_EQ(shipped->AllProp[i]->ID, static_cast<int>(i));
  }
  std::set<std::string> names, icons;
  for (const CardBase* c : shipped->AllProp) {
    EXPECT_TRUE(names.insert(c->ItemName).second) << c->CardNumber << " repeats the name " << c->ItemName;
    EXPECT_TRUE(icons.insert(c->IconPath).second) << c->CardNumber << " repeats the icon " << c->IconPath;
    EXPECT_EQ(c->IconPath.rfind("Sprites/Props/", 0), 0u) << c->CardNumber;
  }
}

// A character without weapon slots is recommended a fixed list of items: each must exist and be
// of use without a weapon, and be on offer.
TEST_F(ShippedProps, ItemsRecommendedWithoutWeaponSlotsWorkWithoutWeapons) {
  local->SetStat(RunStats::WeaponSlot, 0);
  PlayerRunData::WaveIndex = 10;  // past the early harvesting rule
  std::vector<int> recommended;
  for (CardBase* c : shipped->AllProp)
    if (local->IsCardRecommended(*c)) recommended.push_back(c->CardNumber);
  EXPECT_EQ(recommended.size(), 34u);
  for (int n : recommended) {
    const PropCard* p = Find(n);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(OfferedToAnyone(*p) || p->FrontCard) << n;
    EXPECT_FALSE(p->LevelUpGate) << n << " is a weapon skill";
    ForEachEffect(p->Effects, [&](const EffectDef& e) {
      EXPECT_NE(e.Kind, EffectKind::WeaponEffect) << n << " only changes weapons";
      EXPECT_NE(e.Kind, EffectKind::ClassBonusEffect) << n << " only changes weapons";
    });
  }
}

TEST_F(ShippedProps, ItemsNamedByNumberHaveTheirRoles) {
  // Every Live run starts owning it: one copy is the most a run may hold.
  const PropCard* live = Find(100123);
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(HasTag(*live, CardType::Unique));
  EXPECT_FALSE(live->Effects.empty());

  // The mixed-run item: open only in mixed runs, one copy, and it names the run's two characters.
  const PropCard* mix = Find(PropCard::kMixRunItem);
  ASSERT_NE(mix, nullptr);
  EXPECT_FALSE(mix->PropDefaultLock);
  EXPECT_TRUE(HasTag(*mix, CardType::Unique));
  std::set<bool> other;
  for (const EffectDef& e : mix->Effects)
    if (e.Kind == EffectKind::MixEffect) other.insert(e.value != 0);
  EXPECT_EQ(other, (std::set<bool>{false, true}));

  // Taking it gives the starting weapon again (the game does that by its number): its own
  // effects must change nothing else.
  const PropCard* twin = Find(100171);
  ASSERT_NE(twin, nullptr);
  ASSERT_FALSE(twin->Effects.empty());
  for (const EffectDef& e : twin->Effects) EXPECT_EQ(e.Kind, EffectKind::NullEffect);
  EXPECT_FALSE(HasTag(*twin, CardType::UnAvailable));

  // The Live limit list bans 100005 and 100017 and lets 100018 through: the first two change the
  // arena the rivals share (more enemies, structures), the third does not.
  const auto changesArena = [](const PropCard& p) {
    bool found = false;
    ForEachEffect(p.Effects, [&](const EffectDef& e) {
      found = found || e.IsA(EffectKind::StructureEffect) || Text(e.Key) == "number_of_enemies";
    });
    return found;
  };
  for (int n : {100005, 100017, 100018}) ASSERT_NE(Find(n), nullptr) << n;
  EXPECT_TRUE(changesArena(*Find(100005)));
  EXPECT_TRUE(changesArena(*Find(100017)));
  EXPECT_FALSE(changesArena(*Find(100018)));
}

TEST_F(ShippedProps, EveryEffectKindIsUsed) {
  std::set<EffectKind> used;
  for (const CardBase* c : shipped->AllProp) ForEachEffect(c->Effects, [&](const EffectDef& e) { used.insert(e.Kind); });
  for (size_t i = 0; i < EnumCount<EffectKind>(); ++i) {
    const auto kind = static_cast<EffectKind>(i);
    EXPECT_TRUE(used.count(kind)) << EnumName(kind) << " is used by no item";
  }
}

// A key the dictionary does not hold reads as 0 with an error every time, and a temporary or
// linked stat on a key outside its table is lost.
TEST_F(ShippedProps, EveryStatKeyIsKnownToTheRun) {
  std::set<std::string> used;
  for (const CardBase* c : shipped->AllProp) {
    ForEachEffect(c->Effects, [&](const EffectDef& e) {
      for (const KeyUse& u : KeysOf(e)) {
        const std::string where = std::to_string(c->CardNumber) + " " + std::string(EnumName(e.Kind)) + " '" + u.key + "'";
        switch (u.need) {
          case KeyUse::Int: EXPECT_TRUE(IsIntKey(u.key)) << where; break;
          case KeyUse::List: EXPECT_TRUE(IsListKey(u.key)) << where; break;
          case KeyUse::Bonus: EXPECT_TRUE(IsBonusKey(u.key)) << where; break;
          case KeyUse::Linked: EXPECT_TRUE(IsLinkedKey(u.key)) << where; break;
          case KeyUse::IntOrSource:
            EXPECT_TRUE(IsIntKey(u.key) || u.key == "materials" || u.key == "structure" || u.key == "living_enemy") << where;
            break;
        }
        used.insert(u.key);
      }
      // Temporary stats go through the wave-bonus table.
      const std::string list = e.TextField("EffectKey");
      if (list.rfind("temp_stats_", 0) == 0) EXPECT_TRUE(IsBonusKey(Text(e.Key))) << c->CardNumber;
      if (Text(e.CustomKey) == "stats_next_wave") EXPECT_TRUE(IsBonusKey(Text(e.Key))) << c->CardNumber;
    });
  }
  // Most of the run's stats can be changed by some item.
  size_t ints = 0, reached = 0;
  for (const RunStatDefault& d : RunStatCatalog::Defaults()) {
    if (d.kind != RunStatKind::Int) continue;
    ++ints;
    reached += used.count(d.key.str());
  }
  EXPECT_GT(reached * 2, ints) << reached << " of " << ints << " stats";
}

// Structures and shots name templates the arena registers, and items give only cards every
// content set has: the twelve tower weapons, the 52 level-up cards, items of this list.
TEST_F(ShippedProps, TemplatesAndGivenCardsAreOnesTheGameHas) {
  const std::set<std::string> structures = {"Turret", "FlameTurret", "Garden", "LandMine", "WanderingBot"};
  const std::set<std::string> shots = {"Bullet", "Arrow", "Fireball", "Laser", "Rocket", "Shuriken", "Bolt", "Orb",
                                       "Needle", "Icicle", "Spark", "Boomerang", "Pellet", "Acid", "Star"};
  const std::set<int> towerWeapons = {20069, 20048, 20044, 20062, 20001, 20056, 20005, 20016, 20009, 20024, 20028, 20026};
  const auto shotOk = [&](const nlohmann::json& stats) {
    if (!stats.contains("ProjectilePrefabPath")) return true;
    const std::string path = stats.at("ProjectilePrefabPath").get<std::string>();
    return path.rfind("Prefabs/Projectiles/", 0) == 0 && shots.count(path.substr(20));
  };
  std::set<std::string> placed;
  for (const CardBase* c : shipped->AllProp) {
    ForEachEffect(c->Effects, [&](const EffectDef& e) {
      const std::string at = std::to_string(c->CardNumber);
      if (e.IsA(EffectKind::StructureEffect)) {
        const std::string path = e.TextField("PrefabPath");
        ASSERT_EQ(path.rfind("Prefabs/Structures/", 0), 0u) << at;
        EXPECT_TRUE(structures.count(path.substr(19))) << at << " " << path;
        placed.insert(path.substr(19));
        EXPECT_GE(e.value, 1) << at << " places no structure";
      }
      for (const char* field : {"Stats", "WeaponStats", "weaponStats"}) {
        const auto it = e.Fields.find(field);
        if (it != e.Fields.end()) EXPECT_TRUE(shotOk(*it)) << at << " " << it->dump();
      }
      if (e.Kind == EffectKind::ProjectileEffect || e.Kind == EffectKind::AlienEyesEffect ||
          e.Kind == EffectKind::ProjectilesOnHitEffect || e.Kind == EffectKind::TurretEffect) {
        const char* field = e.Kind == EffectKind::ProjectilesOnHitEffect ? "weaponStats"
                            : e.Kind == EffectKind::TurretEffect         ? "Stats"
                                                                         : "WeaponStats";
        const bool spawns = e.BoolField("IsSpawning");
        if (!spawns) EXPECT_TRUE(e.Fields.at(field).contains("ProjectilePrefabPath")) << at << " shoots nothing";
      }
      if (e.Kind == EffectKind::StartingItemEffect) {
        const int n = e.IntField("ItemNumber");
        switch (e.EnumField("ItemType", ItemPoolKey::ALL_ITEMS)) {
          case ItemPoolKey::WEAPONS: EXPECT_TRUE(towerWeapons.count(n)) << at << " gives weapon " << n; break;
          case ItemPoolKey::UPGRADES: EXPECT_TRUE(n / 100 >= 1 && n / 100 <= 4 && n % 100 >= 1 && n % 100 <= 13) << at; break;
          case ItemPoolKey::ITEMS: EXPECT_TRUE(n >= kFirstProp && n <= kLastProp) << at; break;
          default: ADD_FAILURE() << at << " gives a card of no kind";
        }
      }
    });
  }
  EXPECT_EQ(placed, structures);
}

// Every tier has items on offer from the first run, and a higher tier costs more.
TEST_F(ShippedProps, EveryTierIsOnOfferAndCostsMoreThanTheOneBelow) {
  std::map<int, std::vector<int>> prices;
  std::map<int, int> offered, limited, unique, prerequisite;
  for (const CardBase* c : shipped->AllProp) {
    const PropCard* p = c->AsProp();
    ASSERT_TRUE(p->PropLevel >= 1 && p->PropLevel <= 4) << p->CardNumber;
    prices[p->PropLevel].push_back(p->BasePropPrice);
    offered[p->PropLevel] += OfferedToAnyone(*p);
    if (HasTag(*p, CardType::Astrict)) {
      EXPECT_GE(p->NumberLimit, 1) << p->CardNumber << " is limited to no copy";
      ++limited[0];
    }
    unique[0] += HasTag(*p, CardType::Unique);
    if (p->FrontCard) {
      ++prerequisite[0];
      const PropCard* before = Find(*p->FrontCard);
      ASSERT_NE(before, nullptr) << p->CardNumber << " needs a missing item";
      EXPECT_TRUE(OfferedToAnyone(*before)) << p->CardNumber << " needs an item that is never offered";
    }
  }
  double last = 0;
  for (int tier = 1; tier <= 4; ++tier) {
    EXPECT_GE(offered[tier], 5) << "tier " << tier;
    double sum = 0;
    for (int price : prices[tier]) {
      EXPECT_GE(price, 1);
      sum += price;
    }
    const double mean = sum / static_cast<double>(prices[tier].size());
    EXPECT_GT(mean, last) << "tier " << tier;
    last = mean;
  }
  EXPECT_GE(limited[0], 1);
  EXPECT_GE(unique[0], 1);
  EXPECT_GE(prerequisite[0], 1);

  items->BuildItemPools();
  for (int tier = 0; tier < ItemService::kTierCount; ++tier)
    EXPECT_FALSE(items->GetFilteredPool(tier, ItemPoolKey::ITEMS).empty()) << "tier " << tier + 1;
}

// Buying and selling any item leaves the run as it was, without an error on the way.
TEST_F(ShippedProps, EachItemComesOffTheRunWithoutATrace) {
  for (CardBase* c : shipped->AllProp) {
    local->ResetRun(false);
    const uint64_t errors = engine::log::counters().error.load();
    local->ApplyCard(c, -1);
    local->UnapplyCard(c, -1);
    EXPECT_EQ(engine::log::counters().error.load(), errors) << c->CardNumber << " logged an error";
    for (const RunStatDefault& d : RunStatCatalog::Defaults()) {
      if (d.kind == RunStatKind::Int) {
        EXPECT_EQ(local->GetInt(d.key), d.value) << c->CardNumber << " left " << d.key.str();
      } else if (d.kind == RunStatKind::EffectList) {
        EXPECT_EQ(ListSize(*local, d), 0u) << c->CardNumber << " left an effect in " << d.key.str();
      }
    }
  }
}

}  // namespace
