#pragma once
// The bank of the local player's read-outs on the run HUD: health with the defence shield and the
// damage vignette, the level bar and level, the run's silver and bonus gold. Before its first frame
// it shows the local run's values and starts listening to the run's events; a change of silver or
// gold pops its label to 1.7 times its size, and the label shrinks back by the frame's game time.
// During a wave the local player writes the health read-outs itself (FirstPlayerController).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class DamageVignette;

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
class UIImage;
}  // namespace engine

class UIPlayerBank : public engine::Component {
 public:
  static constexpr float kPopScale = 1.7f;
  static constexpr const char* kLevelFormat = "LV.{}";
  static constexpr float kHealthMoveSeconds = 0.3f;

  // --- template references (each may be missing) ---
  engine::Ref<engine::CanvasGroup> PlayerInfor;  // the whole player page
  engine::Ref<engine::RectTransform> HealthCanvas;  // the health read-out, moved while the shop is open
  engine::Ref<engine::RectTransform> MoveEnd;  // where the health read-out goes while the shop is open
  engine::Ref<::DamageVignette> DamageVignette;
  engine::Ref<engine::UIImage> HealthSlider;  // fill image
  engine::Ref<engine::Text> HealthValue;
  engine::Ref<engine::Text> DefValue;  // its parent is the defence read-out
  engine::Ref<engine::UIImage> LevelSlider;  // fill image
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Text> MaterialsValue;  // the run's silver
  engine::Ref<engine::Text> BonusGoldLabel;

  // Health bar fill = max(0, current / max), the value max(0, current); the shield read-out hidden.
  void UpdateHealthUI(float current, float max);
  // True (the shop opens): the health read-out moves to MoveEnd in 0.3 s of game time; false (the
  // next wave starts): back to its height in the template, keeping its x.
  void SetHealthCanvasMove(bool toShop);
  // The alpha of the whole player page.
  void SetPlayerPageState(float alpha);
  // Kept for the run service and the run data; the bank shows neither.
  void SetHealthAndExSlderState(float) {}
  void UpdateNoPickCoins(int) {}

  // --- run events ---
  void RefreshLevelText();
  // Lays the level label's next values out before the wave's fight, so that a level gained in it
  // finds its text's words shaped.
  void WarmUpLevelTexts();
  static constexpr int kLevelsAhead = 10;
  void OnExperienceChanged(float current, float next);
  void OnSilverChanged(float total);
  void OnGoldChanged(float total);
  void OnMaterialsChanged(int) {}

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  static void Pop(engine::Text* label);
  static void ShrinkPop(engine::Text* label, float dt);

  engine::Routine MoveHealth(bool toShop);

  engine::RoutineId healthMove_ = 0;
  float healthHomeY_ = 0.f;
  bool subscribed_ = false;
};
