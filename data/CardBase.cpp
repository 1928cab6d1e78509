/*
 * Gives the card kinds their shared behaviour: downcasts by kind tag, queries over tags and
 * effects, upgrade sums, the names of the persistent keys and the reading of the common fields.
 * The downcasts use static_cast, which checks nothing itself, so the kind passed to the
 * constructor must match the real class. ContainsEffect and GetUpgradeBonus share SameEffect and
 * so agree on which effects match.
 */
#include "data/CardBase.h"

#include <algorithm>

#include "data/CharacterCard.h"
#include "data/DataReader.h"
#include "data/DifficultyCard.h"
#include "data/LevelUpCard.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"

WeaponCard* CardBase::AsWeapon() { return kind_ == CardKind::Weapon ? static_cast<WeaponCard*>(this) : nullptr; }
// The const overloads borrow the non-const ones; casting const away changes nothing, as those only
// compare the tag and cast.
const WeaponCard* CardBase::AsWeapon() const { return const_cast<CardBase*>(this)->AsWeapon(); }
PropCard* CardBase::AsProp() { return kind_ == CardKind::Prop ? static_cast<PropCard*>(this) : nullptr; }
const PropCard* CardBase::AsProp() const { return const_cast<CardBase*>(this)->AsProp(); }
EquipCard* CardBase::AsEquip() {
  return kind_ == CardKind::Equip || kind_ == CardKind::Weapon ? static_cast<EquipCard*>(this) : nullptr;
}
const EquipCard* CardBase::AsEquip() const { return const_cast<CardBase*>(this)->AsEquip(); }
CharacterCard* CardBase::AsCharacter() {
  return kind_ == CardKind::Character ? static_cast<CharacterCard*>(this) : nullptr;
}
const CharacterCard* CardBase::AsCharacter() const { return const_cast<CardBase*>(this)->AsCharacter(); }
DifficultyCard* CardBase::AsDifficulty() {
  return kind_ == CardKind::Difficulty ? static_cast<DifficultyCard*>(this) : nullptr;
}
LevelUpCard* CardBase::AsLevelUp() { return kind_ == CardKind::LevelUp ? static_cast<LevelUpCard*>(this) : nullptr; }

bool CardBase::HasCardType(CardType type) const {
  return std::find(CardTypes.begin(), CardTypes.end(), type) != CardTypes.end();
}

bool CardBase::HasEffectWithKey(engine::Name key) const {
  return std::any_of(Effects.begin(), Effects.end(), [key](const EffectDef& e) { return e.Key == key; });
}

bool CardBase::HasEffectOfType(EffectKind kind) const {
  return std::any_of(Effects.begin(), Effects.end(), [kind](const EffectDef& e) { return e.Kind == kind; });
}

namespace {
// The value is left out of the comparison, so effects that differ only in amount match and can be
// summed.
bool SameEffect(const EffectDef& a, const EffectDef& b) {
  return a.Kind == b.Kind && a.Key == b.Key && a.CustomKey == b.CustomKey;
}
}  // namespace

bool CardBase::ContainsEffect(const std::vector<EffectDef>& list, const EffectDef& effect) {
  return std::any_of(list.begin(), list.end(), [&effect](const EffectDef& e) { return SameEffect(e, effect); });
}

int CardBase::GetUpgradeBonus(const EffectDef& effect, int level) const {
  // Must come before the cast below, where a negative level would turn into a huge size and count
  // every entry.
  if (level < 1) return 0;
  int sum = 0;
  // Levels past the last entry add nothing. If the entries hold 2, 3 and 5 for the effect, level 2
  // gives 5 and level 9 gives 10.
  const size_t last = std::min(static_cast<size_t>(level), UpgradeDatas.size());
  for (size_t i = 0; i < last; ++i) {
    for (const EffectDef& e : UpgradeDatas[i]->Effects) {
      if (SameEffect(e, effect)) sum += e.value;
    }
  }
  return sum;
}

const CardKeys& CardBase::Keys() const {
  // The keys are rebuilt when ItemName has changed since the last call. The returned reference is
  // to the cached object, so its texts change with the next rebuild.
  if (!keysBuilt_ || keysFor_ != ItemName) {
    keysFor_ = ItemName;
    // The values must stand in the order of the members of CardKeys, as they are matched by
    // position.
    keys_ = CardKeys{ItemName + "_LOCK",         ItemName + "_Level",    ItemName + "_LevelUp",
                     ItemName + "_EndLessDiff",  ItemName + "_EndLessLevel", ItemName + "_Equiped",
                     ItemName + "TodayADPro"};
    keysBuilt_ = true;
  }
  return keys_;
}

void CardBase::Read(DataReader& r) {
  r.Field("CardNumber", CardNumber);
  r.Field("CardTypes", CardTypes);
  r.Field("ItemName", ItemName);
  r.Field("ItemType", ItemType);
  r.Field("IconPath", IconPath);
  r.Field("PropertyDescribe", PropertyDescribe);
  r.Field("Effects", Effects);
  r.Field("UpgradeIds", UpgradeIds);
  // NewUpgradeData is virtual, so a kind can store its own record type. Entries are appended and
  // nothing is cleared first, so a second Read on the same card would double the upgrades.
  r.ObjectList("UpgradeDatas", [this](DataReader& entry, size_t) {
    std::unique_ptr<UpgradeData> u = NewUpgradeData();
    u->Read(entry);
    UpgradeDatas.push_back(std::move(u));
  });
  r.Field("Remarks", Remarks);
}
