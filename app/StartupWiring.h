#pragma once
// The start-up's links to the layers above the framework (configuration record, profile keys,
// saves, game database, settings, the channel's start-up flag). Header-only on purpose: the framework library never calls the data layer
// itself; the executable and the tests that link the data layer include this and install it.
#include <string>
#include <string_view>

#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/NewPlayerSetup.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "combat/units/RunEvents.h"
#include "engine/core/Log.h"
#include "framework/ArmatureBuilder.h"
#include "framework/LanguageTable.h"
#include "framework/MenuSettings.h"
#include "framework/StartupHooks.h"
#include "app/UIManagersWiring.h"
#include "platform/ChannelConfig.h"

// The settings menu's language: read from the profile; a pick goes to the settings facade (which
// stores it) and then to the open screens. The facade accepts exactly the menu's codes.
inline void InstallMenuSettingsLinks() {
  CurrentSettings::isLanguageOffered = [](std::string_view code) { return LanguageTable::IsOffered(code); };
  MenuSettings::Links& l = MenuSettings::links();
  l.savedLanguage = [] {
    const SaveManager* saves = SaveManager::Instance();
    return saves ? saves->state.LanguageCode : std::string();
  };
  l.chooseLanguage = [](std::string_view code) {
    if (CurrentSettings* settings = CurrentSettings::Instance()) settings->UpdateLanguage(code);
    RunEvents::RaiseLanguageChanged();
  };
}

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
  H::StartupFinished = [] { ChannelConfig::StartupFinished = true; };

  H::GetPlayerName = [] { return LocalPrefs::Instance().GetPlayerName(); };
  H::SetPlayerName = [](std::string_view name) { LocalPrefs::Instance().SetPlayerName(name); };
  H::IsNewPlayer = [] { return LocalPrefs::Instance().IsNewPlayer(); };
  H::SetUpNewPlayer = [] { NewPlayerSetup::Run(); };
  H::GetRegisterTime = [] { return SaveManager::RegisterTime.Get(); };
  H::SetRegisterTime = [](int64_t seconds) { SaveManager::RegisterTime.Set(seconds); };
  H::GetDailyRefresh = [] { return SaveManager::DailyRefresh.Get(); };
  H::WriteDailyReset = [](engine::KeyValueStore::Batch& batch, int32_t day) { SaveManager::WriteDailyReset(batch, day); };

  // Asked by the lobby, once the configuration is applied: the save is checked against it first.
  H::HasSavedRun = [] { return SaveManager::Instance()->CheckedGameSave() != nullptr; };
  H::DeleteGameData = [] { SaveManager::Instance()->DeleteGameData(); };
  H::TakeProfileResetNotice = [] {
    return std::string(SaveManager::Instance()->TakeProfileResetNotice() ? SaveManager::kProfileResetToast : "");
  };
  H::ShowFrameRate = [] { return CurrentSettings::Instance()->ShowFrameRate; };

  // A language code, saved or chosen, is used only when the settings menu offers it.
  InstallMenuSettingsLinks();

  ArmatureBuilder::look = [] {
    ArmatureBuilder::Look look;
    if (const GameData* db = GameData::Instance()) {
      look.offset = {db->ArmatureOffset[0], db->ArmatureOffset[1]};
      look.flashMaterial = db->FlashMaterial;
      look.outlineMaterial = db->OutLineMaterial;
    }
    return look;
  };

  InstallMenuDataLinks();
}
