#include "combat/arena/ProjectileTemplates.h"

#include <map>
#include <set>

#include "engine/core/Log.h"

namespace {
struct Registry {
  std::map<std::string, std::shared_ptr<const engine::Prefab>, std::less<>> templates;
  std::set<std::string, std::less<>> reported;
};
Registry& R() {
  static Registry registry;
  return registry;
}
}  // namespace

void ProjectileTemplates::Register(std::string path, std::shared_ptr<const engine::Prefab> prefab) {
  R().reported.erase(path);
  R().templates[std::move(path)] = std::move(prefab);
}

const engine::Prefab* ProjectileTemplates::Find(std::string_view path) {
  if (path.empty()) return nullptr;
  const auto it = R().templates.find(path);
  if (it != R().templates.end()) return it->second.get();
  if (R().reported.emplace(path).second) engine::log::Warn("projectile template not found: {}", path);
  return nullptr;
}

void ProjectileTemplates::Clear() {
  R().templates.clear();
  R().reported.clear();
}
