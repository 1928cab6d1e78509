#pragma once
// One row of an upgrade panel: its label, level, cost and the value now and after the next level.
#include <string>

struct PropertyRowData {
  std::string Label;
  int Level = 0;
  int MaxLevel = 0;
  int Cost = 0;
  float Value = 0.f;
  float NextValue = 0.f;
  std::string Unit;
};
