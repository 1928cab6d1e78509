#pragma once
// One grant and the marks that stop it being granted again, stored in one transaction with the
// profile (SaveManager::SaveWith).
//
// Run's `grant` changes the profile in memory through the usual ways (CurrentSettings,
// reward::GrantRewards, SaveManager::CreateEquip, ...; their own profile saves wait for the end)
// and writes its marks and counters into the batch it is given. When the transaction fails,
// nothing of it is stored, the profile is put back as it was before `grant`, the counters on
// screen are told, and false is returned. A grant run inside another joins the outer one's
// transaction. Main thread only.
#include <cstdint>
#include <functional>

#include "engine/services/KeyValueStore.h"

class CharacterCard;

class GrantTransaction {
 public:
  static bool Run(const std::function<void(engine::KeyValueStore::Batch&)>& grant);
  // Whether a grant is being gathered now (SaveManager::Save then waits for its end).
  static bool Open();

  // The writes of a grant that belong to the save manager's keys.
  // A character unlocked in this transaction (its lock key is in `batch`, not stored yet) gets its
  // first weapon's piece, worn, whatever the stored lock says; the slot key goes into `batch`.
  static void ActiveCharacter(engine::KeyValueStore::Batch& batch, const CharacterCard& character);
  // New-player score box `id` marked opened.
  static void SetNewTaskBoxState(engine::KeyValueStore::Batch& batch, int32_t id);
};
