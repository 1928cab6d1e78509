// The run-save reader, its damage check and the restore: any text either fails cleanly or reads
// into a record that the check accepts or refuses without fault, and whose written form reads back
// the same; a record the check accepts against the shipped database restores into a run without
// fault, and that run's own snapshot passes the same check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/ItemService.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"

namespace {

std::optional<GameSave::CardCounts> shippedLimits;

// The shipped database and item service, as the game loads them; false when they do not load.
bool LoadShippedDatabase() {
  engine::SetStore(engine::MakeMemoryStore());
  engine::Assets::SetRoot(GAME_ASSETS_DIR);
  auto loaded = GameData::LoadFromPath("Singletons/GameData");
  if (!loaded) return false;
  auto db = std::make_shared<GameData>(std::move(loaded).value());
  const auto text = engine::Assets::LoadDataAsset("Singletons/ItemService");
  if (!text) return false;
  auto items = ItemService::Load(nlohmann::json::parse(*text), "Singletons/ItemService.json", db.get());
  if (!items) return false;
  GameData::SetInstance(db);
  ItemService::SetInstance(std::make_shared<ItemService>(std::move(items).value()));
  shippedLimits = SaveManager::RunSaveLimits();
  return shippedLimits.has_value();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetLevel("off");  // every refused input logs; the fuzzer only needs the verdicts
  if (!LoadShippedDatabase()) std::abort();
  // The restore finds equipment pieces in the save manager, a scene object with a routine of its
  // own: made once here, and the engine torn down before the leak check at exit.
  SaveManager::Instance();
  std::atexit([] { engine::MainLoop::ResetForTests(); });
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
  (void)save->FindDamage({5, 4, 6, 4, 2, {20101, 20305}, GameSave::BagLayout{3, 36}});
  (void)save->FindDamage({});
  const std::string written = SaveManager::Serialize(save.value());
  engine::Result<GameSave> again = SaveManager::DeserializeGameSave(written);
  if (!again || SaveManager::Serialize(again.value()) != written) std::abort();

  if (!save->FindDamage(*shippedLimits).empty()) return 0;
  PlayerRunData run(nullptr);
  run.LoadFromSave(save.value());
  if (!run.BuildGameSave({}, run.CurrentBagIndex, run.CurrentBagAd)->FindDamage(*shippedLimits).empty()) std::abort();
  return 0;
}
