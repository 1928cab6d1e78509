#pragma once
// One planned special wave of a run: an elite monster or a horde on a wave index.
#include <cstdint>

struct UnitStats;

enum class EliteWaveKind : int32_t { NONE = 0, ELITE = 1, HORDE = 2 };

struct EliteWavePlan {
  int Wave = 0;  // compared with PlayerRunData::WaveIndex
  EliteWaveKind Kind = EliteWaveKind::NONE;
  int Number = 0;                   // the elite's monster number; 0 for a horde
  const UnitStats* Stats = nullptr;  // the elite's stats; null for a horde

  EliteWavePlan() = default;
  EliteWavePlan(int wave, EliteWaveKind kind, int number, const UnitStats* stats)
      : Wave(wave), Kind(kind), Number(number), Stats(stats) {}
  bool operator==(const EliteWavePlan&) const = default;
};
