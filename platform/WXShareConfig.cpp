/*
 * Looks up the share picture's link once, on first use, and reads the best score from the
 * key-value store.
 */
#include "platform/WXShareConfig.h"

#include "engine/services/KeyValueStore.h"
#include "platform/PlatformSettings.h"

const std::string& WXShareConfig::ShareImageLink() {
  static const std::string link = PlatformSettings::ShareImageLink();
  return link;
}

int32_t WXShareConfig::GetBestScore() { return engine::Store().GetInt(kBestScoreKey, 0); }
