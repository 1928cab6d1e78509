#pragma once
// A lobby weapon's upgrade for gold and fragments. The cost of the next level comes from the
// weapon's own tables (UpgradePrices and UpgradeDebris, entry n for the step from level n), read
// here with their bounds: a stored level outside a table, or an entry that is not positive, offers
// no upgrade (logged). The upgrade checks the cost again when it is asked for and writes the gold,
// the fragments and the new level to the store in one transaction.
#include <cstddef>
#include <cstdint>
#include <optional>

class WeaponCard;

class WeaponUpgrade {
 public:
  struct Cost {
    int32_t gold = 0;
    int32_t fragments = 0;
    bool operator==(const Cost&) const = default;
  };
  enum class Outcome { Upgraded, NoUpgrade, NotEnoughGold, NotEnoughFragments, NotSaved };

  static constexpr const char* kGoldToast = "Txt_Warehouse_GoldTip";
  static constexpr const char* kFragmentsToast = "Txt_BackpackGameUI_piece";

  // The gold price of the step from the weapon's stored level; none past the price table, for a
  // negative level, or for a price that is not positive.
  static std::optional<int32_t> NextPrice(const WeaponCard& weapon);
  // The fragments the step needs; none ("Max") past the fragment table, for a negative level, or
  // for a count that is not positive.
  static std::optional<int32_t> NextFragments(const WeaponCard& weapon);
  // Both, when the step has a price and a fragment count: a price whose fragment entry is missing
  // (a fragment table shorter than the price table) offers no upgrade.
  static std::optional<Cost> NextCost(const WeaponCard& weapon);

  // The upgrade by one level. Gold is checked first, then the fragments; a refusal takes
  // nothing. On success the profile (gold and fragments) and the level are saved together and the
  // gold change is announced; a failed write changes nothing, in memory or on disk.
  static Outcome Upgrade(const WeaponCard& weapon);
  // The localised toast of a refusal ("" for Upgraded, NoUpgrade and NotSaved).
  static const char* ToastOf(Outcome outcome);

  // The weapon level that unlocks skill row `row`: 1, 3, 5, ...
  static int SkillLevel(size_t row) { return 1 + 2 * static_cast<int>(row); }
};
