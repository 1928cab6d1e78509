#pragma once
// The in-run NPC panel (menu UIWarehouse): the shop and level-up modes the arena's NPCs open, and
// the description of an item card lying on the ground or of an owned weapon. It draws its model
// (NpcShop) with plain shapes and colours: the four slots along the bottom (tier colour, grey when
// bought, a yellow band when locked), the reroll button with its price (red when the materials do
// not cover it), the card panel above them with the card's description and the actions that fit
// the card, and a red tip line for a refused action.
#include <array>
#include <string>
#include <string_view>

#include "combat/arena/NPCType.h"
#include "engine/core/Scene.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"
#include "run/NpcShop.h"

class CardBase;
class ItemStatsPanel;
class UIWeaponList;
class PickupItem;
namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

class UIWarehouse : public UIMenuBase {
 public:
  // The loaded panel (shown or not), or null.
  static UIWarehouse* Instance() {
    if (UIManagers* menus = UIManagers::Instance())
      if (UIWarehouse* panel = menus->GetMenu<UIWarehouse>(MenuId::UIWarehouse)) return panel;
    return engine::FindObjectOfType<UIWarehouse>(true);
  }
  // The template reader of the panel ("UIWarehouse" in assets/UI/UIWarehouse.json).
  static void RegisterTemplateReaders();

  // Shows the card's description; with source "Box" it remembers the pickup.
  virtual void ShowCardInfor(CardBase* card, int level, std::string_view source, PickupItem* pickup);
  // Closes the description when it still shows that card.
  virtual void HideCardInfor(CardBase* card);
  // Opens the panel in the NPC's mode when no mode is open.
  virtual void ShowItems(NPCType type);
  virtual void HideItems();
  // Wave set-up of the goods and level choices. Done by the first opening in each wave when not
  // called before.
  void SetData(bool restoreFromSave);
  void SetData();

  // The buttons.
  void OnItemClicked(int slot);
  void RefreshItems();
  void OnClickUpdateLockState();
  void ShopBuyCard();
  void OnClickTake();
  void RecycleCard();
  void CombineWeapon();
  void Cancle();

  NpcShop& Model() { return model_; }
  // The red tip of the last refused action ("" when none).
  std::string_view TipText() const;
  // Redraws now when the model changed (also done every frame).
  void Redraw();
  // Lays the slots' labels out with the name of every card the shop or the level choice can show
  // (and the levels they are written with), before a wave's fight: the strip then opens in the
  // fight with its words shaped. Done again only when the language changed.
  void WarmUpLabels();

  void Awake() override;
  void Update() override;

  static constexpr int kSlots = NpcShop::kSlots;
  engine::Button* slotButton(int i) const { return slots_[static_cast<size_t>(i)].button; }
  engine::Button* rerollButton() const { return reroll_; }
  engine::Button* buyButton() const { return buy_; }
  engine::Button* lockButton() const { return lock_; }
  engine::Button* takeButton() const { return take_; }
  engine::Button* recycleButton() const { return recycle_; }
  engine::Button* combineButton() const { return combine_; }
  engine::RectTransform* cardPanel() const { return card_; }
  engine::RectTransform* goodsPanel() const { return goods_; }
  // The strip of the local player's weapon slots along the top.
  UIWeaponList* weaponList() const { return weaponList_; }

 private:
  struct Slot {
    engine::Button* button = nullptr;
    engine::UIImage* frame = nullptr;
    engine::UIImage* lockBand = nullptr;
    engine::Text* name = nullptr;
  };
  void Build();
  void Refused(NpcShop::Refusal refusal);
  void DrawSlots();
  void DrawCard();
  void SetBuyPrice();
  void ShowGoodsOnNpc();

  // The price formats, read again when the language changed.
  struct PriceFormats {
    bool read = false;
    std::string language;
    std::string reroll;
    std::string recycle;
    std::string buy;
  };
  const PriceFormats& CurrentFormats();

  void SetDataOncePerWave();
  void SyncPending();

  NpcShop model_;
  int setUpWave_ = -1;
  bool built_ = false;
  int drawn_ = -1;
  std::array<Slot, kSlots> slots_{};
  engine::RectTransform* goods_ = nullptr;
  engine::RectTransform* card_ = nullptr;
  ItemStatsPanel* stats_ = nullptr;
  engine::Button* reroll_ = nullptr;
  engine::Text* rerollText_ = nullptr;
  engine::Button* buy_ = nullptr;
  engine::Text* buyText_ = nullptr;
  engine::Button* lock_ = nullptr;
  engine::Text* lockText_ = nullptr;
  engine::Button* take_ = nullptr;
  engine::Button* recycle_ = nullptr;
  engine::Text* recycleText_ = nullptr;
  engine::Button* combine_ = nullptr;
  engine::Button* cancel_ = nullptr;
  engine::Text* tip_ = nullptr;
  UIWeaponList* weaponList_ = nullptr;
  engine::CanvasGroup* weaponListGroup_ = nullptr;
  float tipLeft_ = 0.f;
  PriceFormats formats_;
  std::string label_;  // the slots' and prices' texts are composed here
  bool labelsWarmed_ = false;
  std::string labelsLanguage_;
};
