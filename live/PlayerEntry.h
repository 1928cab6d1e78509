#pragma once
// The record of one player of the run (local or simulated).
#include <cstdint>
#include <memory>
#include <string>

#include "combat/units/PlayerRunData.h"

class CharacterCard;
class PlayerController;

class PlayerEntry {
 public:
  int64_t AccountId = 0;
  std::string Nickname;
  CharacterCard* Character = nullptr;
  PlayerController* Controller = nullptr;
  std::unique_ptr<PlayerRunData> RunData;

  // The account id is the player registry's AccountID (run/PlayerManager.h defines it).
  bool IsLocalPlayer() const;
};
