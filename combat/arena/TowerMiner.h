#pragma once
// The two mines of the tower-defence arena (gold and wood), each with a progress bar that shows a
// miner's work and is hidden (alpha 0) otherwise. One object of each kind per arena scene.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class UIImage;
}  // namespace engine

enum class MinerType : int { Gold = 0, Wood = 1 };

class TowerMiner : public engine::Component {
 public:
  ::MinerType MinerType = ::MinerType::Gold;
  engine::UIImage* ProgressImage = nullptr;  // a filled image
  engine::CanvasGroup* CanvasGroup = nullptr;

  void Start() override;
  // Shown, fill = done ÷ total.
  void SetProgressBar(float done, float total);
  void SetShowState(bool show);
  // Fill only.
  void UpdateValue(float done, float total);

  // The mine of that kind in the loaded scenes (searched once, again when the kept one is gone).
  static TowerMiner* Of(::MinerType type);
};

class TowerGold : public TowerMiner {
 public:
  TowerGold() { MinerType = ::MinerType::Gold; }
  static TowerGold* Instance();

 private:
  static inline engine::Ref<TowerGold> instance_;
};

class TowerWood : public TowerMiner {
 public:
  TowerWood() { MinerType = ::MinerType::Wood; }
  static TowerWood* Instance();

 private:
  static inline engine::Ref<TowerWood> instance_;
};
