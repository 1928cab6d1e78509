#pragma once
// The definition of one effect as written in a card: its kind (the effect class that the units
// code builds from it), the fields every effect has, and the kind's own fields. The live effect
// objects are made from these; the definition itself is never changed at run time.
//
// In a data file:  { "Kind": "StatEffect", "Key": "stat_armor", "value": 2, "EffectKey": "..." }
// "Kind" may be left out for a plain Effect. The kind's own fields sit beside the common ones; the
// loader checks them against the kind's field list and keeps them, defaults filled in, in `Fields`.
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/CardEnums.h"
#include "data/DataSchema.h"
#include "data/EnumNames.h"
#include "engine/core/Name.h"

class CardBase;
class DataReader;

enum class EffectKind {
  Effect, StatEffect, StatWithMaxEffect, StartingItemEffect, StatGainsModificationEffect,
  GainStatForEveryStatEffect, NullEffect, ExplodingEffect, ItemExplodingEffect,
  GainStatEveryKilledEnemiesEffect, ProjectilesOnHitEffect, SlowInZoneEffect, WeaponStackEffect,
  BurningEffect, ProjectileEffect, AlienEyesEffect, WeaponEffect, WeaponBonusEffect, ClassBonusEffect,
  ConvertStatEffect, ChanceStatDamageEffect, HealingEffect, HpCapEffect, PacifistEffect,
  RemoveSpeedEffect, ReplaceEffect, TierEffect, MixEffect, LevelUpEffect, TwoParamLevelUpEffect,
  AttackSameTargetEffect, BurningLevelUpEffect, StructureEffect, TurretEffect, BurnChanceEffect
};
template <>
struct EnumNames<EffectKind> {
  static constexpr std::array<std::string_view, 35> kNames = {
      "Effect", "StatEffect", "StatWithMaxEffect", "StartingItemEffect", "StatGainsModificationEffect",
      "GainStatForEveryStatEffect", "NullEffect", "ExplodingEffect", "ItemExplodingEffect",
      "GainStatEveryKilledEnemiesEffect", "ProjectilesOnHitEffect", "SlowInZoneEffect", "WeaponStackEffect",
      "BurningEffect", "ProjectileEffect", "AlienEyesEffect", "WeaponEffect", "WeaponBonusEffect",
      "ClassBonusEffect", "ConvertStatEffect", "ChanceStatDamageEffect", "HealingEffect", "HpCapEffect",
      "PacifistEffect", "RemoveSpeedEffect", "ReplaceEffect", "TierEffect", "MixEffect", "LevelUpEffect",
      "TwoParamLevelUpEffect", "AttackSameTargetEffect", "BurningLevelUpEffect", "StructureEffect",
      "TurretEffect", "BurnChanceEffect"};
};

enum class EffectOwnerType { NONE, CHARACTER, WEAPON, PROP, UPGRADE, LEVELUP };
template <>
struct EnumNames<EffectOwnerType> {
  static constexpr std::array<std::string_view, 6> kNames = {"NONE", "CHARACTER", "WEAPON",
                                                             "PROP", "UPGRADE",   "LEVELUP"};
};
enum class EffectStorage { SUM, KEY_VALUE, REPLACE };
template <>
struct EnumNames<EffectStorage> {
  static constexpr std::array<std::string_view, 3> kNames = {"SUM", "KEY_VALUE", "REPLACE"};
};
enum class EffectSign { POSITIVE, NEGATIVE, NEUTRAL, FROM_VALUE, FROM_ARG };
template <>
struct EnumNames<EffectSign> {
  static constexpr std::array<std::string_view, 5> kNames = {"POSITIVE", "NEGATIVE", "NEUTRAL",
                                                             "FROM_VALUE", "FROM_ARG"};
};
enum class EffectArgValue {
  USUAL, VALUE, KEY, UNIQUE_WEAPONS, ADDITIONAL_WEAPONS, TIER, SCALING_STAT, SCALING_STAT_VALUE, MAX_NB_OF_WAVES
};
template <>
struct EnumNames<EffectArgValue> {
  static constexpr std::array<std::string_view, 9> kNames = {
      "USUAL", "VALUE", "KEY", "UNIQUE_WEAPONS", "ADDITIONAL_WEAPONS", "TIER",
      "SCALING_STAT", "SCALING_STAT_VALUE", "MAX_NB_OF_WAVES"};
};
enum class EffectArgFormat { USUAL, PERCENT, ARG_VALUE_AS_NUMBER };
template <>
struct EnumNames<EffectArgFormat> {
  static constexpr std::array<std::string_view, 3> kNames = {"USUAL", "PERCENT", "ARG_VALUE_AS_NUMBER"};
};

// One override of a description argument.
struct EffectCustomArg {
  int Index = 0;
  EffectSign Sign = EffectSign::FROM_VALUE;
  EffectArgValue Value = EffectArgValue::USUAL;
  EffectArgFormat Format = EffectArgFormat::USUAL;
  void Read(DataReader& r);
};

struct EffectDef {
  EffectKind Kind = EffectKind::Effect;
  int OwnerNumber = 0;
  EffectOwnerType OwnerType = EffectOwnerType::NONE;  // "EffectOwnerType" in data
  engine::Name Key;        // a stat key, or the effect's name; empty when not written
  std::string TextKey;     // empty: the description uses Key
  int value = 0;
  engine::Name CustomKey;  // when set, the effect joins the list stored under it
  EffectStorage Storage = EffectStorage::SUM;
  EffectSign Sign = EffectSign::FROM_VALUE;  // "EffectSign" in data
  std::string Remarks;
  std::vector<int> NeedingOperator;
  std::vector<int> NeedingPercent;
  std::vector<EffectCustomArg> CustomArgs;
  // The kind's own fields (those of its base kinds included), every one present.
  nlohmann::json Fields = nlohmann::json::object();
  // The kind's nested effects ("Effects" of the structure kinds).
  std::vector<EffectDef> Effects;
  // StartingItemEffect: the card named by ItemType and ItemNumber, set once every card is loaded.
  const CardBase* Item = nullptr;

  void Read(DataReader& r);

  // True when the kind is `kind` or derives from it (a TurretEffect is a StructureEffect).
  bool IsA(EffectKind kind) const;

  // Own fields by name, as ints, floats, bools, texts or enumerations (their default when the
  // field is not the kind's).
  int IntField(const char* name) const;
  float FloatField(const char* name) const;
  bool BoolField(const char* name) const;
  std::string TextField(const char* name) const;
  template <typename E>
  E EnumField(const char* name, E fallback) const {
    E out = fallback;
    const auto it = Fields.find(name);
    if (it != Fields.end() && it->is_string()) ParseEnum(it->get_ref<const std::string&>(), out);
    return out;
  }
};

namespace effect_kinds {
// The kind a kind derives from (Effect derives from itself).
EffectKind BaseOf(EffectKind kind);
// The own fields of `kind` and of its base kinds.
const FieldList& FieldsOf(EffectKind kind);
}  // namespace effect_kinds
