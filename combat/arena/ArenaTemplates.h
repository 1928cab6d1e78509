#pragma once
// The arena's templates described in data: one JSON file per template under assets/Templates/,
// read into engine::Prefab templates and registered with the arena's registries under the path the
// folder and the file name give:
//
//   Templates/Monsters/<Name>.json    "Prefabs/Monsters/<Name>"          UnitTemplates
//   Templates/Bosses/<Name>.json      "Prefabs/Bosses/<Name>"            UnitTemplates
//   Templates/Neutral/<Name>.json     "Prefabs/Neutral/<Name>"           UnitTemplates
//   Templates/NPC/<Name>.json         "Prefabs/NPC/<Name>"               UnitTemplates
//   Templates/Structures/<Name>.json  "Prefabs/Structures/<Name>"        UnitTemplates
//   Templates/Shots/<Name>.json       "Prefabs/Projectiles/<Name>"       ProjectileTemplates
//   Templates/EnemyShots/<Name>.json  "Prefabs/EnemyProjectiles/<Name>"  ProjectileTemplates
//
// The format is in assets/Templates/README.md. Every fault of a file (bad JSON, an unknown
// controller or behaviour, a wrong value) leaves that template out with one error naming the file
// and the field; the other files still load. Unknown keys are warnings.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Result.h"

namespace engine {
class Prefab;
}

class ArenaTemplates {
 public:
  // Which registry a folder's templates go to, and what its files may describe.
  enum class Family { Unit, Npc, Structure, Shot };

  struct Folder {
    std::string_view folder;  // under the templates root
    std::string_view prefix;  // the path of a template is prefix + "/" + file name
    Family family;
  };
  static constexpr Folder kFolders[] = {
      {"Monsters", "Prefabs/Monsters", Family::Unit},
      {"Bosses", "Prefabs/Bosses", Family::Unit},
      {"Neutral", "Prefabs/Neutral", Family::Unit},
      {"NPC", "Prefabs/NPC", Family::Npc},
      {"Structures", "Prefabs/Structures", Family::Structure},
      {"Shots", "Prefabs/Projectiles", Family::Shot},
      {"EnemyShots", "Prefabs/EnemyProjectiles", Family::Shot},
  };
  static constexpr std::string_view kRoot = "Templates";

  struct Report {
    std::vector<std::string> registered;  // template paths, in the order they were registered
    std::vector<std::string> errors;      // one per file left out
    std::vector<std::string> warnings;
  };

  // Sets a run up: installs the run's physics layers, registers the built-in structures, then
  // every template file under `root` (a file replaces a built-in template of the same path), and
  // loads the map descriptions (MapDescriptions::LoadAll). Faults are logged and reported.
  static Report RegisterAll(std::string_view root = kRoot);

  // One template file: `file` names it in messages, `name` is the template's name. An error naming
  // the file and the field when anything in it is wrong; never throws.
  static engine::Result<std::shared_ptr<const engine::Prefab>> Read(const std::string& file, std::string_view text,
                                                                    Family family, std::string name,
                                                                    std::vector<std::string>* warnings = nullptr);
};
