/*
 * Checks a stored run against the array sizes and card numbers its caller passes in, and reads the
 * text form of elite entries. The list helpers return a message for the first bad entry, or an
 * empty string when there is none. FindDamage chains them, so the first fault found ends the
 * search and becomes its result. Only PadArrays changes the run: it brings short fixed arrays back
 * to their lengths.
 */
#include "data/GameSave.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/services/NumberText.h"

namespace {

// The first entry of `ids` that is not an index below `count`, as a message.
std::string FirstOutOfRange(const std::vector<int32_t>& ids, size_t count, const char* member) {
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] < 0 || static_cast<size_t>(ids[i]) >= count) {
      // The signed cast keeps the message readable for an empty array: with count 0 the range
      // prints as 0..-1, not as a wrapped unsigned number.
      return fmt::format("{}[{}] = {} is outside 0..{}", member, i, ids[i], static_cast<int64_t>(count) - 1);
    }
  }
  return {};
}

// Wraps the id in a one-element list, so the message carries an index too: id 7 with count 5 reads
// "DifficultyID[0] = 7 is outside 0..4".
std::string OutOfRange(int32_t id, size_t count, const char* member) { return FirstOutOfRange({id}, count, member); }

// The first entry of `numbers` that no weapon card carries, as a message.
std::string FirstUnknownWeapon(const std::vector<int32_t>& numbers, const std::vector<int32_t>& weapons, const char* member) {
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (std::find(weapons.begin(), weapons.end(), numbers[i]) == weapons.end()) {
      return fmt::format("{}[{}] = {} is no weapon's card number", member, i, numbers[i]);
    }
  }
  return {};
}

// The first cell id outside 1..last (no upper bound for last < 1), as a message.
std::string FirstBadCell(const std::vector<int32_t>& ids, int32_t last, const std::string& member) {
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] < 1 || (last >= 1 && ids[i] > last)) {
      return last >= 1 ? fmt::format("{}[{}] = {} is no cell of the bag (1..{})", member, i, ids[i], last)
                       : fmt::format("{}[{}] = {} is no cell id (they start at 1)", member, i, ids[i]);
    }
  }
  return {};
}

}  // namespace

// Cuts the text at each '#'. The result is written only after all three parts parse, so a failed
// call leaves it as it was.
bool EliteSpawnEntry::Parse(std::string_view text, EliteSpawnEntry& out) {
  int32_t parts[3];
  for (int i = 0; i < 3; ++i) {
    const size_t hash = text.find('#');
    const bool last = i == 2;
    // The first two parts need a '#' after them and the third must have none: "3#1" fails at the
    // second part, "3#1#12#4" at the third.
    if (last != (hash == std::string_view::npos)) return false;
    if (!engine::ParseNumber(text.substr(0, hash), parts[i])) return false;
    if (!last) text.remove_prefix(hash + 1);
  }
  out = {parts[0], parts[1], parts[2]};
  return true;
}

void GameSave::PadArrays() {
  PadToSize(UpgradeCards, kUpgradeCardCount);
  PadToSize(HomeLevels, kHomeLevelCount);
  PadToSize(WeaponLevels, kWeaponLevelCount);
  PadToSize(MinerLevels, kMinerLevelCount);
}

std::string GameSave::FindDamage(const CardCounts& counts) const {
  std::string damage = OutOfRange(DifficultyID, counts.difficulties, "DifficultyID");
  if (damage.empty()) damage = OutOfRange(CurrentCharacterID, counts.characters, "CurrentCharacterID");
  if (damage.empty() && CurrentOtherCharacterID >= 0) {
    damage = OutOfRange(CurrentOtherCharacterID, counts.characters, "CurrentOtherCharacterID");
  }
  if (damage.empty()) damage = FirstOutOfRange(Weapons, counts.weapons, "Weapons");
  if (damage.empty()) damage = FirstOutOfRange(Items, counts.props, "Items");
  if (damage.empty()) damage = FirstOutOfRange(LevelUpItems, counts.levelUps, "LevelUpItems");
  if (damage.empty()) damage = FirstOutOfRange(BoxItems, counts.props, "BoxItems");
  for (size_t i = 0; damage.empty() && i < LockedShopItems.size(); ++i) {
    const IntTriple& kept = LockedShopItems[i];
    // Any kind other than kKeptWeapon is checked as a prop.
    const bool weapon = kept.Item1 == kKeptWeapon;
    damage = OutOfRange(kept.Item2, weapon ? counts.weapons : counts.props,
                        weapon ? "LockedShopItems weapon" : "LockedShopItems prop");
  }
  if (damage.empty() && GameWave < 0) damage = fmt::format("GameWave = {} is below 0", GameWave);
  if (damage.empty()) damage = FirstUnknownWeapon(ShopItems, counts.weaponNumbers, "ShopItems");
  if (damage.empty() && StartingWeapon > 0) damage = FirstUnknownWeapon({StartingWeapon}, counts.weaponNumbers, "StartingWeapon");
  // The choices are checked only while level-ups are pending; otherwise the default zeros would be
  // refused when there are no level-up cards.
  if (damage.empty() && !UpgradesToProcess.empty()) {
    damage = FirstOutOfRange(UpgradeCards, counts.levelUps, "UpgradeCards");
    for (size_t i = 0; damage.empty() && i < UpgradesToProcess.size(); ++i) {
      if (UpgradesToProcess[i] < 1) damage = fmt::format("UpgradesToProcess[{}] = {} is no level reached", i, UpgradesToProcess[i]);
    }
  }
  // 0 tells FirstBadCell that there is no upper bound, so a layout whose lastCellId is below 1 is
  // raised to 1 and still limits the ids.
  const int32_t lastCell = counts.bag ? std::max(counts.bag->lastCellId, int32_t{1}) : 0;
  if (damage.empty() && CurBagIndex != -1) {
    damage = counts.bag ? OutOfRange(CurBagIndex, counts.bag->templates, "CurBagIndex")
                        : (CurBagIndex < -1 ? fmt::format("CurBagIndex = {} is below -1", CurBagIndex) : std::string());
  }
  if (damage.empty()) damage = FirstBadCell(BagUnLocks, lastCell, "BagUnLocks");
  for (size_t i = 0; damage.empty() && i < BagItems.size(); ++i) {
    const SaveDragItem& placed = BagItems[i];
    const std::string at = fmt::format("BagItems[{}]", i);
    // The joined string lives until the full statement ends, so the pointer from c_str() stays
    // valid while the message is built.
    damage = FirstUnknownWeapon({placed.CardNumber}, counts.weaponNumbers, (at + " CardNumber").c_str());
    if (damage.empty()) damage = FirstBadCell({placed.PlaceId}, lastCell, at + " PlaceId");
    if (damage.empty()) damage = FirstBadCell(placed.BagItems, lastCell, at + " cells");
  }
  for (size_t i = 0; damage.empty() && i < ElitesSpawn.size(); ++i) {
    // Only the success of the parse counts here; the values read are dropped.
    EliteSpawnEntry entry;
    if (!EliteSpawnEntry::Parse(ElitesSpawn[i], entry)) {
      damage = fmt::format("ElitesSpawn[{}] \"{}\" is not wave#kind#number", i, ElitesSpawn[i]);
    }
  }
  return damage;
}
