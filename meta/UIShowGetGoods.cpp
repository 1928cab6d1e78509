/*
 * Shows reward lines in a panel of reusable cells and, on one of its two paths, grants them first.
 * Open and OpenGranted both go through OpenMenu, which adds the display menu and passes on whether
 * the lines are already granted. InitData grants and then calls ShowData, while ShowData only
 * draws.
 */
#include "meta/UIShowGetGoods.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/UIManagers.h"
#include "meta/UIMenuGetGoods.h"
#include "run/RewardCell.h"
#include "run/UIArea.h"

namespace {

void OpenMenu(std::vector<RewardEntry> entries, bool granted) {
  UIManagers* menus = UIManagers::Instance();
  // Without a menu manager the lines are dropped. For Open this means that the rewards are not
  // granted either, which is why the log text differs by the flag.
  if (!menus) {
    engine::log::Error("reward display: no menu manager; {} reward lines are not {}", entries.size(),
                       granted ? "shown" : "granted");
    return;
  }
  // The lines are moved into the callback, which owns them until the menu receives them as a span.
  menus->AddOverlayMenu<UIMenuGetGoods>(MenuId::MenuGetGoods, [entries = std::move(entries), granted](UIMenuGetGoods* menu) {
    if (menu) menu->ShowGetGoods(entries, granted);
  });
}

}  // namespace

void UIShowGetGoods::Open(std::vector<RewardEntry> entries) { OpenMenu(std::move(entries), false); }

void UIShowGetGoods::OpenGranted(std::vector<RewardEntry> entries) { OpenMenu(std::move(entries), true); }

UIShowGetGoods& UIShowGetGoods::Create(engine::Transform& parent) {
  engine::RectTransform& root = ui::Area(parent, "ShowGetGoods", {0.f, 0.3f}, {1.f, 0.7f});
  UIShowGetGoods& panel = root.gameObject().AddComponent<UIShowGetGoods>();
  panel.ItemParent = &root.transform();
  root.gameObject().SetActive(false);
  return panel;
}

engine::GameObject& UIShowGetGoods::Cell(size_t index) {
  // An existing cell is reused. An empty slot, or one whose object is gone, gets a new cell at the
  // same index. ShowData asks for indices in rising order, so the list grows by one at a time.
  if (index < Cells.size() && Cells[index]) return *Cells[index];
  engine::GameObject& cell = RewardCell::Create(ItemParent ? *ItemParent : transform(), "Item" + std::to_string(index));
  if (index >= Cells.size()) Cells.resize(index + 1);
  Cells[index] = &cell;
  return cell;
}

// Each call grants the lines again; to redraw lines already granted, use ShowData.
void UIShowGetGoods::InitData(std::span<const RewardEntry> entries) {
  // Applied and saved first: the cells show what the profile holds.
  reward::GrantRewards(entries);
  ShowData(entries);
}

void UIShowGetGoods::ShowData(std::span<const RewardEntry> entries) {
  // The lines are copied, so the caller's span need not outlive the call.
  Entries.assign(entries.begin(), entries.end());
  gameObject().SetActive(true);
  // Cells from an earlier, longer list must not remain visible: after five lines and then two,
  // cells 2 to 4 stay hidden.
  for (auto& cell : Cells)
    if (cell) cell->SetActive(false);
  for (size_t i = 0; i < Entries.size(); ++i) RewardCell::Show(Cell(i), Entries[i], i, Entries.size());
}
