#pragma once
// The start of a single run with a chosen character and difficulty, the way the lobby starts one:
// the local player's record is made again, the run is reset with the character, the pieces it
// wears and the difficulty, the starting items are given, the elite waves planned and the run
// scene loaded. The lobby's start button checks its own gates (weapons deployed, stamina) first.
#include <string>

class CharacterCard;
class DifficultyCard;

class RunLaunch {
 public:
  // False, with `error` set and nothing changed, when the character's card number or the
  // difficulty's level names no card of the database.
  static bool Start(int characterNumber, int difficultyLevel, bool endless, std::string& error);

  // The local run set up as the lobby leaves it before the start button: reset, the character
  // with the pieces it wears, the difficulty. The player's record must exist.
  static void Prepare(CharacterCard& character, DifficultyCard& difficulty);
};
