/*
 * Reads the store tables from the asset's JSON, then goes over them once before they are handed
 * out. The Read methods only copy fields and check nothing; LoadFromAsset calls DropBadRows on the
 * finished result. Single figures out of range are replaced, while bad rows are removed whole. Box
 * levels are settled before the boxes, whose bonus rows are measured against them.
 */
#include "data/ShopData.h"

#include <algorithm>

#include "data/DataReader.h"
#include "engine/core/Log.h"

void ShopGoldPack::Read(DataReader& r) {
  r.Field("Price", Price);
  r.Field("Golds", Golds);
}

void ShopBoxCurrency::Read(DataReader& r) {
  r.Field("Kind", Kind);
  r.Field("Amount", Amount);
}

void ShopBoxDraws::Read(DataReader& r) {
  r.Field("Rarity", Rarity);
  r.Field("Base", Base);
  r.Field("Bonus", Bonus);
}

void ShopBox::Read(DataReader& r) {
  r.Field("Name", Name);
  r.Field("Price", Price);
  r.Field("Currencies", Currencies);
  r.Field("Draws", Draws);
}

void ShopDebrisPrice::Read(DataReader& r) {
  r.Field("Rarity", Rarity);
  r.Field("Golds", Golds);
  r.Field("Diamonds", Diamonds);
  r.Field("MinAmount", MinAmount);
  r.Field("MaxAmount", MaxAmount);
  r.Field("AmountStep", AmountStep);
}

void ShopOfferSlot::Read(DataReader& r) { r.Field("Currency", Currency); }

void ShopData::Read(DataReader& r) {
  r.Field("FreeGolds", FreeGolds);
  r.Field("FreeDiamonds", FreeDiamonds);
  r.Field("DailyRefreshes", DailyRefreshes);
  r.Field("GoldPacks", GoldPacks);
  r.Field("BoxLevelExp", BoxLevelExp);
  r.Field("Boxes", Boxes);
  r.Field("HigherRarityChance", HigherRarityChance);
  r.Field("DebrisPrices", DebrisPrices);
  r.Field("Offers", Offers);
  r.Field("MinDiscount", MinDiscount);
}

engine::Result<ShopData> ShopData::LoadFromAsset(const nlohmann::json& json) {
  engine::Result<ShopData> read = ReadDataDocument<ShopData>(json, Path() + ".json");
  // A failed read has no value to check, so its error goes back to the caller unchanged.
  if (read) read.value().DropBadRows();
  return read;
}

// The first row of that rarity wins; null when there is none. The pointer leads into DebrisPrices,
// so it must not be kept across a change of that vector.
const ShopDebrisPrice* ShopData::PriceOf(int rarity) const {
  for (const ShopDebrisPrice& p : DebrisPrices)
    if (p.Rarity == rarity) return &p;
  return nullptr;
}

namespace {

// bad returns the reason a row is refused, or null to keep it. index counts dropped rows too, so
// the log names the position in the asset: with rows 0 and 2 bad it says 0 and 2, not 0 and 1.
template <typename T, typename Bad>
void DropIf(std::vector<T>& rows, const char* what, Bad&& bad) {
  size_t index = 0;
  std::erase_if(rows, [&](const T& row) {
    const char* why = bad(row);
    if (why) engine::log::Error("{}.json: {} {} {}; it is left out", ShopData::Path(), what, index, why);
    ++index;
    return why != nullptr;
  });
}

}  // namespace

void ShopData::DropBadRows() {
  if (FreeGolds < 0 || FreeDiamonds < 0 || DailyRefreshes < 0) {
    engine::log::Error("{}.json: a negative free amount or refresh count is read as 0", Path());
    FreeGolds = std::max(FreeGolds, 0);
    FreeDiamonds = std::max(FreeDiamonds, 0);
    DailyRefreshes = std::max(DailyRefreshes, 0);
  }
  if (BoxLevelExp.empty()) {
    engine::log::Error("{}.json: no box levels; the boxes stay at level 1", Path());
    BoxLevelExp = {0};
  }
  // Entry 0 is skipped because it is not read. {0, 20, 0, 50} stops at entry 2 and is cut to {0,
  // 20}, which makes level 2 the highest.
  for (size_t level = 1; level < BoxLevelExp.size(); ++level) {
    if (BoxLevelExp[level] > 0) continue;
    engine::log::Error("{}.json: box level {} needs {} experience; the levels stop there", Path(), level,
                       BoxLevelExp[level]);
    BoxLevelExp.resize(level);
    break;
  }
  DropIf(GoldPacks, "gold pack", [](const ShopGoldPack& p) -> const char* {
    return p.Price <= 0 ? "has no price" : p.Golds <= 0 ? "gives no gold" : nullptr;
  });
  // Taken after the cut above: with two levels left, a bonus row must have exactly two entries,
  // one for each value of level in Bonus[level - 1].
  const size_t levels = BoxLevelExp.size();
  DropIf(Boxes, "box", [levels](const ShopBox& b) -> const char* {
    if (b.Price <= 0) return "has no price";
    for (const ShopBoxCurrency& c : b.Currencies)
      if ((c.Kind != "Golds" && c.Kind != "Diamond") || c.Amount <= 0) return "has a currency that is not gold or diamonds, or none of it";
    for (const ShopBoxDraws& d : b.Draws) {
      if (d.Rarity <= 0 || d.Base < 0) return "has a draw without a rarity or with a negative count";
      if (d.Bonus.size() != levels) return "has a bonus row without one entry per box level";
      if (std::ranges::any_of(d.Bonus, [](int n) { return n < 0; })) return "has a negative bonus";
    }
    return nullptr;
  });
  DropIf(DebrisPrices, "debris price", [](const ShopDebrisPrice& p) -> const char* {
    if (p.Rarity <= 0 || p.Golds <= 0 || p.Diamonds <= 0) return "has no rarity or no price";
    // Equal minimum and maximum pass, as a range of one amount.
    if (p.MinAmount <= 0 || p.MaxAmount < p.MinAmount || p.AmountStep <= 0) return "has no amount range";
    return nullptr;
  });
  DropIf(Offers, "offer slot", [](const ShopOfferSlot& o) -> const char* {
    return o.Currency != 0 && o.Currency != 1 ? "is paid in neither gold (0) nor diamonds (1)" : nullptr;
  });
  if (HigherRarityChance < 0 || HigherRarityChance > 100) {
    engine::log::Error("{}.json: the higher rarity's chance {} is outside 0-100; it is clamped", Path(), HigherRarityChance);
    HigherRarityChance = std::clamp(HigherRarityChance, 0, 100);
  }
  // Out of range means no discount at all, not the nearest bound: 0 becomes 10 tenths, the full
  // price.
  if (MinDiscount < 1 || MinDiscount > 10) {
    engine::log::Error("{}.json: the deepest discount {} is outside 1-10; offers are sold at full price", Path(), MinDiscount);
    MinDiscount = 10;
  }
}
