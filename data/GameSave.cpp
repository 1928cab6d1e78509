#include "data/GameSave.h"

#include <fmt/format.h>

#include "engine/services/NumberText.h"

namespace {

// The first entry of `ids` that is not an index below `count`, as a message.
std::string FirstOutOfRange(const std::vector<int32_t>& ids, size_t count, const char* member) {
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] < 0 || static_cast<size_t>(ids[i]) >= count) {
      return fmt::format("{}[{}] = {} is outside 0..{}", member, i, ids[i], static_cast<int64_t>(count) - 1);
    }
  }
  return {};
}

std::string OutOfRange(int32_t id, size_t count, const char* member) { return FirstOutOfRange({id}, count, member); }

}  // namespace

bool EliteSpawnEntry::Parse(std::string_view text, EliteSpawnEntry& out) {
  int32_t parts[3];
  for (int i = 0; i < 3; ++i) {
    const size_t hash = text.find('#');
    const bool last = i == 2;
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
    const bool weapon = kept.Item1 == kKeptWeapon;
    damage = OutOfRange(kept.Item2, weapon ? counts.weapons : counts.props,
                        weapon ? "LockedShopItems weapon" : "LockedShopItems prop");
  }
  for (size_t i = 0; damage.empty() && i < ElitesSpawn.size(); ++i) {
    EliteSpawnEntry entry;
    if (!EliteSpawnEntry::Parse(ElitesSpawn[i], entry)) {
      damage = fmt::format("ElitesSpawn[{}] \"{}\" is not wave#kind#number", i, ElitesSpawn[i]);
    }
  }
  return damage;
}
