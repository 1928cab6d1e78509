#pragma once
// The equipment menu (MenuWeapon): the current character's six slots and the owned pieces not worn;
// a piece's detail with equip or take off, upgrade and recycle; bulk recycling; filling the empty
// slots and taking everything off. The rules are EquipmentBench's; the menu calls them and shows
// what they did. The slots' upgrade marks follow the gold.
//
// Built from assets/UI/MenuWeapon.json: { "type": "MenuWeapon" } on the root; the panels are laid
// out in code under its "Wrapper".
#include <memory>
#include <vector>

#include "data/EquipData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/EventCenter.h"
#include "framework/UIMenuBase.h"
#include "meta/EquipmentBench.h"
#include "meta/UIEquipItemBase.h"

class CharacterCard;
class ShowPlayer;

class MenuWeapon : public UIMenuBase {
 public:
  static void RegisterTemplateReaders();

  // --- laid out in Setup ---
  engine::Ref<engine::GameObject> WeaponItemParent;
  engine::Ref<UIEquipItemBase> EquipItems[EquipmentBench::kSlotCount];  // by EquipType value
  engine::Ref<engine::GameObject> LevelUpObj;
  engine::Ref<engine::Text> ItemText;
  engine::Ref<engine::UIImage> HeadIcon;
  engine::Ref<engine::Text> ItemName;
  engine::Ref<engine::Text> ItemType;
  engine::Ref<engine::UIImage> IconBackgroundImage;
  engine::Ref<engine::Text> TxtLevelUp;
  engine::Ref<engine::GameObject> BtnEquip;
  engine::Ref<engine::GameObject> BtnUnEquip;
  engine::Ref<engine::Text> TxtPrice;
  engine::Ref<engine::Text> TxtRecyclePrice;
  engine::Ref<engine::GameObject> BulkRecyclingObj;
  engine::Ref<engine::GameObject> RecycleItemParent;
  engine::Ref<engine::Text> TxtBulkRecyclePrice;

  // --- run time ---
  std::vector<engine::Ref<UIEquipItemBase>> RecycleItems;  // bulk cells, reused
  std::vector<engine::Ref<UIEquipItemBase>> WeaponItems;   // owned-list cells, reused
  engine::Ref<UIMenuBase> Lobby;
  CharacterCard* CurrentCharacter = nullptr;
  std::shared_ptr<EquipData> SelectedPiece;
  engine::Ref<UIEquipItemBase> SelectedCell;

  void Setup() override;
  void Init() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickLevelUp();
  void OnClickCloseLevelUp();
  void OnClickSureLevelUp();
  void OnClickEquip();
  void OnClickRecycle();
  void OnClickBulkRecycling();
  void OnClickCloseBulkRecycling();
  void OnClickBulkRecyclingOK();
  void OnClickAutoEquiped();
  void OnClickTakeOffAll();
  // A slot or owned-list cell: its piece becomes the selected one and its detail shows.
  void OnClickItem(UIEquipItemBase& cell);
  // A bulk cell: its selection toggles.
  void OnClickBulkItem(UIEquipItemBase& cell);

  void RefreshSlots();
  void RefreshOwned();
  void RefreshDetail();
  void RefreshBulkTotal();
  // The rules for the current character on the local player's run state.
  EquipmentBench Bench() const;
  ShowPlayer* Preview() const;
  // The visible bulk cells that are selected, with a piece.
  std::vector<std::shared_ptr<EquipData>> SelectedBulkPieces() const;

 private:
  void Build();
  void RebuildBulkList();
  void ShowWeaponOf(const std::shared_ptr<EquipData>& piece);
  void OnMarksChanged(const MetaEventArg&) { RefreshSlots(); }
  bool built_ = false;
};
