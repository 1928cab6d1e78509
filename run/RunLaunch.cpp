/*
 * Takes a card number and a difficulty level through checks, preparation and entry into the run
 * scene. Start does all its lookups before it touches the player's record, then calls Prepare and
 * Enter, which both work on the run data held by the local player's entry. Prepare has to come
 * before Enter, because it resets and clears that data.
 */
#include "run/RunLaunch.h"

#include <fmt/format.h>

#include "combat/units/PlayerRunData.h"
#include "data/CardEnums.h"
#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "run/PlayerManager.h"

CharacterCard* RunLaunch::FindCharacter(int cardNumber) {
  const GameData* db = GameData::Instance();
  if (!db) return nullptr;
  // Empty entries in the list are skipped, and the first card with the number wins.
  for (CharacterCard* card : db->AllCharacter)
    if (card && card->CardNumber == cardNumber) return card;
  return nullptr;
}

std::shared_ptr<EquipData> RunLaunch::Prepare(CharacterCard& character, DifficultyCard& difficulty) {
  PlayerEntry* me = PlayerManager::GetMyPlayer();
  PlayerRunData& run = *me->RunData;
  // The reset and the clearing come ahead of the setters, so the new difficulty, character and
  // pieces go onto a record that has already been emptied.
  run.ResetRun(false);
  run.ClearAll();
  run.SetDifficulty(&difficulty);
  run.SetCharacter(&character);
  me->Character = &character;
  const SaveManager* saves = SaveManager::Instance();
  // By now the character and difficulty are set, so null can mean "no save manager" as well as "no
  // weapon saved".
  if (!saves) return nullptr;
  // The weapon slot is left out of this list because it is equipped through EquipWeapon below, and
  // its piece is also the return value.
  for (EquipType slot : {EquipType::Head, EquipType::Body, EquipType::Legs, EquipType::Ring, EquipType::Arm})
    if (auto piece = saves->GetEquipData(character.CardNumber, slot)) run.AddEquip(piece);
  std::shared_ptr<EquipData> weapon = saves->GetEquipData(character.CardNumber, EquipType::Weapon);
  if (weapon) run.EquipWeapon(weapon, true);
  return weapon;
}

bool RunLaunch::CanEnter(std::string& error) {
  const PlayerEntry* me = PlayerManager::GetMyPlayer();
  if (!me || !me->RunData) {
    error = "there is no local player";
    return false;
  }
  const SceneMgr* scenes = SceneMgr::Instance();
  if (!scenes) {
    error = "the scene switcher is not there yet";
    return false;
  }
  if (scenes->switching()) {
    error = fmt::format("a switch to \"{}\" is under way", scenes->target());
    return false;
  }
  return true;
}

bool RunLaunch::Enter(std::string& error) {
  if (!CanEnter(error)) return false;
  // CanEnter has just found the player, its run data and the scene switcher, which is why none of
  // them is tested again here.
  PlayerRunData& run = *PlayerManager::GetMyPlayer()->RunData;
  // Items and elite waves go onto the record before the load is requested, so the run scene starts
  // with them in place.
  run.GiveStartingItems();
  run.PlanEliteWaves(kFirstEliteWave, kEliteHordeChance);
  if (!SceneMgr::Instance()->LoadLevel(StartupScenes::kRunScene)) {
    error = "the scene switcher refused the switch";
    return false;
  }
  return true;
}

bool RunLaunch::Start(int characterNumber, int difficultyLevel, bool endless, std::string& error) {
  const GameData* db = GameData::Instance();
  if (!db) {
    error = "the game database is not loaded";
    return false;
  }
  CharacterCard* character = FindCharacter(characterNumber);
  if (!character) {
    error = fmt::format("no character has the card number {}", characterNumber);
    return false;
  }
  // The level is an index into AllDifficulty: with five entries 0 to 4 pass and 5 is refused. The
  // sign is tested before the cast to an unsigned type, and an empty entry counts as no such
  // level.
  if (difficultyLevel < 0 || static_cast<size_t>(difficultyLevel) >= db->AllDifficulty.size() ||
      !db->AllDifficulty[static_cast<size_t>(difficultyLevel)]) {
    error = fmt::format("no difficulty has the level {}: the levels go from 0 to {}", difficultyLevel,
                        db->AllDifficulty.size() - 1);
    return false;
  }
  const SceneMgr* scenes = SceneMgr::Instance();
  // CanEnter asks this again later, but asking here as well means a refusal leaves the local
  // player's record as it was.
  if (!scenes || scenes->switching()) {
    error = scenes ? fmt::format("a switch to \"{}\" is under way", scenes->target())
                   : "the scene switcher is not there yet";
    return false;
  }

  // From here on the local player is changed. InitMyPlayer comes first because Prepare
  // dereferences the entry and its run data unchecked.
  PlayerManager::InitMyPlayer();
  Prepare(*character, *db->AllDifficulty[static_cast<size_t>(difficultyLevel)]);
  // This flag is static, shared by all run data, and is set before Enter asks for the scene.
  PlayerRunData::IsEndless = endless;
  return Enter(error);
}
