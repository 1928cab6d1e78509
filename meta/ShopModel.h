#pragma once
// The lobby store's rules: what each of its buttons grants or spends, checked again every time it
// is called, on the tables of ShopData and the counters of the persistent store.
//
// Every grant is applied to the profile and saved before it is returned to be shown; the flag or
// counter that stops it being granted again is written in the same transaction, so a grant is
// stored with its mark or not at all. Counters are spent from their stored value at that moment. The daily counters are refilled by the daily
// reset; the store only reads and spends them.
//
// A bought or advert-opened box is drawn, granted and saved at once: the box presentation only
// shows what was already received. The debris offers are rolled once a day (the meta clock's
// new-day rule) and kept with their day and sold marks, so reopening the store or restarting the
// game the same day shows the same offers; a refresh rolls them again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/RewardEntry.h"
#include "engine/services/KeyValueStore.h"

class RandomSource;
class ShopData;

// One weapon-debris offer.
struct StoreGoods {
  int Id = 0;  // the index drawn among the candidates
  std::string Name;
  int Amount = 0;
  int Rarity = 1;
  int Currency = 0;  // 0 gold, 1 diamonds
  int Price = 0;
  int Discount = 10;  // tenths of the full price
  bool Sold = false;
  bool operator==(const StoreGoods&) const = default;
};

// One box at a box level.
struct StoreBoxConfig {
  std::string Name;  // text key
  int Currency = 1;
  int Price = 0;
  std::vector<std::pair<RewardKind, int>> CurrencyRewards;
  std::vector<std::pair<int, int>> DebrisRewards;  // (rarity, draws)
};

// Why a store action gave nothing.
enum class ShopRefusal {
  None,
  NoDiamonds,   // fewer diamonds than the price
  NoGolds,      // less gold than the price
  Taken,        // a free reward already taken today, or no advert left
  Sold,         // the offer is sold
  Unavailable,  // no such pack, box or offer, or no table
  NotSaved,     // the store could not write it: nothing spent, granted or marked
};

struct ShopResult {
  ShopRefusal refusal = ShopRefusal::None;
  std::vector<RewardEntry> rewards;  // granted and saved
  explicit operator bool() const { return refusal == ShopRefusal::None; }
};

class ShopModel {
 public:
  // Persistent keys of the store.
  static constexpr const char* kGoldFree = "GoldFree_IsGet";
  static constexpr const char* kGemFree = "GemFree_IsGet";
  static constexpr const char* kGoldAdTimes = "GoldADFree_Times";
  static constexpr const char* kGemAdTimes = "GemADFree_Times";
  static constexpr const char* kBox1AdFree = "Box1ADFree";
  static constexpr const char* kBox2AdFree = "Box2ADFree";
  static constexpr const char* kRefreshTimes = "StoreRefreshTimes";
  static constexpr const char* kBoxLevel = "BoxLevel";
  static constexpr const char* kBoxExp = "BoxExp";
  static constexpr const char* kOffers = "StoreOffers";  // the day's offers as JSON text

  // The store's tables (null when the asset is missing or unreadable: the store offers nothing).
  static const ShopData* Data();

  // --- free gold and diamonds ---
  static bool GoldFreeTaken();
  static bool GemFreeTaken();
  static int GoldAdsLeft();
  static int GemAdsLeft();
  // Today's free gold or diamonds (Taken once claimed).
  static ShopResult ClaimGoldFree();
  static ShopResult ClaimGemFree();
  // Called when the advert has been watched: one gold or diamond advert spent (Taken at 0).
  static ShopResult ClaimGoldAd();
  static ShopResult ClaimGemAd();

  // --- gold packs ---
  static int GoldPackCount();
  static ShopResult BuyGoldPack(int pack);

  // --- boxes ---
  static int BoxCount();
  // The stored box level within the levels of the table; a stored level outside them is read as
  // the nearest with a log line.
  static int BoxLevel();
  static int BoxExp();
  // Experience the box level needs at `level` to rise (0 at the highest level).
  static int BoxLevelNeed(int level);
  // Adds box experience (nothing at the highest level): at most one level per call, the surplus
  // kept.
  static void AddBoxExp(int amount);
  static std::optional<StoreBoxConfig> GetBoxConfig(int box, int level);
  static std::optional<StoreBoxConfig> GetBoxConfig(int box) { return GetBoxConfig(box, BoxLevel()); }
  // The box's draws: its currencies, then one line per weapon drawn (draws of one weapon counted
  // together, in the order the weapons were first drawn); a rarity without unlocked weapons gives
  // nothing.
  static std::vector<RewardEntry> DrawBox(const StoreBoxConfig& config, RandomSource& random);
  static bool BoxAdFree(int box);
  // Pays the box's price, adds the price as box experience, draws at the new level, grants.
  static ShopResult BuyBox(int box, RandomSource& random);
  // After the box's advert: the same without the price, spending the box's daily free opening.
  static ShopResult OpenBoxForAd(int box, RandomSource& random);

  // --- debris offers ---
  static int RefreshesLeft();
  // Today's offers, rolled when the stored ones are from an earlier day or do not fit the table.
  static std::vector<StoreGoods> TodayOffers(RandomSource& random);
  // After the refresh advert: one refresh spent and the offers rolled again (Taken at 0).
  static std::optional<std::vector<StoreGoods>> RefreshOffers(RandomSource& random);
  // Buys the offer in `slot` if it is still `shown` (the same offer, unsold, today's).
  static ShopResult BuyOffer(int slot, const StoreGoods& shown);
  // One roll of offers (nothing stored).
  static std::vector<StoreGoods> RollOffers(RandomSource& random);

  // Takes the price (refused, nothing spent, when it is not there) and grants the rewards; the
  // payment, the rewards and the keys `marks` writes reach the store in one transaction (NotSaved:
  // none of them, and the profile is as it was).
  using Marks = std::function<void(engine::KeyValueStore::Batch&)>;
  static ShopResult PayAndGrant(std::vector<RewardEntry> rewards, int diamondCost, int goldCost, const Marks& marks = {});

  // The text key of a refusal's toast (empty for none).
  static const char* RefusalText(ShopRefusal refusal);

 private:
  static ShopResult OpenBox(int box, RandomSource& random, bool paid);
  static void StoreOffers(const std::vector<StoreGoods>& offers, int32_t day);
  static std::string OffersText(const std::vector<StoreGoods>& offers, int32_t day);
};
