#pragma once
// Projectile templates by the path a weapon's stat block names ("ProjectilePrefabPath"). The
// templates are built in code (an engine::Prefab) and registered at start-up; a path without a
// template is logged once and gives none, so the pool hands out its default projectile.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

class ProjectileTemplates {
 public:
  // The drawing order of every shot's picture: over the bodies of the players and monsters (whose
  // pictures stay below 100), so a shot that leaves or passes a body is seen, and under the
  // floating texts.
  static constexpr int kDrawOrder = 100;

  // Replaces a template registered under the same path.
  static void Register(std::string path, std::shared_ptr<const engine::Prefab> prefab);
  // Null for an empty path, or (logged once per path) for a path without a template.
  static const engine::Prefab* Find(std::string_view path);
  static void Clear();
};
