/*
 * Turns a value into the image's fill and times the white flash: UpdateValue starts the countdown
 * and FlashTime ends it.
 */
#include "framework/UIProgressBar.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"

void UIProgressBar::Start() {
  SetBarColor(ProgressColor);
  if (CanvasGroup) CanvasGroup->SetAlpha(0.f);
}

void UIProgressBar::Init() {
  FlashTimeLeft = 0.f;
  SetBarColor(ProgressColor);
}

void UIProgressBar::UpdateValue(float value, float max) {
  const float fill = max > 0.f ? value / max : 0.f;
  // fill_ starts at 1, so a first value of 80/100 looks like a drop; HasValue, still false, sends
  // it to the other branch. A following 60/100 is below 0.8 and flashes.
  if (fill < fill_ && HasValue) {
    SetBarColor(engine::Color::White());
    FlashTimeLeft = kFlashSeconds;
  } else {
    HasValue = true;
  }
  fill_ = fill;
  if (ProgressImage) ProgressImage->SetFillAmount(fill);
}

void UIProgressBar::FlashTime(float frameTime) {
  if (FlashTimeLeft <= 0.f) return;
  FlashTimeLeft -= frameTime;
  // Within a microsecond counts as over, so summed frame times end the flash on its frame.
  if (FlashTimeLeft <= 1e-6f) {
    FlashTimeLeft = 0.f;
    SetBarColor(ProgressColor);
  }
}

void UIProgressBar::SetShowState(bool show) {
  if (CanvasGroup) CanvasGroup->SetAlpha(show ? 1.f : 0.f);
}

void UIProgressBar::SetBarColor(engine::Color c) {
  if (ProgressImage) ProgressImage->SetColor(c);
}
