/*
 * Keeps the list of player records and fills it: the local record first, then simulated ones whose
 * ids count up from AccountID. Both init methods build a bare record, register it through
 * AddPlayer and only then attach run data, which is constructed with a pointer to the registered
 * record. A simulated player also needs the loaded game database for its character and weapons; in
 * Live mode its weapons come from a per-wave list of card numbers. InitMyPlayer empties the
 * registry, so it has to run before InitPlayer.
 */
#include "run/PlayerManager.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "data/CharacterCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/MatchSettings.h"
#include "framework/StartupHooks.h"

namespace {

// When two configurations share a card number the first one is returned, so a later duplicate is
// never reached through here.
const AIWeaponConfig* ConfigOf(const GameData& db, int characterNumber) {
  for (const AIWeaponConfig& config : db.AIWeapon)
    if (config.CardNumber == characterNumber) return &config;
  return nullptr;
}

CharacterCard* CharacterOf(const GameData& db, int cardNumber) {
  for (CharacterCard* card : db.AllCharacter)
    if (card && card->CardNumber == cardNumber) return card;
  return nullptr;
}

// The character a new simulated player plays: in Live runs one of a random weapon configuration,
// otherwise any character.
CharacterCard* PickCharacter(const GameData& db) {
  engine::Random& random = engine::Random::Global();
  if (MatchSettings::mode == GameMode::Live) {
    if (db.AIWeapon.empty()) return nullptr;
    // The draw is over configurations, not characters: with card numbers 5, 5 and 8 listed,
    // character 5 comes up two times in three. The size is passed as the upper bound, so the index
    // is valid only while Range leaves that bound out.
    const AIWeaponConfig& config = db.AIWeapon[static_cast<size_t>(random.Range(0, static_cast<int32_t>(db.AIWeapon.size())))];
    CharacterCard* card = CharacterOf(db, config.CardNumber);
    if (!card) engine::log::Error("simulated player: no character has the card number {} of its weapon set", config.CardNumber);
    return card;
  }
  if (db.AllCharacter.empty()) return nullptr;
  // The list may hold null slots, so the result can be null even when the list is not empty.
  return db.AllCharacter[static_cast<size_t>(random.Range(0, static_cast<int32_t>(db.AllCharacter.size())))];
}

}  // namespace

PlayerEntry* PlayerManager::AddPlayer(std::unique_ptr<PlayerEntry> entry) {
  if (!entry) return nullptr;
  // On a duplicate id the passed record is destroyed on return. Callers must go on with the
  // returned pointer, not with one taken before the call.
  if (PlayerEntry* registered = GetPlayer(entry->AccountId)) return registered;
  players.push_back(std::move(entry));
  // The list owns the records through unique_ptr, so this pointer survives later additions; it
  // ends with RemovePlayer or ClearPlayer.
  return players.back().get();
}

PlayerEntry* PlayerManager::GetPlayer(int64_t accountId) {
  for (const auto& p : players)
    if (p && p->AccountId == accountId) return p.get();
  return nullptr;
}

void PlayerManager::RemovePlayer(int64_t accountId) {
  for (auto it = players.begin(); it != players.end(); ++it) {
    if (*it && (*it)->AccountId == accountId) {
      // Destroys the record, leaving pointers to it dangling. The erase also invalidates the
      // iterator, so the loop has to end here.
      players.erase(it);
      return;
    }
  }
}

void PlayerManager::InitMyPlayer() {
  ClearPlayer();
  auto me = std::make_unique<PlayerEntry>();
  me->AccountId = AccountID;
  me->Nickname = LocalPrefs::Instance().GetPlayerName();
  PlayerEntry* entry = AddPlayer(std::move(me));
  entry->RunData = std::make_unique<PlayerRunData>(entry);
  entry->RunData->ResetRun(false);
}

PlayerEntry* PlayerManager::InitPlayer() {
  const GameData* db = GameData::Instance();
  if (!db) {
    engine::log::Error("simulated player: the game database is not loaded; nobody joins");
    return nullptr;
  }
  // With only the local player registered the size is 1, so the first simulated player gets
  // AccountID + 1. After a removal the sum can meet an id in use: with offsets 0 and 2 left, the
  // size 2 gives offset 2 again, and the check below turns it away.
  const int64_t id = AccountID + static_cast<int64_t>(players.size());
  if (ContainsKey(id)) {
    engine::log::Error("simulated player: the account id {} is taken; nobody joins", id);
    return nullptr;
  }
  // Picked before anything is registered, so a failure leaves the registry as it was.
  CharacterCard* character = PickCharacter(*db);
  if (!character) {
    engine::log::Error("simulated player: there is no character to give; nobody joins");
    return nullptr;
  }
  auto record = std::make_unique<PlayerEntry>();
  record->AccountId = id;
  record->Nickname = StartupHooks::Ask(StartupHooks::GetRandomName, "GetRandomName", std::string());
  // Cards are shared definitions: everything a player changes lives in its run data.
  record->Character = character;
  PlayerEntry* entry = AddPlayer(std::move(record));
  entry->RunData = std::make_unique<PlayerRunData>(entry);
  PlayerRunData& run = *entry->RunData;
  run.ResetRun(false);
  run.SetCharacter(character);
  if (MatchSettings::mode == GameMode::Live) {
    const StatKey maxHp("stat_max_hp");
    // Read back after SetCharacter, so the factor applies to the value the run holds by then: 15
    // becomes 150.
    run.SetStat(maxHp, run.GetInt(maxHp) * 10);
    AIPlayerAddWeapon(*entry);
  } else if (!character->FirstWeapons.empty()) {
    engine::Random& random = engine::Random::Global();
    const auto pick = static_cast<size_t>(random.Range(0, static_cast<int32_t>(character->FirstWeapons.size())));
    if (WeaponCard* weapon = character->FirstWeapons[pick]) run.AddWeapon(weapon, true);
  }
  return entry;
}

void PlayerManager::AIPlayerAddWeapon(PlayerEntry& entry) {
  const GameData* db = GameData::Instance();
  if (!db || !entry.Character || !entry.RunData) return;
  const AIWeaponConfig* config = ConfigOf(*db, entry.Character->CardNumber);
  if (!config) {
    engine::log::Error("simulated player {}: character {} has no weapon set", entry.AccountId, entry.Character->CardNumber);
    return;
  }
  // Used directly as a zero-based index: with three lists, waves 0 to 2 are valid and 3 is logged
  // and gives nothing.
  const int wave = PlayerRunData::WaveIndex;
  if (wave < 0 || static_cast<size_t>(wave) >= config->WeaponIds.size()) {
    engine::log::Error("simulated player {}: the weapon set of character {} lists no weapons for wave index {}",
                       entry.AccountId, config->CardNumber, wave);
    return;
  }
  std::string_view list = config->WeaponIds[static_cast<size_t>(wave)];
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view piece = list.substr(0, comma);
    // The last piece has no comma, so the rest becomes empty and the loop ends; a trailing comma
    // ends it the same way.
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // The whole piece must be a number. In "12,x,7z,30" only 12 and 30 pass; an empty piece or one
    // with a leading space is skipped too, without a log line.
    if (error != std::errc() || end != piece.data() + piece.size()) continue;
    if (WeaponCard* weapon = db->FindWeapon(number)) entry.RunData->AddWeapon(weapon, false);
  }
}
