// The run-save reader and its damage check: any text either fails cleanly or reads into a record
// that the check accepts or refuses without fault, and whose written form reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/GameSave.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetLevel("off");  // every refused input logs; the fuzzer only needs the verdicts
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Result<GameSave> save = SaveManager::DeserializeGameSave(text);
  if (!save) return 0;
  if (save->HomeLevels.size() < GameSave::kHomeLevelCount || save->WeaponLevels.size() < GameSave::kWeaponLevelCount ||
      save->MinerLevels.size() < GameSave::kMinerLevelCount || save->UpgradeCards.size() < GameSave::kUpgradeCardCount) {
    std::abort();
  }
  (void)save->FindDamage({5, 4, 6, 4, 2});
  (void)save->FindDamage({});
  const std::string written = SaveManager::Serialize(save.value());
  engine::Result<GameSave> again = SaveManager::DeserializeGameSave(written);
  if (!again || SaveManager::Serialize(again.value()) != written) std::abort();
  return 0;
}
