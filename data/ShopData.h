#pragma once
// The lobby store's tables ("Singletons/ShopData"): the daily free amounts, the gold packs, the
// boxes with their prices and draws by box level, the box level thresholds, and the debris offers
// (one entry per offer slot, with the prices per debris by rarity).
//
// Rows are checked when the asset is read: a pack, a box or an offer slot with a zero or negative
// price, amount or count, or a box whose bonus rows do not have one entry per box level, is left
// out with a log line and the store goes on without it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"

class DataReader;

struct ShopGoldPack {
  int Price = 0;  // diamonds
  int Golds = 0;
  void Read(DataReader& r);
};

// A currency a box gives: Kind is the reward kind's name ("Golds" or "Diamond").
struct ShopBoxCurrency {
  std::string Kind;
  int Amount = 0;
  void Read(DataReader& r);
};

// Draws of one rarity: Base + Bonus[level - 1].
struct ShopBoxDraws {
  int Rarity = 0;
  int Base = 0;
  std::vector<int> Bonus;
  void Read(DataReader& r);
};

struct ShopBox {
  std::string Name;  // text key
  int Price = 0;     // diamonds
  std::vector<ShopBoxCurrency> Currencies;
  std::vector<ShopBoxDraws> Draws;
  void Read(DataReader& r);
};

// Price of one debris of a rarity, by currency.
struct ShopDebrisPrice {
  int Rarity = 0;
  int Golds = 0;
  int Diamonds = 0;
  int MinAmount = 0;
  int MaxAmount = 0;
  int AmountStep = 1;
  void Read(DataReader& r);
};

// One offer slot: the currency it is paid in (0 gold, 1 diamonds).
struct ShopOfferSlot {
  int Currency = 0;
  void Read(DataReader& r);
};

class ShopData : public SignletonsDataBase<ShopData> {
 public:
  int FreeGolds = 0;     // free gold and gold per advert
  int FreeDiamonds = 0;  // free diamonds and diamonds per advert
  int DailyRefreshes = 0;
  std::vector<ShopGoldPack> GoldPacks;
  // Entry L is the experience that takes box level L to L + 1 (entry 0 is not read); one entry
  // per box level, so its length is the highest box level.
  std::vector<int> BoxLevelExp;
  std::vector<ShopBox> Boxes;
  // Percent chance (0-100) that an offer asks for the higher rarity when one is unlocked.
  int HigherRarityChance = 0;
  std::vector<ShopDebrisPrice> DebrisPrices;  // entry 0: rarity 1, entry 1: the higher rarity
  std::vector<ShopOfferSlot> Offers;
  int MinDiscount = 10;  // tenths of the full price

  int MaxBoxLevel() const { return static_cast<int>(BoxLevelExp.size()); }
  const ShopDebrisPrice* PriceOf(int rarity) const;

  void Read(DataReader& r);
  static engine::Result<ShopData> LoadFromAsset(const nlohmann::json& json);
  // Leaves out the rows that cannot be used, each with a log line.
  void DropBadRows();
};
