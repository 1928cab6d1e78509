#pragma once
// Loads figure data from assets and builds figures. Data is registered under a name (a figure
// loaded for the UI is registered under another name than the world one); building finds it by
// that name. Clearing disposes the data; figures already built keep theirs.
#include <memory>
#include <string_view>

#include "engine/motion/FigureData.h"

namespace engine {

class Figure;
class GameObject;

class FigureFactory {
 public:
  // The data at asset `path` (".json" added when missing), lengths times `scale`, registered as
  // `name`; what is registered under `name` already is returned as it is. Null with a warning when
  // missing or malformed.
  static std::shared_ptr<const FigureData> LoadData(std::string_view path, std::string_view name, float scale = 1.f);
  // Figures are drawn from shapes: there is no texture to load. Kept so that loading follows the
  // usual two steps; true when data is registered under `name`.
  static bool LoadTextureAtlas(std::string_view path, std::string_view name, float scale = 1.f, bool forUI = false);
  static std::shared_ptr<const FigureData> GetData(std::string_view name);

  // A figure of armature `armatureName` (empty: the first of the data) of the data registered as
  // `dataName`, added to `object`, or to a new object named after the armature when null. Null
  // with a warning when the data or armature is missing.
  static Figure* BuildFigure(std::string_view armatureName, std::string_view dataName, GameObject* object,
                             bool forUI = false);

  static void Clear();
  static size_t count();
};

}  // namespace engine
