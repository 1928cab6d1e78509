#pragma once
// The weapon bag (menu MenuEquipBag, the navigation bar's bag tab): every tier-1 weapon, the
// deployed ones in the eight deploy cells, the other unlocked ones in a grid, the locked ones in a
// second grid with their unlock hint. A cell's selection menu deploys or withdraws its weapon
// (WeaponBag's rule) or opens the weapon page. Rebuilt each time it is shown; laid out in code
// under the template's Wrapper, the two grids in one scrolled list.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIMenuBase.h"
#include "meta/WeaponBag.h"

class UIEquipItem;

class MenuEquipBag : public UIMenuBase {
 public:
  static constexpr size_t kDeployCells = GameData::kDeployedWeapons;
  static constexpr float kHeaderHeight = 50.f;

  // The readers of the bag and of the weapon page.
  static void RegisterTemplateReaders();

  std::array<engine::Ref<UIEquipItem>, kDeployCells> TakeItems;
  engine::Ref<engine::Text> TakeCount;
  engine::Ref<engine::RectTransform> UnlockParent;
  engine::Ref<engine::RectTransform> LockedParent;
  engine::Ref<engine::RectTransform> Content;  // the scrolled list holding both grids

  void Setup() override;
  void Init() override;

  // Rebuilds every cell from the stored flags.
  void Rebuild();
  // A deploy cell's withdraw or a grid cell's deploy.
  void OnToggle(UIEquipItem& cell, bool on);
  // Closes the selection menu of every deploy and unlocked cell.
  void CloseSelections();

  const std::vector<UIEquipItem*>& unlockedCells() const { return unlocked_; }
  const std::vector<UIEquipItem*>& lockedCells() const { return locked_; }
  int deployedCount() const { return deployed_; }

 private:
  void Build();
  UIEquipItem& GridCell(std::vector<UIEquipItem*>& cells, size_t index, engine::RectTransform& parent);
  void Fill(UIEquipItem& cell, WeaponCard* weapon);
  UIEquipItem* FreeDeployCell() const;
  void PlaceGrid(const std::vector<UIEquipItem*>& cells, engine::RectTransform& parent);
  void Resize();
  void ShowCount();

  bool built_ = false;
  std::vector<UIEquipItem*> unlocked_;
  std::vector<UIEquipItem*> locked_;
  int deployed_ = 0;
};
