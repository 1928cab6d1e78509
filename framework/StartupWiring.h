#pragma once
// The start-up's links to the data layer (configuration record, profile keys, saves, game
// database, settings). Header-only on purpose: the framework library never calls the data layer
// itself; the executable and the tests that link the data layer include this and install it.
#include <string>
#include <string_view>

#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "framework/LanguageTable.h"
#include "framework/StartupHooks.h"
#include "framework/UIManagersWiring.h"

inline void InstallDataStartupHooks() {
  using H = StartupHooks;
  H::CheckConfig = [](std::string_view text) {
    const auto parsed = ClientStaticConfig::Parse(text);
    return parsed ? std::string() : parsed.error();
  };
  H::ApplyConfig = [](std::string_view text) {
    if (!ClientStaticConfig::Apply(text)) engine::log::Error("the configuration could not be applied; built-in values kept");
  };
  H::OpenLevelUp = [] { return ClientStaticConfig::Instance().OpenLevelUp; };

  H::GetPlayerName = [] { return LocalPrefs::Instance().GetPlayerName(); };
  H::SetPlayerName = [](std::string_view name) { LocalPrefs::Instance().SetPlayerName(name); };
  H::IsNewPlayer = [] { return LocalPrefs::Instance().IsNewPlayer(); };
  H::SetNewPlayer = [](int32_t value) { LocalPrefs::Instance().SetNewPlayer(value); };
  H::InitEquipData = [] { SaveManager::Instance()->InitEquipData(); };
  H::EquipDefaultWeapons = [] {
    const GameData* data = GameData::Instance();
    if (!data) {
      engine::log::Error("no game database; the tier-1 weapons keep their equip flags");
      return;
    }
    // The first weapons open from the start are deployed, as many as the deploy cells hold.
    size_t deployed = 0;
    for (const WeaponCard* weapon : data->GetWeaponsOfTier(1, false)) {
      const bool deploy = weapon->IsDefaultLock() && deployed < GameData::kDeployedWeapons;
      weapon->SetIsEquiped(deploy);
      deployed += deploy;
    }
  };
  H::GetRegisterTime = [] { return SaveManager::RegisterTime.Get(); };
  H::SetRegisterTime = [](int64_t seconds) { SaveManager::RegisterTime.Set(seconds); };
  H::GetDailyRefresh = [] { return SaveManager::DailyRefresh.Get(); };
  H::WriteDailyReset = [](engine::KeyValueStore::Batch& batch, int32_t day) { SaveManager::WriteDailyReset(batch, day); };

  H::HasSavedRun = [] { return SaveManager::Instance()->GameSaveData != nullptr; };
  H::DeleteGameData = [] { SaveManager::Instance()->DeleteGameData(); };
  H::TakeProfileResetNotice = [] {
    return std::string(SaveManager::Instance()->TakeProfileResetNotice() ? SaveManager::kProfileResetToast : "");
  };
  H::ShowFrameRate = [] { return CurrentSettings::Instance()->ShowFrameRate; };

  // A language code, saved or chosen, is used only when the settings menu offers it.
  CurrentSettings::isLanguageOffered = [](std::string_view code) { return LanguageTable::IsOffered(code); };

  InstallMenuDataLinks();
}
