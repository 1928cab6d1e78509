/*
 * Computes a run's score and drives the panel that shows it. Init scores the run, compares it with
 * the stored best and fills the panel; the click handlers open the rank view and hide the panel.
 */
#include "platform/WXReport.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/WXShareConfig.h"
#include "platform/WeChatRank.h"

int32_t WXReport::Score(const Run& run) {
  const float f = run.characterCard == 1030 || run.characterCard == 1018 ? 0.8f : 1.f;
  const int32_t level = run.difficultyLevel * 100 + 100;
  const int32_t waves = run.waveIndex + 1;
  // Card 1030, level 2, wave index 4: 0.8 × 300 × 5 = 1200.
  const float score = (f * static_cast<float>(level)) * static_cast<float>(waves);
  return static_cast<int32_t>(score);
}

int32_t WXReport::Init(const Run& run) {
  const int32_t score = Score(run);
  const int32_t best = WXShareConfig::GetBestScore();
  if (Panel) Panel->SetActive(true);
  if (ScoreTxt) ScoreTxt->SetText(std::to_string(score));
  // Strictly less: a score that only equals the best is not reported.
  if (best < score) WXShareConfig::SaveScore(score);
  return score;
}

void WXReport::OnRankClick() {
  if (!Rank) return;
  Rank->gameObject().SetActive(true);
  Rank->Init();
}

void WXReport::OnCloseBtnClick() {
  if (Panel) Panel->SetActive(false);
}
