/*
 * Checks JSON blocks against lists of field specs and supplies values for fields left out. Check
 * and CheckField turn a null path into an empty one and hand over to CheckBlock and CheckValue,
 * which call each other to go down into nested objects, lengthening the path on the way. Faults go
 * to the reader, whose failed() state ends the walk. The spec lists refer to one another by
 * pointer, so a nested list must live as long as the lists that name it. Checking leaves the JSON
 * as it is; FillDefaults is a separate step that writes to it.
 */
#include "data/DataSchema.h"

#include <cstdint>
#include <limits>
#include <string>

#include "data/DataReader.h"

namespace schema {
namespace {

using Type = FieldSpec::Type;

// An index attaches directly and a name gets a dot: "Stats" and "ScalingStats" give
// "Stats.ScalingStats", and adding "[0]" gives "Stats.ScalingStats[0]". With an empty path the
// part stands alone, so top-level names have no leading dot.
std::string Join(const std::string& at, std::string_view part) {
  if (at.empty()) return std::string(part);
  if (!part.empty() && part.front() == '[') return at + std::string(part);
  return at + "." + std::string(part);
}

bool IsInt(const nlohmann::json& j) {
  // Unsigned values come first because is_number_integer() accepts them too, and one beyond the
  // int64 range would not survive the conversion below. 2147483647 passes, 2147483648 does not,
  // and 2.0 fails the next test because it is stored as a float.
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (!j.is_number_integer()) return false;
  const int64_t v = j.get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Numbers, booleans and texts are shown by value, lists, objects and null only by type name, so a
// large block does not swamp the message.
std::string Found(const nlohmann::json& j) {
  if (j.is_number() || j.is_boolean()) return j.dump();
  if (j.is_string()) return "text \"" + j.get_ref<const std::string&>() + "\"";
  return j.type_name();
}

void CheckValue(DataReader& r, const std::string& at, const nlohmann::json& v, const FieldSpec& f);

// `block` must be an object, because key() throws on a list; the callers test this first. The loop
// runs over the written keys, not the specs, so a missing field is no fault here.
void CheckBlock(DataReader& r, const std::string& at, const nlohmann::json& block, const FieldList& fields) {
  for (auto it = block.begin(); it != block.end(); ++it) {
    const std::string& key = it.key();
    // Keys that start with "//" act as notes in the data and are skipped before the lookup, so
    // they cause no warning.
    if (key.rfind("//", 0) == 0) continue;
    const FieldSpec* spec = nullptr;
    for (const FieldSpec& f : fields) {
      if (key == f.name) spec = &f;
    }
    const std::string where = Join(at, key);
    if (!spec) {
      r.WarnAt(where.c_str(), "unknown field, ignored");
      continue;
    }
    CheckValue(r, where, *it, *spec);
    if (r.failed()) return;
  }
}

void CheckValue(DataReader& r, const std::string& at, const nlohmann::json& v, const FieldSpec& f) {
  auto fail = [&](std::string_view expected) {
    r.FailAt(at.c_str(), "expected " + std::string(expected) + ", found " + Found(v));
  };
  switch (f.type) {
    case Type::Int:
      if (!IsInt(v)) fail("an integer");
      break;
    case Type::Float:
      // Whole numbers pass as well, so 1 is valid for a float field and stays an integer in the
      // JSON.
      if (!v.is_number()) fail("a number");
      break;
    case Type::Bool:
      if (!v.is_boolean()) fail("true or false");
      break;
    case Type::Text:
      // Null counts as a text here. FillDefaults does not replace it, since the key is present.
      if (!v.is_string() && !v.is_null()) fail("a text");
      break;
    case Type::TextList:
    case Type::IntList: {
      if (!v.is_array()) return fail("a list");
      for (size_t i = 0; i < v.size(); ++i) {
        // Both list types share this loop. The first bad element is reported under its own index
        // and ends the check; an empty list passes.
        const bool ok = f.type == Type::IntList ? IsInt(v[i]) : v[i].is_string();
        if (!ok) {
          const std::string where = Join(at, IndexText(i));
          r.FailAt(where.c_str(), std::string("expected ") + (f.type == Type::IntList ? "an integer" : "a text") +
                                      ", found " + Found(v[i]));
          return;
        }
      }
      break;
    }
    case Type::Enum: {
      // The match is exact, including case. A spec without enumNames accepts no value at all.
      bool ok = false;
      if (v.is_string() && f.enumNames) {
        for (std::string_view n : *f.enumNames) ok = ok || n == v.get_ref<const std::string&>();
      }
      if (!ok) {
        std::string expected = "one of";
        if (f.enumNames) {
          for (std::string_view n : *f.enumNames) {
            expected += ' ';
            expected += n;
          }
        }
        fail(expected);
      }
      break;
    }
    case Type::Object:
      if (!v.is_object()) return fail("an object");
      // Without a nested field list the content of the object is left unchecked.
      if (f.fields) CheckBlock(r, at, v, *f.fields);
      break;
    case Type::ObjectList:
      if (!v.is_array()) return fail("a list");
      // CheckBlock returns nothing, so the loop asks the reader whether the previous element
      // failed before it goes on.
      for (size_t i = 0; i < v.size() && !r.failed(); ++i) {
        const std::string where = Join(at, IndexText(i));
        if (!v[i].is_object()) {
          r.FailAt(where.c_str(), "expected an object, found " + Found(v[i]));
          return;
        }
        if (f.fields) CheckBlock(r, where, v[i], *f.fields);
      }
      break;
    case Type::EffectList:
      break;  // read as effect definitions by their owner
  }
}

const std::vector<std::string_view> kBurningKinds = {"ELEMENTAL", "ENGINEERING"};

// WeaponStatsBase stores the address of this list, not a copy, so it has to stay alive at
// namespace scope.
const FieldList kScalingStat = {
    {"StatName", Type::Text, ""},
    {"StatScale", Type::Float, 0.0},
};

// Returned by value so that the ranged and melee lists can append to their own copy; a field added
// here appears in all three weapon lists. Entries are filled by position, hence the nullptr for
// enumNames in front of a nested field list.
FieldList WeaponStatsBase() {
  // Static because the returned specs keep its address after this function ends.
  static const FieldList burning = BurningDataFields();
  return {
      {"coolDown", Type::Int, 60},
      {"damage", Type::Int, 1},
      {"accuracy", Type::Float, 1.0},
      {"critChance", Type::Float, 0.03},
      {"critDamage", Type::Float, 1.5},
      {"minRange", Type::Int, 0},
      {"maxRange", Type::Int, 0},
      {"knockback", Type::Int, 0},
      {"effectScale", Type::Float, 0.0},
      {"lifeSteal", Type::Float, 0.0},
      {"Remarks", Type::Text, ""},
      {"ScalingStats", Type::ObjectList, nlohmann::json::array(), nullptr, &kScalingStat},
      {"ShootingSoundPaths", Type::TextList, nlohmann::json::array()},
      {"IsHealing", Type::Bool, false},
      {"CustomOnCooldownSpritePath", Type::Text, ""},
      {"Recoil", Type::Int, 25},
      {"RecoilDuration", Type::Float, 0.1},
      {"AdditionalCooldownEveryXShots", Type::Int, -1},
      {"AdditionalCooldownMultiplier", Type::Float, -1.0},
      {"BurningData", Type::Object, nlohmann::json::object(), nullptr, &burning},
      {"DamageStack", Type::Int, 0},
      {"AttackSpeedMod", Type::Float, 0.0},
      {"col", Type::Text, ""},
      {"col_neutral", Type::Text, ""},
      {"col_pos", Type::Text, ""},
      {"col_neg", Type::Text, ""},
      {"init", Type::Text, ""},
      {"before", Type::Text, ""},
      {"after", Type::Text, ""},
  };
}

}  // namespace

void Check(DataReader& reader, const char* at, const nlohmann::json& block, const FieldList& fields) {
  if (!block.is_object()) {
    reader.FailAt(at, "expected an object, found " + Found(block));
    return;
  }
  CheckBlock(reader, at ? std::string(at) : std::string(), block, fields);
}

void CheckField(DataReader& reader, const char* at, const nlohmann::json& value, const FieldSpec& field) {
  CheckValue(reader, at ? std::string(at) : std::string(), value, field);
}

void FillDefaults(nlohmann::json& block, const FieldList& fields) {
  for (const FieldSpec& f : fields) {
    if (f.type == Type::EffectList) continue;
    // Only an absent key is filled. A written BurningData of {"Chance": 0.5} stays exactly that,
    // without Damage or Duration, while an absent one becomes an empty object.
    if (!block.contains(f.name)) block[f.name] = f.fallback;
  }
}

const FieldList& BurningDataFields() {
  static const FieldList fields = {
      {"Chance", Type::Float, 0.0},
      {"Damage", Type::Float, 0.0},
      {"Duration", Type::Int, 0},
      {"Spread", Type::Int, 0},
      {"BurningType", Type::Enum, "ELEMENTAL", &kBurningKinds},
  };
  return fields;
}

const FieldList& WeaponStatsFields() {
  static const FieldList fields = WeaponStatsBase();
  return fields;
}

const FieldList& RangedWeaponStatsFields() {
  // Built on the first call and kept, so the returned reference and pointers taken from it stay
  // valid.
  static const FieldList fields = [] {
    FieldList f = WeaponStatsBase();
    f.push_back({"NbProjectiles", Type::Int, 1});
    f.push_back({"ProjectileSpread", Type::Float, 0.0});
    f.push_back({"Piercing", Type::Int, 0});
    f.push_back({"PiercingDmgReduction", Type::Float, 0.3});
    f.push_back({"Bounce", Type::Int, 0});
    f.push_back({"BounceDmgReduction", Type::Float, 0.5});
    f.push_back({"ProjectileSpeed", Type::Int, 3000});
    f.push_back({"InCreaseProjectileSpeedWithRange", Type::Bool, false});
    f.push_back({"ProjectilePrefabPath", Type::Text, ""});
    return f;
  }();
  return fields;
}

const FieldList& MeleeWeaponStatsFields() {
  static const FieldList fields = [] {
    FieldList f = WeaponStatsBase();
    f.push_back({"DealDmgOnReturen", Type::Bool, false});
    f.push_back({"AlternateAttackType", Type::Bool, false});
    return f;
  }();
  return fields;
}

}  // namespace schema
