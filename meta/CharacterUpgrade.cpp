/*
 * Applies the rules for levelling and unlocking characters to the saved profile. Cost is the
 * single source of prices, shared by the red point and the upgrade, and 0 from it means that no
 * upgrade is possible. Upgrade and AdWatched test their conditions first, then store, and announce
 * or activate only after the store succeeded.
 */
#include "meta/CharacterUpgrade.h"

#include <string>

#include "data/ClientStaticConfig.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "framework/EventCenter.h"
#include "framework/StartupHooks.h"

int CharacterUpgrade::Cost(int level) {
  // Levels 1 to 9 have a price; 10 is the maximum, so there is nothing to buy from it.
  if (level < 1 || level >= kMaxLevel) return 0;
  const int cost = ClientStaticConfig::Instance().LevelUpCostAt(level);
  if (cost <= 0) {
    engine::log::Error("LevelUpCost entry {} is {}; an upgrade needs a positive price and is refused", level, cost);
    return 0;
  }
  return cost;
}

bool CharacterUpgrade::RedPoint(const CharacterCard& character) {
  if (character.IsLock()) return false;
  const int level = character.LevelUp();
  const int cost = Cost(level);
  const SaveManager* saves = SaveManager::Instance();
  // The test for a positive cost comes first, since a cost of 0 would otherwise be covered by any
  // amount of gold.
  return cost > 0 && saves && saves->state.GoldsNumber >= cost;
}

CharacterUpgrade::Result CharacterUpgrade::Upgrade(const CharacterCard& character) {
  if (character.IsLock()) {
    engine::log::Warn("character {} is locked; it cannot be upgraded", character.ItemName);
    return Result::Locked;
  }
  const int level = character.LevelUp();
  // Tested before the price, because Cost also gives 0 at the maximum and the caller would be told
  // NoPrice.
  if (level >= kMaxLevel) return Result::MaxLevel;
  if (level < 1) {
    engine::log::Error("character {} has the stored level {}; it is not upgraded", character.ItemName, level);
    return Result::NoPrice;
  }
  const int cost = Cost(level);
  if (cost <= 0) return Result::NoPrice;
  SaveManager& saves = *SaveManager::Instance();
  if (saves.state.GoldsNumber < cost) {
    engine::log::Info("金币数量不足 ({} gold, {} needed)", saves.state.GoldsNumber, cost);
    return Result::NoGolds;
  }
  // The gold is taken in memory before the save and put back if it fails: 500 gold at a cost of
  // 200 becomes 300, and 500 again on failure.
  saves.state.GoldsNumber -= cost;
  const bool stored = saves.SaveWith([&](engine::KeyValueStore::Batch& batch) {
    SaveManager::SaveCardLevelUp(batch, character.ItemName, level + 1);
  });
  if (!stored) {
    saves.state.GoldsNumber += cost;
    engine::log::Error("character {}: the upgrade could not be saved; nothing is spent", character.ItemName);
    return Result::NotSaved;
  }
  // Sent only after the save, so listeners never react to an upgrade that was undone. The amount
  // is the change, hence negative.
  EventCenter::Broadcast(MetaEventType::ChangeGolds, MetaEventArg{-cost});
  EventCenter::Broadcast(MetaEventType::UpgradeCharacter, MetaEventArg{character.ItemName});
  if (StartupHooks::ReportMission) StartupHooks::ReportMission(kLevelUpMission, 1, 0, 0);
  return Result::Upgraded;
}

int CharacterUpgrade::AdsNeeded() { return ClientStaticConfig::Instance().CharacterADNumber; }

CharacterUpgrade::AdResult CharacterUpgrade::AdWatched(const CharacterCard& character) {
  if (!character.IsLock()) return AdResult::AlreadyOpen;
  const int needed = AdsNeeded();
  if (needed < 1) {
    engine::log::Error("CharacterADNumber is {}; unlocking {} by adverts is refused", needed, character.ItemName);
    return AdResult::NoCount;
  }
  // Counts the advert just finished. With 3 needed and 1 stored, progress is 2 and is only stored;
  // the next call reaches 3 and unlocks.
  const int progress = character.GetTodayAdProgress() + 1;
  // At or past the number: a configuration lowered below today's progress still unlocks.
  if (progress < needed) {
    character.SetTodayAdProgress(progress);
    return AdResult::Counted;
  }
  // The progress and the lock state go into one batch, so neither is stored without the other.
  const bool stored = engine::Store().Atomically([&](engine::KeyValueStore::Batch& batch) {
    batch.SetInt(character.Keys().TodayADPro, progress);
    SaveManager::UpdateLockState(batch, character.ItemName, 1);
  });
  if (!stored) {
    engine::log::Error("character {}: the unlock could not be saved", character.ItemName);
    return AdResult::NotSaved;
  }
  // Reached only when the unlock is stored; a failed batch returns above and the character is not
  // activated.
  SaveManager::Instance()->ActiveCharacter(character);
  return AdResult::Unlocked;
}
