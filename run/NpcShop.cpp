/*
 * Keeps the state of the two NPC panels for a wave and carries out their actions on the player's
 * run. SetData prepares a wave, either by rolling or from a save; ShowItems then picks the NPC,
 * and OnItemClicked or ShowCardInfor picks the card that the actions work on. An action first
 * checks that context, card and slot still match the run, then changes the run, closes the card
 * and moves the revision on. Goods, level choices and reroll prices outlive the closing of a
 * panel, and SaveTo and RestoreFromSave carry them across a reload.
 */
#include "run/NpcShop.h"

#include <algorithm>
#include <cmath>

#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/ItemService.h"
#include "data/LevelUpCard.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "combat/arena/PickupItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

// The cast cuts off the fraction, so a stat of 1.9 counts as 1.
int Stat(const PlayerRunData& run, const char* key) { return static_cast<int>(run.GetStat(std::string_view(key))); }

// Item1 picks the card table and Item2 is the index in it. An unknown kind, an index out of range
// or an empty table entry gives null, which the restore skips.
CardBase* SavedGood(const GameData& db, const IntTriple& saved) {
  const auto at = [&](const auto& cards) -> CardBase* {
    const int32_t id = saved.Item2;
    return id >= 0 && static_cast<size_t>(id) < cards.size() ? cards[static_cast<size_t>(id)] : nullptr;
  };
  if (saved.Item1 == GameSave::kKeptWeapon) return at(db.AllWeapon);
  if (saved.Item1 == GameSave::kKeptProp) return at(db.AllProp);
  return nullptr;
}

// Goods are matched by card number, not by pointer; an entry without a card matches nothing.
bool SameNumber(const ShopItem& good, int cardNumber) { return good.Card && good.Card->CardNumber == cardNumber; }

}  // namespace

const char* NpcShop::TipKey(Refusal refusal) {
  switch (refusal) {
    case Refusal::Gold: return "Txt_Warehouse_GoldTip";
    case Refusal::WeaponRoom: return "Txt_Warehouse_WeaponTip";
    case Refusal::Barred: return "Txt_Warehouse_BuyTip";
    case Refusal::AllLocked: return "Txt_Warehouse_LockTip";
    case Refusal::NoLevelUp: return "Txt_Warehouse_RewardTip";
    case Refusal::None:
    case Refusal::NotShown:
    case Refusal::Gone: break;
  }
  return "";
}

PlayerRunData* NpcShop::Run() { return PlayerRunData::Mine(); }
int NpcShop::OneBasedWave() { return PlayerRunData::WaveIndex + 1; }

// The level price applies only while the level NPC is open; with no NPC open this gives the shop's
// price.
int NpcShop::CurrentRerollPrice() const {
  return mode_ == NPCType::LevelNPC ? upgradeRerollPrice_ : shopRerollPrice_;
}

void NpcShop::SetData() { SetData(PlayerRunData::LoadedFromSave); }

// The prices are set before the restore is tried: a restore that succeeds overwrites them, and one
// that fails leaves them ready for the fresh roll. Without a run or an item service the goods and
// prices of the wave before stay.
void NpcShop::SetData(bool restoreFromSave) {
  PlayerRunData* run = Run();
  ItemService* items = ItemService::Instance();
  if (!run || !items) {
    engine::log::Error("npc shop: no run or item service; the wave's goods are not rolled");
    return;
  }
  const int w = OneBasedWave();
  // GetRerollPrice takes the previous price as its second argument; a new wave has none, so the
  // wave number starts the series.
  upgradeRerollPrice_ = lastRerollPrice_ = items->GetRerollPrice(w, w);
  initialFreeRerolls_ = freeRerolls_ = Stat(*run, "free_rerolls");
  // Sets the price of the wave's first reroll. With free_rerolls at 2 it becomes 0 and one free
  // reroll is left over.
  AdvanceRerollPrice();
  mode_ = NPCType::None;
  HideCardInfor();
  const GameSave* save = run->Save.get();
  if (!(restoreFromSave && save && RestoreFromSave(*save))) RollNewWaveGoods();
  Changed();
}

// Sets what the next shop reroll costs. lastRerollPrice_ is one step ahead: when it is 5 and no
// free reroll is left, the shop asks 5 and lastRerollPrice_ moves to the price that follows 5. A
// free reroll does not touch it, so the paid series goes on later from where it stood.
void NpcShop::AdvanceRerollPrice() {
  if (freeRerolls_ >= 1) {
    --freeRerolls_;
    shopRerollPrice_ = 0;
    return;
  }
  shopRerollPrice_ = lastRerollPrice_;
  if (ItemService* items = ItemService::Instance()) lastRerollPrice_ = items->GetRerollPrice(OneBasedWave(), lastRerollPrice_);
}

void NpcShop::RollNewWaveGoods() {
  RollLevelChoices();
  RerollShopGoods();
  PlayerRunData* run = Run();
  if (!run) return;
  // Done only with a fresh roll; a wave restored from the save does not lose its weapons a second
  // time.
  if (Stat(*run, "destroy_weapons") > 0) run->RemoveAllWeapons();
}

// The choices are for the first pending level, so whoever takes a level must remove it from the
// list before calling this. With nothing pending the present choices stay.
void NpcShop::RollLevelChoices() {
  ItemService* items = ItemService::Instance();
  if (!items || PendingCount() == 0) return;
  // Collected before choices_ is overwritten, so that the roll knows which cards were on offer.
  std::vector<const LevelUpCard*> previous;
  for (const LevelUpCard* c : choices_)
    if (c) previous.push_back(c);
  choices_ = items->RollLevelUpChoices(pending_->front(), previous);
}

void NpcShop::RerollShopGoods() {
  PlayerRunData* run = Run();
  ItemService* items = ItemService::Instance();
  if (!run || !items) return;
  // Bought and empty entries go first; what remains are the unsold goods, handed to the roll as
  // the ones to avoid.
  std::erase_if(goods_, [](const ShopItem& g) { return g.IsBought || !g.Card; });
  const std::vector<ShopItem>& locked = run->LockedShopItems;
  if (locked.empty()) {
    goods_ = items->RollShopGoods(OneBasedWave(), kSlots, goods_, nullptr, false);
  } else {
    // A copy, because goods_ is replaced by the locked goods before the roll runs. When nothing
    // unsold remains, the locked goods serve instead.
    const std::vector<ShopItem> avoid = goods_.empty() ? locked : goods_;
    // The wave handed to a roll beside locked goods: index 0 gives 1, index 2 gives 2 * 5 + 5 =
    // 15.
    const int wave = PlayerRunData::WaveIndex >= 1 ? PlayerRunData::WaveIndex * 5 + 5 : OneBasedWave();
    // Locked goods fill the first slots and the roll only the rest: one locked leaves 3 to roll,
    // four locked leave none.
    const int fresh = std::max(0, kSlots - static_cast<int>(locked.size()));
    goods_ = locked;
    if (fresh > 0) {
      std::vector<ShopItem> rolled = items->RollShopGoods(wave, fresh, avoid, &locked, false);
      goods_.insert(goods_.end(), rolled.begin(), rolled.end());
    }
  }
  if (goods_.size() > kSlots) goods_.resize(kSlots);
}

void NpcShop::ShowItems(NPCType type) {
  if (mode_ != NPCType::None || type == NPCType::None) return;
  mode_ = type;
  Changed();
}

// ShowItems does nothing while an NPC is open, so this has to run before the other one can be
// shown.
void NpcShop::HideItems() {
  mode_ = NPCType::None;
  HideCardInfor();
  Changed();
}

// A null card is the way to close: context, box and slot are all reset with it. A box is
// remembered only for Context::Box, so no other card can use one up.
void NpcShop::ShowCardInfor(CardBase* card, int waveValue, Context context, PickupItem* box) {
  card_ = card;
  waveValue_ = waveValue;
  context_ = card ? context : Context::None;
  box_ = context_ == Context::Box ? box : nullptr;
  // A real card leaves slot_ alone; OnItemClicked sets it right after this call.
  if (!card) slot_ = -1;
  Changed();
}

// Closes the panel only if it still shows this very card, so a late call for one card does not
// close another. A null card does nothing here.
void NpcShop::HideCardInfor(const CardBase* card) {
  if (card && card_ == card) HideCardInfor();
}

// The choices always have four entries, some perhaps null, while the goods may be fewer than four;
// hence the extra size check for the shop. A bought good no longer opens.
void NpcShop::OnItemClicked(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  const size_t i = static_cast<size_t>(slot);
  if (mode_ == NPCType::LevelNPC && choices_[i]) {
    ShowCardInfor(choices_[i], 0, Context::Upgrade, nullptr);
    slot_ = slot;
  } else if (mode_ == NPCType::ShopNPC && i < goods_.size() && goods_[i].Card && !goods_[i].IsBought) {
    ShowCardInfor(goods_[i].Card, goods_[i].WaveValue, Context::Shop, nullptr);
    slot_ = slot;
  }
}

bool NpcShop::PaysInHealth() const {
  const PlayerRunData* run = Run();
  return run && Stat(*run, "hp_shop") > 0;
}

int NpcShop::PriceOf(const CardBase& card, int waveValue) const {
  ItemService* items = ItemService::Instance();
  if (!items) return 0;
  const int price = items->GetItemPrice(waveValue, card.CardPrice(), true, card.AsWeapon() != nullptr);
  // Paying in health costs a twentieth of the price, rounded up: 30 gives 1.5 and so 2, and a
  // price of 1 still costs 1.
  return PaysInHealth() ? static_cast<int>(std::ceil(price * 0.05)) : price;
}

bool NpcShop::Owns(const WeaponCard& weapon, int copies) const {
  const PlayerRunData* run = Run();
  if (!run) return false;
  const auto n = std::count_if(run->Weapons.begin(), run->Weapons.end(),
                               [&](const WeaponCard* w) { return w && w->CardNumber == weapon.CardNumber; });
  return n >= copies;
}

// The first rule that fails names the refusal: currency, then room, then the bars on weapon kinds
// and tiers. Cards that are not weapons need only the currency.
NpcShop::Refusal NpcShop::CanBuy(const CardBase& card, int price) const {
  const PlayerRunData* run = Run();
  if (!run || run->GetShopCurrency() < price) return Refusal::Gold;
  const WeaponCard* weapon = card.AsWeapon();
  if (!weapon) return Refusal::None;
  const int maxTier = Stat(*run, "max_weapon_tier");
  const bool melee = weapon->AttackType != AttackType::SHOOT;
  // Full slots still leave room when the bought copy can merge with one already held. Holding one
  // copy whose higher card is level 3 passes with max_weapon_tier 3 and is refused with 2.
  const bool room = run->HasFreeWeaponSlot(melee) ||
                    (Owns(*weapon, 1) && weapon->HigherLevelCard && maxTier >= weapon->HigherLevelCard->Level());
  if (!room) return Refusal::WeaponRoom;
  if (Stat(*run, melee ? "no_melee_weapons" : "no_ranged_weapons") > 0) return Refusal::Barred;
  // Both ends are allowed: with a minimum of 2 and a maximum of 3, levels 1 and 4 are barred.
  if (weapon->Level() < Stat(*run, "min_weapon_tier") || weapon->Level() > maxTier) return Refusal::Barred;
  return Refusal::None;
}

// Two copies must already be held. CanBuy asks for only one, since there the purchase brings the
// second.
bool NpcShop::CanCombine(const CardBase& card) const {
  const WeaponCard* weapon = card.AsWeapon();
  const PlayerRunData* run = Run();
  return weapon && run && weapon->HigherLevelCard &&
         weapon->HigherLevelCard->Level() <= Stat(*run, "max_weapon_tier") && Owns(*weapon, 2);
}

int NpcShop::RecycleValue(const CardBase& card) const {
  ItemService* items = ItemService::Instance();
  return items ? items->GetRecycleValue(OneBasedWave(), card.CardPrice(), card.AsWeapon() != nullptr, true) : 0;
}

bool NpcShop::IsLocked(const CardBase& card) const {
  const PlayerRunData* run = Run();
  return run && std::any_of(run->LockedShopItems.begin(), run->LockedShopItems.end(),
                            [&](const ShopItem& g) { return SameNumber(g, card.CardNumber); });
}

void NpcShop::Unlock(int cardNumber) {
  if (PlayerRunData* run = Run())
    std::erase_if(run->LockedShopItems, [&](const ShopItem& g) { return SameNumber(g, cardNumber); });
}

// Every check comes before the spending, so a refused reroll costs nothing. Rerolls are paid in
// materials even when the goods are priced in health.
NpcShop::Refusal NpcShop::RefreshItems() {
  PlayerRunData* run = Run();
  if (!run || mode_ == NPCType::None) return Refusal::NotShown;
  const int price = CurrentRerollPrice();
  if (run->Materials < price) return Refusal::Gold;
  if (mode_ == NPCType::LevelNPC && PendingCount() == 0) return Refusal::NoLevelUp;
  // Four locked goods would leave no slot to roll; with three, one slot still changes.
  if (mode_ == NPCType::ShopNPC && static_cast<int>(run->LockedShopItems.size()) > kMaxLockedForReroll)
    return Refusal::AllLocked;
  run->SpendMaterials(price);
  HideCardInfor();
  if (mode_ == NPCType::LevelNPC) {
    // The level price grows from its own last value; free rerolls belong to the shop alone.
    if (ItemService* items = ItemService::Instance())
      upgradeRerollPrice_ = items->GetRerollPrice(OneBasedWave(), upgradeRerollPrice_);
    RollLevelChoices();
  } else {
    AdvanceRerollPrice();
    RerollShopGoods();
  }
  Changed();
  return Refusal::None;
}

NpcShop::Refusal NpcShop::UpdateLockState() {
  PlayerRunData* run = Run();
  if (!run || context_ != Context::Shop || mode_ != NPCType::ShopNPC || !card_) return Refusal::NotShown;
  // The slot must still hold the good shown, not bought.
  if (slot_ < 0 || static_cast<size_t>(slot_) >= goods_.size()) return Refusal::Gone;
  const ShopItem& good = goods_[static_cast<size_t>(slot_)];
  if (good.Card != card_ || good.IsBought) return Refusal::Gone;
  if (IsLocked(*card_)) {
    Unlock(card_->CardNumber);
  } else {
    // The entry keeps its WaveValue, so a good locked in one wave is still priced by that value
    // when it returns in a later one.
    run->LockedShopItems.push_back(good);
  }
  Changed();
  return Refusal::None;
}

// Callers must have checked that two copies are held or just added: a missing copy is passed over
// and the higher weapon is added all the same.
void NpcShop::CombineOwned(WeaponCard& weapon) {
  PlayerRunData* run = Run();
  if (!run || !weapon.HigherLevelCard) return;
  for (int i = 0; i < 2; ++i) {
    // Searched anew on each turn, because removing a weapon can invalidate an iterator into the
    // list.
    auto it = std::find_if(run->Weapons.begin(), run->Weapons.end(),
                           [&](const WeaponCard* w) { return w && w->CardNumber == weapon.CardNumber; });
    if (it != run->Weapons.end()) run->RemoveWeapon(*it);
  }
  run->AddWeapon(weapon.HigherLevelCard, false);
}

NpcShop::Refusal NpcShop::ShopBuyCard() {
  PlayerRunData* run = Run();
  if (!run || context_ != Context::Shop || !card_) return Refusal::NotShown;
  if (slot_ < 0 || static_cast<size_t>(slot_) >= goods_.size()) return Refusal::Gone;
  ShopItem& good = goods_[static_cast<size_t>(slot_)];
  if (good.Card != card_ || good.IsBought) return Refusal::Gone;
  // Priced now, from the good itself: the run's modifiers may have changed since it was shown.
  const int price = PriceOf(*card_, good.WaveValue);
  if (const Refusal refused = CanBuy(*card_, price); refused != Refusal::None) return refused;
  // Payment comes before any change to the good or the run, so a failed payment leaves both as
  // they were.
  if (!run->PayPrice(price)) return Refusal::Gold;
  CardBase* card = card_;
  good.IsBought = true;
  if (WeaponCard* weapon = card->AsWeapon()) {
    const bool melee = weapon->AttackType != AttackType::SHOOT;
    // Read before the weapon is added, since adding it may take the last slot. With full slots the
    // new copy goes in, two copies go out and the higher weapon comes in, so the count ends where
    // it began.
    const bool freeSlot = run->HasFreeWeaponSlot(melee);
    run->AddWeapon(weapon, false);
    if (!freeSlot) CombineOwned(*weapon);
  } else {
    run->AddItem(card);
  }
  const int freeStat = Stat(*run, "free_rerolls");
  // Only a rise since the last look is granted: a stat going from 1 to 3 adds 2. Storing the new
  // value keeps the same rise from being granted twice.
  const bool rose = freeStat > initialFreeRerolls_;
  if (rose) {
    freeRerolls_ += freeStat - initialFreeRerolls_;
    initialFreeRerolls_ = freeStat;
  }
  const bool noneLeft = std::none_of(goods_.begin(), goods_.end(), [](const ShopItem& g) { return !g.IsBought; });
  if (noneLeft) {
    // An emptied row earns a free reroll, and AdvanceRerollPrice takes one for the price shown. If
    // that price was already 0, its unused reroll is given back as well: from 0 left, 2 are added,
    // 1 is taken and 1 remains.
    freeRerolls_ += shopRerollPrice_ == 0 ? 2 : 1;
    AdvanceRerollPrice();
  } else if (rose) {
    AdvanceRerollPrice();
  }
  // A bought good must leave the lock list, or the next roll would put it back in the row.
  Unlock(card->CardNumber);
  HideCardInfor();
  Changed();
  return Refusal::None;
}

NpcShop::Refusal NpcShop::CombineWeapon() {
  if ((context_ != Context::Weapon && context_ != Context::Box) || !card_) return Refusal::NotShown;
  WeaponCard* weapon = card_->AsWeapon();
  if (!weapon || !CanCombine(*weapon)) return Refusal::Gone;
  CombineOwned(*weapon);
  HideCardInfor();
  Changed();
  return Refusal::None;
}

// The weapon or box is removed before its value is paid, and a path that finds nothing to remove
// returns first, so nothing is paid for a thing already gone.
NpcShop::Refusal NpcShop::RecycleCard() {
  PlayerRunData* run = Run();
  if (!run || (context_ != Context::Weapon && context_ != Context::Box) || !card_) return Refusal::NotShown;
  if (context_ == Context::Weapon) {
    // Only a weapon the run still holds gives its value back.
    WeaponCard* weapon = card_->AsWeapon();
    // Compared by pointer, so another card with the same number does not count.
    auto it = weapon ? std::find(run->Weapons.begin(), run->Weapons.end(), weapon) : run->Weapons.end();
    if (it == run->Weapons.end()) return Refusal::Gone;
    run->RemoveWeapon(weapon);
  } else if (PickupItem* box = LiveBox()) {
    box->OnUsed();
  } else {
    return Refusal::Gone;
  }
  run->AddMaterials(RecycleValue(*card_));
  HideCardInfor();
  Changed();
  return Refusal::None;
}

// The box may have been used or given another card since it was shown; it counts only while it
// exists, is active and holds the card on the panel.
PickupItem* NpcShop::LiveBox() const {
  PickupItem* box = box_.get();
  return box && box->gameObject().activeSelf() && box->Card && box->Card == card_ ? box : nullptr;
}

NpcShop::Refusal NpcShop::OnBoxItemSelect() {
  PlayerRunData* run = Run();
  if (!run || context_ != Context::Box || !card_) return Refusal::NotShown;
  PickupItem* box = LiveBox();
  if (!box) return Refusal::Gone;
  run->AddItem(card_);
  box->OnUsed();
  HideCardInfor();
  Changed();
  return Refusal::None;
}

NpcShop::Refusal NpcShop::SelectUpgradeCard() {
  PlayerRunData* run = Run();
  if (!run || context_ != Context::Upgrade || !card_) return Refusal::NotShown;
  if (PendingCount() == 0) return Refusal::NoLevelUp;
  // Only one of the choices on offer now.
  if (std::find(choices_.begin(), choices_.end(), card_) == choices_.end()) return Refusal::Gone;
  // The level is taken off first because RollLevelChoices reads the front: from pending levels 3
  // and 4, the next choices are rolled for 4.
  pending_->erase(pending_->begin());
  run->AddUpgrade(card_);
  HideCardInfor();
  if (PendingCount() > 0) {
    RollLevelChoices();
  } else {
    // Cleared so that the next level gained does not treat these as the previous choices.
    choices_ = {};
  }
  Changed();
  return Refusal::None;
}

void NpcShop::SaveTo(GameSave& save) const {
  save.ShopRerollPrice = shopRerollPrice_;
  save.UpgradeRerollPrice = upgradeRerollPrice_;
  save.LastRerollPrice = lastRerollPrice_;
  save.InitialFreeRerolls = initialFreeRerolls_;
  save.FreeRerolls = freeRerolls_;
  // Slots without a choice stay 0; RestoreFromSave reads this list only while a level-up is
  // pending.
  save.UpgradeCards.assign(GameSave::kUpgradeCardCount, 0);
  for (size_t i = 0; i < choices_.size() && i < save.UpgradeCards.size(); ++i)
    if (choices_[i]) save.UpgradeCards[i] = choices_[i]->ID;
  save.WarehouseGoods.clear();
  for (const ShopItem& good : goods_) {
    // Bought goods are left out, so a row of four with one sold comes back as three, moved up
    // without a gap.
    if (!good.Card || good.IsBought) continue;
    const int32_t kind = good.Card->AsWeapon() ? GameSave::kKeptWeapon : GameSave::kKeptProp;
    save.WarehouseGoods.push_back({kind, good.Card->ID, good.WaveValue});
  }
}

// Covers the same seven fields that SaveTo writes; a field added there has to be added here and in
// RestoreFromSave too.
void NpcShop::CopySavedState(const GameSave& from, GameSave& to) {
  to.ShopRerollPrice = from.ShopRerollPrice;
  to.UpgradeRerollPrice = from.UpgradeRerollPrice;
  to.LastRerollPrice = from.LastRerollPrice;
  to.InitialFreeRerolls = from.InitialFreeRerolls;
  to.FreeRerolls = from.FreeRerolls;
  to.UpgradeCards = from.UpgradeCards;
  to.WarehouseGoods = from.WarehouseGoods;
}

// Everything is read into locals first, and the members change only after the last failing return.
// The pending list must be set before this, since it decides whether level choices are read. A bad
// level choice rejects the whole save, while a bad good is merely skipped.
bool NpcShop::RestoreFromSave(const GameSave& save) {
  const GameData* db = GameData::Instance();
  if (!db) return false;
  // A save written before the panel kept its state holds zero prices; a reroll price is never 0
  // unless free, and the price after it never is.
  if (save.LastRerollPrice <= 0 || save.ShopRerollPrice < 0 || save.UpgradeRerollPrice < 0 ||
      save.FreeRerolls < 0 || save.InitialFreeRerolls < 0) {
    engine::log::Warn("npc shop: the run save holds no panel prices; the wave's goods are rolled anew");
    return false;
  }
  // With no level pending these stay null, whatever the save holds.
  std::array<LevelUpCard*, kSlots> choices{};
  if (PendingCount() > 0) {
    for (size_t i = 0; i < choices.size() && i < save.UpgradeCards.size(); ++i) {
      const int32_t id = save.UpgradeCards[i];
      if (id < 0 || static_cast<size_t>(id) >= db->AllLevelUpCards.size() || !db->AllLevelUpCards[static_cast<size_t>(id)]) {
        engine::log::Warn("npc shop: level choice {} of the run save is not a level-up card; the choices are rolled anew", id);
        return false;
      }
      choices[i] = db->AllLevelUpCards[static_cast<size_t>(id)];
    }
  }
  std::vector<ShopItem> goods;
  for (const IntTriple& saved : save.WarehouseGoods) {
    CardBase* card = SavedGood(*db, saved);
    if (!card) {
      engine::log::Warn("npc shop: good {}/{} of the run save is not in the game database; skipped", saved.Item1, saved.Item2);
      continue;
    }
    // Goods beyond the four slots are dropped; the bought flag is false because only unsold goods
    // are saved.
    if (goods.size() < kSlots) goods.emplace_back(card, saved.Item3, false);
  }
  shopRerollPrice_ = save.ShopRerollPrice;
  upgradeRerollPrice_ = save.UpgradeRerollPrice;
  lastRerollPrice_ = save.LastRerollPrice;
  initialFreeRerolls_ = save.InitialFreeRerolls;
  freeRerolls_ = save.FreeRerolls;
  choices_ = choices;
  goods_ = std::move(goods);
  // A save with no goods left (all bought) keeps the empty row: its next reroll is already free.
  Changed();
  return true;
}
