#pragma once
// The built-in structure templates, registered with the arena's templates under the paths the
// structure items name: "Prefabs/Structures/Turret", "…/FlameTurret", "…/Garden", "…/LandMine"
// and "…/WanderingBot". Each has a placeholder picture, an animator with the states "idle",
// "Shoot" (firing frame at 0.2 s of 0.4 s, exit reported as "Shoot") and "Death" (0.5 s), a range
// area (a circle sized by the live range) and a muzzle; the mine has its trigger area, the bot its
// hit box.
#include <string_view>

class StructureAnimator;

class StructureTemplates {
 public:
  static constexpr std::string_view kTurret = "Prefabs/Structures/Turret";
  static constexpr std::string_view kFlameTurret = "Prefabs/Structures/FlameTurret";
  static constexpr std::string_view kGarden = "Prefabs/Structures/Garden";
  static constexpr std::string_view kLandMine = "Prefabs/Structures/LandMine";
  static constexpr std::string_view kWanderingBot = "Prefabs/Structures/WanderingBot";

  // Registers the five templates (replacing any registered under those paths).
  static void RegisterDefaults();
  // The animator states every built-in structure has.
  static void AddDefaultStates(StructureAnimator& animator);
};
