/*
 * Keeps two process-wide tables, the registered templates and the paths already reported as
 * missing. Find reads the first and uses the second to report each missing path once; Register and
 * Clear keep the two in step.
 */
#include "combat/arena/UnitTemplates.h"

#include <map>
#include <set>

#include "engine/core/Log.h"

namespace {
std::map<std::string, std::shared_ptr<const engine::Prefab>, std::less<>>& Templates() {
  static std::map<std::string, std::shared_ptr<const engine::Prefab>, std::less<>> templates;
  return templates;
}
std::set<std::string, std::less<>>& Missing() {
  static std::set<std::string, std::less<>> missing;
  return missing;
}
}  // namespace

void UnitTemplates::Register(std::string path, std::shared_ptr<const engine::Prefab> prefab) {
  // Must come before the move below, which empties path.
  Missing().erase(path);
  Templates()[std::move(path)] = std::move(prefab);
}

const engine::Prefab* UnitTemplates::Find(std::string_view path) {
  if (path.empty()) return nullptr;
  if (const auto it = Templates().find(path); it != Templates().end()) return it->second.get();
  // emplace reports true only when the path is new to the set, which limits the log to the first
  // miss.
  if (Missing().emplace(path).second) engine::log::Error("资源Load失败!!!，请检查路径：{}", path);
  return nullptr;
}

void UnitTemplates::Clear() {
  Templates().clear();
  Missing().clear();
}

bool UnitTemplates::Empty() { return Templates().empty(); }
