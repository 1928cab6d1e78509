/*
 * Builds the card pools of a run and draws shop goods, item choices and upgrades from them, and
 * works out prices. BuildItemPools has to run first, since the rolls read the tier lists it fills.
 * A shop roll picks a tier, copies that tier's list into the scratch members, strikes cards out by
 * rule and picks one of the rest. Those scratch lists are shared by the rolls, so one roll must
 * end before another starts on the same object. The database, run and random source are looked up
 * on each use, and stats are read from the run by interned name.
 */
#include "data/ItemService.h"

#include <algorithm>
#include <cmath>

#include "data/DataReader.h"
#include "data/GameData.h"
#include "data/RandomSource.h"
#include "data/RunView.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace {

// The stat keys the rolls and prices read, interned once.
struct ShopStats {
  engine::Name luck{"stat_luck"};
  engine::Name dodge{"stat_dodge"};
  engine::Name critChance{"stat_crit_chance"};
  engine::Name dodgeCap{"dodge_cap"};
  engine::Name itemsPrice{"items_price"};
  engine::Name weaponsPrice{"weapons_price"};
  engine::Name inflation{"inflation"};
  engine::Name recyclingGains{"recycling_gains"};
  engine::Name weaponSlot{"weapon_slot"};
  engine::Name noMelee{"no_melee_weapons"};
  engine::Name noRanged{"no_ranged_weapons"};
  engine::Name minWeaponTier{"min_weapon_tier"};
  engine::Name maxWeaponTier{"max_weapon_tier"};
};
// Built on the first call, so the names are interned when a roll or price first needs them and not
// during static initialisation.
const ShopStats& S() {
  static const ShopStats stats;
  return stats;
}

// Removes the first occurrence of `card`.
void RemoveOne(std::vector<CardBase*>& list, const CardBase* card) {
  const auto it = std::find(list.begin(), list.end(), card);
  if (it != list.end()) list.erase(it);
}

bool Contains(const std::vector<CardBase*>& list, const CardBase* card) {
  return std::find(list.begin(), list.end(), card) != list.end();
}

// One type in common is enough; an empty `classes` matches no card.
bool SharesClass(const CardBase& card, const std::vector<CardType>& classes) {
  return std::any_of(card.CardTypes.begin(), card.CardTypes.end(), [&classes](CardType t) {
    return std::find(classes.begin(), classes.end(), t) != classes.end();
  });
}

}  // namespace

ItemService::ItemService() {
  // BuildItemPools assigns the same four tiers again, so a change to these numbers has to be made
  // in both places.
  m_TiersData = {TierItemPool(0, 1, 0, 1), TierItemPool(0, 0, 0.06f, 0.6f), TierItemPool(2, 0, 0.02f, 0.25f),
                 TierItemPool(6, 0, 0.0023f, 0.08f)};
}

engine::Result<ItemService> ItemService::LoadFromAsset(const nlohmann::json& json) {
  return Load(json, Path() + ".json", GameData::Instance());
}

void ItemService::Read(DataReader& r) {
  // The document's "Elites" holds monster numbers, so it is read into EliteNumbers; Load then
  // turns them into the pointers in Elites.
  r.Field("Elites", EliteNumbers);
  r.Field("PickPrefabe", PickPrefabe);
  r.Field("PickupItem", PickupItem);
  r.Field("Sets", Sets);
  r.Field("StatMaxHpSprite", StatMaxHpSprite);
  r.Field("BoxSprite", BoxSprite);
  r.Field("LegendaryBoxSprite", LegendaryBoxSprite);
  r.Field("GoldsSprite", GoldsSprite);
  r.Field("DiamondSprite", DiamondSprite);
  r.Field("StrengthSprite", StrengthSprite);
  r.Field("ShopNPC", ShopNPC);
  r.Field("LevelNPC", LevelNPC);
  r.Field("GhostBurningParticles", GhostBurningParticles);
  r.Field("TorchBurningParticles", TorchBurningParticles);
  r.Field("RunSmoke", RunSmoke);
  r.Field("FreezingParticle", FreezingParticle);
  r.Field("BurningParticles", BurningParticles);
  r.Field("LevelHeadBackground", LevelHeadBackground);
  r.Field("LevelMaskBackground", LevelMaskBackground);
  r.Field("LockSprite", LockSprite);
  r.Field("UnlockSprite", UnlockSprite);
  r.Field("ForkSprite", ForkSprite);
  r.Field("PropSprites", PropSprites);
}

// Resolves elites after the document is read. A number without a monster is logged and skipped, so
// the load still succeeds, and an index into Elites need not match the same index into
// EliteNumbers. With a null `db` no number resolves and Elites stays empty.
engine::Result<ItemService> ItemService::Load(const nlohmann::json& json, const std::string& file, const GameData* db) {
  engine::Result<ItemService> read = ReadDataDocument<ItemService>(json, file);
  if (!read) return read;
  ItemService& service = read.value();
  for (size_t i = 0; i < service.EliteNumbers.size(); ++i) {
    MonsterSettings* m = db ? db->FindMonster(service.EliteNumbers[i]) : nullptr;
    if (m) service.Elites.push_back(m);
    else engine::log::Error("{}: field Elites[{}]: no monster numbered {} (left out)", file, i, service.EliteNumbers[i]);
  }
  return read;
}

// In these three a pointer that was set wins. Otherwise the global one is asked for at each call
// and not stored, so a run that starts or ends later is seen by the next roll.
const GameData* ItemService::database() const { return db_ ? db_ : GameData::Instance(); }
const RunView* ItemService::run() const { return run_ ? run_ : RunView::Local(); }
RandomSource& ItemService::random() const { return random_ ? *random_ : RandomSource::Global(); }

CardBase* ItemService::Pick(const std::vector<CardBase*>& cards) {
  // The list size is passed as the upper bound, so this relies on Range leaving that bound out; an
  // empty list would be indexed out of bounds.
  return cards[static_cast<size_t>(random().Range(0, static_cast<int>(cards.size())))];
}

// Sorts the cards that are unlocked and allowed into tiers by their level. It runs from a clean
// array, so a second call does not add the same cards twice.
void ItemService::BuildItemPools() {
  m_TiersData = {TierItemPool(0, 1, 0, 1), TierItemPool(0, 0, 0.06f, 0.6f), TierItemPool(2, 0, 0.02f, 0.25f),
                 TierItemPool(6, 0, 0.0023f, 0.08f)};
  const GameData* db = database();
  if (!db) {
    engine::log::Error("No game database: the shop pools stay empty");
    return;
  }
  auto add = [this](CardBase* card, ItemPoolKey key) {
    // Levels count from 1 and tiers from 0: a level 4 card goes to index 3, while level 0 or 5 is
    // logged and left out.
    const int tier = card->Level() - 1;
    if (tier < 0 || tier >= kTierCount) {
      engine::log::Error("Card {} ({}) has tier {}, outside 1 to {}; it is not offered", card->CardNumber,
                         card->ItemName, card->Level(), kTierCount);
      return;
    }
    m_TiersData[static_cast<size_t>(tier)].Pool(ItemPoolKey::ALL_ITEMS).push_back(card);
    m_TiersData[static_cast<size_t>(tier)].Pool(key).push_back(card);
  };
  for (PropCard* p : db->AllProp) {
    // The first argument of IsCardAllowed tells the kinds apart: 1 here for items, 0 for weapons
    // and 2 for upgrades below. The numbers overlap the loops' order in no way, so keep each with
    // its own list.
    if (p->IsLock() || p->HasCardType(CardType::UnAvailable) || !db->IsCardAllowed(1, p->CardNumber)) continue;
    add(p, ItemPoolKey::ITEMS);
  }
  for (WeaponCard* w : db->AllWeapon) {
    if (w->IsLock() || !db->IsCardAllowed(0, w->CardNumber)) continue;
    add(w, ItemPoolKey::WEAPONS);
  }
  for (LevelUpCard* l : db->AllLevelUpCards) {
    // LevelUpCard answers false to IsLock, so for upgrades the allow list is what decides.
    if (l->IsLock() || !db->IsCardAllowed(2, l->CardNumber)) continue;
    add(l, ItemPoolKey::UPGRADES);
  }
}

// Tests one random value against the threshold of each tier, from the highest down. Because the
// value is shared, a tier's real share is its threshold less that of the tier above: thresholds of
// 0.05 and 0.20 give the lower one 15%. Rolling anew for each tier would change the odds.
int ItemService::RollTier(int wave) {
  const float v = random().Value();
  const RunView* r = run();
  const float luck = r ? r->GetStat(S().luck) : 0.f;
  const float a = luck * 0.01f;
  for (int i = kTierCount - 1; i >= 0; --i) {
    const TierItemPool& tier = m_TiersData[static_cast<size_t>(i)];
    const float x = std::max(0.f, (static_cast<float>(wave) - 1.f - tier.MinWave) * tier.WaveBonusChance);
    // Positive luck multiplies the wave bonus and negative luck divides it, so the bonus shrinks
    // but never turns negative. Luck 100 doubles it, luck -100 halves it. The base chance is added
    // after that and is not touched by luck.
    float c = (a >= 0.f ? (a + 1.f) * x : x / (std::fabs(a) + 1.f)) + tier.BaseChance;
    // The cap comes last, so neither late waves nor high luck can lift a tier above its MaxChance.
    c = std::min(c, tier.MaxChance);
    if (v <= c) return i;
  }
  return 0;
}

// Copies the tier's list into `out` and drops what the player's equipment does not allow, leaving
// the stored pool as it was. `tier` is not checked here; callers keep it between 0 and kTierCount
// - 1.
void ItemService::FilterInto(int tier, ItemPoolKey type, std::vector<CardBase*>& out) const {
  const std::vector<CardBase*>& source = m_TiersData[static_cast<size_t>(tier)].Pool(type);
  out.assign(source.begin(), source.end());
  const GameData* db = database();
  // Walks from the back, so an erase moves only cards that were already looked at.
  for (size_t i = out.size(); i-- > 0;) {
    const CardBase* card = out[i];
    bool drop = false;
    if (const WeaponCard* w = card->AsWeapon()) {
      // Only the weapons equipped in the meta-game, and Money weapons, are offered.
      drop = !w->IsEquiped() && w->WeaponType != WeaponType::Money;
    } else if (const PropCard* p = card->AsProp(); p && p->LevelUpGate) {
      // A gated item needs its weapon type equipped and at the gate's level or above. With no
      // database, or no such weapon, the item is dropped.
      const WeaponCard* needed = db ? db->GetWeaponByType(p->LevelUpGate->weapon) : nullptr;
      drop = !(needed && needed->IsEquiped() && needed->LevelUp() >= p->LevelUpGate->level);
    }
    if (drop) out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Returns its own list, so callers may change it freely; the cards it points to are shared. A tier
// out of range gives an empty list.
std::vector<CardBase*> ItemService::GetFilteredPool(int tier, ItemPoolKey type) const {
  std::vector<CardBase*> out;
  if (tier < 0 || tier >= kTierCount) return out;
  FilterInto(tier, type, out);
  return out;
}

// Works with three lists: pool_ holds the candidates, removed_ marks cards to strike from it, and
// backup_ is what remains if the marks empty it. Preferences only mark a card. Bans and ownership
// limits also take it out of backup_, so the first fallback does not bring it back.
CardBase* ItemService::RollShopGood(int wave, ItemPoolKey type, const std::vector<ShopItem>& currentGoods,
                                    const std::vector<ShopItem>* otherGoods, std::optional<PickupType> pickup,
                                    TurretFilter turrets, bool noDefenceWeapons) {
  const RunView* r = run();
  if (!r) {
    LOG_ERROR_LIMITED("A shop good was rolled with no run; nothing is offered");
    return nullptr;
  }
  const ShopStats& s = S();
  // Drawn before the tier and for every type, though only the class bias for weapons reads it.
  // Moving or skipping it shifts which random value each later step receives.
  const float v = random().Value();

  // A legendary box goes straight to the top tier, without a tier roll and so without regard to
  // wave or luck.
  int t = pickup == PickupType::LegendaryBox ? kTierCount - 1 : RollTier(wave);
  if (type == ItemPoolKey::WEAPONS) {
    // The run's limits count tiers from 1. A minimum of 2 gives lo = 1 and lifts a rolled 0 to 1.
    // The minimum is tested first, so a tier below it is raised without a look at the maximum.
    const int lo = r->GetValue(s.minWeaponTier) - 1;
    const int hi = r->GetValue(s.maxWeaponTier) - 1;
    if (t < lo) t = lo;
    else if (t > hi) t = hi;
  }
  // Run stats can push a limit outside the table: a minimum of 5 gives t = 4, which is brought
  // back to 3 before it is used as an index.
  if (t < 0 || t >= kTierCount) {
    LOG_WARN_LIMITED("Weapon tier limits give tier {}; the roll keeps to tiers 1 to {}", t + 1, kTierCount);
    t = std::clamp(t, 0, kTierCount - 1);
  }

  FilterInto(t, type, pool_);
  // Copied before the goods on offer are taken out of pool_, so a fallback to backup_ may repeat a
  // good that is already shown rather than offer nothing.
  backup_ = pool_;
  removed_.clear();

  for (const ShopItem& g : currentGoods) RemoveOne(pool_, g.Card);
  if (otherGoods) {
    for (const ShopItem& g : *otherGoods) RemoveOne(pool_, g.Card);
  }

  // Only marks cards. pool_ keeps its size until the single erase near the end, so the loops over
  // it stay valid while rules add to removed_.
  auto removeAll = [this](auto&& test) {
    for (CardBase* c : pool_) {
      if (test(*c)) removed_.push_back(c);
    }
  };
  // Keeps a card from being marked twice. A double mark would do no harm, as removed_ is only
  // searched.
  auto notYetRemoved = [this](const CardBase& c) { return !Contains(removed_, &c); };

  if (type == ItemPoolKey::WEAPONS) {
    // The chance of favouring owned classes fades as the run goes on: 0.175 at wave index 0, 0.075
    // at index 4, and none from index 7.
    const float bonus = std::max(0.f, (7.f - static_cast<float>(r->WaveIndex())) * 0.025f);
    auto ban = [this](bool ranged) {
      // Loops over pool_ while changing only the other two lists. Erasing from pool_ here would
      // invalidate the loop.
      for (CardBase* c : pool_) {
        const WeaponCard* w = c->AsWeapon();
        if (w && w->IsRangedWeapon() == ranged) {
          RemoveOne(backup_, c);
          removed_.push_back(c);
        }
      }
    };
    if (r->GetValue(s.noMelee) >= 1) ban(false);
    if (r->GetValue(s.noRanged) >= 1) ban(true);
    if (r->WeaponCount() > 0 && v < bonus) {
      // Gathers each class of the held weapons once; empty slots are passed over.
      ownedClasses_.clear();
      for (int i = 0; i < r->WeaponCount(); ++i) {
        const WeaponCard* w = r->WeaponAt(i);
        if (!w) continue;
        for (CardType ct : w->CardTypes) {
          if (std::find(ownedClasses_.begin(), ownedClasses_.end(), ct) == ownedClasses_.end()) ownedClasses_.push_back(ct);
        }
      }
      const auto sharing = std::count_if(pool_.begin(), pool_.end(),
                                         [this](const CardBase* c) { return SharesClass(*c, ownedClasses_); });
      // The bias applies only when some candidate shares a class. Without this test, a pool with
      // no match would be marked from end to end.
      if (sharing >= 1) removeAll([this](const CardBase& c) { return !SharesClass(c, ownedClasses_); });
    }
    // This marks without touching backup_, so a defence weapon can still come up when nothing else
    // is left.
    if (noDefenceWeapons) {
      removeAll([&](const CardBase& c) {
        const WeaponCard* w = c.AsWeapon();
        return w && notYetRemoved(c) && w->WeaponAttackType == WeaponAttackType::Defense;
      });
    }
  }

  if (type == ItemPoolKey::ITEMS) {
    const float favour = random().Value();
    const CharacterCard* character = r->Character();
    // One item roll in twenty is narrowed to the character's wanted tags. An item with no tags
    // counts as unwanted, and if no item matches, the pick falls back to backup_.
    if (favour < 0.05f && character) {
      removeAll([character](const CardBase& c) {
        const PropCard* p = c.AsProp();
        if (!p) return false;
        return std::none_of(p->Tags.begin(), p->Tags.end(), [character](const std::string& tag) {
          return std::find(character->WantedTags.begin(), character->WantedTags.end(), tag) !=
                 character->WantedTags.end();
        });
      });
    }
  }

  if (turrets != TurretFilter::None) {
    // Comparing with keepTurrets serves both filters: TurretsOnly marks cards without a turret
    // effect, NoTurrets marks those with one.
    const bool keepTurrets = turrets == TurretFilter::TurretsOnly;
    removeAll([&](const CardBase& c) {
      return notYetRemoved(c) && c.HasEffectOfType(EffectKind::TurretEffect) != keepTurrets;
    });
  }

  counted_.clear();
  // Goes through what the run owns. A Unique item is barred once owned, and Astrict copies are
  // counted for the limit check below. Unique is tested first, so an item with both types is never
  // counted.
  for (int i = 0; i < r->ItemCount(); ++i) {
    const CardBase* item = r->ItemAt(i);
    if (!item) continue;
    if (item->HasCardType(CardType::Unique)) {
      RemoveOne(backup_, item);
      // The cast only lets the pointer into the list; the item is not changed. Lists are searched
      // by address, so the owned item must be the same object as the one in the pool for this to
      // bar it.
      removed_.push_back(const_cast<CardBase*>(item));
    } else if (item->HasCardType(CardType::Astrict)) {
      const PropCard* p = item->AsProp();
      if (!p) continue;
      // Copies are matched by CardNumber, so they add up even when the pointers differ.
      auto it = std::find_if(counted_.begin(), counted_.end(),
                             [p](const PropCardCount& c) { return c.Card->CardNumber == p->CardNumber; });
      if (it == counted_.end()) counted_.push_back({p, 1});
      else ++it->Count;
    }
  }

  if (type == ItemPoolKey::ITEMS) {
    // An item with a FrontCard is offered only once the run owns that card. The rule marks and
    // leaves backup_ alone, so it gives way in a fallback.
    removeAll([r](const CardBase& c) {
      const PropCard* p = c.AsProp();
      return p && p->FrontCard && !r->FindItem(*p->FrontCard);
    });
  }

  for (const PropCardCount& c : counted_) {
    // The limit is the number of copies that may be owned: with a limit of 3, two copies still
    // allow an offer and three end it.
    if (c.Count >= c.Card->NumberLimit) {
      CardBase* card = const_cast<PropCard*>(c.Card);
      RemoveOne(backup_, card);
      removed_.push_back(card);
    }
  }

  std::erase_if(pool_, [this](const CardBase* c) { return Contains(removed_, c); });

  // Each step gives up more rules: first all marks are kept, then only the changes made to
  // backup_, and at last the tier's plain list, where even bans and limits no longer count.
  if (!pool_.empty()) return Pick(pool_);
  if (!backup_.empty()) return Pick(backup_);
  const std::vector<CardBase*>& all = m_TiersData[static_cast<size_t>(t)].Pool(type);
  if (!all.empty()) return Pick(all);
  LOG_ERROR_LIMITED("Tier {} has no {} at all; nothing is offered", t + 1, EnumName(type));
  return nullptr;
}

std::vector<ShopItem> ItemService::RollShopGoods(int wave, int count, const std::vector<ShopItem>& previousGoods,
                                                 const std::vector<ShopItem>* keptGoods, bool noDefenceWeapons) {
  std::vector<ShopItem> goods;
  const RunView* r = run();
  if (!r) {
    LOG_ERROR_LIMITED("Shop goods were rolled with no run; nothing is offered");
    return goods;
  }
  int kept = 0;
  if (keptGoods) {
    kept = static_cast<int>(std::count_if(keptGoods->begin(), keptGoods->end(),
                                          [](const ShopItem& g) { return g.Card && g.Card->AsWeapon(); }));
  }
  // WaveIndex counts from 0, so index 3 is the fourth wave and the first to make the draw below.
  const int realWave = r->WaveIndex() + 1;
  int weapons = 0;
  // A negative count would turn into a huge size here, so it is held at 0; the loop then does not
  // run.
  goods.reserve(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    bool weapon = weapons + kept < count;
    if (realWave > 3) {
      const float v = random().Value();
      weapon = weapon || v < 0.35f;
    }
    ItemPoolKey type = weapon ? ItemPoolKey::WEAPONS : ItemPoolKey::ITEMS;
    // Without weapon slots each good becomes an item. This must come before the counter, or goods
    // switched to items would be counted as weapons.
    if (r->GetValue(S().weaponSlot) <= 0) type = ItemPoolKey::ITEMS;
    if (type == ItemPoolKey::WEAPONS) ++weapons;
    // `goods` is passed as the current offer, so each roll first tries to avoid the cards picked
    // before it, and the previous goods as well. A roll that gives null adds nothing, and the
    // result may be shorter than `count`.
    CardBase* card = RollShopGood(wave, type, goods, &previousGoods, std::nullopt, TurretFilter::None, noDefenceWeapons);
    if (card) goods.emplace_back(card, wave, false);
  }
  return goods;
}

// Rolls items only. Each pick joins `goods`, so the next one avoids it while the filtered pool has
// others left.
std::vector<ShopItem> ItemService::RollPropChoice(int wave, int count) {
  std::vector<ShopItem> goods;
  goods.reserve(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    CardBase* card = RollShopGood(wave, ItemPoolKey::ITEMS, goods, nullptr, std::nullopt, TurretFilter::None, false);
    if (card) goods.emplace_back(card, wave, false);
  }
  return goods;
}

PropCard* ItemService::RollShopItem(int wave, std::optional<PickupType> pickup) {
  const RunView* r = run();
  std::vector<ShopItem> kept;
  if (r) {
    // Goods locked in the shop are handed over as the current offer, so a box does not normally
    // give an item the player is holding there.
    kept.reserve(static_cast<size_t>(r->LockedShopItemCount()));
    for (int i = 0; i < r->LockedShopItemCount(); ++i) {
      if (const ShopItem* g = r->LockedShopItemAt(i)) kept.push_back(*g);
    }
  }
  CardBase* card = RollShopGood(wave, ItemPoolKey::ITEMS, kept, nullptr, pickup, TurretFilter::None, false);
  return card ? card->AsProp() : nullptr;
}

// Milestone levels have a fixed tier and the others roll one, with the level standing in for the
// wave. Level 5 gives tier index 1, levels 10 and 15 give 2, and 20, 25 and further multiples of 5
// give 3. The exact levels must be tested before the multiples, or 5, 10 and 15 would get index 3
// too.
LevelUpCard* ItemService::RollLevelUpCard(int level) {
  int t = 0;
  if (level == 5) t = 1;
  else if (level == 10 || level == 15) t = 2;
  else if (level % 5 == 0) t = 3;
  else t = RollTier(level);
  const std::vector<CardBase*>& list = m_TiersData[static_cast<size_t>(t)].Pool(ItemPoolKey::UPGRADES);
  if (list.empty()) {
    LOG_ERROR_LIMITED("Tier {} has no upgrades; no upgrade is offered", t + 1);
    return nullptr;
  }
  const RunView* r = run();
  const ShopStats& s = S();
  // With no run neither stat counts as full, so any upgrade of the tier may be drawn.
  const bool dodgeFull = r && r->GetStat(s.dodge) >= static_cast<float>(r->GetValue(s.dodgeCap));
  const bool critFull = r && r->GetStat(s.critChance) >= 100.f;
  auto acceptable = [&](const CardBase& c) {
    return !(dodgeFull && c.HasEffectWithKey(s.dodge)) && !(critFull && c.HasEffectWithKey(s.critChance));
  };
  // Draw again until a card is acceptable, while one exists; otherwise the draw stands.
  const bool anyAcceptable = std::any_of(list.begin(), list.end(), [&](const CardBase* c) { return acceptable(*c); });
  // This test is what lets the loop below end; without an acceptable card it would draw forever.
  if (!anyAcceptable) {
    LOG_WARN_LIMITED("Every tier-{} upgrade raises a stat that is at its cap; one is offered anyway", t + 1);
    return Pick(list)->AsLevelUp();
  }
  for (;;) {
    CardBase* c = Pick(list);
    if (acceptable(*c)) return c->AsLevelUp();
  }
}

// Fills four slots by redrawing cards that are already chosen or listed in `avoid`. Each slot
// rolls its own tier on levels that are not milestones. A null draw ends the slot at once and
// leaves it null.
std::array<LevelUpCard*, 4> ItemService::RollLevelUpChoices(int level, const std::vector<const LevelUpCard*>& avoid) {
  std::array<LevelUpCard*, 4> chosen{};
  for (size_t slot = 0; slot < chosen.size(); ++slot) {
    LevelUpCard* card = nullptr;
    for (int rejected = 0;; ++rejected) {
      card = RollLevelUpCard(level);
      // After 50 rejected draws the next one is kept whatever it is, so a tier with fewer than
      // four cards gives repeats and not an endless loop.
      if (!card || rejected >= 50) break;
      const bool taken = std::find(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(slot), card) !=
                         chosen.begin() + static_cast<std::ptrdiff_t>(slot);
      const bool avoided = std::find(avoid.begin(), avoid.end(), card) != avoid.end();
      if (!taken && !avoided) break;
    }
    chosen[slot] = card;
  }
  return chosen;
}

// The price is the base, plus the wave, plus a share of base times wave; fractions are cut off and
// the result is at least 1. Without modifiers, base 20 at wave 10 costs 20 + 10 + 20 * 10 * 0.1 =
// 50.
int ItemService::GetItemPrice(int wave, int basePrice, bool runModifiers, bool isWeapon) const {
  const RunView* r = run();
  if (runModifiers && !r) {
    LOG_WARN_LIMITED("A price with run modifiers was asked with no run; the plain price is given");
    runModifiers = false;
  }
  const ShopStats& s = S();
  const float w = static_cast<float>(wave);
  float p = static_cast<float>(basePrice);
  // The weapon modifier changes the base before the wave is added, while items_price below scales
  // the whole sum, weapons included.
  if (runModifiers && isWeapon) p = p * (1.f + static_cast<float>(r->GetValue(s.weaponsPrice)) * 0.01f);
  float scale = 1.f, extra = 0.f, rate = 0.1f;
  if (runModifiers) {
    scale = 1.f + static_cast<float>(r->GetValue(s.itemsPrice)) * 0.01f;
    extra = r->WaveScaling(wave) / 5.f;
    rate = 0.1f + static_cast<float>(r->GetValue(s.inflation)) * 0.01f;
  }
  return engine::math::TruncToInt(std::max(1.f, scale * (p + w + p * w * (extra + rate))));
}

int ItemService::GetRerollPrice(int wave, int extra) const {
  const RunView* r = run();
  const float scaling = r ? r->WaveScaling(-1) : 0.f;
  // Half the wave, raised by the run's scaling and at least 1, plus `extra`. With no scaling, wave
  // 6 and an extra of 2 cost 3 + 2 = 5. The second minimum matters when `extra` is negative.
  const float base = std::max(1.f, static_cast<float>(wave) * 0.5f * (scaling + 1.f));
  return engine::math::TruncToInt(std::max(1.f, base + static_cast<float>(extra)));
}

int ItemService::GetRecycleValue(int wave, int basePrice, bool isWeapon, bool duringRun) const {
  const RunView* r = run();
  // Once the wave index reaches MaxWave the plain price is used, as it is outside a run. Testing
  // `r` here also keeps GetItemPrice from logging its warning about a missing run.
  const bool modifiers = duringRun && r && r->WaveIndex() < r->MaxWave();
  const int price = GetItemPrice(wave, basePrice, modifiers, isWeapon);
  const float gains = r ? static_cast<float>(r->GetValue(S().recyclingGains)) : 0.f;
  const float factor = std::clamp(0.25f + gains * 0.01f, 0.01f, 0.1f);
  return engine::math::TruncToInt(std::max(1.f, factor * static_cast<float>(price)));
}

// The first entry for the class wins. The pointer leads into Sets, so it holds only while that
// list is unchanged.
const SuitCardEffect* ItemService::GetSetEffect(CardType weaponClass) const {
  for (const SuitCardEffect& set : Sets) {
    if (set.WeaponClass == weaponClass) return &set;
  }
  return nullptr;
}

const std::string& ItemService::GetTierSprite(bool head, int tier) const {
  // Static, so the reference returned for an empty list stays valid after the call.
  static const std::string kNone;
  const std::vector<std::string>& list = head ? LevelHeadBackground : LevelMaskBackground;
  if (list.empty()) return kNone;
  if (tier < 0) return list.front();
  if (tier >= static_cast<int>(list.size())) return list.back();
  return list[static_cast<size_t>(tier)];
}
