// The profile reader: any text either fails cleanly or reads into a profile whose fixed arrays
// have their sizes and whose written form reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/SaveManager.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetLevel("off");  // every refused input logs; the fuzzer only needs the verdicts
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Result<PlayerSave> save = SaveManager::Deserialize(text);
  if (!save) return 0;
  if (save->WeaponLocks.size() < PlayerSave::kWeaponCount || save->WeaponLevels.size() < PlayerSave::kWeaponLevelCount ||
      save->SpeedLocks.size() < PlayerSave::kSpeedCount) {
    std::abort();
  }
  const std::string written = SaveManager::Serialize(save.value());
  engine::Result<PlayerSave> again = SaveManager::Deserialize(written);
  if (!again || SaveManager::Serialize(again.value()) != written) std::abort();
  return 0;
}
