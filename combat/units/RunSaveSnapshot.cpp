/*
 * Turns the state of a run into a GameSave record and rebuilds the run from one. Build overwrites
 * the record held by the run data, field by field and list by list, so nothing from an earlier
 * call may be left standing. Restore works in a fixed order: reset, scalars, difficulty,
 * characters, equipment, cards, then the saved stats that correct what those steps produced. Both
 * share the process-wide static counters and hooks of PlayerRunData, and the ids written by one
 * side must index the arrays the other side reads.
 */
#include "combat/units/RunSaveSnapshot.h"

#include <algorithm>
#include <string>

#include "combat/units/Effect.h"
#include "data/ShopItem.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/LevelCurve.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"

namespace {

// Looks a card up by using its ID as the array index. Negative ids, ids past the end and empty
// slots all end in one log line and a null result, so callers skip just that card and carry on.
template <typename T>
T* CardAt(const std::vector<T*>& cards, int id, const char* what) {
  if (id >= 0 && static_cast<size_t>(id) < cards.size() && cards[static_cast<size_t>(id)]) {
    return cards[static_cast<size_t>(id)];
  }
  engine::log::Error("run save: {} id {} is not in the game database; skipped", what, id);
  return nullptr;
}

// Copies only the part both lists have and never resizes the target. With five slots and three
// saved levels, slots 0 to 2 are overwritten and 3 and 4 keep their values; saved levels beyond
// the target's size are dropped.
void CopyInto(std::vector<int>& to, const std::vector<int32_t>& from) {
  const size_t n = std::min(to.size(), from.size());
  std::copy_n(from.begin(), n, to.begin());
}

// A negative id means no piece, which is how Build writes an empty weapon slot (-1), so it gives
// null without asking the profile. Null also comes back when there is no SaveManager.
std::shared_ptr<EquipData> ProfilePiece(int id) {
  if (id < 0) return nullptr;
  SaveManager* saves = SaveManager::Instance();
  return saves ? saves->GetEquipData(id) : nullptr;
}

}  // namespace

std::shared_ptr<GameSave> RunSaveSnapshot::Build(PlayerRunData& data, std::span<BagShape* const> goodsRow,
                                                 int currentBagIndex, bool currentBagAd) {
  if (!data.Save) data.Save = std::make_shared<GameSave>();
  GameSave& s = *data.Save;
  const PlayerRunData::Hooks& hooks = PlayerRunData::hooks();

  s.NumberofWaves = PlayerRunData::MaxWave;
  s.GameWave = PlayerRunData::WaveIndex;
  s.RebirthNumber = PlayerRunData::RebirthsLeft;
  s.RebirthADCount = PlayerRunData::RebirthAdCount;
  s.ShopBuyAssetCount = PlayerRunData::ShopBuyAssetCount;
  s.ShopBuyAssetADCount = PlayerRunData::ShopBuyAssetAdCount;
  s.IsEndLessRun = PlayerRunData::IsEndless;
  s.IsMixRun = PlayerRunData::IsMixRun;
  s.ShareReviveCount = PlayerRunData::ShareReviveCount;
  s.DifficultyID = PlayerRunData::Difficulty ? PlayerRunData::Difficulty->ID : 0;
  s.BonusGold = data.UnpickedCoins;
  s.Gold = data.Materials;
  s.GameGold = data.Silver;
  s.Wood = data.Wood;
  s.CurrentLevel = data.Level;
  s.CurrentXp = data.Experience;
  s.DiamondNumber = data.Diamonds;
  s.FreeRefreshTime = data.FreeRefreshes;
  s.CurrentCharacterID = data.Character ? data.Character->ID : -1;
  s.CurrentOtherCharacterID = data.OtherCharacter ? data.OtherCharacter->ID : -1;
  s.EquipId = data.EquippedWeapon ? data.EquippedWeapon->Id : -1;
  s.StartingWeapon = data.StartingWeapon ? data.StartingWeapon->CardNumber : -1;
  // The record is reused between calls, so these fields are set to zero explicitly. Restore does
  // not read them.
  s.ShopRerollPrice = 0;
  s.UpgradeRerollPrice = 0;
  s.LastRerollPrice = 0;
  s.InitialFreeRerolls = 0;
  s.FreeRerolls = 0;
  // Cleared before the hook runs: with no hook set, the list would otherwise keep the goods of the
  // previous Build.
  s.WarehouseGoods.clear();
  if (hooks.warehouseState) hooks.warehouseState(s);
  s.GameCombatTime = hooks.combatTime ? hooks.combatTime() : 0.f;
  s.CurBagIndex = currentBagIndex;
  s.CurBagAD = currentBagAd;

  s.ElitesSpawn.clear();
  // One text per planned elite wave, in the form that EliteSpawnEntry::Parse takes apart again.
  // Wave 11, kind 1, number 2003 becomes "11#1#2003".
  for (const EliteWavePlan& plan : data.ElitePlan) {
    s.ElitesSpawn.push_back(std::to_string(plan.Wave) + "#" + std::to_string(static_cast<int>(plan.Kind)) + "#" +
                            std::to_string(plan.Number));
  }

  s.Weapons.clear();
  for (const WeaponCard* weapon : data.Weapons) s.Weapons.push_back(weapon->ID);
  s.Items.clear();
  // Only props go in, because Restore looks these ids up in AllProp. An ID is an index within its
  // own kind, so a card of another kind would come back as an unrelated prop.
  for (const CardBase* item : data.Items) {
    if (item && item->AsProp()) s.Items.push_back(item->ID);
  }
  s.Equips.clear();
  for (const auto& piece : data.Equips) s.Equips.push_back(piece->Id);
  s.BagEquips.clear();
  for (const auto& piece : data.DroppedEquips) s.BagEquips.push_back(piece->Id);
  s.Effects.clear();
  // FindInt gives null for keys that hold a list, a pair or a record, so only the scalar stats are
  // saved; the rest has to come back through the cards.
  for (size_t i = 0; i < data.Stats.size(); ++i) {
    const StatKey key = data.Stats.KeyAt(i);
    if (const int* value = data.Stats.FindInt(key)) s.Effects.push_back({key.str(), *value});
  }
  s.StatsNextWave.clear();
  if (const auto* pending = data.GetList<EffectList<Effect>>(RunStats::StatsNextWave)) {
    for (const EffectRef<Effect>& ref : *pending) s.StatsNextWave.push_back({ref->Key.str(), ref->value});
  }
  s.LevelUpItems.clear();
  for (const CardBase* upgrade : data.Upgrades) s.LevelUpItems.push_back(upgrade->ID);
  s.LockedShopItems.clear();
  // The kind is stored beside the ID because the ID alone does not tell which database array it
  // indexes.
  for (const ShopItem& kept : data.LockedShopItems) {
    if (!kept.Card) continue;
    const int kind = kept.Card->AsWeapon() ? GameSave::kKeptWeapon : (kept.Card->AsProp() ? GameSave::kKeptProp : 2);
    s.LockedShopItems.push_back({kind, kept.Card->ID, kept.WaveValue});
  }
  s.ShopItems.clear();
  // These are card numbers, not the array indices used for Weapons and Items above.
  for (const BagShape* shape : goodsRow) {
    if (shape && shape->Weapon()) s.ShopItems.push_back(shape->Weapon()->CardNumber);
  }
  s.UpgradesToProcess = hooks.upgradesToProcess ? hooks.upgradesToProcess() : std::vector<int32_t>{};
  s.BoxItems = hooks.boxItems ? hooks.boxItems() : std::vector<int32_t>{};

  s.HomeLevels.assign(data.HomeLevels.begin(), data.HomeLevels.end());
  s.WeaponLevels.assign(data.WeaponLevels.begin(), data.WeaponLevels.end());
  s.MinerLevels.assign(data.MinerLevels.begin(), data.MinerLevels.end());

  s.BagItems.clear();
  // A shape without a weapon is still saved, with card number 0, so its place and cells are kept;
  // only null shapes are left out.
  for (const BagShape* shape : data.BagShapes) {
    if (!shape) continue;
    SaveDragItem item;
    item.PlaceId = shape->PlaceBagItem();
    item.CardNumber = shape->Weapon() ? shape->Weapon()->CardNumber : 0;
    const std::span<const int> cells = shape->CellIds();
    item.BagItems.assign(cells.begin(), cells.end());
    s.BagItems.push_back(std::move(item));
  }
  s.BagUnLocks.assign(data.BagUnlocks.begin(), data.BagUnlocks.end());
  // The caller shares this object with the run data, so the next Build changes the record behind
  // any pointer still held.
  return data.Save;
}

void RunSaveSnapshot::Restore(PlayerRunData& data, const GameSave& s) {
  const GameData* db = GameData::Instance();
  // Tested before ResetRun, so that a missing database leaves the current run untouched.
  if (!db) {
    engine::log::Error("run save: the game database is not loaded; the run is not restored");
    return;
  }
  data.ResetRun(false);
  PlayerRunData::LoadedFromSave = true;

  PlayerRunData::MaxWave = s.NumberofWaves;
  PlayerRunData::WaveIndex = s.GameWave;
  PlayerRunData::RebirthsLeft = s.RebirthNumber;
  PlayerRunData::RebirthAdCount = s.RebirthADCount;
  PlayerRunData::ShopBuyAssetCount = s.ShopBuyAssetCount;
  PlayerRunData::ShopBuyAssetAdCount = s.ShopBuyAssetADCount;
  PlayerRunData::IsEndless = s.IsEndLessRun;
  PlayerRunData::IsMixRun = s.IsMixRun;
  PlayerRunData::ShareReviveCount = s.ShareReviveCount;

  if (DifficultyCard* difficulty = CardAt(db->AllDifficulty, s.DifficultyID, "difficulty")) {
    data.SetDifficulty(difficulty);
  }

  data.UnpickedCoins = s.BonusGold;
  data.Materials = s.Gold;
  data.Level = s.CurrentLevel;
  data.Experience = s.CurrentXp;
  data.Diamonds = s.DiamondNumber;
  data.Silver = s.GameGold;
  data.Wood = s.Wood;
  data.FreeRefreshes = s.FreeRefreshTime;
  data.CurrentBagIndex = s.CurBagIndex;
  data.CurrentBagAd = s.CurBagAD;
  // The reader holds the level to the curve; a record handed in unchecked is held to it here.
  data.NextLevelExperience = PlayerRunData::ExperienceForLevel(std::min(data.Level, LevelCurve::kMaxLevel) + 1);

  // The sign test keeps -1, written for "no character", from being logged by CardAt as a missing
  // id.
  if (s.CurrentCharacterID >= 0) {
    data.Character = CardAt(db->AllCharacter, s.CurrentCharacterID, "character");
    if (data.Character) data.AddItem(data.Character);
  }
  if (s.CurrentOtherCharacterID >= 0) {
    data.OtherCharacter = CardAt(db->AllCharacter, s.CurrentOtherCharacterID, "second character");
    if (data.OtherCharacter) data.AddItem(data.OtherCharacter);
  }

  for (int32_t id : s.Equips) data.AddEquip(ProfilePiece(id));
  // Pieces the profile lacks are left out rather than stored as null, since Build dereferences
  // each entry of DroppedEquips.
  for (int32_t id : s.BagEquips) {
    if (auto piece = ProfilePiece(id)) data.DroppedEquips.push_back(std::move(piece));
  }
  data.EquippedWeapon = ProfilePiece(s.EquipId);
  if (data.EquippedWeapon && PlayerRunData::hooks().equipThis) {
    PlayerRunData::hooks().equipThis(*data.EquippedWeapon, data);
  }
  // Saved as a card number, hence the search through FindWeapon instead of an index into
  // AllWeapon.
  data.StartingWeapon = s.StartingWeapon >= 0 ? db->FindWeapon(s.StartingWeapon) : nullptr;

  data.ElitePlan.clear();
  for (const std::string& text : s.ElitesSpawn) {
    EliteSpawnEntry entry;
    if (!EliteSpawnEntry::Parse(text, entry)) {
      engine::log::Error("run save: elite entry \"{}\" is not wave#kind#number; skipped", text);
      continue;
    }
    const MonsterSettings* monster = nullptr;
    // Number 0 never matches a monster. An entry without a match still joins the plan with number
    // 0 and null settings, so its wave and kind survive.
    for (const MonsterSettings* m : db->AllMonsters) {
      if (m && entry.number != 0 && m->Nubmer == entry.number) {
        monster = m;
        break;
      }
    }
    data.ElitePlan.emplace_back(entry.wave, static_cast<EliteWaveKind>(entry.kind), monster ? monster->Nubmer : 0,
                                monster ? &monster->Settings : nullptr);
  }

  // Cards must be re-applied before the saved stats are written. If a saved 25 already includes 5
  // from an item, adding that item afterwards would count it twice and give 30.
  for (int32_t id : s.Weapons) {
    if (WeaponCard* weapon = CardAt(db->AllWeapon, id, "weapon")) data.AddWeapon(weapon, false);
  }
  for (int32_t id : s.Items) {
    if (PropCard* prop = CardAt(db->AllProp, id, "item")) data.AddItem(prop);
  }
  for (int32_t id : s.LevelUpItems) {
    if (LevelUpCard* upgrade = CardAt(db->AllLevelUpCards, id, "level-up card")) data.AddUpgrade(upgrade);
  }

  for (const IntTriple& kept : s.LockedShopItems) {
    // The cast gives both branches a common type, as WeaponCard* and PropCard* do not convert to
    // each other.
    CardBase* card = kept.Item1 == GameSave::kKeptWeapon ? static_cast<CardBase*>(CardAt(db->AllWeapon, kept.Item2, "kept weapon"))
                                                         : CardAt(db->AllProp, kept.Item2, "kept item");
    if (!card) continue;
    if (data.FindLockedShopItem(card->CardNumber)) {
      engine::log::Error("run save: card {} is kept twice; the later one is used", card->CardNumber);
    }
    data.KeepShopItem(ShopItem(card, kept.Item3, false));
  }

  // The saved stats win over what the re-applied cards produced.
  for (const StatPair& pair : s.Effects) {
    const StatKey key(pair.Item1);
    const int* stored = data.Stats.FindInt(key);
    if (stored && *stored == pair.Item2) continue;
    // The key exists but holds something other than an int, so writing the saved number would
    // replace a list that other code reads by its type.
    if (!stored && data.Stats.Contains(key)) {
      engine::log::Error("run save: '{}' holds a list here; the saved {} is not stored", pair.Item1, pair.Item2);
      continue;
    }
    // Reached for an int that differs and for a key the run does not hold yet. Stats missing from
    // the save keep what the cards gave them.
    data.SetStat(key, pair.Item2);
  }

  // A saved pair has only a key and a value, too little to rebuild an effect. The list filled by
  // the re-applied cards is therefore filtered down to the entries the save still names.
  if (auto* pending = data.GetList<EffectList<Effect>>(RunStats::StatsNextWave)) {
    // Each saved pair takes the first matching entry not taken yet.
    EffectList<Effect> left = *pending, kept;
    // With stat_luck 5 twice in the list and once in the save, one entry stays and the other goes.
    // Erasing each match is what makes duplicates count correctly.
    for (const StatPair& pair : s.StatsNextWave) {
      const auto it = std::find_if(left.begin(), left.end(), [&](const EffectRef<Effect>& ref) {
        return ref->Key.str() == pair.Item1 && ref->value == pair.Item2;
      });
      if (it == left.end()) continue;
      kept.push_back(*it);
      left.erase(it);
    }
    *pending = std::move(kept);
  }

  CopyInto(data.HomeLevels, s.HomeLevels);
  CopyInto(data.WeaponLevels, s.WeaponLevels);
  CopyInto(data.MinerLevels, s.MinerLevels);
  // No shapes are built here; the bag records are handed on as data.
  data.SavedBagItems = s.BagItems;
  data.BagUnlocks.assign(s.BagUnLocks.begin(), s.BagUnLocks.end());
}
