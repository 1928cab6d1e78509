#pragma once
// The strength of a burning as it travels from items and weapons to hit areas and from there to
// the unit that is hit. Plain record; copied by value.
#include <nlohmann/json_fwd.hpp>

enum class BurningKind { ELEMENTAL = 0, ENGINEERING = 1 };

struct BurningData {
  float Chance = 0.f;  // chance in [0, 1] that a hit starts burning
  float Damage = 0.f;  // per tick, made an integer (halves to even) at each tick
  int Duration = 0;    // ticks left
  int Spread = 0;      // how many more times it may be passed on
  BurningKind BurningType = BurningKind::ELEMENTAL;
  const void* From = nullptr;  // the source; carried, never read by the burning logic

  BurningData() = default;
  BurningData(float chance, float damage, int duration, int spread, BurningKind kind)
      : Chance(chance), Damage(damage), Duration(duration), Spread(spread), BurningType(kind) {}

  // Chance, Damage, Duration and Spread each += / -= the other's; kind and source unchanged.
  void Add(const BurningData& other);
  void Subtract(const BurningData& other);
  BurningData Clone() const { return *this; }

  // The record of a data file ("Chance", "Damage", "Duration", "Spread", "BurningType").
  static BurningData FromJson(const nlohmann::json& record);
};
