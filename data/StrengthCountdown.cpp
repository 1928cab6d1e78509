/*
 * Sets the countdown only while StrengthCD is -1, so repeated calls never restart a running one.
 */
#include "data/StrengthCountdown.h"

#include "data/CurrentSettings.h"
#include "data/SaveManager.h"

void StrengthCountdown::Keep(SaveManager& saves) {
  if (saves.state.StrengthNumber < CurrentSettings::kStrengthCap && saves.StrengthCD == -1)
    saves.StrengthCD = SaveManager::kStrengthCountdown;
}
