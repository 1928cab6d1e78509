#include "run/UIGameFinish.h"

#include "combat/units/PlayerRunData.h"
#include "data/ClientStaticConfig.h"
#include "data/DifficultyCard.h"
#include "engine/core/Log.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "platform/DYPlatform.h"
#include "platform/AnalyticsLog.h"
#include "run/GameManager.h"
#include "run/UIStatSheet.h"

namespace {

void Load(const char* scene) {
  if (SceneMgr* scenes = SceneMgr::Instance()) scenes->LoadLevel(scene);
  else engine::log::Warn("finish page: no scene manager; \"{}\" cannot be loaded", scene);
}

}  // namespace

std::string UIGameFinish::Title(bool won, const std::string& difficulty, int wave, int maxWave) {
  if (won) return GameUtils::Localize("Txt_GameUI_Tip_RunWon") + " - " + difficulty;
  return GameUtils::Localize("Txt_GameUI_RunLost") + " - " + difficulty + " " + std::to_string(wave) + "/" +
         std::to_string(maxWave) + " ";
}

std::string UIGameFinish::EventValue() {
  return std::string(GameModeName(MatchSettings::mode)) + "_" + (PlayerRunData::IsEndless ? "EndLess" : "Normal") + "_" +
         (PlayerRunData::IsMixRun ? "MixRun" : "Normal");
}

void UIGameFinish::UIResponse_Share() { DYPlatform::ShareRecord(true); }

void UIGameFinish::Awake() {
  if (DYShareBtn) DYShareBtn->SetActive(false);
}

void UIGameFinish::ShowPage() {
  const bool won = GameManager::GameIsWin;
  if (BtnReTry) BtnReTry->SetActive(MatchSettings::mode == GameMode::Single);
  if (ShowPlayer) {
    if (buildShowcase) buildShowcase(*ShowPlayer, won);
    else engine::log::Warn("finish page: nothing builds the character showcase");
  }
  if (TitleText) {
    const DifficultyCard* difficulty = PlayerRunData::Difficulty;
    const std::string name = difficulty ? GameUtils::Localize(difficulty->ItemName) : std::string();
    const int maxWave = difficulty ? difficulty->MaxWave : PlayerRunData::MaxWave;
    if (!won) TitleText->SetColor(kLostColor);
    TitleText->SetText(Title(won, name, PlayerRunData::WaveIndex + 1, maxWave));
  }
  AnalyticsLog::LogEvent(won ? "GameWin" : "GameFail", EventValue());
  if (AttributesPage) AttributesPage->ShowPage(true);
  if (playAd) playAd(ClientStaticConfig::Instance().EnableEndGameAD);
}

void UIGameFinish::ReTry() {
  GameManager::GameIsRetry = true;
  Load(StartupScenes::kRunScene);
}

void UIGameFinish::NewGame() { Load(StartupScenes::kMenuScene); }

void UIGameFinish::BackMenu() {
  if (playAd) playAd(ClientStaticConfig::Instance().EnableBackToGameloginAD);
  Load(StartupScenes::kMenuScene);
}
