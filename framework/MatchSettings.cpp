/*
 * Turns a game mode into its name and compares the screen's sides; a square screen is not
 * portrait.
 */
#include "framework/MatchSettings.h"

#include "engine/render/Screen.h"

const char* GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Single: return "Single";
    case GameMode::Cooperation: return "Cooperation";
    case GameMode::Live: return "Live";
  }
  return "?";
}

bool MatchSettings::IsPortrait() { return engine::Screen::width() < engine::Screen::height(); }
