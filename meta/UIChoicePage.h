#pragma once
// The lobby page (MenuChoicePage): the screen between runs. It resumes a run saved in the middle
// (the OK answer of the start-up's resume question).
#include <string>

#include "framework/UIMenuBase.h"

class CharacterCard;

class UIChoicePage : public UIMenuBase {
 public:
  // The character of the next run.
  CharacterCard* SelectedCharacter = nullptr;

  // Loads the saved run into the local player's run data with its character, switches to the run
  // scene and logs "LoadGame". Without a saved run or a local player nothing happens (logged).
  void GameResume();

  // The value of the run-start analytics events: mode, "EndLess"/"Normal", "MixRun"/"Normal".
  static std::string RunKindText();
};
