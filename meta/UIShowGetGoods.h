#pragma once
// The goods-received panel of the reward display menu (MenuGetGoods): it grants reward lines and
// shows them, one cell each (tier background, icon, "x<amount>", a fragment mark on fragments).
// The lines are granted and saved before the cells show them, so opening the panel is the grant:
// a caller opens it once per reward.
#include <span>
#include <vector>

#include "data/RewardEntry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class UIShowGetGoods : public engine::Component {
 public:
  // Opens the reward display menu with the lines (granted as it opens).
  static void Open(std::vector<RewardEntry> entries);
  // Opens the menu with lines the caller has granted and saved already: shown, not granted again.
  static void OpenGranted(std::vector<RewardEntry> entries);
  // The panel under the menu's root, hidden.
  static UIShowGetGoods& Create(engine::Transform& parent);

  engine::Ref<engine::Transform> ItemParent;
  std::vector<RewardEntry> Entries;
  std::vector<engine::Ref<engine::GameObject>> Cells;  // reused across openings

  // Grants the lines, then shows one cell per line.
  void InitData(std::span<const RewardEntry> entries);
  // Shows one cell per line; grants nothing.
  void ShowData(std::span<const RewardEntry> entries);

 private:
  engine::GameObject& Cell(size_t index);
};
