#pragma once
// What the arena's two NPCs sell, as the run sees it: the shop NPC's four goods with their locks,
// rerolls and free rerolls, the level NPC's four level-up choices, and the card the panel shows
// (a good, a level choice, a box pickup or an owned weapon) with its buy, take, recycle and
// combine actions. The panel (UIWarehouse) draws this model and calls its actions.
//
// Every action checks its rule again when it runs, on the run as it is then: a price, a lock, a
// weapon slot or a pending level-up seen when the card was shown may have changed since.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/arena/NPCType.h"
#include "data/ShopItem.h"
#include "engine/core/Object.h"

class CardBase;
class GameSave;
class LevelUpCard;
class PickupItem;
class PlayerRunData;
class WeaponCard;

class NpcShop {
 public:
  static constexpr int kSlots = 4;
  // At most this many goods may be locked for a shop reroll to roll anything.
  static constexpr int kMaxLockedForReroll = 3;

  enum class Context { None, Shop, Upgrade, Box, Weapon };
  // Why an action was refused (None: it ran). Each has its tip text (TipKey).
  enum class Refusal { None, Gold, WeaponRoom, Barred, AllLocked, NoLevelUp, NotShown, Gone };
  static const char* TipKey(Refusal refusal);

  // Wave set-up: prices and free rerolls from the wave, then the goods and level choices rolled
  // anew, or taken back from the run save (when asked and the save holds them). Without an
  // argument: taken back while the run has just been loaded from its save.
  void SetData(bool restoreFromSave);
  void SetData();
  // The pending level-ups (the run flow's list; null: none).
  void SetPendingLevelUps(std::vector<int>* pending) { pending_ = pending; }

  // Opening for an NPC (ignored while one is open) and closing.
  void ShowItems(NPCType type);
  void HideItems();
  // The card panel. The wave value prices a good; the box is remembered for "Box".
  void ShowCardInfor(CardBase* card, int waveValue, Context context, PickupItem* box);
  void HideCardInfor(const CardBase* card);
  void HideCardInfor() { ShowCardInfor(nullptr, 0, Context::None, nullptr); }
  // A tap on a slot of the open NPC: shows its good or its level choice.
  void OnItemClicked(int slot);

  // The actions.
  Refusal RefreshItems();
  Refusal UpdateLockState();
  Refusal ShopBuyCard();
  Refusal CombineWeapon();
  Refusal RecycleCard();
  Refusal OnBoxItemSelect();
  Refusal SelectUpgradeCard();

  // The rules, on the run as it is now.
  int PriceOf(const CardBase& card, int waveValue) const;
  bool PaysInHealth() const;
  Refusal CanBuy(const CardBase& card, int price) const;
  bool CanCombine(const CardBase& card) const;
  int RecycleValue(const CardBase& card) const;
  bool IsLocked(const CardBase& card) const;

  // The panel's part of the run save: the prices, free rerolls, the goods (card numbers with
  // their wave and bought flag) and the level choices (indexes into the level-up cards).
  void SaveTo(GameSave& save) const;
  // The panel's part of one run save written into another.
  static void CopySavedState(const GameSave& from, GameSave& to);
  // Back from a save written by SaveTo. False (logged, nothing changed) when the save holds no
  // panel state or a damaged one; the caller rolls anew then.
  bool RestoreFromSave(const GameSave& save);

  NPCType Mode() const { return mode_; }
  Context CardContext() const { return context_; }
  CardBase* SelectedCard() const { return card_; }
  int SelectedSlot() const { return slot_; }
  int BuyPrice() const { return card_ && context_ == Context::Shop ? PriceOf(*card_, waveValue_) : 0; }
  const std::vector<ShopItem>& Goods() const { return goods_; }
  const std::array<LevelUpCard*, kSlots>& LevelChoices() const { return choices_; }
  int CurrentRerollPrice() const;
  int ShopRerollPrice() const { return shopRerollPrice_; }
  int UpgradeRerollPrice() const { return upgradeRerollPrice_; }
  int LastRerollPrice() const { return lastRerollPrice_; }
  int FreeRerolls() const { return freeRerolls_; }
  int InitialFreeRerolls() const { return initialFreeRerolls_; }
  int PendingCount() const { return pending_ ? static_cast<int>(pending_->size()) : 0; }
  // Moves on at every change; the panel redraws when it moved.
  int revision() const { return revision_; }

 private:
  static PlayerRunData* Run();
  static int OneBasedWave();
  void AdvanceRerollPrice();
  void RollLevelChoices();
  void RerollShopGoods();
  void RollNewWaveGoods();
  void Unlock(int cardNumber);
  void CombineOwned(WeaponCard& weapon);
  bool Owns(const WeaponCard& weapon, int copies) const;
  // The box shown, while it still lies in the arena with that card.
  PickupItem* LiveBox() const;
  void Changed() { ++revision_; }

  NPCType mode_ = NPCType::None;
  Context context_ = Context::None;
  CardBase* card_ = nullptr;
  int waveValue_ = 0;
  int slot_ = -1;
  engine::Ref<PickupItem> box_;
  std::vector<ShopItem> goods_;
  std::array<LevelUpCard*, kSlots> choices_{};
  std::vector<int>* pending_ = nullptr;
  int shopRerollPrice_ = 0;
  int upgradeRerollPrice_ = 0;
  int lastRerollPrice_ = -1;
  int initialFreeRerolls_ = 0;
  int freeRerolls_ = 0;
  int revision_ = 0;
};
