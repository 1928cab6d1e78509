#include "run/RunLaunch.h"

#include <fmt/format.h>

#include "combat/units/PlayerRunData.h"
#include "data/CardEnums.h"
#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "run/PlayerManager.h"

namespace {

CharacterCard* FindCharacter(const GameData& db, int number) {
  for (CharacterCard* card : db.AllCharacter)
    if (card && card->CardNumber == number) return card;
  return nullptr;
}

}  // namespace

void RunLaunch::Prepare(CharacterCard& character, DifficultyCard& difficulty) {
  PlayerEntry* me = PlayerManager::GetMyPlayer();
  PlayerRunData& run = *me->RunData;
  run.ResetRun(false);
  run.ClearAll();
  run.SetDifficulty(&difficulty);
  run.SetCharacter(&character);
  me->Character = &character;
  const SaveManager* saves = SaveManager::Instance();
  if (!saves) return;
  for (EquipType slot : {EquipType::Head, EquipType::Body, EquipType::Legs, EquipType::Ring, EquipType::Arm})
    if (auto piece = saves->GetEquipData(character.CardNumber, slot)) run.AddEquip(piece);
  if (auto weapon = saves->GetEquipData(character.CardNumber, EquipType::Weapon)) run.EquipWeapon(weapon, true);
}

bool RunLaunch::Start(int characterNumber, int difficultyLevel, bool endless, std::string& error) {
  const GameData* db = GameData::Instance();
  if (!db) {
    error = "the game database is not loaded";
    return false;
  }
  CharacterCard* character = FindCharacter(*db, characterNumber);
  if (!character) {
    error = fmt::format("no character has the card number {}", characterNumber);
    return false;
  }
  if (difficultyLevel < 0 || static_cast<size_t>(difficultyLevel) >= db->AllDifficulty.size() ||
      !db->AllDifficulty[static_cast<size_t>(difficultyLevel)]) {
    error = fmt::format("no difficulty has the level {}: the levels go from 0 to {}", difficultyLevel,
                        db->AllDifficulty.size() - 1);
    return false;
  }
  SceneMgr* scenes = SceneMgr::Instance();
  if (!scenes) {
    error = "the scene switcher is not there yet";
    return false;
  }

  PlayerManager::InitMyPlayer();
  Prepare(*character, *db->AllDifficulty[static_cast<size_t>(difficultyLevel)]);
  PlayerRunData& run = *PlayerRunData::Mine();
  PlayerRunData::IsEndless = endless;
  run.GiveStartingItems();
  run.PlanEliteWaves(10, 0.4f);
  scenes->LoadLevel(StartupScenes::kRunScene);
  return true;
}
