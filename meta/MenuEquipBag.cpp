/*
 * Shows the weapon bag as a fixed block of deployed cells above a scrolling list of undeployed and
 * locked ones. Rebuild reads the sorted lists and refills everything, while OnToggle moves a
 * single weapon between the deployed and undeployed cells once WeaponBag has accepted the change.
 * Both keep deployed_ in step with the cells. After such a change Resize must run to place the
 * cells and stack the sections, and ShowCount to update the counter.
 */
#include "meta/MenuEquipBag.h"

#include <nlohmann/json.hpp>

#include <string>

#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "meta/UIEquipItem.h"
#include "meta/UIEquipLvUpInfo.h"
#include "run/UIArea.h"

namespace {


// A rectangle hanging from the top centre of its parent, `width` x `height`, `down` below the top.
engine::RectTransform& TopStrip(engine::Transform& parent, const char* name, float width, float height, float down) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  rt.SetPivot({0.5f, 1.f});
  rt.SetSizeDelta({width, height});
  rt.SetAnchoredPosition({0.f, -down});
  return rt;
}

// Cell i of a grid four to a row, 160 x 210 per cell.
void PlaceCell(UIEquipItem& cell, size_t i) {
  engine::RectTransform* rt = engine::RectTransform::Find(cell.transform());
  if (!rt) return;
  // For i = 5 this gives column 1 and row 1. With 160 x 210 cells the centre lies at x = 1.5 * 160
  // = 240 and y = -1.5 * 210 = -315; y is negative because the anchor is the parent's top left
  // corner.
  const float column = static_cast<float>(i % WeaponBag::kColumns), row = static_cast<float>(i / WeaponBag::kColumns);
  const float cellWidth = WeaponBag::kGridWidth / static_cast<float>(WeaponBag::kColumns);
  rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({(column + 0.5f) * cellWidth, -(row + 0.5f) * WeaponBag::kRowHeight});
}

}  // namespace

void MenuEquipBag::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuEquipBag", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuEquipBag>().MenuID = MenuId::MenuEquipBag;
      });
  UIEquipLvUpInfo::RegisterTemplateReaders();
}

void MenuEquipBag::Setup() {
  UIMenuBase::Setup();
  Build();
}

void MenuEquipBag::Init() {
  UIMenuBase::Init();
  Rebuild();
}

void MenuEquipBag::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  TakeCount = &UIEquipItem::Label(root, "TakeCount", {0.3f, 0.82f}, {0.7f, 0.86f}, 28.f);

  engine::RectTransform& deploy = ui::Area(root, "TakeItems", {0.f, 0.45f}, {1.f, 0.82f});
  deploy.gameObject().AddComponent<engine::UIImage>().SetColor({0.13f, 0.18f, 0.26f, 1.f});
  engine::RectTransform& cells = TopStrip(deploy.transform(), "Cells", WeaponBag::kGridWidth, 2 * WeaponBag::kRowHeight, 0.f);
  for (size_t i = 0; i < kDeployCells; ++i) {
    const std::string name = "TakeItem" + std::to_string(i);
    UIEquipItem& cell = UIEquipItem::Create(cells.transform(), name.c_str());
    PlaceCell(cell, i);
    TakeItems[i] = &cell;
  }

  engine::RectTransform& view = ui::Area(root, "List", {0.f, 0.1f}, {1.f, 0.445f});
  view.gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.13f, 0.19f, 1.f});
  view.gameObject().AddComponent<engine::RectMask2D>();
  engine::RectTransform& content = TopStrip(view.transform(), "Content", WeaponBag::kGridWidth, 0.f, 0.f);
  Content = &content;
  auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetMovementType(engine::ScrollRectBase::MovementType::Clamped);
  UnlockParent = &TopStrip(content.transform(), "UnlockParent", WeaponBag::kGridWidth, WeaponBag::kRowHeight, 0.f);
  engine::RectTransform& header = TopStrip(content.transform(), "LockedHeader", WeaponBag::kGridWidth, kHeaderHeight, 0.f);
  UIEquipItem::Label(header.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 24.f).SetText(GameUtils::Localize("Txt_EquipBag_LockedWeapons"));
  LockedParent = &TopStrip(content.transform(), "LockedParent", WeaponBag::kGridWidth, WeaponBag::kRowHeight, 0.f);
}

// Returns cell `index`, or appends one new cell when the grid is too short. Callers must go
// through the indices in order from 0, or the appended cell would not be at the index asked for.
UIEquipItem& MenuEquipBag::GridCell(std::vector<UIEquipItem*>& cells, size_t index, engine::RectTransform& parent) {
  if (index < cells.size()) return *cells[index];
  const std::string name = "Item" + std::to_string(cells.size());
  UIEquipItem& cell = UIEquipItem::Create(parent.transform(), name.c_str());
  cells.push_back(&cell);
  return cell;
}

void MenuEquipBag::Fill(UIEquipItem& cell, WeaponCard* weapon) {
  engine::Ref<MenuEquipBag> self(this);
  cell.ItemSetData(
      weapon,
      [self](UIEquipItem& c, bool on) {
        if (MenuEquipBag* bag = self.get()) bag->OnToggle(c, on);
      },
      [self] {
        if (MenuEquipBag* bag = self.get()) bag->CloseSelections();
      });
}

// A deploy cell counts as free while it is inactive. The first free one is taken, so after cell 2
// of a full block is emptied, the next deployed weapon lands there. Rebuild calls this once per
// weapon and relies on a filled cell being active.
UIEquipItem* MenuEquipBag::FreeDeployCell() const {
  for (const engine::Ref<UIEquipItem>& cell : TakeItems)
    if (cell && !cell->gameObject().activeSelf()) return cell.get();
  return nullptr;
}

void MenuEquipBag::Rebuild() {
  Build();
  deployed_ = 0;
  // The cells are hidden before the database check, so that without a database no old weapon stays
  // on view.
  for (const engine::Ref<UIEquipItem>& cell : TakeItems)
    if (cell) cell->gameObject().SetActive(false);
  for (UIEquipItem* cell : unlocked_) cell->gameObject().SetActive(false);
  for (UIEquipItem* cell : locked_) cell->gameObject().SetActive(false);
  const GameData* db = GameData::Instance();
  if (!db) {
    engine::log::Error("weapon bag: no game database; no weapon is listed");
    ShowCount();
    return;
  }
  const WeaponBag::Lists lists = WeaponBag::Sort(*db);
  for (WeaponCard* weapon : lists.deployed) {
    if (UIEquipItem* cell = FreeDeployCell()) Fill(*cell, weapon);
    // Counted even when no cell was free, so the counter shows the true number and the warning
    // below can compare it with the cells.
    ++deployed_;
  }
  if (deployed_ > static_cast<int>(kDeployCells))
    engine::log::Warn("weapon bag: {} weapons are deployed; {} of them are shown", deployed_, kDeployCells);
  // The grids keep only as many cells as they show.
  for (size_t i = lists.undeployed.size(); i < unlocked_.size(); ++i) engine::Destroy(&unlocked_[i]->gameObject());
  // The vector holds plain pointers, so the destroyed cells must leave it: with 7 cells and 5
  // weapons, cells 5 and 6 are destroyed and the size drops to 5.
  if (unlocked_.size() > lists.undeployed.size()) unlocked_.resize(lists.undeployed.size());
  for (size_t i = 0; i < lists.undeployed.size(); ++i) Fill(GridCell(unlocked_, i, *UnlockParent), lists.undeployed[i]);
  // Locked weapons get no callbacks. Cells beyond the end of the list stay inactive from the
  // hiding above, and PlaceGrid passes over them.
  for (size_t i = 0; i < lists.locked.size(); ++i)
    GridCell(locked_, i, *LockedParent).ItemSetData(lists.locked[i], nullptr, nullptr);
  Resize();
  ShowCount();
}

// Active cells are numbered without gaps, so a hidden cell takes no place: with cells 0 and 2
// active, cell 2 moves into position 1. The height follows the number shown.
void MenuEquipBag::PlaceGrid(const std::vector<UIEquipItem*>& cells, engine::RectTransform& parent) {
  size_t shown = 0;
  for (UIEquipItem* cell : cells)
    if (cell->gameObject().activeSelf()) PlaceCell(*cell, shown++);
  parent.SetSizeDelta({WeaponBag::kGridWidth, WeaponBag::GridHeight(shown)});
}

// Both grids are sized first, because the offsets are read from their heights. If the undeployed
// grid is 420 high, the header sits at -420 and the locked grid at -(420 + kHeaderHeight); the
// content is as high as all three together.
void MenuEquipBag::Resize() {
  PlaceGrid(unlocked_, *UnlockParent);
  PlaceGrid(locked_, *LockedParent);
  const float unlockedHeight = UnlockParent->sizeDelta().y;
  if (engine::Transform* header = Content->transform().Find("LockedHeader"))
    if (engine::RectTransform* rt = engine::RectTransform::Find(*header)) rt->SetAnchoredPosition({0.f, -unlockedHeight});
  LockedParent->SetAnchoredPosition({0.f, -(unlockedHeight + kHeaderHeight)});
  Content->SetSizeDelta({WeaponBag::kGridWidth, unlockedHeight + kHeaderHeight + LockedParent->sizeDelta().y});
}

void MenuEquipBag::OnToggle(UIEquipItem& cell, bool on) {
  // Read up front, since the cell may be destroyed below and the weapon is still needed to fill
  // its new cell.
  WeaponCard* weapon = cell.data;
  const GameData* db = GameData::Instance();
  if (!weapon || !db) return;
  const WeaponBag::Outcome outcome = WeaponBag::SetDeployed(*db, *weapon, on);
  if (outcome == WeaponBag::Outcome::Full) {
    if (UIManagers* menus = UIManagers::Instance())
      menus->ShowToast(ToastKind::Tips4, GameUtils::Localize(WeaponBag::kFullToast), 3.f);
    return;
  }
  if (outcome != WeaponBag::Outcome::Done) return;
  if (on) {
    // Taken out of the list before it is destroyed, so Rebuild and CloseSelections do not meet a
    // dead pointer.
    std::erase(unlocked_, &cell);
    engine::Destroy(&cell.gameObject());
    if (UIEquipItem* free = FreeDeployCell()) Fill(*free, weapon);
    ++deployed_;
  } else {
    // Deploy cells are fixed, so this one is only hidden, which frees it for FreeDeployCell. The
    // weapon gets a new cell at the end of the grid and takes its sorted place at the next
    // Rebuild.
    cell.gameObject().SetActive(false);
    const std::string name = "Item" + std::to_string(unlocked_.size());
    UIEquipItem& moved = UIEquipItem::Create(UnlockParent->transform(), name.c_str());
    unlocked_.push_back(&moved);
    Fill(moved, weapon);
    --deployed_;
  }
  Resize();
  ShowCount();
}

void MenuEquipBag::CloseSelections() {
  for (UIEquipItem* cell : unlocked_) cell->CloseSelectState();
  for (const engine::Ref<UIEquipItem>& cell : TakeItems)
    if (cell) cell->CloseSelectState();
}

void MenuEquipBag::ShowCount() {
  if (TakeCount) TakeCount->SetText(std::to_string(deployed_) + "/" + std::to_string(WeaponBag::kDeployLimit));
}
