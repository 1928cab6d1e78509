/*
 * Gathers real frame time and rewrites the text once a full second is reached, dropping the
 * surplus: 1.4 gathered seconds restart at 0.
 */
#include "meta/MidnightCountdown.h"

#include "framework/GameUtils.h"
#include "framework/MetaClock.h"

void MidnightCountdown::Start() {
  sinceShown_ = 0.f;
  Show();
}

void MidnightCountdown::CountdownTick(float unscaledSeconds) {
  sinceShown_ += unscaledSeconds;
  if (sinceShown_ < 1.f) return;
  sinceShown_ = 0.f;
  Show();
}

void MidnightCountdown::Show() {
  if (text) text->SetText(GameUtils::FormatSeconds(static_cast<int>(MetaClock::SecondsToMidnight())));
}
