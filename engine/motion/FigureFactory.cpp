/*
 * Keeps parsed figure data in one registry by name and builds figure components from it. LoadData
 * fills the registry and has to succeed before BuildFigure can find the name. The data is shared:
 * the registry holds one reference and callers hold others, so Clear only ends the registry's
 * share.
 */
#include "engine/motion/FigureFactory.h"

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Figure.h"
#include "engine/services/Assets.h"

namespace engine {
namespace {

// The transparent std::less<> lets find and count take a string_view without building a string
// first.
std::map<std::string, std::shared_ptr<const FigureData>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<const FigureData>, std::less<>> r;
  return r;
}

}  // namespace

// The name alone decides a hit: a second load under a known name ignores its path and scale.
// Failures aren't registered, so a later call tries the asset again.
std::shared_ptr<const FigureData> FigureFactory::LoadData(std::string_view path, std::string_view name, float scale) {
  auto& r = Registry();
  if (auto it = r.find(name); it != r.end()) return it->second;
  const auto text = Assets::LoadText(path);  // tries the path as given, then with ".txt" and ".json"
  if (!text) {
    log::Warn("Figure data not found: {}", path);
    return nullptr;
  }
  std::string error;
  auto data = FigureData::Parse(*text, scale, error);
  if (!data) {
    log::Warn("Figure data {} unreadable: {}", path, error);
    return nullptr;
  }
  std::shared_ptr<const FigureData> shared = std::move(data);
  r.emplace(std::string(name), shared);
  return shared;
}

bool FigureFactory::LoadTextureAtlas(std::string_view, std::string_view name, float, bool) {
  return Registry().count(name) > 0;
}

std::shared_ptr<const FigureData> FigureFactory::GetData(std::string_view name) {
  auto& r = Registry();
  const auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

Figure* FigureFactory::BuildFigure(std::string_view armatureName, std::string_view dataName, GameObject* object,
                                   bool forUI) {
  const auto data = GetData(dataName);
  if (!data) {
    log::Warn("Figure: no data registered as {}", dataName);
    return nullptr;
  }
  int index = 0;
  if (!armatureName.empty()) {
    index = -1;
    // The loop runs to the end, so among armatures of the same name the last one is taken.
    for (size_t i = 0; i < data->armatures.size(); ++i)
      if (data->armatures[i].name == armatureName) index = static_cast<int>(i);
    if (index < 0) {
      log::Warn("Figure: {} has no armature {}", dataName, armatureName);
      return nullptr;
    }
  }
  // An object is created only after the data and armature are found, so a failed build leaves no
  // empty object behind.
  GameObject& host = object ? *object : GameObject::Create(data->armatures[static_cast<size_t>(index)].name);
  Figure& figure = host.AddComponent<Figure>();
  figure.Init(data, index, forUI);
  return &figure;
}

void FigureFactory::Clear() { Registry().clear(); }
size_t FigureFactory::count() { return Registry().size(); }

}  // namespace engine
