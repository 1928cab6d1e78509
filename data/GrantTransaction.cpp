/*
 * Keeps a grant's changes to the profile and its key writes together. Run copies the state, lets
 * the grant change it while the key writes collect in a PendingWrites, then hands them to one
 * SaveWith; a failed save or an exception brings the copy back. ActiveCharacter and
 * SetNewTaskBoxState are steps for such a grant, and write their keys through the batch they are
 * given.
 */
#include "data/GrantTransaction.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/CharacterCard.h"
#include "data/EquipData.h"
#include "data/SaveManager.h"
#include "data/StrengthCountdown.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "framework/EventCenter.h"

namespace {

// The writes of a grant in progress, kept until they are committed with the profile.
class PendingWrites final : public engine::KeyValueStore::Batch {
 public:
  void SetInt(std::string_view key, int32_t value) override { writes_.push_back({std::string(key), value}); }
  void SetFloat(std::string_view key, float value) override { writes_.push_back({std::string(key), value}); }
  void SetString(std::string_view key, std::string_view value) override {
    writes_.push_back({std::string(key), std::string(value)});
  }
  void DeleteKey(std::string_view key) override { writes_.push_back({std::string(key), std::monostate{}}); }

  // Replays the writes in the order they were made; a monostate value stands for a deleted key.
  void ApplyTo(engine::KeyValueStore::Batch& batch) const {
    for (const Write& w : writes_) {
      if (const int32_t* i = std::get_if<int32_t>(&w.value)) batch.SetInt(w.key, *i);
      else if (const float* f = std::get_if<float>(&w.value)) batch.SetFloat(w.key, *f);
      else if (const std::string* t = std::get_if<std::string>(&w.value)) batch.SetString(w.key, *t);
      else batch.DeleteKey(w.key);
    }
  }

 private:
  struct Write {
    std::string key;
    std::variant<std::monostate, int32_t, float, std::string> value;
  };
  std::vector<Write> writes_;
};

PendingWrites* pending = nullptr;  // the grant being gathered

}  // namespace

bool GrantTransaction::Open() { return pending != nullptr; }

bool GrantTransaction::Run(const std::function<void(engine::KeyValueStore::Batch&)>& grant) {
  // A nested grant joins the outer batch and returns true before anything is stored; whether it is
  // kept depends on the outer Run.
  if (pending) {
    if (grant) grant(*pending);
    return true;
  }
  SaveManager& saves = *SaveManager::Instance();
  if (saves.profileWritesHeld()) {
    engine::log::Error("The profile is not saved: the stored one could not be read and is kept as it is; nothing is granted");
    return false;
  }
  const PlayerSave before = saves.state;
  PendingWrites writes;
  pending = &writes;
  try {
    if (grant) grant(writes);
  } catch (...) {
    pending = nullptr;
    saves.state = before;
    throw;
  }
  // Cleared before saving, so a Run started from here on opens its own grant instead of adding to
  // this finished one.
  pending = nullptr;
  if (saves.SaveWith([&](engine::KeyValueStore::Batch& batch) { writes.ApplyTo(batch); })) return true;
  engine::log::Error("The grant could not be saved; nothing of it is kept");
  // Restored before the broadcasts, so listeners that read the state see the amounts from before
  // the grant.
  saves.state = before;
  StrengthCountdown::Keep(saves);
  // The counters on screen read the profile again.
  EventCenter::Broadcast(MetaEventType::ChangeDiamond, MetaEventArg{0});
  EventCenter::Broadcast(MetaEventType::ChangeGolds, MetaEventArg{0});
  EventCenter::Broadcast(MetaEventType::ChangeStrength, MetaEventArg{false});
  return false;
}

// Adds the character's first weapon as an equipped piece; an empty list or a null first entry
// grants nothing.
void GrantTransaction::ActiveCharacter(engine::KeyValueStore::Batch& batch, const CharacterCard& character) {
  const WeaponCard* first = character.FirstWeapons.empty() ? nullptr : character.FirstWeapons.front();
  if (!first) return;
  auto piece = std::make_shared<EquipData>();
  // The counter holds the next Id to hand out: at 17 the piece gets 17 and the counter moves to
  // 18.
  piece->Id = SaveManager::EquipId.Get();
  SaveManager::EquipId.Set(piece->Id + 1);
  piece->CardNumber = first->CardNumber;
  piece->IsEquip = true;
  SaveManager::SetEquipWeaponId(batch, character.CardNumber, EquipType::Weapon, piece->Id);
  piece->CreateEffect();
  SaveManager::Instance()->state.EquipDatas.push_back(std::move(piece));
}

// Id 3 sets the key NewTaskBoxState3 to 1.
void GrantTransaction::SetNewTaskBoxState(engine::KeyValueStore::Batch& batch, int32_t id) {
  batch.SetInt("NewTaskBoxState" + std::to_string(id), 1);
}
