#pragma once
// Skeletal characters of the arena's miners and NPCs, built on a new child of a container: the figure
// data "Figures/<name>/<name>_ske" at a scale (registered once per name and scale), drawn on a
// sorting layer at an order, moved by the game database's armature offset when asked.
#include <string_view>

namespace engine {
class Figure;
class GameObject;
}  // namespace engine

class ArenaFigures {
 public:
  // The figure, or null (logged) when the data is missing.
  static engine::Figure* Build(std::string_view name, engine::GameObject& container, float scale, bool applyOffset,
                               std::string_view sortingLayer, int order);
};
