#pragma once
// Builds a character figure, on a new child of `parent`, from the build's figure folder: "Figures/<name>/<name>_ske", data
// registered as <name> (or <name>_UI for a figure drawn by the UI), lengths times 0.01, the figure
// scaled by `scale`. With `applyOffset` the configured character offset and (0, -scale) are added
// to its local position. A world figure takes the sorting layer and order; a UI one keeps the
// defaults. Null (with a warning) when the data is missing.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Figure;
class GameObject;
}  // namespace engine

class ArmatureBuilder {
 public:
  // The game database's figure settings: the character offset and the flash and outline
  // materials' names. Installed by the app; unset: no offset and no material names.
  struct Look {
    engine::Vec2 offset{};
    std::string flashMaterial;
    std::string outlineMaterial;
  };
  static inline std::function<Look()> look;

  static engine::Figure* BuildArmature(std::string_view name, engine::GameObject& parent, int scale, bool forUI,
                                       bool applyOffset, std::string_view sortingLayer, int sortingOrder);
};
