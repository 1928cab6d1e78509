#pragma once
// The templates of monsters, bosses, trees and structures by the path their definition names
// (UnitStats::PrefabPath, StructureEffect::PrefabPath). Templates are built in code (an
// engine::Prefab) and registered at start-up; the spawner's pools are keyed by the template's
// identity. A path without a template is logged once and gives none, so nothing is spawned for it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

class UnitTemplates {
 public:
  // Replaces a template registered under the same path.
  static void Register(std::string path, std::shared_ptr<const engine::Prefab> prefab);
  // Null for an empty path, or (logged once per path) for a path without a template.
  static const engine::Prefab* Find(std::string_view path);
  static void Clear();
  // Whether no template is registered (before the first run's set-up, or after Clear).
  static bool Empty();
};
