/*
 * Turns the lobby store's actions into checked profile changes. Claims, gold packs, boxes and
 * offers work out their rewards and price first, then go through PayAndGrant, which charges,
 * grants and writes the caller's marks in one transaction. Box openings pass through AfterExp and
 * DrawBox before that; offers travel as JSON text under one key, written by OffersText and read
 * back by ReadOffers. Nothing is held here between calls: levels, counters and offers come from
 * the key-value store and balances from SaveManager's profile.
 */
#include "meta/ShopModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "data/GrantTransaction.h"
#include "data/GameData.h"
#include "data/PrefKey.h"
#include "data/RandomSource.h"
#include "data/SaveManager.h"
#include "data/ShopData.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "framework/EventCenter.h"
#include "framework/MetaClock.h"

namespace {

using json = nlohmann::json;

constexpr int kFullPrice = 10;  // tenths

int Stored(const char* key, int absent) { return prefs::GetInt(key, absent); }

// Only boxes 0 and 1 have an advert key; the null for any other index, negative ones included,
// makes BoxAdFree refuse it.
const char* BoxAdKey(int box) { return box == 0 ? ShopModel::kBox1AdFree : box == 1 ? ShopModel::kBox2AdFree : nullptr; }

// Writes several store keys together; logs when they could not be written.
template <typename F>
void WriteTogether(const char* what, F&& writes) {
  if (!engine::Store().Atomically([&](engine::KeyValueStore::Batch& batch) { writes(batch); }))
    engine::log::Error("store: {} could not be written", what);
}

json ToJson(const StoreGoods& g) {
  return {{"Id", g.Id},          {"Name", g.Name},   {"Amount", g.Amount},     {"Rarity", g.Rarity},
          {"Currency", g.Currency}, {"Price", g.Price}, {"Discount", g.Discount}, {"Sold", g.Sold}};
}

// Every field is required: at() throws on a missing key and get() on a type that cannot be
// converted, so no half-filled offer comes out. The key names must match those in ToJson.
std::optional<StoreGoods> FromJson(const json& j) {
  if (!j.is_object()) return std::nullopt;
  StoreGoods g;
  try {
    g.Id = j.at("Id").get<int>();
    g.Name = j.at("Name").get<std::string>();
    g.Amount = j.at("Amount").get<int>();
    g.Rarity = j.at("Rarity").get<int>();
    g.Currency = j.at("Currency").get<int>();
    g.Price = j.at("Price").get<int>();
    g.Discount = j.at("Discount").get<int>();
    g.Sold = j.at("Sold").get<bool>();
  } catch (const json::exception&) {
    return std::nullopt;
  }
  return g;
}

struct StoredOffers {
  int32_t day = 0;
  std::vector<StoreGoods> offers;
};

// The stored offers when they read back whole; nothing otherwise (logged).
std::optional<StoredOffers> ReadOffers() {
  const std::string text = engine::Store().GetString(ShopModel::kOffers);
  if (text.empty()) return std::nullopt;
  // With exceptions switched off, broken text parses to a discarded value, which is not an object
  // and so fails the check below instead of throwing.
  const json doc = json::parse(text, nullptr, false);
  StoredOffers out;
  bool whole = doc.is_object() && doc.contains("Day") && doc["Day"].is_number_integer() && doc.contains("Offers") &&
               doc["Offers"].is_array();
  if (whole) {
    out.day = doc["Day"].get<int32_t>();
    for (const json& entry : doc["Offers"]) {
      std::optional<StoreGoods> goods = FromJson(entry);
      // One unreadable entry rejects the whole list, since skipping it would shift the later
      // offers into the wrong slots.
      if (!goods) {
        whole = false;
        break;
      }
      out.offers.push_back(std::move(*goods));
    }
  }
  if (!whole) {
    engine::log::Error("store: the stored offers do not read back; new ones are rolled");
    return std::nullopt;
  }
  return out;
}

// An offer that the table and the database still allow in its slot (an empty name: a slot left
// without an offer).
bool Fits(const StoreGoods& g, const ShopOfferSlot& slot) {
  // RollOffers leaves such a slot without amount or price, so it must pass before the checks
  // below; otherwise one empty slot would cause a new roll on each TodayOffers call.
  if (g.Name.empty()) return true;
  const GameData* data = GameData::Instance();
  return data && data->GetWeaponByName(g.Name) && g.Currency == slot.Currency && g.Amount > 0 && g.Price > 0 &&
         g.Discount >= 1 && g.Discount <= kFullPrice;
}

}  // namespace

const ShopData* ShopModel::Data() {
  const ShopData* data = ShopData::Instance();
  return data;
}

const char* ShopModel::RefusalText(ShopRefusal refusal) {
  switch (refusal) {
    case ShopRefusal::NoDiamonds: return "Txt_BackpackGameUI_DiamondTip2";
    case ShopRefusal::NoGolds: return "Txt_MenuShop_NoGolds";
    case ShopRefusal::Sold: return "Txt_MenuShop_SoldOut";
    case ShopRefusal::Unavailable: return "Txt_MenuShop_Unavailable";
    case ShopRefusal::NotSaved: return "Txt_Tips_NotSaved";
    default: return "";
  }
}

// The checks run before anything is touched, diamonds first, so a player short of both gets
// NoDiamonds. A cost of 0 or less skips its check, takes nothing and announces nothing, which is
// how the free claims use this method.
ShopResult ShopModel::PayAndGrant(std::vector<RewardEntry> rewards, int diamondCost, int goldCost, const Marks& marks) {
  SaveManager* saves = SaveManager::Instance();
  if (!saves) return {ShopRefusal::Unavailable, {}};
  PlayerSave& profile = saves->state;
  if (diamondCost > 0 && profile.DiamondNumber < diamondCost) return {ShopRefusal::NoDiamonds, {}};
  if (goldCost > 0 && profile.GoldsNumber < goldCost) return {ShopRefusal::NoGolds, {}};
  // The payment, the rewards and the marks reach the store in one transaction, or none of them.
  const bool stored = GrantTransaction::Run([&](engine::KeyValueStore::Batch& batch) {
    profile.DiamondNumber -= std::max(diamondCost, 0);
    profile.GoldsNumber -= std::max(goldCost, 0);
    reward::GrantRewards(rewards);
    // The default argument is an empty std::function, which would throw if called.
    if (marks) marks(batch);
  });
  if (!stored) {
    engine::log::Error("store: the purchase could not be saved; nothing is spent or granted");
    return {ShopRefusal::NotSaved, {}};
  }
  // Listeners hear of the payment only once it is stored, as a negative change: a price of 50
  // sends -50.
  if (diamondCost > 0) EventCenter::Broadcast(MetaEventType::ChangeDiamond, MetaEventArg{-diamondCost});
  if (goldCost > 0) EventCenter::Broadcast(MetaEventType::ChangeGolds, MetaEventArg{-goldCost});
  return {ShopRefusal::None, std::move(rewards)};
}

// --- free gold and diamonds ---

bool ShopModel::GoldFreeTaken() { return Stored(kGoldFree, 0) != 0; }
bool ShopModel::GemFreeTaken() { return Stored(kGemFree, 0) != 0; }
int ShopModel::GoldAdsLeft() { return std::max(Stored(kGoldAdTimes, 0), 0); }
int ShopModel::GemAdsLeft() { return std::max(Stored(kGemAdTimes, 0), 0); }

namespace {

// The flag is written as a mark of the grant, so a refused or unsaved claim leaves it clear and
// can be tried again. A missing table arrives here as amount 0 and ends as Unavailable instead of
// using up the claim.
ShopResult ClaimFree(const char* flag, RewardKind kind, int amount) {
  if (prefs::GetInt(flag, 0) != 0) return {ShopRefusal::Taken, {}};
  if (amount <= 0) {
    engine::log::Error("store: the free {} amount is {}; nothing is given", EnumName(kind), amount);
    return {ShopRefusal::Unavailable, {}};
  }
  return ShopModel::PayAndGrant({RewardEntry{kind, 0, amount, "", 1}}, 0, 0,
                                [flag](engine::KeyValueStore::Batch& batch) { batch.SetInt(flag, 1); });
}

// Works like ClaimFree but counts down: with 3 stored, one claim writes 2, and at 0 or below the
// answer is Taken.
ShopResult ClaimAd(const char* counter, RewardKind kind, int amount) {
  if (prefs::GetInt(counter, 0) <= 0) return {ShopRefusal::Taken, {}};
  if (amount <= 0) {
    engine::log::Error("store: the advert {} amount is {}; nothing is given", EnumName(kind), amount);
    return {ShopRefusal::Unavailable, {}};
  }
  // One advert spent from the value stored now, with the grant.
  const int left = std::max(prefs::GetInt(counter, 0) - 1, 0);
  return ShopModel::PayAndGrant({RewardEntry{kind, 0, amount, "", 1}}, 0, 0,
                                [counter, left](engine::KeyValueStore::Batch& batch) { batch.SetInt(counter, left); });
}

}  // namespace

ShopResult ShopModel::ClaimGoldFree() {
  const ShopData* data = Data();
  return ClaimFree(kGoldFree, RewardKind::Golds, data ? data->FreeGolds : 0);
}
ShopResult ShopModel::ClaimGemFree() {
  const ShopData* data = Data();
  return ClaimFree(kGemFree, RewardKind::Diamond, data ? data->FreeDiamonds : 0);
}
ShopResult ShopModel::ClaimGoldAd() {
  const ShopData* data = Data();
  return ClaimAd(kGoldAdTimes, RewardKind::Golds, data ? data->FreeGolds : 0);
}
ShopResult ShopModel::ClaimGemAd() {
  const ShopData* data = Data();
  return ClaimAd(kGemAdTimes, RewardKind::Diamond, data ? data->FreeDiamonds : 0);
}

// --- gold packs ---

int ShopModel::GoldPackCount() {
  const ShopData* data = Data();
  return data ? static_cast<int>(data->GoldPacks.size()) : 0;
}

ShopResult ShopModel::BuyGoldPack(int pack) {
  const ShopData* data = Data();
  if (!data || pack < 0 || pack >= GoldPackCount()) {
    engine::log::Error("store: there is no gold pack {}", pack);
    return {ShopRefusal::Unavailable, {}};
  }
  const ShopGoldPack& p = data->GoldPacks[static_cast<size_t>(pack)];
  return PayAndGrant({RewardEntry{RewardKind::Golds, 0, p.Golds, "", 1}}, p.Price, 0);
}

// --- boxes ---

int ShopModel::BoxCount() {
  const ShopData* data = Data();
  return data ? static_cast<int>(data->Boxes.size()) : 0;
}

// With 5 levels in the table, a stored 9 reads as 5. The clamped value is not written back here,
// so the warning repeats on each read until a later write replaces the stored level.
int ShopModel::BoxLevel() {
  const ShopData* data = Data();
  const int top = data ? data->MaxBoxLevel() : 1;
  const int stored = Stored(kBoxLevel, 1);
  const int level = std::clamp(stored, 1, std::max(top, 1));
  if (level != stored) engine::log::Warn("store: the stored box level {} is outside 1-{}; level {} is used", stored, top, level);
  return level;
}

int ShopModel::BoxExp() {
  const int stored = Stored(kBoxExp, 0);
  if (stored < 0) engine::log::Warn("store: the stored box experience {} is negative; 0 is used", stored);
  return std::max(stored, 0);
}

int ShopModel::BoxLevelNeed(int level) {
  const ShopData* data = Data();
  // BoxLevelExp is indexed by the level itself: entry 2 is what level 2 needs to reach level 3.
  // Callers read the 0 as no rise possible.
  if (!data || level < 1 || level >= data->MaxBoxLevel()) return 0;
  return data->BoxLevelExp[static_cast<size_t>(level)];
}

namespace {

struct BoxProgress {
  int level, exp;
};

// At level 1 with 80 experience and a need of 100, adding 50 gives level 2 with 30. Adding 250
// also gives only level 2, with 230 kept, and that surplus is tested against level 2's need when
// experience is next added. At the top level the amount is dropped.
BoxProgress AfterExp(int level, int exp, int amount) {
  const int need = ShopModel::BoxLevelNeed(level);
  if (need <= 0 || amount <= 0) return {level, exp};  // the highest level, or nothing added
  exp += amount;
  if (exp >= need) {
    ++level;
    exp -= need;
  }
  return {level, exp};
}

// adKey is null for a paid opening and for plain experience; otherwise the 0 spends the free
// opening, which BoxAdFree accepts only at exactly 1.
void WriteProgress(engine::KeyValueStore::Batch& batch, BoxProgress p, const char* adKey) {
  batch.SetInt(ShopModel::kBoxLevel, p.level);
  batch.SetInt(ShopModel::kBoxExp, p.exp);
  if (adKey) batch.SetInt(adKey, 0);
}

}  // namespace

void ShopModel::AddBoxExp(int amount) {
  const int level = BoxLevel();
  if (BoxLevelNeed(level) <= 0) return;
  const BoxProgress progress = AfterExp(level, BoxExp(), amount);
  WriteTogether("the box level", [&](engine::KeyValueStore::Batch& batch) { WriteProgress(batch, progress, nullptr); });
}

// The level only affects the bonus draws. Price is the same at each level, and OpenBox relies on
// that when it charges the price it read before the level rises.
std::optional<StoreBoxConfig> ShopModel::GetBoxConfig(int box, int level) {
  const ShopData* data = Data();
  if (!data || box < 0 || box >= BoxCount()) {
    engine::log::Error("store: there is no box {}", box);
    return std::nullopt;
  }
  const ShopBox& b = data->Boxes[static_cast<size_t>(box)];
  // Box levels count from 1 and Bonus from 0, so level 3 reads Bonus[2]. The clamp also keeps
  // level 0 or below from wrapping to a huge size_t.
  const size_t index = static_cast<size_t>(std::clamp(level, 1, std::max(data->MaxBoxLevel(), 1)) - 1);
  StoreBoxConfig config;
  config.Name = b.Name;
  config.Currency = 1;
  config.Price = b.Price;
  for (const ShopBoxCurrency& c : b.Currencies)
    config.CurrencyRewards.emplace_back(c.Kind == "Diamond" ? RewardKind::Diamond : RewardKind::Golds, c.Amount);
  for (const ShopBoxDraws& d : b.Draws)
    config.DebrisRewards.emplace_back(d.Rarity, d.Base + (index < d.Bonus.size() ? d.Bonus[index] : 0));
  return config;
}

std::vector<RewardEntry> ShopModel::DrawBox(const StoreBoxConfig& config, RandomSource& random) {
  std::vector<RewardEntry> out;
  for (const auto& [kind, amount] : config.CurrencyRewards) out.push_back({kind, 0, amount, "", 1});
  const GameData* data = GameData::Instance();
  // Marks where the weapon lines begin, as an index because push_back may move the vector. The
  // search below starts there, so currency lines are not compared with weapon names.
  const size_t firstDebris = out.size();
  for (const auto& [rarity, draws] : config.DebrisRewards) {
    if (!data || draws <= 0) continue;
    const std::vector<WeaponCard*> candidates = data->GetWeaponsOfRarity(rarity, true);
    if (candidates.empty()) {
      engine::log::Info("store: no unlocked weapon of rarity {}; its {} draws give nothing", rarity, draws);
      continue;
    }
    // A weapon can come up more than once: drawing A, B, A leaves A with amount 2 and B with 1.
    for (int n = 0; n < draws; ++n) {
      const WeaponCard* weapon = candidates[static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())))];
      auto line = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(firstDebris), out.end(),
                               [&](const RewardEntry& e) { return e.Name == weapon->ItemName; });
      if (line == out.end()) out.push_back({RewardKind::WeaponDebris, 0, 1, weapon->ItemName, weapon->Rarity});
      else ++line->Amount;
    }
  }
  return out;
}

bool ShopModel::BoxAdFree(int box) {
  const char* key = BoxAdKey(box);
  return key && box < BoxCount() && Stored(key, 0) == 1;
}

// paid chooses the gate: the diamond price or the box's free opening. Both are tested before
// drawing, so an opening refused here uses up no random numbers.
ShopResult ShopModel::OpenBox(int box, RandomSource& random, bool paid) {
  const std::optional<StoreBoxConfig> config = GetBoxConfig(box);
  if (!config) return {ShopRefusal::Unavailable, {}};
  const char* adKey = paid ? nullptr : BoxAdKey(box);
  if (!paid && !BoxAdFree(box)) return {ShopRefusal::Taken, {}};
  SaveManager* saves = SaveManager::Instance();
  if (paid && (!saves || saves->state.DiamondNumber < config->Price)) return {ShopRefusal::NoDiamonds, {}};
  // The price counts as box experience (an advert opening too), and the box draws at the level
  // that experience reaches; the level and the spent free opening are written with the rewards.
  const BoxProgress progress = AfterExp(BoxLevel(), BoxExp(), config->Price);
  // The same box passed the lookup above, so this one has a value too and can be dereferenced.
  const std::optional<StoreBoxConfig> drawn = GetBoxConfig(box, progress.level);
  return PayAndGrant(DrawBox(*drawn, random), paid ? config->Price : 0, 0,
                     [&](engine::KeyValueStore::Batch& batch) { WriteProgress(batch, progress, adKey); });
}

ShopResult ShopModel::BuyBox(int box, RandomSource& random) { return OpenBox(box, random, true); }
ShopResult ShopModel::OpenBoxForAd(int box, RandomSource& random) { return OpenBox(box, random, false); }

// --- debris offers ---

int ShopModel::RefreshesLeft() {
  const ShopData* data = Data();
  return std::max(Stored(kRefreshTimes, data ? data->DailyRefreshes : 0), 0);
}

// Makes one entry per slot in table order, even for a slot it cannot fill, because TodayOffers
// compares the counts and checks entry i against slot i.
std::vector<StoreGoods> ShopModel::RollOffers(RandomSource& random) {
  std::vector<StoreGoods> out;
  const ShopData* data = Data();
  const GameData* db = GameData::Instance();
  if (!data || !db || data->DebrisPrices.empty()) return out;
  const ShopDebrisPrice& base = data->DebrisPrices.front();
  const ShopDebrisPrice* higher = data->DebrisPrices.size() > 1 ? &data->DebrisPrices[1] : nullptr;
  for (const ShopOfferSlot& slot : data->Offers) {
    StoreGoods g;
    g.Currency = slot.Currency;
    const ShopDebrisPrice* price = &base;
    // Range is called first, so the roll is used up whether or not the higher row can be offered.
    // A chance of 15 is met by rolls of 85 to 99; without an unlocked weapon of that rarity the
    // base row stays.
    if (random.Range(0, 100) >= 100 - data->HigherRarityChance && higher &&
        !db->GetWeaponsOfRarity(higher->Rarity, true).empty())
      price = higher;
    const std::vector<WeaponCard*> candidates = db->GetWeaponsOfRarity(price->Rarity, true);
    if (candidates.empty()) {
      engine::log::Error("store: no unlocked weapon of rarity {}; offer slot {} stays empty", price->Rarity, out.size());
      // Sold with an empty name marks a slot without an offer: Fits lets it through and BuyOffer
      // refuses it.
      g.Sold = true;
      out.push_back(std::move(g));
      continue;
    }
    g.Id = random.Range(0, static_cast<int32_t>(candidates.size()));
    const WeaponCard& weapon = *candidates[static_cast<size_t>(g.Id)];
    g.Name = weapon.ItemName;
    g.Rarity = weapon.Rarity;
    // Counts the amounts that can come up: 10 to 30 by 5 gives 5 choices, 10, 15, 20, 25 and 30.
    const int steps = (price->MaxAmount - price->MinAmount) / price->AmountStep + 1;
    g.Amount = price->MinAmount + price->AmountStep * random.Range(0, steps);
    // Widened to 64 bits before multiplying, so a large amount times its unit price cannot
    // overflow int.
    const int64_t full = int64_t{g.Amount} * (slot.Currency == 0 ? price->Golds : price->Diamonds);
    g.Discount = random.Range(data->MinDiscount, kFullPrice + 1);
    // Multiplies before dividing and rounds down: 7 tenths of 55 is 385 / 10 = 38. The lower limit
    // of 1 matters for cheap offers, since Fits and BuyOffer turn away a price of 0.
    g.Price = static_cast<int>(std::clamp<int64_t>(g.Discount * full / kFullPrice, 1, INT32_MAX));
    out.push_back(std::move(g));
  }
  return out;
}

std::string ShopModel::OffersText(const std::vector<StoreGoods>& offers, int32_t day) {
  json list = json::array();
  for (const StoreGoods& g : offers) list.push_back(ToJson(g));
  return json{{"Day", day}, {"Offers", std::move(list)}}.dump();
}

void ShopModel::StoreOffers(const std::vector<StoreGoods>& offers, int32_t day) {
  if (!engine::Store().SetString(kOffers, OffersText(offers, day))) engine::log::Error("store: the offers could not be written");
}

std::vector<StoreGoods> ShopModel::TodayOffers(RandomSource& random) {
  const ShopData* data = Data();
  if (!data) return {};
  // The count must equal the table's slots before the loop runs, which keeps its index into
  // data->Offers within range.
  if (std::optional<StoredOffers> stored = ReadOffers();
      stored && !MetaClock::IsNewDay(stored->day) && stored->offers.size() == data->Offers.size()) {
    bool fits = true;
    for (size_t i = 0; i < stored->offers.size() && fits; ++i) fits = Fits(stored->offers[i], data->Offers[i]);
    if (fits) return std::move(stored->offers);
    engine::log::Warn("store: today's stored offers no longer fit the store's table; new ones are rolled");
  }
  // Reached on a first visit, a new day, unreadable text or a changed table. The list is stored
  // before it is returned because BuyOffer sells only what it reads back.
  std::vector<StoreGoods> offers = RollOffers(random);
  StoreOffers(offers, MetaClock::TodayStamp());
  return offers;
}

std::optional<std::vector<StoreGoods>> ShopModel::RefreshOffers(RandomSource& random) {
  const int left = RefreshesLeft();
  if (left < 1) return std::nullopt;
  std::vector<StoreGoods> offers = RollOffers(random);
  StoreOffers(offers, MetaClock::TodayStamp());
  if (!prefs::SetInt(kRefreshTimes, left - 1)) engine::log::Error("store: \"{}\" could not be written", kRefreshTimes);
  return offers;
}

ShopResult ShopModel::BuyOffer(int slot, const StoreGoods& shown) {
  std::optional<StoredOffers> stored = ReadOffers();
  // The index is tested before it is used. The comparison covers each field, Sold included, so an
  // offer shown as unsold no longer matches once it has been sold.
  if (!stored || slot < 0 || static_cast<size_t>(slot) >= stored->offers.size() || stored->offers[static_cast<size_t>(slot)] != shown ||
      shown.Name.empty()) {
    engine::log::Error("store: offer slot {} no longer holds the offer shown; nothing is bought", slot);
    return {ShopRefusal::Unavailable, {}};
  }
  StoreGoods& offer = stored->offers[static_cast<size_t>(slot)];
  if (offer.Sold) return {ShopRefusal::Sold, {}};
  if (offer.Price <= 0 || offer.Amount <= 0) {
    engine::log::Error("store: offer slot {} has price {} for {} debris; it is not sold", slot, offer.Price, offer.Amount);
    return {ShopRefusal::Unavailable, {}};
  }
  // The offer is marked sold in the same transaction as its payment and fragments.
  offer.Sold = true;
  // Built with the stored day, not today's stamp, so a purchase does not make an older list count
  // as new.
  const std::string soldText = OffersText(stored->offers, stored->day);
  return PayAndGrant({RewardEntry{RewardKind::WeaponDebris, offer.Id, offer.Amount, offer.Name, offer.Rarity}},
                     offer.Currency == 1 ? offer.Price : 0, offer.Currency == 0 ? offer.Price : 0,
                     [&](engine::KeyValueStore::Batch& batch) { batch.SetString(kOffers, soldText); });
}
