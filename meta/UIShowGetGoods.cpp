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

void OpenWith(std::vector<RewardEntry> entries, bool grant) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("reward display: no menu manager; {} reward lines are not {}", entries.size(),
                       grant ? "granted" : "shown");
    return;
  }
  menus->AddOverlayMenu<UIMenuGetGoods>(MenuId::MenuGetGoods, [entries = std::move(entries), grant](UIMenuGetGoods* menu) {
    if (menu) menu->ShowGetGoods(entries, grant);
  });
}

}  // namespace

void UIShowGetGoods::Open(std::vector<RewardEntry> entries) { OpenWith(std::move(entries), true); }
void UIShowGetGoods::OpenReceived(std::vector<RewardEntry> entries) { OpenWith(std::move(entries), false); }

UIShowGetGoods& UIShowGetGoods::Create(engine::Transform& parent) {
  engine::RectTransform& root = ui::Area(parent, "ShowGetGoods", {0.f, 0.3f}, {1.f, 0.7f});
  UIShowGetGoods& panel = root.gameObject().AddComponent<UIShowGetGoods>();
  panel.ItemParent = &root.transform();
  root.gameObject().SetActive(false);
  return panel;
}

engine::GameObject& UIShowGetGoods::Cell(size_t index) {
  if (index < Cells.size() && Cells[index]) return *Cells[index];
  engine::GameObject& cell = RewardCell::Create(ItemParent ? *ItemParent : transform(), "Item" + std::to_string(index));
  if (index >= Cells.size()) Cells.resize(index + 1);
  Cells[index] = &cell;
  return cell;
}

void UIShowGetGoods::InitData(std::span<const RewardEntry> entries) {
  // Applied and saved first: the cells show what the profile holds.
  reward::GrantRewards(entries);
  ShowLines(entries);
}

void UIShowGetGoods::ShowLines(std::span<const RewardEntry> entries) {
  Entries.assign(entries.begin(), entries.end());
  gameObject().SetActive(true);
  for (auto& cell : Cells)
    if (cell) cell->SetActive(false);
  for (size_t i = 0; i < Entries.size(); ++i) RewardCell::Show(Cell(i), Entries[i], i, Entries.size());
  FitCells(Entries.size());
}

void UIShowGetGoods::FitCells(size_t count) {
  if (count == 0) return;
  const engine::RectTransform* area = engine::RectTransform::Find(ItemParent ? *ItemParent : transform());
  const engine::Vec2 room = area ? area->size() : engine::Vec2{0.f, 0.f};
  // As many cells a row as the panel holds, made smaller until every row fits in its height.
  float scale = 1.f;
  size_t columns = count, rows = 1;
  for (;;) {
    const float pitch = RewardCell::kPitch * scale;
    columns = std::clamp<size_t>(static_cast<size_t>(room.x / pitch), 1, count);
    rows = (count + columns - 1) / columns;
    if (static_cast<float>(rows) * pitch <= room.y || scale < 0.2f) break;
    scale *= 0.9f;
  }
  const float pitch = RewardCell::kPitch * scale;
  for (size_t i = 0; i < count; ++i) {
    auto* rt = engine::RectTransform::Find(Cell(i).transform());
    if (!rt) continue;
    rt->SetLocalScale({scale, scale});
    if (rows == 1) continue;  // the centred row the cells already have
    const size_t row = i / columns, column = i % columns;
    const size_t inRow = std::min(columns, count - row * columns);
    rt->SetAnchoredPosition({(static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * pitch,
                             (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * pitch});
  }
}
