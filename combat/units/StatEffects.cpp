/*
 * Turns effect definitions into changes to a run's stats and card lists, and into the text
 * arguments that describe them. Apply and Unapply mirror each other: one group joins and leaves a
 * keyed list in the run data, the other edits card lists or gain stats directly. The effect
 * objects stay const throughout, so what changes during a run is written to PlayerRunData, under
 * the instance key where an application needs its own state. The GetArgs methods only read, and
 * those that look at the run accept a null one, for which run-based counts come out as 0.
 */
#include "combat/units/StatEffects.h"

#include <algorithm>
#include <cstdlib>

#include "combat/units/EffectTextFormatter.h"
#include "combat/units/LinkedStatTable.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/SpecialEffects.h"
#include "data/CardBase.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace {
// Empty text gives a default-constructed key, so a definition that omits the field still builds.
StatKey KeyOfText(const std::string& text) { return text.empty() ? StatKey() : StatKey(text); }
std::string Text(int64_t n) { return std::to_string(n); }
// The 64-bit result makes the callers' products with value 64-bit too, so they cannot overflow an
// int.
int64_t Count(const PlayerRunData* data, bool unique) {
  if (!data) return 0;
  return static_cast<int64_t>(unique ? data->UniqueWeaponChanges.size() : data->Weapons.size());
}
const StatKey kAdditionalWeaponEffects{"additional_weapon_effects"};
const StatKey kUniqueWeaponEffects{"unique_weapon_effects"};
const StatKey kStatLinks{"stat_links"};
}  // namespace

// --- StatEffect ---

StatEffect::StatEffect(EffectKind kind, const EffectDef& def)
    : Effect(kind, def), EffectKey(KeyOfText(def.TextField("EffectKey"))) {}

void StatEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, EffectKey, key); }
void StatEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, EffectKey, key); }

std::vector<std::string> StatEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  std::string x;
  if (EffectKey == kAdditionalWeaponEffects) {
    const int64_t n = Count(data, false) * value;
    if (n == 0) x = "-";
    x += Text(n);
    if (n == 0) x += "%";
  } else if (EffectKey == kUniqueWeaponEffects) {
    // Only a positive value gets a plus here, since a negative product prints its own minus: value
    // 5 with 3 unique weapons gives "+15%".
    if (value > 0) x = "+";
    x += Text(Count(data, true) * value);
    x += "%";
  } else {
    x = Text(Count(data, false) * value);
  }
  return {Text(value), Key.str(), std::move(x)};
}

// --- StatWithMaxEffect ---

StatWithMaxEffect::StatWithMaxEffect(const EffectDef& def)
    : StatEffect(EffectKind::StatWithMaxEffect, def), MaxValue(def.IntField("MaxValue")) {}

void StatWithMaxEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const {
  // Each application starts its running total at zero, before the list entry makes it visible to
  // readers.
  data.EffectState(key).CurValue = 0;
  JoinList(data, CustomKey, key);
}
void StatWithMaxEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, CustomKey, key); }

std::vector<std::string> StatWithMaxEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  return {Text(value), Key.str(), Text(MaxValue)};
}

// --- StartingItemEffect ---

StartingItemEffect::StartingItemEffect(const EffectDef& def)
    : Effect(EffectKind::StartingItemEffect, def),
      ItemType(def.EnumField("ItemType", ItemPoolKey::ALL_ITEMS)),
      ItemNumber(def.IntField("ItemNumber")),
      Item(def.Item) {}

void StartingItemEffect::Apply(PlayerRunData& data, EffectInstanceKey) const {
  auto* cards = data.GetList<std::vector<CardBase*>>(Key);
  if (!cards) return;
  // A definition whose card was not resolved adds nothing and is logged; Unapply skips the same
  // case, so the two stay balanced.
  if (!Item) {
    engine::log::Error("starting item of '{}': no card {} of {}", Key.str(), ItemNumber, EnumName(ItemType));
    return;
  }
  for (int i = 0; i < value; ++i) cards->push_back(const_cast<CardBase*>(Item));
}

void StartingItemEffect::Unapply(PlayerRunData& data, EffectInstanceKey) const {
  auto* cards = data.GetList<std::vector<CardBase*>>(Key);
  if (!cards || !Item) return;
  for (int i = 0; i < value; ++i) {
    // Searching from the back removes the latest copy and leaves earlier ones in place: with value
    // 1, [A, B, A] becomes [A, B]. The loop stops early if fewer copies remain than were added.
    const auto it = std::find(cards->rbegin(), cards->rend(), Item);
    if (it == cards->rend()) break;
    // A reverse iterator's base() points one element past it, so it is advanced first to make
    // erase hit the match itself.
    cards->erase(std::next(it).base());
  }
}

std::vector<std::string> StartingItemEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  std::string name = Item ? EffectTextFormatter::LocalizedText(Item->ItemName) : std::string();
  if (name.empty() && Item) name = Item->ItemName;
  return {Text(value), std::move(name)};
}

// --- StatGainsModificationEffect ---

StatGainsModificationEffect::StatGainsModificationEffect(const EffectDef& def)
    : Effect(EffectKind::StatGainsModificationEffect, def), StatDisplayed(def.TextField("StatDisplayed")) {
  const auto it = def.Fields.find("StatsModified");
  if (it != def.Fields.end() && it->is_array()) {
    for (const auto& entry : *it) {
      // Entries that are not strings or are empty are dropped from both lists, which keeps
      // StatsModified and GainKeys matched index by index.
      if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) continue;
      const StatKey stat(entry.get_ref<const std::string&>());
      StatsModified.push_back(stat);
      GainKeys.push_back(RunStatCatalog::GainKeyOf(stat));
    }
  }
}

namespace {
void AddToGains(PlayerRunData& data, const std::vector<StatKey>& gains, int64_t amount) {
  for (const StatKey gain : gains) {
    // A gain not stored yet counts as 0, and the sum is made in 64 bits before being clamped to
    // int.
    const int* stored = data.Stats.FindInt(gain);
    data.SetStat(gain, ClampToInt((stored ? *stored : 0) + amount));
  }
}
}  // namespace

void StatGainsModificationEffect::Apply(PlayerRunData& data, EffectInstanceKey) const { AddToGains(data, GainKeys, value); }
// Widening before the negation matters: the smallest int has no positive counterpart in 32 bits.
void StatGainsModificationEffect::Unapply(PlayerRunData& data, EffectInstanceKey) const { AddToGains(data, GainKeys, -int64_t{value}); }

std::vector<std::string> StatGainsModificationEffect::GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                                              int equipId) const {
  std::string shown = EffectTextFormatter::LocalizedText(StatDisplayed);
  if (shown.empty()) shown = StatDisplayed;
  // The amount is shown without its sign, so -10 and 10 both give "10".
  return {std::move(shown), Text(std::llabs(int64_t{GetValue(data, card, level, equipId)}))};
}

// --- GainStatForEveryStatEffect ---

GainStatForEveryStatEffect::GainStatForEveryStatEffect(const EffectDef& def)
    : Effect(EffectKind::GainStatForEveryStatEffect, def),
      NumberStatScaled(def.IntField("NumberStatScaled")),
      StatScaled(KeyOfText(def.TextField("StatScaled"))) {}

void GainStatForEveryStatEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, kStatLinks, key); }
void GainStatForEveryStatEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, kStatLinks, key); }

// The named sources are tested first; anything else is treated as a stat key.
float GainStatForEveryStatEffect::ScaledAmount(const PlayerRunData& data) const {
  if (StatScaled == "materials") return static_cast<float>(data.Materials);
  if (StatScaled == "structure") {
    const auto* structures = data.Stats.FindObject<EffectList<StructureEffect>>(RunStats::Structures);
    return structures ? static_cast<float>(structures->size()) : 0.f;
  }
  if (StatScaled == "living_enemy") {
    // The enemy counter is a hook that may be unset, in which case the link scales from 0.
    return LinkedStatTable::LivingEnemyCount ? static_cast<float>(LinkedStatTable::LivingEnemyCount()) : 0.f;
  }
  const float total = data.GetBaseStat(StatScaled) + static_cast<float>(data.Bonus.Get(StatScaled));
  // Maximum health that totals zero or less is scaled as 10.
  if (StatScaled == RunStats::MaxHp && total <= 0.f) return 10.f;
  return total;
}

std::vector<std::string> GainStatForEveryStatEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  int n = 0;
  if (data && NumberStatScaled != 0) {
    // Truncation comes last, so partial steps count: an amount of 25 with NumberStatScaled 10 and
    // value 2 gives 2.5 * 2 = 5, not 4. A zero NumberStatScaled skips the division and shows 0.
    n = engine::math::TruncToInt(ScaledAmount(*data) / static_cast<float>(NumberStatScaled) * static_cast<float>(value));
  }
  return {Text(value), Key.str(), Text(NumberStatScaled), StatScaled.str(), Text(n)};
}
