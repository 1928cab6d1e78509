/*
 * Shows and hides the progress bars of the two mines and finds each mine in the loaded scenes.
 */
#include "combat/arena/TowerMiner.h"

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"

void TowerMiner::Start() { SetShowState(false); }

void TowerMiner::SetProgressBar(float done, float total) {
  SetShowState(true);
  UpdateValue(done, total);
}

void TowerMiner::SetShowState(bool show) {
  if (CanvasGroup) CanvasGroup->SetAlpha(show ? 1.f : 0.f);
}

void TowerMiner::UpdateValue(float done, float total) {
  // A total of 0 or less shows an empty bar instead of dividing by it; 3 of 4 fills 0.75.
  if (ProgressImage) ProgressImage->SetFillAmount(total > 0.f ? done / total : 0.f);
}

TowerMiner* TowerMiner::Of(::MinerType type) {
  // Any kind other than Wood gets the gold mine.
  if (type == ::MinerType::Wood) return TowerWood::Instance();
  return TowerGold::Instance();
}

TowerGold* TowerGold::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<TowerGold>();
  return instance_.get();
}

TowerWood* TowerWood::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<TowerWood>();
  return instance_.get();
}
