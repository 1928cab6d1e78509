#pragma once
// A fill bar (the health bars of players, bosses and the home base) that flashes white for 0.1 s
// when its value drops. Starts hidden; the owner shows it and calls FlashTime every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class UIImage;
}  // namespace engine

class UIProgressBar : public engine::Component {
 public:
  static constexpr float kFlashSeconds = 0.1f;

  engine::Color ProgressColor = engine::Color::White();
  engine::UIImage* ProgressImage = nullptr;
  engine::CanvasGroup* CanvasGroup = nullptr;
  bool HasValue = false;
  float FlashTimeLeft = kFlashSeconds;

  // The bar takes its colour and hides.
  void Start() override;

  // Ends any flash and puts the bar's colour back.
  void Init();
  // Fill = value / max (0 for a max of 0 or less). A drop below the shown fill flashes, except on
  // the first value shown.
  void UpdateValue(float value, float max);
  // Counts the flash down by the frame's time; the colour comes back when it is over.
  void FlashTime(float frameTime);
  void SetShowState(bool show);

  float fill() const { return fill_; }

 private:
  void SetBarColor(engine::Color c);
  float fill_ = 1.f;
};
