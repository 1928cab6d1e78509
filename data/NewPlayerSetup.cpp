#include "data/NewPlayerSetup.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/CharacterCard.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"

namespace {

// LocalPrefs' mark of a profile that was set up (LocalPrefs::IsNewPlayer reads it).
constexpr const char* kNewPlayerKey = "NewPlayer";

struct WornPiece {
  int32_t characterNumber;
  int32_t pieceId;
};

// Every unlocked character with a starting weapon gets a worn piece of its first one, numbered on
// from `nextId`; the pieces go into the profile in memory only.
std::vector<WornPiece> AddStartingPieces(const GameData& data, SaveManager& saves, int32_t& nextId) {
  std::vector<WornPiece> worn;
  for (const CharacterCard* character : data.AllCharacter) {
    const WeaponCard* first = character && !character->FirstWeapons.empty() ? character->FirstWeapons.front() : nullptr;
    if (!first || character->IsLock()) continue;
    auto piece = std::make_shared<EquipData>();
    piece->Id = nextId++;
    piece->CardNumber = first->CardNumber;
    piece->IsEquip = true;
    piece->CreateEffect();
    worn.push_back({character->CardNumber, piece->Id});
    saves.state.EquipDatas.push_back(std::move(piece));
  }
  return worn;
}

}  // namespace

bool NewPlayerSetup::Run() {
  SaveManager* saves = SaveManager::Instance();
  if (!saves) return false;
  const GameData* data = GameData::Instance();
  if (!data) engine::log::Error("no game database; no default pieces, and the tier-1 weapons keep their equip flags");
  auto& owned = saves->state.EquipDatas;
  const size_t ownedBefore = owned.size();
  int32_t nextId = SaveManager::EquipId.Get();
  std::vector<WornPiece> worn;
  // Only a profile that owns no pieces gets the default ones: a lost "NewPlayer" mark must not
  // cost the player what they own.
  if (ownedBefore != 0) engine::log::Warn("the profile owns {} pieces already; no default pieces are given", ownedBefore);
  else if (data) worn = AddStartingPieces(*data, *saves, nextId);

  const bool stored = saves->SaveWith([&](engine::KeyValueStore::Batch& batch) {
    if (!worn.empty()) batch.SetInt(SaveManager::EquipId.key, nextId);
    for (const WornPiece& piece : worn)
      SaveManager::SetEquipWeaponId(batch, piece.characterNumber, EquipType::Weapon, piece.pieceId);
    // The first weapons open from the start are deployed, as many as the deploy cells hold.
    if (data) {
      size_t deployed = 0;
      for (const WeaponCard* weapon : data->GetWeaponsOfTier(1, false)) {
        const bool deploy = weapon->IsDefaultLock() && deployed < GameData::kDeployedWeapons;
        batch.SetInt(weapon->Keys().Equiped, deploy ? 1 : 0);
        deployed += deploy;
      }
    }
    batch.SetInt(kNewPlayerKey, 1);
  });
  if (!stored) {
    // A piece the store does not hold would be saved later without its slot key.
    owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(ownedBefore), owned.end());
    engine::log::Error("the new player's set-up could not be stored; it is done again at the next start");
  }
  return stored;
}
