#pragma once
// Fills a GameData from its document and the card, monster and wave files under the asset root:
//   Cards/Characters, Cards/Weapons, Cards/Equips, Cards/Props, Cards/Difficulties, Cards/LevelUps,
//   Monsters, Waves   (one JSON file per card, monster or wave).
// A file with a fault, or a card that names a card that is not there, is left out with an error
// naming the file and the field; everything else loads.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/services/Result.h"

class GameData;

class GameDataLoader {
 public:
  static constexpr const char* kCharacters = "Cards/Characters";
  static constexpr const char* kWeapons = "Cards/Weapons";
  static constexpr const char* kEquips = "Cards/Equips";
  static constexpr const char* kProps = "Cards/Props";
  static constexpr const char* kDifficulties = "Cards/Difficulties";
  static constexpr const char* kLevelUps = "Cards/LevelUps";
  static constexpr const char* kMonsters = "Monsters";
  static constexpr const char* kWaves = "Waves";

  explicit GameDataLoader(GameData& db) : db_(db) {}

  // Fails only when the document itself cannot be read; faults of single files are in the
  // database's load report (and logged).
  engine::Status Load(const nlohmann::json& document, const std::string& documentPath);

 private:
  struct Impl;
  GameData& db_;
};
