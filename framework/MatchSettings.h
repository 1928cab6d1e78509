#pragma once
// The settings of the run being prepared or played: its mode and the two switches of Live runs.
// The lobby writes them, the run and the arena objects read them; they live for the whole process.

enum class GameMode : int { Single = 0, Cooperation = 1, Live = 2 };

// "Single", "Cooperation", "Live"; "?" for a value outside the list.
const char* GameModeName(GameMode mode);

class MatchSettings {
 public:
  static inline GameMode mode = GameMode::Single;
  // Live runs: a player projectile is removed past its maximum range + 50 (instead of + 100).
  static inline bool IsLiveMatch = false;
  // Live runs: simulated players and their projectiles, weapons and explosions use the neutral layers.
  static inline bool NeutralAIPlayers = false;

  // Every writer sets all three.
  static void Set(GameMode newMode, bool isLiveMatch, bool neutralAIPlayers) {
    mode = newMode;
    IsLiveMatch = isLiveMatch;
    NeutralAIPlayers = neutralAIPlayers;
  }

  // The screen is taller than wide.
  static bool IsPortrait();
};
