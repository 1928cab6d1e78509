#pragma once
// The start of a single run, the one way into the run scene for the lobby's start button, --play
// and the piloted runs: the local run is prepared with a character, the pieces it wears and a
// difficulty (Prepare), then it gets its starting items, its elite waves are planned and the run
// scene loads (Enter). The lobby's start button checks its own gates (level open, weapons
// deployed, stamina) between the two.
#include <memory>
#include <string>

class CharacterCard;
class DifficultyCard;
struct EquipData;

class RunLaunch {
 public:
  // The first wave that may be an elite wave and the chance that an elite wave is a horde.
  static constexpr int kFirstEliteWave = 10;
  static constexpr float kEliteHordeChance = 0.4f;

  // --play and the piloted runs: the local player's record made again, Prepare, Enter. False,
  // with `error` set and nothing changed, when the character's card number or the difficulty's
  // level names no card of the database, or the run scene cannot be entered now.
  static bool Start(int characterNumber, int difficultyLevel, bool endless, std::string& error);

  // The character with that card number, or null (also without a database).
  static CharacterCard* FindCharacter(int cardNumber);

  // The local run set up as the lobby leaves it before the start button: reset, the character
  // with the pieces it wears, the difficulty. The player's record must exist. The weapon-slot
  // piece it equipped, or null.
  static std::shared_ptr<EquipData> Prepare(CharacterCard& character, DifficultyCard& difficulty);

  // Whether Enter would go ahead: a local player with run data, a scene switcher that is not
  // already switching. False with `error` set otherwise.
  static bool CanEnter(std::string& error);
  // The prepared local run gets its starting items, its elite waves are planned and the run
  // scene loads. False (with `error`, nothing given) when CanEnter is false.
  static bool Enter(std::string& error);
};
