#pragma once
// Field lists for JSON blocks that stay JSON after loading (the own fields of an effect kind,
// weapon stat blocks, burning records): checked when the file is read, so a wrong type or a
// misspelt name is reported with file and field, and handed on as JSON to the code that builds
// the live objects.
#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

#include "data/EnumNames.h"

class DataReader;

struct FieldSpec {
  enum class Type { Int, Float, Bool, Text, TextList, IntList, Enum, Object, ObjectList, EffectList };
  const char* name;
  Type type;
  nlohmann::json fallback;  // the value of a field that is not written
  // Enum: the allowed names. Object / ObjectList: the fields of the block (null: any object).
  const std::vector<std::string_view>* enumNames = nullptr;
  const std::vector<FieldSpec>* fields = nullptr;
};

using FieldList = std::vector<FieldSpec>;

namespace schema {

// Checks the keys of `block` against `fields` (and the nested blocks against theirs). Faults
// fail `reader` at `at` + the field path; unknown keys become warnings.
void Check(DataReader& reader, const char* at, const nlohmann::json& block, const FieldList& fields);

// Checks one field's value against its spec (`at` names the field).
void CheckField(DataReader& reader, const char* at, const nlohmann::json& value, const FieldSpec& field);

// `block` with every missing field of `fields` set to its fallback (top level only).
void FillDefaults(nlohmann::json& block, const FieldList& fields);

// The names of an enumeration, for Enum fields.
template <typename E>
const std::vector<std::string_view>* NamesOf() {
  static const std::vector<std::string_view> names(EnumNames<E>::kNames.begin(), EnumNames<E>::kNames.end());
  return &names;
}

// The stat blocks of weapons and effects, and the burning record.
const FieldList& WeaponStatsFields();
const FieldList& RangedWeaponStatsFields();
const FieldList& MeleeWeaponStatsFields();
const FieldList& BurningDataFields();

}  // namespace schema
