#pragma once
// The game's enemy scaling ("Singletons/ProgressData").
#include <nlohmann/json.hpp>

#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"

class DataReader;

// Multipliers of the units' wave scaling.
struct EnemyScaling {
  float Health = 1.f;
  float Damage = 1.f;
  float Speed = 1.f;
  void Read(DataReader& r);
};

class ProgressData : public SignletonsDataBase<ProgressData> {
 public:
  ::EnemyScaling EnemyScaling;
  void Read(DataReader& r);
  static engine::Result<ProgressData> LoadFromAsset(const nlohmann::json& json);
};
