#include "combat/arena/ArenaFigures.h"

#include <string>

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "framework/AssetFolders.h"

engine::Figure* ArenaFigures::Build(std::string_view name, engine::GameObject& container, float scale, bool applyOffset,
                                    std::string_view sortingLayer, int order) {
  const std::string dataName = std::string(name) + "@" + std::to_string(static_cast<int>(scale));
  if (!engine::FigureFactory::GetData(dataName)) {
    if (!AssetFolders::Present(AssetFolders::kFigures, "shows no figures")) return nullptr;
    const std::string path = "Figures/" + std::string(name) + "/" + std::string(name) + "_ske";
    if (!engine::FigureFactory::LoadData(path, dataName, scale)) return nullptr;
  }
  engine::GameObject& host = engine::GameObject::Create(std::string(name), &container.transform());
  engine::Figure* figure = engine::FigureFactory::BuildFigure({}, dataName, &host);
  if (!figure) return nullptr;
  figure->SetSortingLayer(sortingLayer);
  figure->SetSortingOrder(order);
  if (applyOffset) {
    if (const GameData* db = GameData::Instance())
      figure->transform().SetLocalPosition({db->ArmatureOffset[0], db->ArmatureOffset[1]});
  }
  return figure;
}
