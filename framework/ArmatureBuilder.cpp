/*
 * Loads a figure's data and atlas, builds it on a new child object, then applies scale, offset and
 * sorting; a failure before the child exists leaves the scene untouched, and a failed build
 * destroys the child again.
 */
#include "framework/ArmatureBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "framework/AssetFolders.h"

engine::Figure* ArmatureBuilder::BuildArmature(std::string_view name, engine::GameObject& parent, int scale, bool forUI,
                                               bool applyOffset, std::string_view sortingLayer, int sortingOrder) {
  if (!AssetFolders::Present(AssetFolders::kFigures, "shows no figures")) return nullptr;
  const std::string folder = "Figures/" + std::string(name) + "/" + std::string(name);
  // The suffix keeps the UI and world data of one figure apart, as their atlases are loaded with
  // different forUI flags.
  const std::string registered = forUI ? std::string(name) + "_UI" : std::string(name);
  if (!engine::FigureFactory::LoadData(folder + "_ske", registered, 0.01f)) return nullptr;
  engine::FigureFactory::LoadTextureAtlas(folder + "_tex", registered, 1.f, forUI);
  // The figure lives on a child of its own, so its scale and offset leave the parent alone.
  engine::GameObject& host = engine::GameObject::Create(std::string(name), &parent.transform());
  engine::Figure* figure = engine::FigureFactory::BuildFigure({}, registered, &host, forUI);
  if (!figure) {
    engine::Destroy(&host);
    return nullptr;
  }
  const float s = static_cast<float>(scale);
  figure->transform().SetLocalScale({s, s});
  if (applyOffset) {
    engine::Vec2 p = figure->transform().localPosition();
    if (look) p += look().offset;
    // Shifts the figure down by its scale: from (0, 0), scale 2 and a configured offset of (0.5,
    // 0) end at (0.5, -2).
    figure->transform().SetLocalPosition(p + engine::Vec2{0.f, -s});
  }
  if (!forUI) {
    figure->SetSortingLayer(sortingLayer);
    figure->SetSortingOrder(sortingOrder);
  }
  return figure;
}
