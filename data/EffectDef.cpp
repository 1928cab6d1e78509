/*
 * Describes each effect kind by its base and the fields it adds, and reads effect definitions with
 * the help of that table. FieldsOf joins the fields along the chain of bases, and EffectDef::Read
 * uses the result to check and copy the kind's own values into Fields. The typed getters then look
 * there, and IsA follows the same chain. Both tables are built once on first use, and walks along
 * the bases end at Effect, the only kind that is its own base.
 */
#include "data/EffectDef.h"

#include "data/DataReader.h"
#include "data/ItemPoolKey.h"

namespace effect_kinds {
namespace {

using Type = FieldSpec::Type;
using K = EffectKind;

// `own` holds just the fields the kind adds; inherited ones are joined in by FieldsOf. Listing a
// base field again would put it in the joined list twice.
struct KindInfo {
  EffectKind base;
  FieldList own;
};

// Indexed by EffectKind.
const std::vector<KindInfo>& Kinds() {
  // The specs keep pointers to the shared stat lists below, which are function statics and so
  // outlive this table.
  static const std::vector<KindInfo> kinds = [] {
    const FieldList* ranged = &schema::RangedWeaponStatsFields();
    const FieldList* plain = &schema::WeaponStatsFields();
    const FieldList* burning = &schema::BurningDataFields();
    const auto obj = nlohmann::json::object();
    // One slot per name in the enumeration. A new kind without a set() call would keep a zeroed
    // slot, which means base Effect and no fields of its own.
    std::vector<KindInfo> k(EnumCount<EffectKind>());
    // The slot comes from the enum value, so the order of the calls does not matter. Field names
    // are case-sensitive: ItemExplodingEffect uses "WeaponStats" but ProjectilesOnHitEffect
    // "weaponStats", and a getter must use the spelling of the kind.
    auto set = [&k](EffectKind kind, EffectKind base, FieldList own) {
      k[static_cast<size_t>(kind)] = KindInfo{base, std::move(own)};
    };
    set(K::Effect, K::Effect, {});
    set(K::StatEffect, K::Effect, {{"EffectKey", Type::Text, ""}});
    set(K::StatWithMaxEffect, K::StatEffect, {{"MaxValue", Type::Int, 0}, {"CurValue", Type::Int, 0}});
    set(K::StartingItemEffect, K::Effect,
        {{"ItemType", Type::Enum, "ALL_ITEMS", schema::NamesOf<ItemPoolKey>()}, {"ItemNumber", Type::Int, 0}});
    set(K::StatGainsModificationEffect, K::Effect,
        {{"StatDisplayed", Type::Text, ""}, {"StatsModified", Type::TextList, nlohmann::json::array()}});
    set(K::GainStatForEveryStatEffect, K::Effect,
        {{"NumberStatScaled", Type::Int, 0}, {"StatScaled", Type::Text, ""}});
    set(K::NullEffect, K::Effect, {});
    set(K::ExplodingEffect, K::NullEffect,
        {{"Chance", Type::Float, 1.0}, {"Scale", Type::Float, 1.0}, {"BaseSmokeAmount", Type::Int, 40},
         {"SoundDBMod", Type::Float, 0.1}});
    set(K::ItemExplodingEffect, K::ExplodingEffect, {{"WeaponStats", Type::Object, obj, nullptr, plain}});
    set(K::GainStatEveryKilledEnemiesEffect, K::NullEffect, {{"Stat", Type::Text, ""}, {"StatNumber", Type::Int, 0}});
    set(K::ProjectilesOnHitEffect, K::NullEffect,
        {{"weaponStats", Type::Object, obj, nullptr, ranged}, {"AutoTargetEnemy", Type::Bool, false}});
    set(K::SlowInZoneEffect, K::NullEffect, {});
    set(K::WeaponStackEffect, K::NullEffect,
        {{"WeaponStackedName", Type::Text, ""}, {"WeaponStackedID", Type::Text, ""},
         {"StatDisplayedName", Type::Text, ""}, {"StatName", Type::Text, "Damage"}});
    set(K::BurningEffect, K::NullEffect, {{"BurningData", Type::Object, obj, nullptr, burning}});
    set(K::ProjectileEffect, K::Effect,
        {{"WeaponStats", Type::Object, obj, nullptr, ranged}, {"AutoTargetEnemy", Type::Bool, false}});
    set(K::AlienEyesEffect, K::ProjectileEffect, {});
    set(K::WeaponEffect, K::Effect, {{"EffectKey", Type::Text, ""}});
    set(K::WeaponBonusEffect, K::Effect, {});
    set(K::ClassBonusEffect, K::Effect,
        {{"CardType", Type::Enum, "Character", schema::NamesOf<CardType>()},
         {"StatDisplayedName", Type::Text, "stat_damage"}, {"StatName", Type::Text, "Damage"}});
    set(K::ConvertStatEffect, K::Effect,
        {{"EffectKey", Type::Text, ""}, {"PctConverted", Type::Float, 0.0}, {"ToStat", Type::Text, "stat_max_hp"},
         {"ToValue", Type::Int, 1}});
    set(K::ChanceStatDamageEffect, K::Effect, {{"Chance", Type::Int, 3}});
    set(K::HealingEffect, K::Effect, {});
    set(K::HpCapEffect, K::Effect, {{"SetCapToCurrentMaxHp", Type::Bool, false}});
    set(K::PacifistEffect, K::Effect, {});
    set(K::RemoveSpeedEffect, K::Effect, {{"MaxRemoved", Type::Int, 20}});
    set(K::ReplaceEffect, K::Effect, {});
    set(K::TierEffect, K::ReplaceEffect, {});
    set(K::MixEffect, K::Effect, {});
    set(K::LevelUpEffect, K::Effect,
        {{"WeaponType", Type::Enum, "Glove", schema::NamesOf<WeaponType>()}, {"Level", Type::Int, 0}});
    set(K::TwoParamLevelUpEffect, K::LevelUpEffect, {{"TwoParams", Type::Int, 0}});
    set(K::AttackSameTargetEffect, K::LevelUpEffect, {{"Overlay", Type::Int, 0}});
    set(K::BurningLevelUpEffect, K::LevelUpEffect, {{"BurningData", Type::Object, obj, nullptr, burning}});
    set(K::StructureEffect, K::Effect,
        {{"SpawnCooldown", Type::Int, -1}, {"PrefabPath", Type::Text, ""},
         {"Stats", Type::Object, obj, nullptr, ranged}, {"Effects", Type::EffectList, nullptr},
         {"SpawnAroundPlayer", Type::Int, -1}, {"CanBeGrouped", Type::Bool, true}});
    set(K::TurretEffect, K::StructureEffect,
        {{"ShootingAnimationSpeed", Type::Float, 1.0}, {"IsBurning", Type::Bool, false},
         {"IsSpawning", Type::Bool, false}});
    set(K::BurnChanceEffect, K::Effect, {{"BurningData", Type::Object, obj, nullptr, burning}});
    return k;
  }();
  return kinds;
}

}  // namespace

// Effect returns itself, so a loop over the bases must test for Effect to end. `kind` is used
// directly as an index and must be a declared value.
EffectKind BaseOf(EffectKind kind) { return Kinds()[static_cast<size_t>(kind)].base; }

const FieldList& FieldsOf(EffectKind kind) {
  static const std::vector<FieldList> all = [] {
    std::vector<FieldList> out(EnumCount<EffectKind>());
    for (size_t i = 0; i < out.size(); ++i) {
      // Base fields first, then the kind's own, as the classes declare them.
      std::vector<EffectKind> chain;
      // Walks from the kind up to Effect, inserting at the front so that the base ends up first.
      // TurretEffect gives Effect, StructureEffect, TurretEffect, and so 0 + 6 + 3 = 9 fields. A
      // chain of bases that never reached Effect would loop forever.
      for (EffectKind k = static_cast<EffectKind>(i);; k = BaseOf(k)) {
        chain.insert(chain.begin(), k);
        if (k == EffectKind::Effect) break;
      }
      for (EffectKind k : chain) {
        const FieldList& own = Kinds()[static_cast<size_t>(k)].own;
        out[i].insert(out[i].end(), own.begin(), own.end());
      }
    }
    return out;
  }();
  return all[static_cast<size_t>(kind)];
}

}  // namespace effect_kinds

void EffectCustomArg::Read(DataReader& r) {
  r.Field("Index", Index);
  r.Field("Sign", Sign);
  r.Field("Value", Value);
  r.Field("Format", Format);
}

// The common fields come first because Kind selects which further fields are read. When a field
// fails, the method returns early and Fields may be missing or only partly filled, so the
// definition is usable only if the reader has not failed.
void EffectDef::Read(DataReader& r) {
  r.Field("Kind", Kind);
  r.Field("OwnerNumber", OwnerNumber);
  r.Field("EffectOwnerType", OwnerType);
  r.Field("Key", Key);
  r.Field("TextKey", TextKey);
  r.Field("value", value);
  r.Field("CustomKey", CustomKey);
  r.Field("Storage", Storage);
  r.Field("EffectSign", Sign);
  r.Field("Remarks", Remarks);
  r.Field("NeedingOperator", NeedingOperator);
  r.Field("NeedingPercent", NeedingPercent);
  r.Field("CustomArgs", CustomArgs);
  if (r.failed()) return;
  const FieldList& own = effect_kinds::FieldsOf(Kind);
  // Starts from an empty object so that no values of an earlier read, perhaps of another kind,
  // remain.
  Fields = nlohmann::json::object();
  for (const FieldSpec& spec : own) {
    // Nested effects are read into Effects as definitions and have no entry in Fields;
    // FillDefaults skips them for the same reason.
    if (spec.type == FieldSpec::Type::EffectList) {
      r.Field(spec.name, Effects);
      continue;
    }
    // Marked before the lookup, so that a field left out is marked as well.
    r.Mark(spec.name);
    const auto it = r.object().find(spec.name);
    if (it == r.object().end()) continue;
    schema::CheckField(r, spec.name, *it, spec);
    if (r.failed()) return;
    // Copied only after the check passed, which is what lets IntField convert to int without a
    // range test. The JSON type is kept as written.
    Fields[spec.name] = *it;
  }
  // Comes last so that written values win over the defaults.
  schema::FillDefaults(Fields, own);
}

bool EffectDef::IsA(EffectKind kind) const {
  for (EffectKind k = Kind;; k = effect_kinds::BaseOf(k)) {
    // Compared before the stop test, so IsA(EffectKind::Effect) is true for any kind. A
    // TurretEffect asked for StructureEffect matches on the second step.
    if (k == kind) return true;
    if (k == EffectKind::Effect) return false;
  }
}

// The 0 is for a field the kind does not have; a field merely left out already holds its spec's
// default. For "ToValue" an unwritten ConvertStatEffect field gives 1, a StatEffect gives 0. A
// value stored as a float also gives 0, such as the default "Chance" of 1.0 in ExplodingEffect.
int EffectDef::IntField(const char* name) const {
  const auto it = Fields.find(name);
  return it != Fields.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Accepts integers too, because a float field may be written as 1 in the data.
float EffectDef::FloatField(const char* name) const {
  const auto it = Fields.find(name);
  return it != Fields.end() && it->is_number() ? it->get<float>() : 0.f;
}

bool EffectDef::BoolField(const char* name) const {
  const auto it = Fields.find(name);
  return it != Fields.end() && it->is_boolean() && it->get<bool>();
}

// A text written as null passes the check and comes back empty here, not as the spec's default.
std::string EffectDef::TextField(const char* name) const {
  const auto it = Fields.find(name);
  return it != Fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}
