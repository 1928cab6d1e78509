#pragma once
// The built-in structure templates, registered with the arena's templates under the paths the
// structure items name: "Prefabs/Structures/Turret", "…/FlameTurret", "…/Garden", "…/LandMine"
// and "…/WanderingBot". Each has a placeholder picture, an animator with the states "idle",
// "Shoot" (firing frame at 0.2 s of 0.4 s, exit reported as "Shoot") and "Death" (0.5 s), a range
// area (a circle sized by the live range) and a muzzle; the mine has its trigger area, the bot its
// hit box.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Prefab;
}
class StructureAnimator;

class StructureTemplates {
 public:
  static constexpr std::string_view kTurret = "Prefabs/Structures/Turret";
  static constexpr std::string_view kFlameTurret = "Prefabs/Structures/FlameTurret";
  static constexpr std::string_view kGarden = "Prefabs/Structures/Garden";
  static constexpr std::string_view kLandMine = "Prefabs/Structures/LandMine";
  static constexpr std::string_view kWanderingBot = "Prefabs/Structures/WanderingBot";

  enum class Kind { Turret, FlameTurret, Garden, WanderingBot, LandMine };
  // The kind of that controller name ("Turret", ...), or none.
  static std::optional<Kind> KindNamed(std::string_view name);

  // A template of that kind: the picture `sprite` drawn at `size` until the art exists, every
  // object of the template on `layer`.
  static std::shared_ptr<const engine::Prefab> Make(Kind kind, std::string name, std::string sprite, engine::Vec2 size,
                                                    int layer);

  // Registers the five templates (replacing any registered under those paths).
  static void RegisterDefaults();
  // The animator states every built-in structure has.
  static void AddDefaultStates(StructureAnimator& animator);
};
