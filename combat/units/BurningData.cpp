/*
 * Adds and subtracts burning strengths and reads them from JSON. Whole-number fields go through a
 * clamped 64-bit sum, and unusable JSON fields fall back to defaults.
 */
#include "combat/units/BurningData.h"

#include <nlohmann/json.hpp>

#include "combat/units/Effect.h"

namespace {
// Widening first keeps the sum from overflowing before it is clamped.
int AddClamped(int a, int64_t b) { return ClampToInt(int64_t{a} + b); }
float FloatIn(const nlohmann::json& r, const char* name) {
  const auto it = r.find(name);
  return it != r.end() && it->is_number() ? it->get<float>() : 0.f;
}
int IntIn(const nlohmann::json& r, const char* name) {
  const auto it = r.find(name);
  // A number written with a decimal point, such as 3.0, is not an integer here and gives 0, while
  // FloatIn accepts both forms.
  return it != r.end() && it->is_number_integer() ? it->get<int>() : 0;
}
}  // namespace

void BurningData::Add(const BurningData& other) {
  Chance += other.Chance;
  Damage += other.Damage;
  Duration = AddClamped(Duration, other.Duration);
  Spread = AddClamped(Spread, other.Spread);
}

void BurningData::Subtract(const BurningData& other) {
  Chance -= other.Chance;
  Damage -= other.Damage;
  // Negated as 64-bit because the lowest int has no positive counterpart.
  Duration = AddClamped(Duration, -int64_t{other.Duration});
  Spread = AddClamped(Spread, -int64_t{other.Spread});
}

BurningData BurningData::FromJson(const nlohmann::json& record) {
  BurningData out;
  if (!record.is_object()) return out;
  out.Chance = FloatIn(record, "Chance");
  out.Damage = FloatIn(record, "Damage");
  out.Duration = IntIn(record, "Duration");
  out.Spread = IntIn(record, "Spread");
  const auto it = record.find("BurningType");
  if (it != record.end() && it->is_string() && it->get_ref<const std::string&>() == "ENGINEERING") {
    out.BurningType = BurningKind::ENGINEERING;
  }
  return out;
}
