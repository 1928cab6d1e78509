#include "meta/UIChoicePage.h"

#include <string>

#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "framework/MatchSettings.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "platform/AnalyticsLog.h"
#include "run/PlayerManager.h"

std::string UIChoicePage::RunKindText() {
  std::string value = GameModeName(MatchSettings::mode);
  value += PlayerRunData::IsEndless ? "_EndLess" : "_Normal";
  value += PlayerRunData::IsMixRun ? "_MixRun" : "_Normal";
  return value;
}

void UIChoicePage::GameResume() {
  const std::shared_ptr<GameSave> save = SaveManager::Instance()->CheckedGameSave();
  PlayerEntry* me = PlayerManager::GetMyPlayer();
  if (!save || !me || !me->RunData) {
    engine::log::Error("UIChoicePage: no saved run or no local player; nothing to resume");
    return;
  }
  me->RunData->LoadFromSave(*save);
  const GameData* data = GameData::Instance();
  const int index = save->CurrentCharacterID;
  if (data && index >= 0 && index < static_cast<int>(data->AllCharacter.size())) {
    SelectedCharacter = data->AllCharacter[static_cast<size_t>(index)];
  } else {
    engine::log::Error("UIChoicePage: the saved run names character {}, which does not exist", index);
    SelectedCharacter = nullptr;
  }
  me->Character = SelectedCharacter;
  if (SceneMgr* switcher = SceneMgr::Instance()) switcher->LoadLevel(StartupScenes::kRunScene);
  else engine::log::Error("UIChoicePage: no scene switcher; the run cannot start");
  AnalyticsLog::LogEvent("LoadGame", RunKindText());
}
