#pragma once
// An owned equipment piece as the profile keeps it. Its run-time effect objects are derived from
// ExtraEffects by the equipment code, which installs the two hooks below; without them the
// stored lines are kept and nothing is rolled.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/SaveRecords.h"

class Effect;

struct EquipData {
  static constexpr const char* kXmlName = "EquipData";

  std::vector<StatPair> ExtraEffects;  // rolled stat lines, the stored form of Effects
  int32_t Id = 0;
  int32_t CardNumber = 0;
  bool IsEquip = false;
  int32_t Level = 0;
  // One per ExtraEffects entry, in order; never stored.
  std::vector<std::shared_ptr<Effect>> Effects;

  // Rebuilds Effects from ExtraEffects.
  void InitEffect();
  // Rolls the stat lines of a new piece whose CardNumber is set.
  void CreateEffect();

  static inline std::function<void(EquipData&)> initEffectHook;
  static inline std::function<void(EquipData&)> createEffectHook;

  template <typename A>
  void Fields(A& a) {
    a.Field("ExtraEffects", ExtraEffects);
    a.Field("Id", Id);
    a.Field("CardNumber", CardNumber);
    a.Field("IsEquip", IsEquip);
    a.Field("Level", Level);
  }
};
