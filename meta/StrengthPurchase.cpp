/*
 * Grants a stamina refill whole or not at all. Buy and GrantAdRefill both go through Refill and
 * differ only in the daily counter, the diamond price and the word used in the log. The checks
 * come first, then the change of the profile in memory, then the save, and only a stored refill is
 * announced.
 */
#include "meta/StrengthPurchase.h"

#include <algorithm>
#include <string>

#include "data/StrengthCountdown.h"
#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "framework/EventCenter.h"

namespace {

StrengthRefill Refill(const IntPref& counter, int32_t diamonds, const char* what) {
  SaveManager& saves = *SaveManager::Instance();
  if (saves.profileWritesHeld()) {
    engine::log::Error("stamina {}: the profile cannot be saved this session; nothing is granted", what);
    return StrengthRefill::NotSaved;
  }
  const int32_t left = counter.Get();
  if (left <= 0) return StrengthRefill::NoneLeft;
  PlayerSave& profile = saves.state;
  if (profile.DiamondNumber < diamonds) return StrengthRefill::TooFewDiamonds;
  const int32_t oldDiamonds = profile.DiamondNumber, oldPoints = profile.StrengthNumber;
  profile.DiamondNumber -= diamonds;
  // Added in 64 bits and capped: 2147483640 + 15 becomes 2147483647 instead of overflowing.
  profile.StrengthNumber = static_cast<int32_t>(
      std::min<int64_t>(int64_t{oldPoints} + StrengthPurchase::kPoints, INT32_MAX));
  // The lowered counter joins the profile's own batch. If the save fails, the old diamonds and
  // points go back, so memory does not show a refill that was not stored.
  const bool stored = saves.SaveWith([&](engine::KeyValueStore::Batch& batch) { batch.SetInt(counter.key, left - 1); });
  if (!stored) {
    profile.DiamondNumber = oldDiamonds;
    profile.StrengthNumber = oldPoints;
    engine::log::Error("stamina {}: the profile could not be saved; nothing is granted", what);
    return StrengthRefill::NotSaved;
  }
  // An advert refill costs 0 diamonds and so announces no diamond change.
  if (diamonds != 0) EventCenter::Broadcast(MetaEventType::ChangeDiamond, MetaEventArg{-diamonds});
  EventCenter::Broadcast(MetaEventType::ChangeStrength, MetaEventArg{true});
  StrengthCountdown::Keep(saves);
  return StrengthRefill::Granted;
}

}  // namespace

int32_t StrengthPurchase::BuysLeft() { return SaveManager::BuyStrengthTimes.Get(); }

int32_t StrengthPurchase::AdRefillsLeft() { return SaveManager::FreeStrengthTimes.Get(); }

StrengthRefill StrengthPurchase::Buy() { return Refill(SaveManager::BuyStrengthTimes, kDiamondPrice, "purchase"); }

StrengthRefill StrengthPurchase::GrantAdRefill() { return Refill(SaveManager::FreeStrengthTimes, 0, "advert refill"); }
