/*
 * Keeps the rewarded-ad tally in the key-value store and derives the no-ads switch from it before
 * subscribers hear of the watch.
 */
#include "combat/units/RunEvents.h"

#include "ads/Advertisement.h"
#include "data/ClientStaticConfig.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"

namespace {
constexpr const char* kWatchRewardProgress = "WatchRewardProgress";
}

void RunEvents::CountRewardWatch() {
  engine::KeyValueStore& store = engine::Store();
  const int32_t count = store.GetInt(kWatchRewardProgress, 0);
  // Holds at INT32_MAX, where adding 1 would overflow.
  const int32_t next = count == INT32_MAX ? count : count + 1;
  if (!store.SetInt(kWatchRewardProgress, next)) engine::log::Warn("reward watch count was not stored");
  // The switch follows what the store returns, not next, which a failed write may not have kept.
  const int32_t stored = store.GetInt(kWatchRewardProgress, 0);
  Advertisement::NOAD = stored >= ClientStaticConfig::Instance().PauseADNumber;
  RaiseRewardWatched();
}
