/*
 * Loads the player's profile and an unfinished run from the key-value store, holds them in memory
 * and writes them back as XML text. Awake reads both; later changes go into `state` or
 * GameSaveData first and reach the store through Save, SaveWith or SaveGameData. Text that does
 * not parse is copied under a backup key in the same transaction that replaces or deletes it, and
 * a profile the store cannot read sets profileWritesHeld_, which makes Save and SaveWith refuse.
 * Worn pieces, lock marks and daily counters lie under plain keys outside the profile text, so a
 * change touching both needs SaveWith to be stored as one.
 */
#include "data/SaveManager.h"

#include <algorithm>
#include <optional>

#include "data/CurrentSettings.h"
#include "data/EnumNames.h"
#include "data/GameData.h"
#include "data/GrantTransaction.h"
#include "data/StrengthCountdown.h"
#include "data/RunSaveValues.h"
#include "framework/GameUtils.h"
#include "framework/MetaClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/XmlArchive.h"

namespace {

// Load and LoadGameData read just kProfileKey and kRunKey, so a text put under either of these
// prefixes stays in the store without being picked up as a save.
constexpr const char* kProfileBackupPrefix = "save_unreadable_";
constexpr const char* kRunBackupPrefix = "GameSave_unreadable_";

// A key beginning with `prefix` that the store does not hold yet: the prefix, the time and, when
// needed, a counter.
std::string FreeBackupKey(const char* prefix) {
  // At time 1700000000 the first profile backup gets "save_unreadable_1700000000"; a second one
  // within that second gets "save_unreadable_1700000000_2", the next "_3". An earlier backup is
  // therefore not overwritten.
  const std::string stem = prefix + std::to_string(SaveManager::Now());
  std::string key = stem;
  for (int n = 2; engine::Store().HasKey(key); ++n) key = stem + "_" + std::to_string(n);
  return key;
}

// The getter and both setters of the worn piece build their key here, so they agree on it. A
// different spelling would orphan the ids stored already.
std::string EquipSlotKey(int32_t characterNumber, EquipType slot) {
  return "EquipWeaponId_" + std::to_string(characterNumber) + "_" + std::string(EnumName(slot));
}

// The card's name itself is part of the key: "Knight" with "_LOCK" gives "Knight_LOCK". Two cards
// of one name would share their entries, and renaming a card loses sight of its old ones.
std::string CardKey(std::string_view name, const char* suffix) { return std::string(name) + suffix; }

// Whether a run save's revives are held to the configuration's: only once the configuration the
// run will be played with is known.
enum class Revives { Unchecked, Checked };

// What is wrong with a run save: its card IDs against `counts` (when there are any), then its
// values against what a run can hold; empty when nothing is.
std::string RunSaveDamage(const GameSave& save, const std::optional<GameSave::CardCounts>& counts, Revives revives) {
  // Without counts the card IDs pass unchecked and just the value check below can find damage.
  std::string damage = counts ? save.FindDamage(*counts) : std::string();
  // The database's difficulties, unless the counts come from elsewhere (then it may be absent).
  const GameData* data = SaveManager::cardCounts ? nullptr : GameData::Instance();
  // With `cardCounts` installed `data` is null here, so the limits carry no difficulties and the
  // wave is held to kEndlessWaveLimit alone.
  RunSaveValues::Limits limits = RunSaveValues::OfTheGame(data);
  if (revives == Revives::Unchecked) limits.revives.reset();
  // The card IDs come first and the first finding wins, so the message names one problem even when
  // the save has several.
  if (damage.empty()) damage = RunSaveValues::FindImpossible(save, limits);
  return damage;
}

}  // namespace

// Backup keys, the expiry of gift offers and FreeTime all take their time from here, so replacing
// `clock` moves them together.
int64_t SaveManager::Now() {
  return clock ? clock() : MetaClock::Now();
}

void SaveManager::Awake() {
  SingletonBehavior<SaveManager>::Awake();
  // A second manager object stops here. Otherwise it would read the store into a state of its own
  // and, with no profile stored, write a new one.
  if (instance_.get() != this) return;
  Load();
  LoadGameData();
}

void SaveManager::OnEnable() {
  // Routines stop while the object is disabled; the countdown resumes with it.
  if (instance_.get() == this) InvokeRepeating([this] { StrengthTick(); }, 0.f, 1.f);
}

// --- the profile ---

std::string SaveManager::Serialize(const PlayerSave& save) { return engine::ToXml(save); }

engine::Result<PlayerSave> SaveManager::Deserialize(std::string_view text) {
  engine::Result<PlayerSave> save = engine::FromXml<PlayerSave>(text);
  // Padding needs a parsed profile; a failed parse goes back with its error, which Load hands on
  // to RecoverUnparsedProfile.
  if (save) save->PadArrays();
  return save;
}

void SaveManager::Load() {
  std::string text;
  engine::ReadStatus status = engine::Store().TryGetString(kProfileKey, text);
  // One more try, since a passing read fault would otherwise cost the player the whole session:
  // the Unreadable case below starts an empty profile and holds back writing.
  if (status == engine::ReadStatus::Unreadable) status = engine::Store().TryGetString(kProfileKey, text);
  switch (status) {
    case engine::ReadStatus::Absent:
      // No profile is stored yet, so there is nothing to put aside and the new one is written at
      // once.
      NewSave();
      return;
    case engine::ReadStatus::Unreadable:
      engine::log::Error("The profile under \"{}\" cannot be read from the store; this session uses a new profile "
                         "and nothing is written over the stored one", kProfileKey);
      state = PlayerSave{};
      state.Init();
      // The stored profile may be intact behind the fault, so from here on Save and SaveWith
      // refuse. The notice is kept in memory alone for the same reason: nothing is written to the
      // store on this path.
      profileWritesHeld_ = true;
      profileResetNotice_ = true;
      return;
    case engine::ReadStatus::Ok:
      break;
  }
  engine::Result<PlayerSave> loaded = Deserialize(text);
  if (!loaded) {
    RecoverUnparsedProfile(text, loaded.error());
    return;
  }
  state = std::move(loaded.value());
  // Both lists are walked because either can hold pieces read back from the text, and GetEquipData
  // hands out pieces from both.
  for (auto& piece : state.EquipDatas) piece->InitEffect();
  for (auto& piece : state.TempEquipDatas) piece->InitEffect();
  StrengthCountdown::Keep(*this);
}

void SaveManager::RecoverUnparsedProfile(const std::string& text, const std::string& error) {
  const std::string backupKey = FreeBackupKey(kProfileBackupPrefix);
  engine::log::Error("The profile does not read back ({}); it is kept under \"{}\" and a new profile starts", error, backupKey);
  engine::log::Info("Creating new save file");
  PlayerSave fresh;
  fresh.Init();
  // The new profile is turned into text before the transaction opens, so the batch has just three
  // finished values to write.
  const std::string freshText = Serialize(fresh);
  // The broken text, the new profile and the notice land together, so the old text is never lost.
  const bool kept = engine::Store().Atomically([&](engine::KeyValueStore::Batch& batch) {
    batch.SetString(backupKey, text);
    batch.SetString(kProfileKey, freshText);
    batch.SetInt(kProfileResetNoticeKey, 1);
  });
  // The session plays on with the new profile whether or not the transaction succeeded; `kept`
  // decides just whether that profile may be stored.
  state = std::move(fresh);
  profileResetNotice_ = true;
  if (!kept) {
    engine::log::Error("Putting the unreadable profile aside failed; it is left as it is and not written this session");
    // After a failed transaction the old text under kProfileKey is still its one copy, and the
    // next Save would replace it.
    profileWritesHeld_ = true;
  }
}

// Replaces the whole profile in memory and stores it right away. While writes are held Save
// refuses, so then the reset stays in memory.
void SaveManager::NewSave() {
  state = PlayerSave{};
  state.Init();
  Save();
  engine::log::Info("Creating new save file");
  StrengthCountdown::Keep(*this);
}

bool SaveManager::Save() {
  // Inside a grant the profile is written once, with the grant's marks, when the grant ends.
  if (GrantTransaction::Open()) return true;
  // This check comes after the one for an open grant: inside a grant the caller gets true although
  // nothing is stored yet, even while writes are held.
  if (profileWritesHeld_) {
    engine::log::Error("The profile is not saved: the stored one could not be read and is kept as it is");
    return false;
  }
  // Written into the room of the last save's text: a save in the middle of a run (a stamina point
  // gained) makes no new text.
  engine::XmlTextWriter::Document(state, profileText_);
  if (!engine::Store().SetString(kProfileKey, profileText_)) {
    engine::log::Error("Saving the profile failed; the previous save is kept");
    return false;
  }
  return true;
}

// Unlike Save this does not look for an open grant, so a call writes at once. `alsoWrite` has to
// put its keys into the batch it is given; a key set directly on the store would not be undone
// when the transaction fails.
bool SaveManager::SaveWith(const std::function<void(engine::KeyValueStore::Batch&)>& alsoWrite) {
  if (profileWritesHeld_) {
    engine::log::Error("The profile is not saved: the stored one could not be read and is kept as it is");
    return false;
  }
  engine::XmlTextWriter::Document(state, profileText_);
  const bool stored = engine::Store().Atomically([&](engine::KeyValueStore::Batch& batch) {
    batch.SetString(kProfileKey, profileText_);
    // An empty function is allowed and stores the profile alone; calling it unchecked would throw.
    if (alsoWrite) alsoWrite(batch);
  });
  if (!stored) engine::log::Error("Saving the profile with its keys failed; the previous save is kept");
  return stored;
}

// The notice has two sources: the stored mark, which outlives a restart before the player has seen
// it, and the flag in memory, for when the store could not be read or written. Both are cleared
// here, so a second call gives false.
bool SaveManager::TakeProfileResetNotice() {
  const bool stored = engine::Store().GetInt(kProfileResetNoticeKey, 0) == 1;
  if (stored) engine::Store().DeleteKey(kProfileResetNoticeKey);
  const bool notice = stored || profileResetNotice_;
  profileResetNotice_ = false;
  return notice;
}

// --- the run save ---

std::string SaveManager::Serialize(const GameSave& save) { return engine::ToXml(save); }

engine::Result<GameSave> SaveManager::DeserializeGameSave(std::string_view text) {
  engine::Result<GameSave> save = engine::FromXml<GameSave>(text);
  if (save) save->PadArrays();
  return save;
}

void SaveManager::LoadGameData() {
  std::string text;
  switch (engine::Store().TryGetString(kRunKey, text)) {
    case engine::ReadStatus::Absent:
      return;
    case engine::ReadStatus::Unreadable:
      engine::log::Error("The run save cannot be read from the store; no resume is offered and it is left as it is");
      return;
    case engine::ReadStatus::Ok:
      break;
  }
  engine::Result<GameSave> loaded = DeserializeGameSave(text);
  if (!loaded) return DropRunSave(text, loaded.error());
  const std::optional<GameSave::CardCounts> counts = RunSaveLimits();
  if (!counts) engine::log::Warn("No game database: the run save's card IDs are not checked");
  // The store is read before the configuration arrives, and the remote one may give a run more
  // revives than the built-in one: the revives are checked when the run is offered for resuming.
  if (std::string damage = RunSaveDamage(loaded.value(), counts, Revives::Unchecked); !damage.empty())
    return DropRunSave(text, damage);
  // Reached after both the parse and the check passed, so a run loaded from the store does not
  // show up in GameSaveData before that.
  GameSaveData = std::make_shared<GameSave>(std::move(loaded.value()));
}

std::optional<GameSave::CardCounts> SaveManager::RunSaveLimits() {
  GameSave::CardCounts counts;
  // An installed `cardCounts` takes precedence over the loaded database; the two are not mixed.
  if (cardCounts) {
    counts = cardCounts();
  } else if (const GameData* data = GameData::Instance()) {
    counts.difficulties = data->AllDifficulty.size();
    counts.characters = data->AllCharacter.size();
    counts.weapons = data->AllWeapon.size();
    counts.props = data->AllProp.size();
    counts.levelUps = data->AllLevelUpCards.size();
    for (const WeaponCard* weapon : data->AllWeapon) {
      // Empty places in AllWeapon are skipped, so weaponNumbers can be shorter than the `weapons`
      // count, which includes them.
      if (weapon) counts.weaponNumbers.push_back(weapon->CardNumber);
    }
  } else {
    return std::nullopt;
  }
  // A layout that came with the counts is kept; `bagLayout` just fills the gap.
  if (!counts.bag && bagLayout) counts.bag = bagLayout();
  return counts;
}

void SaveManager::DropRunSave(const std::string& text, const std::string& why) {
  // Cleared before the store is touched, so no resume is offered even when the move below fails.
  GameSaveData = nullptr;
  const std::string backupKey = FreeBackupKey(kRunBackupPrefix);
  engine::log::Error("The run save is damaged ({}); it is kept under \"{}\" and no resume is offered", why, backupKey);
  // Copy and delete go together: afterwards the text lies under the backup key or still under
  // kRunKey, not under neither. If the move fails, the next launch finds the same text and comes
  // here again.
  const bool moved = engine::Store().Atomically([&](engine::KeyValueStore::Batch& batch) {
    batch.SetString(backupKey, text);
    batch.DeleteKey(kRunKey);
  });
  if (!moved) engine::log::Error("Putting the damaged run save aside failed; it is left as it is");
}

bool SaveManager::SaveGameData(std::shared_ptr<GameSave> record) {
  // Having no record counts as success: the current run save stays, in memory and in the store.
  if (!record) return true;
  // The record is taken over before it is written, so after a failed write GameSaveData is newer
  // than the stored run. It is also shared with the caller, whose later changes show here without
  // being stored.
  GameSaveData = std::move(record);
  if (!engine::Store().SetString(kRunKey, Serialize(*GameSaveData))) {
    engine::log::Error("Saving the run failed; the previous run save is kept");
    return false;
  }
  return true;
}

std::shared_ptr<GameSave> SaveManager::CheckedGameSave() {
  if (!GameSaveData) return nullptr;
  // The limits are fetched anew rather than kept from loading, so a database that arrived since
  // then counts.
  const std::string damage = RunSaveDamage(*GameSaveData, RunSaveLimits(), Revives::Checked);
  if (damage.empty()) return GameSaveData;
  std::string text;
  // The backup should hold the text as stored. Only when that cannot be read is the record in
  // memory written out in its place.
  if (engine::Store().TryGetString(kRunKey, text) != engine::ReadStatus::Ok) text = Serialize(*GameSaveData);
  DropRunSave(text, damage);
  return nullptr;
}

void SaveManager::DeleteGameData() {
  // Done before the key is looked up, so SaveGolds returns to 0 even when no run is stored.
  SaveGolds.Set(0.f);
  if (!engine::Store().HasKey(kRunKey)) return;
  engine::Store().DeleteKey(kRunKey);
  GameSaveData = nullptr;
}

// --- equipment ---

std::shared_ptr<EquipData> SaveManager::GetEquipData(int32_t id) const {
  // The owned list is searched first, so it wins if both lists hold the Id.
  for (const auto* list : {&state.EquipDatas, &state.TempEquipDatas}) {
    for (const auto& piece : *list) {
      if (piece->Id == id) return piece;
    }
  }
  return nullptr;
}

std::shared_ptr<EquipData> SaveManager::NewPiece(int32_t cardNumber, bool equipped) {
  auto piece = std::make_shared<EquipData>();
  // EquipId holds the next free Id and starts at 1, so the first piece gets 1 and the counter
  // moves to 2. Id 0 is thus left to mean an empty slot. The counter moves on even if the piece is
  // not saved later, which leaves a gap rather than a repeated Id.
  piece->Id = EquipId.Get();
  EquipId.Set(piece->Id + 1);
  piece->CardNumber = cardNumber;
  piece->IsEquip = equipped;
  return piece;
}

std::shared_ptr<EquipData> SaveManager::DropEquip(const EquipCard& card) {
  auto piece = NewPiece(card.CardNumber, false);
  piece->CreateEffect();
  state.TempEquipDatas.push_back(piece);
  return piece;
}

std::shared_ptr<EquipData> SaveManager::CreateEquip(const EquipCard& card) {
  auto piece = DropEquip(card);
  // The same object now stands in both lists, so ClearTempEquipDatas drops one reference and the
  // owned piece stays.
  state.EquipDatas.push_back(piece);
  Save();
  return piece;
}

std::shared_ptr<EquipData> SaveManager::CreateEquipData(bool drop, bool fromShop, const std::vector<float>& tierChances,
                                                        int32_t fixedTier) {
  if (tierChances.size() < 3) {
    engine::log::Error("CreateEquipData needs three tier chances, got {}; no piece", tierChances.size());
    return nullptr;
  }
  // Counted before the draw, so the current purchase is part of the count tested below. A call
  // refused for too few chances has returned already and does not count.
  if (fromShop) ShopTimes.Add(1);
  const float draw = engine::Random::Global().Value();
  // The chances are running limits, not shares, and must ascend. With 0.5, 0.8 and 0.95 a draw of
  // 0.9 passes the first two and gives tier 3, while 0.97 gives tier 4.
  int32_t tier = draw <= tierChances[0] ? 1 : draw <= tierChances[1] ? 2 : draw <= tierChances[2] ? 3 : 4;
  // After nine shop purchases without tier 4 the count is 9; the tenth makes it 10 and gets tier 4
  // whatever was drawn. The next line then sets the count to 0, as it also does for a tier 4 that
  // was simply drawn.
  if (ShopTimes.Get() >= 10) tier = 4;
  if (tier == 4 && fromShop) ShopTimes.Set(0);
  // Applied last, so it overrides both the draw and the tenth-purchase rule; ShopTimes has by then
  // moved according to the drawn tier.
  if (fixedTier >= 1) tier = fixedTier;

  const GameData* data = GameData::Instance();
  std::vector<WeaponCard*> candidates;
  if (data) {
    for (WeaponCard* weapon : data->AllWeapon) {
      if (weapon && weapon->Level() == tier) candidates.push_back(weapon);
    }
  }
  // Picking a random element needs at least one candidate. Having no database ends here too.
  if (candidates.empty()) return nullptr;
  const WeaponCard& card = *GameUtils::RandomElement(candidates);
  return drop ? DropEquip(card) : CreateEquip(card);
}

void SaveManager::AddDropEquip(std::shared_ptr<EquipData> piece) {
  // The equipment lists must hold no null: the searches and Load use each piece without testing
  // it.
  if (!piece) return;
  state.EquipDatas.push_back(std::move(piece));
  Save();
}

void SaveManager::RemoveEquipData(int32_t id) {
  auto& owned = state.EquipDatas;
  // Just the owned list is searched; a piece of that Id in TempEquipDatas stays. Slot keys are
  // left alone as well, and one that still names the removed piece makes GetEquipData find
  // nothing.
  const auto it = std::find_if(owned.begin(), owned.end(), [id](const auto& piece) { return piece->Id == id; });
  if (it != owned.end()) owned.erase(it);
  Save();
}

void SaveManager::ClearTempEquipDatas() { state.TempEquipDatas.clear(); }

int32_t SaveManager::GetEquipWeaponId(int32_t characterNumber, EquipType slot) {
  return prefs::GetInt(EquipSlotKey(characterNumber, slot), 0);
}

void SaveManager::SetEquipWeaponId(int32_t characterNumber, EquipType slot, int32_t pieceId) {
  prefs::SetInt(EquipSlotKey(characterNumber, slot), pieceId);
}

void SaveManager::SetEquipWeaponId(engine::KeyValueStore::Batch& batch, int32_t characterNumber, EquipType slot,
                                   int32_t pieceId) {
  batch.SetInt(EquipSlotKey(characterNumber, slot), pieceId);
}

std::shared_ptr<EquipData> SaveManager::GetEquipData(int32_t characterNumber, EquipType slot) const {
  const int32_t id = GetEquipWeaponId(characterNumber, slot);
  // NewPiece hands out Ids from 1, so anything lower means an empty slot and needs no search.
  return id < 1 ? nullptr : GetEquipData(id);
}

std::vector<std::shared_ptr<EquipData>> SaveManager::GetAllNoEquipData(EquipType slot) const {
  struct Entry {
    std::shared_ptr<EquipData> piece;
    int32_t tier;
  };
  std::vector<Entry> found;
  const GameData* data = GameData::Instance();
  for (const auto& piece : state.EquipDatas) {
    if (piece->IsEquip) continue;
    // A piece whose card number the database does not know has no slot type or tier and is left
    // out; without a database the result is empty.
    const EquipCard* card = data ? data->GetCardByNumber(piece->CardNumber) : nullptr;
    if (card && card->EquipType == slot) found.push_back({piece, card->Level()});
  }
  // Pieces of tier and level (3, 1), (2, 9), (3, 4) come out as (3, 4), (3, 1), (2, 9). The sort
  // is stable, so full ties keep their order in EquipDatas.
  std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return a.tier != b.tier ? a.tier > b.tier : a.piece->Level > b.piece->Level;
  });
  std::vector<std::shared_ptr<EquipData>> pieces;
  pieces.reserve(found.size());
  for (Entry& e : found) pieces.push_back(std::move(e.piece));
  return pieces;
}

void SaveManager::ActiveCharacter(const CharacterCard& character) {
  const WeaponCard* first = character.FirstWeapons.empty() ? nullptr : character.FirstWeapons.front();
  // The lock is tested here, so a caller that unlocks a character has to write its lock state
  // first, as AddGiftGoods does.
  if (!character.IsLock() && first) {
    auto piece = NewPiece(first->CardNumber, true);
    SetEquipWeaponId(character.CardNumber, EquipType::Weapon, piece->Id);
    piece->CreateEffect();
    state.EquipDatas.push_back(std::move(piece));
  }
  Save();
}

void SaveManager::InitEquipData() {
  // Only a profile that owns no pieces gets the default ones: a lost "NewPlayer" mark must not
  // cost the player what they own.
  if (!state.EquipDatas.empty()) {
    engine::log::Warn("the profile owns {} pieces already; no default pieces are given", state.EquipDatas.size());
    return;
  }
  if (const GameData* data = GameData::Instance()) {
    for (const CharacterCard* character : data->AllCharacter) {
      // Locked characters are passed along too; ActiveCharacter gives them no piece.
      if (character) ActiveCharacter(*character);
    }
  }
}

// --- gift offers ---

const GiftConfig* SaveManager::GetGiftConfig(int32_t id) {
  for (const GiftConfig& gift : ClientStaticConfig::Instance().Gifts) {
    // The pointer leads into the configuration's own list, so it should be used at once rather
    // than kept.
    if (gift.Id == id) return &gift;
  }
  return nullptr;
}

void SaveManager::RemoveExpireGiftData() {
  const int64_t now = Now();
  bool removed = false;
  // Runs from the back because erasing shifts just the entries after i, which have been looked at
  // already; going forward would skip the one that moves up.
  for (size_t i = state.GiftDatas.size(); i-- > 0;) {
    // An offer whose time is exactly now has ended.
    if (state.GiftDatas[i].ExpireTime <= now) {
      state.GiftDatas.erase(state.GiftDatas.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  if (removed) Save();
}

bool SaveManager::GiftContainsName(int32_t id) const {
  const GiftConfig* gift = GetGiftConfig(id);
  if (!gift) return false;
  return std::any_of(state.GiftDatas.begin(), state.GiftDatas.end(), [gift](const GiftData& open) {
    const GiftConfig* openGift = GetGiftConfig(open.Id);
    // Offers are compared by name, not Id, so two configurations with different Ids and one name
    // count as the same offer. An open offer whose Id is no longer configured matches nothing.
    return openGift && openGift->Name == gift->Name;
  });
}

void SaveManager::AddGiftData(const GiftConfig& gift, int32_t value) {
  // Must come before the name test, or an offer that has run out would still block a new one of
  // its name.
  RemoveExpireGiftData();
  if (GiftContainsName(gift.Id)) return;
  // LimitTime is in hours: 24 gives an expiry 86400 seconds from now.
  state.GiftDatas.push_back({gift.Id, Now() + int64_t{gift.LimitTime} * 3600, value});
  Save();
}

int32_t SaveManager::GetGiftEquip(const GiftConfig& gift) {
  const int32_t draw = engine::Random::Global().Range(0, 100);
  int32_t result = 1;
  int64_t weights = 0;
  for (size_t i = 0; i + 1 < gift.Items.size(); i += 2) {
    weights += gift.Items[i + 1];
    // With the pairs (2, 50), (3, 30), (5, 20) the running weight goes 50, 80, 100: a draw of 50
    // gives 2, 51 gives 3 and 81 gives 5. If the weights end below the draw, the result stays 1.
    if (weights >= draw) {
      result = gift.Items[i];
      break;
    }
  }
  engine::log::Debug("GetGiftEquip:{}", result);
  return result;
}

void SaveManager::AddGiftGoods(const GiftConfig& gift, int32_t count) {
  switch (gift.TypeId) {
    case GiftType::Role: {
      const GameData* data = GameData::Instance();
      const std::vector<CharacterCard*> locked = data ? data->GetLockedCharacters() : std::vector<CharacterCard*>{};
      // No locked character is left, or there is no database: the offer grants nothing, and the
      // random pick below needs a non-empty list.
      if (locked.empty()) return;
      const CharacterCard& character = *locked[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(locked.size())))];
      engine::log::Debug("UnLock:{}", character.ItemName);
      UpdateLockState(character.ItemName, 1);
      ActiveCharacter(character);
      return;
    }
    case GiftType::Goods:
      // Testing i + 1 leaves out a last entry without a partner. The pairs (1, 500), (2, 30) add
      // 500 gold and 30 diamonds; other kinds are passed over.
      for (size_t i = 0; i + 1 < gift.Items.size(); i += 2) {
        const int32_t kind = gift.Items[i], amount = gift.Items[i + 1];
        if (kind == 2) CurrentSettings::Instance()->UpdateCurrency(amount);
        else if (kind == 1) CurrentSettings::Instance()->UpdateGolds(amount);
      }
      return;
    case GiftType::NotLevel:
      // A count of 100 and a drawn multiplier of 3 give 300 gold.
      CurrentSettings::Instance()->UpdateGolds(count * GetGiftEquip(gift));
      return;
    default:
      return;
  }
}

// --- weapon fragments ---

int32_t SaveManager::GetWeaponDebrisCountByName(std::string_view name) const {
  for (const WeaponDebris& debris : state.WeaponDebries) {
    if (debris.Name == name) return debris.Count;
  }
  return 0;
}

bool SaveManager::AddWeaponDebrisByName(std::string_view name, int32_t delta) {
  for (WeaponDebris& debris : state.WeaponDebries) {
    if (debris.Name != name) continue;
    // The sum is formed in 64 bits so that the test itself cannot overflow. Taking more than there
    // is gets refused, not cut down: 5 with a delta of -7 stays 5 and gives false.
    if (int64_t{debris.Count} + delta < 0) return false;
    debris.Count += delta;
    return true;
  }
  // A name without an entry counts as 0 fragments, so nothing can be taken from it.
  if (delta < 0) return false;
  state.WeaponDebries.push_back({std::string(name), delta});
  return true;
}

// --- per-card keys ---

void SaveManager::UpdateLockState(std::string_view name, int32_t value) { prefs::SetInt(CardKey(name, "_LOCK"), value); }

// Despite the suffix, 1 stands for unlocked: AddGiftGoods writes it when it grants a character. A
// key not yet written reads as 0.
int32_t SaveManager::GetLockState(std::string_view name) { return prefs::GetInt(CardKey(name, "_LOCK"), 0); }

void SaveManager::SaveCardLevelUp(std::string_view name, int32_t level) { prefs::SetInt(CardKey(name, "_LevelUp"), level); }

void SaveManager::UpdateLockState(engine::KeyValueStore::Batch& batch, std::string_view name, int32_t value) {
  batch.SetInt(CardKey(name, "_LOCK"), value);
}

void SaveManager::SaveCardLevelUp(engine::KeyValueStore::Batch& batch, std::string_view name, int32_t level) {
  batch.SetInt(CardKey(name, "_LevelUp"), level);
}

void SaveManager::UpdateCharacterMaxLevel(std::string_view name, int32_t level) {
  const std::string key = CardKey(name, "_Level");
  // The fallback of -1 lets a first result of level 0 be stored; a level equal to or below the
  // stored one changes nothing.
  if (prefs::GetInt(key, -1) < level) prefs::SetInt(key, level);
}

void SaveManager::UpdateEndLessMaxLevel(std::string_view name, int32_t level, int32_t difficulty) {
  const std::string diffKey = CardKey(name, "_EndLessDiff");
  const std::string levelKey = CardKey(name, "_EndLessLevel");
  const int32_t storedDiff = prefs::GetInt(diffKey, -1);
  const int32_t storedLevel = prefs::GetInt(levelKey, -1);
  // Difficulty outranks level. With difficulty 2, level 30 stored, difficulty 3 at level 5
  // replaces it, while difficulty 2 at level 28 does not. Both keys change together, so the level
  // belongs to the stored difficulty.
  if (storedDiff < difficulty || (storedDiff == difficulty && storedLevel < level)) {
    prefs::SetInt(diffKey, difficulty);
    prefs::SetInt(levelKey, level);
  }
}

// --- tower-mode levels ---

bool SaveManager::AddToLevel(std::vector<int32_t>& levels, int32_t index, const char* what) {
  if (index < 0 || static_cast<size_t>(index) >= levels.size()) {
    engine::log::Error("{} has no entry {}; nothing changed", what, index);
    return false;
  }
  levels[static_cast<size_t>(index)] += 1;
  Save();
  return true;
}

void SaveManager::SetWeaponUnLock(int32_t weaponCardNumber) {
  const std::optional<size_t> index = GameData::TowerWeaponIndex(weaponCardNumber);
  // Both a number that is no tower weapon and an index past the stored locks end here, without a
  // save.
  if (!index || *index >= state.WeaponLocks.size()) return;
  state.WeaponLocks[*index] = 1;
  Save();
}

void SaveManager::AddWeaponLevel(int32_t column, int32_t weaponCardNumber) {
  const std::optional<size_t> index = GameData::TowerWeaponIndex(weaponCardNumber);
  if (!index) return;
  // Without this test a column past the end would still be a valid index and raise a level of the
  // next weapon.
  if (column < 0 || column >= static_cast<int32_t>(PlayerSave::kWeaponLevelColumns)) {
    engine::log::Error("Tower weapon levels have no column {}; nothing changed", column);
    return;
  }
  // The levels lie in one flat list, one row of columns per weapon: with four columns, weapon
  // index 2 and column 1 would be entry 9.
  AddToLevel(state.WeaponLevels, column + static_cast<int32_t>(PlayerSave::kWeaponLevelColumns * *index), "WeaponLevels");
}

void SaveManager::AddMinerLevel(int32_t index) { AddToLevel(state.MinerLevels, index, "MinerLevels"); }
void SaveManager::AddHomeLevel(int32_t index) { AddToLevel(state.HomeLevels, index, "HomeLevels"); }
void SaveManager::SetSpeedUnLock(int32_t index) { AddToLevel(state.SpeedLocks, index, "SpeedLocks"); }

bool SaveManager::GetNewTaskBoxState(int32_t id) { return prefs::GetInt("NewTaskBoxState" + std::to_string(id), 0) == 1; }

void SaveManager::SetNewTaskBoxState(int32_t id) { prefs::SetInt("NewTaskBoxState" + std::to_string(id), 1); }

// --- stamina ---

void SaveManager::StrengthTick() {
  // The point comes on the tick that finds 0, not on the one that reaches it: from 2, two ticks
  // count down to 0 and the third gives the point.
  if (StrengthCD >= 1) {
    --StrengthCD;
  } else if (StrengthCD == 0) {
    // Set before the point is given, so that a countdown started during that call is not
    // overwritten afterwards.
    StrengthCD = -1;
    CurrentSettings::Instance()->UpdateStrength(1, false);
  } else {
    // Stamina changed where no countdown was started (a reward, a refused spend at 0): one starts.
    StrengthCountdown::Keep(*this);
  }
}

// --- plain keys ---

void SaveManager::ClearDayData() {
  if (!engine::Store().Atomically([](engine::KeyValueStore::Batch& batch) { ClearDayData(batch); }))
    engine::log::Error("The day's counters could not be cleared");
}

void SaveManager::ClearDayData(engine::KeyValueStore::Batch& batch) {
  for (const IntPref& key : {Day_EnterGame, Day_PassGame, Day_EnterRoleUI, Day_PassGameTimes, Day_BuyBox, Day_EnterEquipUI,
                             Day_LevelUpRole, Day_LevelUpEquipNot, Day_LevelUpRoleNot, Day_FailGameTimes}) {
    batch.SetInt(key.key, 0);
  }
}

void SaveManager::WriteDailyReset(engine::KeyValueStore::Batch& batch, int32_t dayOfMonth) {
  batch.SetInt(DailyRefresh.key, dayOfMonth);
  ClearDayData(batch);
  batch.SetInt(LoginDays.key, LoginDays.Get() + 1);
  WriteDailyCounters(batch);
  // FreeTime is a 64-bit time kept as text, so it goes into the batch as a string, unlike the
  // integer keys above.
  batch.SetString(FreeTime.key, engine::FormatNumber(Now()));
}

void SaveManager::WriteDailyCounters(engine::KeyValueStore::Batch& batch) {
  // The fallback doubles as the fresh day's value: FreeSweep goes back to 5, GoldFree_IsGet to 0.
  // Changing a fallback therefore changes the daily limit too.
  for (const IntPref& counter : kDailyCounters) batch.SetInt(counter.key, counter.fallback);
}
