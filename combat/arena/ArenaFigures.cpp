#include "combat/arena/ArenaFigures.h"

#include <string>

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "framework/AssetFolders.h"

engine::Figure* ArenaFigures::Build(std::string_view name, engine::GameObject& container, float scale, bool applyOffset,
                                    std::string_view sortingLayer, int order) {
  // The figure files are in hundredths of a unit, as the lobby's figures read them; the scale asked
  // for is the figure's own, so an arena figure is the size of the same figure anywhere else.
  const std::string dataName = std::string(name) + "@arena";
  if (!engine::FigureFactory::GetData(dataName)) {
    if (!AssetFolders::Present(AssetFolders::kFigures, "shows no figures")) return nullptr;
    const std::string path = "Figures/" + std::string(name) + "/" + std::string(name) + "_ske";
    if (!engine::FigureFactory::LoadData(path, dataName, 0.01f)) return nullptr;
  }
  engine::GameObject& host = engine::GameObject::Create(std::string(name), &container.transform());
  engine::Figure* figure = engine::FigureFactory::BuildFigure({}, dataName, &host);
  if (!figure) return nullptr;
  figure->transform().SetLocalScale({scale, scale});
  figure->SetSortingLayer(sortingLayer);
  figure->SetSortingOrder(order);
  if (applyOffset) {
    if (const GameData* db = GameData::Instance())
      figure->transform().SetLocalPosition({db->ArmatureOffset[0], db->ArmatureOffset[1]});
  }
  return figure;
}
