#pragma once
// The local player's stats as the monsters and the spawner read them: by interned key, 0 when no
// run is under way. Stat(key) is the total (PlayerRunData::GetStat), Value(key) the stored int.
#include "combat/units/PlayerRunData.h"
#include "framework/StatKey.h"

namespace arena_stats {

inline const StatKey NumberOfEnemies{"number_of_enemies"};
inline const StatKey Trees{"trees"};
inline const StatKey DoubleBoss{"double_boss"};
inline const StatKey GroupStructures{"group_structures"};
inline const StatKey StructuresCooldownReduction{"structures_cooldown_reduction"};
inline const StatKey GiantCritDamage{"giant_crit_damage"};
inline const StatKey DamageAgainstBosses{"damage_against_bosses"};
inline const StatKey OneShotTrees{"one_shot_trees"};

inline float Stat(StatKey key) {
  const PlayerRunData* mine = PlayerRunData::Mine();
  return mine ? mine->GetStat(key) : 0.f;
}

inline int Value(StatKey key) {
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) return 0;
  const int* v = mine->Stats.FindInt(key);
  return v ? *v : 0;
}

}  // namespace arena_stats
