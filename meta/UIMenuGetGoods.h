#pragma once
// The reward display menu (MenuGetGoods). In its list modes it shows granted rewards (GetGoods) or
// rewards still to come (SeeGoods), one cell each: a single reward in the centre cell (index 10),
// more in cells 0, 1, ...; clicking a piece or a weapon or equipment reward shows its description,
// a currency does nothing. In its description modes (GetGoodsInfo, SeeGoodsInfo) it shows the
// description of its first reward only, and closing the description closes the menu. The same
// menu carries the goods-received panel (UIShowGetGoods), which grants reward lines as it shows
// them.
//
// The menu grants nothing itself: GoodsEntry rewards are granted by the caller before it opens
// (RewardItemData::GrantAll), or not at all in the preview modes.
//
// Template: { "type": "UIMenuGetGoods" } on the root of assets/UI/MenuGetGoods.json; the title,
// the cells, the description and the goods-received panel are built under its "Wrapper" child.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "data/EquipData.h"
#include "data/PassLevelData.h"
#include "data/RewardEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/UIMenuBase.h"

class CardBase;
class UIShowItemBase;
class UIShowGetGoods;
class ItemStatsPanel;

enum class GetGoodsMode { GetGoods = 0, GetGoodsInfo = 1, SeeGoods = 2, SeeGoodsInfo = 3 };

class UIMenuGetGoods : public UIMenuBase {
 public:
  static constexpr size_t kMinCells = 11;
  static constexpr size_t kSingleCell = 10;

  static void RegisterTemplateReaders();
  // Opens the menu in a mode with the entries.
  static void Open(GetGoodsMode mode, std::vector<GoodsEntry> entries);


  engine::Ref<engine::Text> TxtTitle;
  engine::Ref<engine::GameObject> GoodsList;
  std::vector<engine::Ref<UIShowItemBase>> Items;
  engine::Ref<engine::GameObject> GoodsDesc;
  engine::Ref<ItemStatsPanel> DescPanel;  // the card or piece description inside GoodsDesc
  engine::Ref<UIShowGetGoods> ShowPanel;
  GetGoodsMode Mode = GetGoodsMode::GetGoods;
  std::vector<GoodsEntry> Entries;

  void Setup() override;
  void Init() override;

  void SetTypeId(GetGoodsMode mode, std::shared_ptr<EquipData> piece);
  void SetTypeId(GetGoodsMode mode, std::span<const GoodsEntry> entries);
  // The goods-received panel with reward lines (granted as they are shown, unless `granted` says
  // the caller has granted and saved them already).
  void ShowGetGoods(std::span<const RewardEntry> entries, bool granted = false);
  void AddEquipEntry(std::shared_ptr<EquipData> piece);
  void Refresh();
  void OnClickItem(UIShowItemBase& cell);
  void OnClickCloseGoodsDesc();
  void ShowEquipDesc(const EquipData& piece);
  void ShowCardDesc(const CardBase& card);
  // What the description shows now: a card, a piece, or nothing.
  const CardBase* ShownCard() const { return shownCard_; }
  const EquipData* ShownEquip() const { return shownEquip_; }

 private:
  void Build();
  void EnsureCells(size_t count);
  bool built_ = false;
  const CardBase* shownCard_ = nullptr;
  const EquipData* shownEquip_ = nullptr;
};
