#pragma once
// Builds a character figure, on a new child of `parent`, from the build's figure folder: "Figures/<name>/<name>_ske", data
// registered as <name> (or <name>_UI for a figure drawn by the UI), lengths times 0.01, the figure
// scaled by `scale`. With `applyOffset` the configured character offset and (0, -scale) are added
// to its local position. A world figure takes the sorting layer and order; a UI one keeps the
// defaults. Null (with a warning) when the data is missing.
#include <string_view>

namespace engine {
class Figure;
class GameObject;
}  // namespace engine

class ArmatureBuilder {
 public:
  static engine::Figure* BuildArmature(std::string_view name, engine::GameObject& parent, int scale, bool forUI,
                                       bool applyOffset, std::string_view sortingLayer, int sortingOrder);
};
