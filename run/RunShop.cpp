#include "run/RunShop.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "combat/arena/PlayerBody.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/ItemService.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/MatchSettings.h"
#include "run/GameManager.h"

namespace {

enum RefreshMode { kOpening = 0, kReroll = 1, kAdReroll = 2 };

constexpr float kBagChance = 0.4f;

WeaponCard* WeaponByNumber(int cardNumber, const char* what) {
  const GameData* db = GameData::Instance();
  WeaponCard* card = db ? db->FindWeapon(cardNumber) : nullptr;
  if (!card) engine::log::Error("shop: the saved {} {} is not a weapon of the game; skipped", what, cardNumber);
  return card;
}

}  // namespace

PlayerRunData* RunShop::Run() const { return PlayerRunData::Mine(); }

int RunShop::RerollPriceFor(float priceStat) {
  const float change = priceStat * 15.f * 0.01f;
  // The current rounding mode is to nearest, halves to the even neighbour.
  const int n = static_cast<int>(std::nearbyint(change));
  return std::max(0, n + kBaseRerollPrice);
}

void RunShop::Show(bool atRunStart) {
  PlayerRunData* run = Run();
  if (!run) {
    engine::log::Error("shop: the local player has no run data; the shop does not open");
    return;
  }
  const bool restored = PlayerRunData::LoadedFromSave;
  if (!atRunStart) ++PlayerRunData::WaveIndex;
  else if (restored) RestoreBackpack(*run);
  else {
    // A new run: shapes of an earlier run are no longer in the backpack.
    std::erase_if(placed_, [run](const std::unique_ptr<Shape>& s) {
      return std::find(run->BagShapes.begin(), run->BagShapes.end(), s.get()) == run->BagShapes.end();
    });
  }

  open_ = true;
  adRerollAvailable_ = true;
  rerollPrice_ = RerollPriceFor(run->GetStat(StatKey("refresh_shop_price")));
  RefreshGoods(kOpening);

  if (PlayerBody* body = PlayerBody::Local()) {
    body->CurrentStats.def = 0.f;
    reduceHp_ = body->MaxStats.health - body->CurrentStats.health;
  }
  if (links().shown) links().shown();
  if (restored) UpdateHealth();
  else SaveRun();
  PlayerRunData::LoadedFromSave = false;
}

void RunShop::StartGame() {
  if (!open_) return;
  open_ = false;
  if (links().hidden) links().hidden();
  if (GameManager* run = GameManager::Instance()) run->ContinueStartGame();
  else engine::log::Error("shop: there is no run controller; the wave does not start");
  if (!PlayerRunData::LoadedFromSave) SaveRun();
}

void RunShop::ClearRow() {
  row_.clear();
  offers_.clear();
}

std::vector<WeaponCard*> RunShop::SavedRow() const {
  std::vector<WeaponCard*> cards;
  const SaveManager* saves = SaveManager::Instance();
  if (!saves || !saves->GameSaveData) return cards;
  for (int32_t number : saves->GameSaveData->ShopItems)
    if (WeaponCard* card = WeaponByNumber(number, "shop good")) cards.push_back(card);
  return cards;
}

void RunShop::RefreshGoods(int mode) {
  PlayerRunData* run = Run();
  if (!run) return;
  ClearRow();
  std::vector<WeaponCard*> weapons;
  if (PlayerRunData::LoadedFromSave) {
    weapons = SavedRow();
    bagIndex_ = run->CurrentBagIndex;
    bagAd_ = run->CurrentBagAd;
    if (bagIndex_ < -1 || bagIndex_ >= static_cast<int>(BagTemplates.size())) {
      engine::log::Error("shop: the saved bag offer {} is not one of the {} bags; no bag is offered", bagIndex_,
                         BagTemplates.size());
      bagIndex_ = -1;
      bagAd_ = false;
    }
  } else {
    const int n = mode == kOpening
                      ? kBaseOfferCount + static_cast<int>(std::trunc(run->GetStat(StatKey("refresh_shop_num"))))
                      : kBaseOfferCount;
    const bool firstShop = mode == kOpening && PlayerRunData::WaveIndex == 0;
    if (ItemService* items = ItemService::Instance()) {
      offers_ = items->RollShopGoods(PlayerRunData::WaveIndex, n, {}, nullptr, firstShop);
    } else {
      engine::log::Error("shop: there is no item service; the row is empty");
    }
    for (const ShopItem& offer : offers_) {
      if (WeaponCard* weapon = offer.Card ? offer.Card->AsWeapon() : nullptr) weapons.push_back(weapon);
      else engine::log::Error("shop: the roll offered a card that is not a weapon; it is left out of the row");
    }
    bagIndex_ = -1;
    bagAd_ = false;
    const float v = engine::Random::Global().Value();
    if (v < (mode == kAdReroll ? 1.f : kBagChance)) {
      bagIndex_ = PickBagTemplate(mode);
      if (bagIndex_ >= 0) {
        bagAd_ = BagTemplates[static_cast<size_t>(bagIndex_)].needsAd;
        // The bag takes the last weapon's place.
        if (!weapons.empty()) weapons.pop_back();
      }
    }
  }
  for (WeaponCard* weapon : weapons) row_.push_back(std::make_unique<Shape>(weapon));
  if (mode != kOpening) SaveRun();
}

int RunShop::PickBagTemplate(int mode) {
  const float v = engine::Random::Global().Value();
  const float t0 = mode == kAdReroll ? 0.f : 0.7f;
  const float t1 = mode == kAdReroll ? 0.5f : 0.9f;
  const auto fits = [&](const BagTemplate& bag) {
    if (v < t0) return bag.cells >= 3;
    if (v < t1) return bag.cells == 2;
    return bag.cells == 1;
  };
  std::vector<int> candidates;
  for (size_t i = 0; i < BagTemplates.size(); ++i)
    if (fits(BagTemplates[i])) candidates.push_back(static_cast<int>(i));
  if (candidates.empty()) {
    engine::log::Error("shop: no bag of the drawn size class; no bag is offered");
    return -1;
  }
  return candidates[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(candidates.size())))];
}

bool RunShop::Reroll() {
  PlayerRunData* run = Run();
  if (!run || !open_) return false;
  if (run->FreeRefreshes >= 1) {
    --run->FreeRefreshes;
  } else if (run->Silver >= static_cast<float>(rerollPrice_)) {
    run->AddSilver(static_cast<float>(-rerollPrice_));
  } else {
    if (links().notEnoughSilver) links().notEnoughSilver();
    return false;
  }
  RefreshGoods(kReroll);
  return true;
}

bool RunShop::AdReroll() {
  if (!open_ || !adRerollAvailable_) return false;
  adRerollAvailable_ = false;
  RefreshGoods(kAdReroll);
  return true;
}

void RunShop::OnSilverAdReward() {
  if (PlayerRunData* run = Run()) run->AddSilver(kSilverAdReward);
}

bool RunShop::Place(size_t goodIndex, int placeId, std::vector<int> cells) {
  PlayerRunData* run = Run();
  if (!run || goodIndex >= row_.size()) return false;
  std::unique_ptr<Shape> shape = std::move(row_[goodIndex]);
  row_.erase(row_.begin() + static_cast<std::ptrdiff_t>(goodIndex));
  shape->placeId_ = placeId;
  shape->cells_ = std::move(cells);
  shape->placed_ = true;
  for (ShopItem& offer : offers_) {
    if (!offer.IsBought && offer.Card == shape->Weapon()) {
      offer.IsBought = true;
      break;
    }
  }
  Shape* placed = shape.get();
  placed_.push_back(std::move(shape));
  run->AddBagWeapon(placed);
  UpdateHealth();
  return true;
}

void RunShop::SetBagEquip() {
  bagIndex_ = -1;
  bagAd_ = false;
}

void RunShop::SetBagAdUnLock() { bagAd_ = false; }

void RunShop::UpdateHealth() {
  if (links().updatePlayerStats) links().updatePlayerStats();
  if (PlayerBody* body = PlayerBody::Local()) body->CurrentStats.health = body->MaxStats.health - reduceHp_;
}

std::vector<BagShape*> RunShop::RowShapes() const {
  std::vector<BagShape*> shapes;
  shapes.reserve(row_.size());
  for (const auto& s : row_) shapes.push_back(s.get());
  return shapes;
}

std::vector<const RunShop::Shape*> RunShop::Goods() const {
  std::vector<const Shape*> goods;
  for (const auto& s : row_) goods.push_back(s.get());
  return goods;
}

void RunShop::SaveRun() {
  if (MatchSettings::mode != GameMode::Single) return;
  PlayerRunData* run = Run();
  SaveManager* saves = SaveManager::Instance();
  if (!run || !saves) return;
  const std::vector<BagShape*> row = RowShapes();
  if (!saves->SaveGameData(run->BuildGameSave(row, bagIndex_, bagAd_))) {
    engine::log::Error("shop: the run could not be saved; the last saved run is kept");
  }
}

void RunShop::RestoreBackpack(PlayerRunData& run) {
  // The weapons themselves came back with the run data; only their shapes are rebuilt.
  placed_.clear();
  run.BagShapes.clear();
  for (const SaveDragItem& item : run.SavedBagItems) {
    WeaponCard* weapon = WeaponByNumber(item.CardNumber, "backpack weapon");
    if (!weapon) continue;
    auto shape = std::make_unique<Shape>(weapon);
    shape->placeId_ = item.PlaceId;
    shape->cells_.assign(item.BagItems.begin(), item.BagItems.end());
    shape->placed_ = true;
    run.BagShapes.push_back(shape.get());
    placed_.push_back(std::move(shape));
  }
}

void RunShop::OnDestroy() {
  // The run data outlives the run scene: it must not keep pointers to this shop's shapes.
  if (PlayerRunData* run = Run()) {
    std::erase_if(run->BagShapes, [this](BagShape* s) {
      return std::any_of(placed_.begin(), placed_.end(), [s](const std::unique_ptr<Shape>& p) { return p.get() == s; });
    });
  }
  if (instance_.get() == this) instance_ = nullptr;
}
