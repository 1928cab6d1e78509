#pragma once
// The shop between waves, as the run sees it: the row of goods rolled for the wave, the bag offer,
// the reroll paid with silver (one free reroll per run, one advert reroll per visit), the goods
// taken into the backpack, and the run save written at the shop's three save points in single
// runs. Its screen reads and drives this model.
//
// Goods cost nothing: a weapon is taken by placing it in the backpack grid (Place). What the
// player pays for is a new row.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "combat/units/BagShape.h"
#include "data/BagLayout.h"
#include "run/BagGrid.h"
#include "data/ShopItem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class PlayerRunData;
class WeaponCard;

class RunShop : public engine::Component {
 public:
  static constexpr int kBaseRerollPrice = 15;
  static constexpr int kBaseOfferCount = 3;
  static constexpr float kSilverAdReward = 30.f;

  // A shape of the shop: a weapon or a bag, in the row or placed in the backpack grid.
  using Shape = BagItem;

  // A bag shape the shop can offer: how many grid cells it unlocks, whether taking it needs an
  // advert first, and its cells (empty: `cells` cells in a row). Filled from the backpack layout
  // when the shop first opens, unless set before.
  struct BagTemplate {
    int cells = 1;
    bool needsAd = false;
    std::vector<BagCellOffset> shape;
  };

  // The screens and services the shop calls.
  struct Links {
    // Not enough silver for a reroll: the tip that offers silver for an advert.
    std::function<void()> notEnoughSilver;
    // PlayerController.UpdatePlayerStats of the local player.
    std::function<void()> updatePlayerStats;
    // The shop was shown / hidden.
    std::function<void()> shown, hidden;
    // A drop of an advert-locked bag that fits, or a tap on it: the popup that offers its advert
    // (its advert's reward calls SetBagAdUnLock). The bag's index in BagTemplates.
    std::function<void(int bagIndex)> showBagOffer;
  };
  static Links& links() {
    static Links l;
    return l;
  }

  RunShop() = default;
  // It owns the shapes the run data lists, so it is not copied.
  RunShop(const RunShop&) = delete;
  RunShop& operator=(const RunShop&) = delete;

  static RunShop* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<RunShop>(true);
    return instance_.get();
  }

  std::vector<BagTemplate> BagTemplates;

  // Opens the shop: between waves (false) the wave counter moves on first; at the run's start or
  // resume (true) it does not, and a resumed run gets its saved row and backpack back.
  void Show(bool atRunStart);
  // The start button: the shop closes and the wave starts.
  void StartGame();
  // A new row: 0 the opening roll, 1 a reroll, 2 an advert reroll (always with a bag).
  void RefreshGoods(int mode);
  // The reroll button: the free reroll, else the price in silver. False (and the silver tip)
  // when neither is there; nothing is rolled then.
  bool Reroll();
  // An advert reroll's reward; once per visit (a second reward in the same visit is ignored).
  bool AdReroll();
  // The silver advert's reward.
  void OnSilverAdReward();
  // Takes the row's good at that index into the backpack with its first cell on the anchor cell
  // (the drop of its drag). False when there is no such good or it was not placed or merged.
  bool Place(size_t goodIndex, int anchorId);
  // The end of a drag of a shape of this shop with its first cell over anchorId (BagGrid::kNone:
  // outside the grid), or over another shape of the shop. The row follows the grid: a placed or
  // merged good leaves it, a shape pushed out of the grid or taken out comes back to it, a used
  // bag ends the offer; the health is updated after each drop.
  BagGrid::Drop Drop(Shape& shape, int anchorId);
  BagGrid::Drop DropOn(Shape& shape, Shape& target);
  // The advert buttons: each shows its rewarded advert and stays inactive until the advert has
  // ended, so that its reward cannot be taken twice. False when the advert did not start (or the
  // button is inactive).
  bool WatchAdForReroll();
  bool WatchAdForSilver();
  bool AdRunning() const { return rerollAdRunning_ || silverAdRunning_; }
  bool RerollAdRunning() const { return rerollAdRunning_; }
  bool SilverAdRunning() const { return silverAdRunning_; }
  // The offered bag was used / its advert was watched.
  void SetBagEquip();
  void SetBagAdUnLock();
  // The health lost before the shop opened stays lost while the weapons change the stats.
  void UpdateHealth();
  // The run save (single runs only).
  void SaveRun();

  // An index into BagTemplates by the draw: 3+ cells with chance 0.7, 2 with 0.2, 1 with 0.1
  // (the advert reroll: 2 or 1, half and half). -1, logged, when that class has no template.
  int PickBagTemplate(int mode);
  // 15 silver changed by the stat "refresh_shop_price" percent (halves to even), at least 0.
  static int RerollPriceFor(float priceStat);

  bool isOpen() const { return open_; }
  int RerollPrice() const { return rerollPrice_; }
  bool AdRerollAvailable() const { return adRerollAvailable_; }
  int BagIndex() const { return bagIndex_; }
  bool BagAD() const { return bagAd_; }
  int ReduceHP() const { return reduceHp_; }
  // The weapon shapes of the row not taken yet, in row order.
  std::vector<const Shape*> Goods() const;
  // Every shape of the row in row order: the weapons, then the offered bag (CurBag).
  const std::vector<Shape*>& Row() const { return row_; }
  Shape* CurBag() const;
  // The backpack grid (its layout is read when first needed).
  BagGrid& Grid();
  // A layout other than the shipped one (before the shop opens).
  void SetLayout(BagLayout layout);
  // Moves on at every change of the row or the grid; the screen redraws when it moved.
  int revision() const { return revision_; }
  // The goods of the last roll (taken ones marked bought).
  const std::vector<ShopItem>& Offers() const { return offers_; }

  void OnDestroy() override;

 private:
  PlayerRunData* Run() const;
  void ClearRow();
  void RestoreBackpack(PlayerRunData& run);
  std::vector<WeaponCard*> SavedRow() const;
  std::vector<BagShape*> RowShapes() const;
  Shape& MakeWeaponShape(WeaponCard* weapon);
  void AfterDrop(Shape& shape, BagGrid::Drop& drop);
  void Destroy(Shape& shape);
  void BackToRow(Shape& shape);
  void MarkBought(const Shape& shape);

  static inline engine::Ref<RunShop> instance_;
  bool open_ = false;
  int rerollPrice_ = kBaseRerollPrice;
  bool adRerollAvailable_ = false;
  int bagIndex_ = -1;
  bool bagAd_ = false;
  int reduceHp_ = 0;
  bool rerollAdRunning_ = false;
  bool silverAdRunning_ = false;
  int revision_ = 0;
  std::vector<ShopItem> offers_;
  bool layoutLoaded_ = false;
  BagGrid grid_;
  // Every shape of the shop, in the row or in the grid; placed ones are listed by the run data
  // while the run lasts.
  std::vector<std::unique_ptr<Shape>> shapes_;
  std::vector<Shape*> row_;
  // Weapons of a resumed backpack that found no cell: they come back in the row.
  std::vector<WeaponCard*> unplacedRestored_;
};
