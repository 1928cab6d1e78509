/*
 * Holds a unit's base numbers and their per-wave increases, with defaults, and fills them from a
 * data record through Read.
 */
#pragma once
// The stat block of a monster or player body.
#include <string>

class DataReader;

struct UnitStats {
  std::string PrefabPath;  // the unit template
  int Health = 3;
  // A float although Health is an int, so the increase per wave can be fractional.
  float HealthIncreaseEachWave = 2.f;
  int Speed = 250;
  int SpeedRandomization = 0;
  int Damage = 1;
  float DamageIncreaseEachWave = 1.f;
  int CoinsDropped = 1;
  float BaseDropChance = 1.f;
  float ItemDropChance = 1.f;
  float AttackCD = 1.f;
  float knockback_resistance = 0.f;
  bool can_drop_consumables = true;
  bool always_drop_consumables = false;
  int Armor = 0;
  float ArmorIncreaseEachWave = 0.f;
  std::string UnitInformation;
  std::string Remarks;

  void Read(DataReader& r);
};
