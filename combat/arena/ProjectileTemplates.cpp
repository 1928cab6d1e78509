#include "combat/arena/ProjectileTemplates.h"

#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace {
struct Registry {
  std::map<std::string, std::shared_ptr<const engine::Prefab>, std::less<>> templates;
  std::set<std::string, std::less<>> reported;
  // Templates replaced or cleared. Weapon stat assets keep the template they looked up for the
  // life of the process (WeaponStats::AssetCache), so a template once handed out stays alive.
  std::vector<std::shared_ptr<const engine::Prefab>> retired;
};
Registry& R() {
  static Registry registry;
  return registry;
}
}  // namespace

void ProjectileTemplates::Register(std::string path, std::shared_ptr<const engine::Prefab> prefab) {
  R().reported.erase(path);
  std::shared_ptr<const engine::Prefab>& slot = R().templates[std::move(path)];
  if (slot) R().retired.push_back(std::move(slot));
  slot = std::move(prefab);
}

const engine::Prefab* ProjectileTemplates::Find(std::string_view path) {
  if (path.empty()) return nullptr;
  const auto it = R().templates.find(path);
  if (it != R().templates.end()) return it->second.get();
  if (R().reported.emplace(path).second) engine::log::Warn("projectile template not found: {}", path);
  return nullptr;
}

void ProjectileTemplates::Clear() {
  for (auto& [path, prefab] : R().templates) R().retired.push_back(std::move(prefab));
  R().templates.clear();
  R().reported.clear();
}
