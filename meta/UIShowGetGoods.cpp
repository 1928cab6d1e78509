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

namespace {

using engine::Color;

constexpr float kPitch = 110.f;

engine::RectTransform& Area(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetAnchors(min, max);
  rt.SetSizeDelta({0.f, 0.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  return rt;
}

Color TierBack(int rarity) {
  static constexpr Color kTiers[] = {{0.33f, 0.36f, 0.42f, 1.f}, {0.16f, 0.38f, 0.68f, 1.f}, {0.45f, 0.2f, 0.62f, 1.f},
                                     {0.7f, 0.2f, 0.16f, 1.f}};
  return kTiers[std::clamp(rarity - 1, 0, 3)];
}

Color IconColor(RewardKind kind) {
  switch (kind) {
    case RewardKind::Golds: return {1.f, 0.82f, 0.2f, 1.f};
    case RewardKind::Diamond: return {0.4f, 0.85f, 1.f, 1.f};
    case RewardKind::Strength: return {0.45f, 0.9f, 0.35f, 1.f};
    default: return {0.85f, 0.85f, 0.85f, 1.f};
  }
}

}  // namespace

void UIShowGetGoods::Open(std::vector<RewardEntry> entries) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("reward display: no menu manager; {} reward lines are not granted", entries.size());
    return;
  }
  menus->AddOverlayMenu<UIMenuGetGoods>(MenuId::MenuGetGoods, [entries = std::move(entries)](UIMenuGetGoods* menu) {
    if (menu) menu->ShowGetGoods(entries);
  });
}

UIShowGetGoods& UIShowGetGoods::Create(engine::Transform& parent) {
  engine::RectTransform& root = Area(parent, "ShowGetGoods", {0.f, 0.3f}, {1.f, 0.7f});
  UIShowGetGoods& panel = root.gameObject().AddComponent<UIShowGetGoods>();
  panel.ItemParent = &root.transform();
  root.gameObject().SetActive(false);
  return panel;
}

engine::GameObject& UIShowGetGoods::Cell(size_t index) {
  if (index < Cells.size() && Cells[index]) return *Cells[index];
  engine::Transform& parent = ItemParent ? *ItemParent : transform();
  engine::RectTransform& cell = engine::RectTransform::Create("Item" + std::to_string(index), &parent);
  cell.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  cell.SetSizeDelta({96.f, 96.f});
  cell.gameObject().AddComponent<engine::UIImage>().SetRaycastTarget(false);
  Area(cell.transform(), "Icon", {0.2f, 0.3f}, {0.8f, 0.9f}).gameObject().AddComponent<engine::UIImage>();
  Area(cell.transform(), "debris", {0.7f, 0.7f}, {0.95f, 0.95f})
      .gameObject()
      .AddComponent<engine::UIImage>()
      .SetColor({0.95f, 0.5f, 0.1f, 1.f});
  engine::Text& num = Area(cell.transform(), "Num", {0.f, 0.f}, {1.f, 0.3f}).gameObject().AddComponent<engine::Text>();
  num.SetFontSize(20.f);
  num.SetColor(Color::White());
  num.SetAlignment(engine::TextAnchor::MiddleCenter);
  if (index >= Cells.size()) Cells.resize(index + 1);
  Cells[index] = &cell.gameObject();
  return cell.gameObject();
}

void UIShowGetGoods::InitData(std::span<const RewardEntry> entries) {
  Entries.assign(entries.begin(), entries.end());
  gameObject().SetActive(true);
  for (auto& cell : Cells)
    if (cell) cell->SetActive(false);
  // Applied and saved first: the cells show what the profile holds.
  reward::GrantRewards(Entries);
  const float first = -0.5f * kPitch * static_cast<float>(Entries.empty() ? 0 : Entries.size() - 1);
  for (size_t i = 0; i < Entries.size(); ++i) {
    const RewardEntry& e = Entries[i];
    engine::GameObject& cell = Cell(i);
    cell.SetActive(true);
    if (auto* rt = cell.GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition({first + kPitch * static_cast<float>(i), 0.f});
    if (auto* back = cell.GetComponent<engine::UIImage>()) back->SetColor(TierBack(e.Rarity));
    if (engine::Transform* icon = cell.transform().Find("Icon"))
      if (auto* image = icon->gameObject().GetComponent<engine::UIImage>()) image->SetColor(IconColor(e.Kind));
    if (engine::Transform* debris = cell.transform().Find("debris"))
      debris->gameObject().SetActive(e.Kind == RewardKind::WeaponDebris);
    if (engine::Transform* num = cell.transform().Find("Num"))
      if (auto* text = num->gameObject().GetComponent<engine::Text>()) text->SetText("x" + std::to_string(e.Amount));
  }
}
