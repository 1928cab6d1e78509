#pragma once
// The stamina regeneration countdown (SaveManager::StrengthCD) is started whenever stamina is
// below the cap and none runs: at load, after every change of stamina (a refused spend too) and
// by the save manager's tick, so stamina below the cap always comes back, one point per
// SaveManager::kStrengthCountdown seconds of game time.
class SaveManager;

class StrengthCountdown {
 public:
  static void Keep(SaveManager& saves);
};
