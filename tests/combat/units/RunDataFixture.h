/*
 * Builds a fresh game world around each test and resets the global instances afterwards. SetUp
 * installs an empty database and item service, makes account 1 the local player and account 2 the
 * simulated one, and attaches the event log last, so the resets done during set-up are not
 * recorded. Tests then add cards through the factory methods: the fixture owns them, while the
 * database lists raw pointers in which a card's ID is its position. The players belong to the
 * global roster, so the fixture's pointers to them hold only until TearDown clears it.
 */
#pragma once
// Shared by the run data tests: a small game database built in the test (cards with effect
// definitions), an item service with set bonuses and elites, the local player and a simulated
// one, and a recorder of the run events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "tests/combat/units/RunWideValues.h"
#include "data/CharacterCard.h"
#include "data/ClientStaticConfig.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "data/LevelUpCard.h"
#include "data/PropCard.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/services/KeyValueStore.h"
#include "framework/MatchSettings.h"
#include "combat/units/PlayerEntry.h"
#include "combat/units/PlayerEntry.h"

namespace rundata {

// An empty key leaves Key at its default instead of making a name from empty text. Fields defaults
// to an empty JSON object, not to a JSON null.
inline EffectDef Def(EffectKind kind, std::string_view key, int value, nlohmann::json fields = nlohmann::json::object()) {
  EffectDef d;
  d.Kind = kind;
  if (!key.empty()) d.Key = engine::Name(key);
  d.value = value;
  d.Fields = std::move(fields);
  return d;
}
// Storage stays at its default, with which values add up; Replace below switches it so that the
// value overwrites what earlier effects left.
inline EffectDef Sum(std::string_view key, int value) { return Def(EffectKind::Effect, key, value); }
inline EffectDef Replace(std::string_view key, int value) {
  EffectDef d = Def(EffectKind::Effect, key, value);
  d.Storage = EffectStorage::REPLACE;
  return d;
}

// Everything the run events said, in order.
struct EventLog {
  // The key is kept as text and equality is defaulted, so a test can compare a whole recorded list
  // with a literal one.
  struct Stat {
    std::string key;
    int amount;
    bool operator==(const Stat&) const = default;
  };
  std::vector<Stat> stats, bonus;
  std::vector<std::pair<int, bool>> cards;  // (card number or -1, applied)
  std::vector<int> materials;
  std::vector<float> silver;
  std::vector<std::pair<float, float>> experience;
  int levelUps = 0;

  // The lambdas capture this, so the log must stay at its address until DetachAll has run. Each
  // subscription gets its own tag address next to the object pointer.
  void Attach() {
    RunEvents::StatChanged += RunEvents::StatChangedEvent::DelegateType::Lambda(
        this, &kStat, [this](PlayerRunData&, StatKey k, int a) { stats.push_back({k.str(), a}); });
    RunEvents::BonusStatChanged += RunEvents::StatChangedEvent::DelegateType::Lambda(
        this, &kBonus, [this](PlayerRunData&, StatKey k, int a) { bonus.push_back({k.str(), a}); });
    RunEvents::CardChanged += RunEvents::CardChangedEvent::DelegateType::Lambda(
        this, &kCard, [this](CardBase* c, bool applied) { cards.emplace_back(c ? c->CardNumber : -1, applied); });
    RunEvents::MaterialsChanged +=
        RunEvents::IntEvent::DelegateType::Lambda(this, &kMaterials, [this](int m) { materials.push_back(m); });
    RunEvents::SilverChanged +=
        RunEvents::FloatEvent::DelegateType::Lambda(this, &kSilver, [this](float s) { silver.push_back(s); });
    RunEvents::ExperienceChanged += RunEvents::ExperienceEvent::DelegateType::Lambda(
        this, &kXp, [this](float c, float n) { experience.emplace_back(c, n); });
    RunEvents::LevelUp += RunEvents::VoidEvent::DelegateType::Lambda(this, &kLevel, [this] { ++levelUps; });
  }
  // Clears each event completely, including subscribers that a test added itself, which is why it
  // needs no log object.
  static void DetachAll() {
    RunEvents::StatChanged.Clear();
    RunEvents::BonusStatChanged.Clear();
    RunEvents::CardChanged.Clear();
    RunEvents::MaterialsChanged.Clear();
    RunEvents::SilverChanged.Clear();
    RunEvents::ExperienceChanged.Clear();
    RunEvents::LevelUp.Clear();
  }

 private:
  // Only the addresses of these tags are used. They are separate objects, so the addresses differ
  // although each value is 0.
  static inline const char kStat = 0, kBonus = 0, kCard = 0, kMaterials = 0, kSilver = 0, kXp = 0, kLevel = 0;
};

class RunDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainLoop::ResetForTests();
    engine::SetStore(nullptr);
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    MatchSettings::mode = GameMode::Single;
    ResetRunWideValues();
    // A fixed seed makes random choices repeat from run to run, unless a test seeds again.
    engine::Random::Global().Seed(1234);

    db = std::make_shared<GameData>();
    GameData::SetInstance(db);
    items = std::make_shared<ItemService>();
    // The service gets a raw pointer, so the database must live at least as long as the service;
    // the shared pointers in this fixture see to that.
    items->SetDatabase(db.get());
    ItemService::SetInstance(items);

    // Must come before the players are added: AddPlayer resets each run, and a reset does more for
    // the local account than for a simulated one.
    PlayerRoster::AccountID = 1;
    local = AddPlayer(1);
    other = AddPlayer(2);
    events.Attach();
  }
  void TearDown() override {
    // Detached first, so that nothing done during the rest of the teardown reaches the log.
    EventLog::DetachAll();
    // Hooks set by a test often capture its locals by reference, and those are already gone here.
    PlayerRunData::hooks() = {};
    // Destroys the entries together with their run data; local and other dangle from here on.
    PlayerRoster::players.clear();
    GameData::SetInstance(nullptr);
    ItemService::SetInstance(nullptr);
    ResetRunWideValues();
    engine::MainLoop::ResetForTests();
    engine::SetStore(nullptr);
  }
  // The leading :: picks the free function from RunWideValues.h. Without it the method would call
  // itself without end.
  static void ResetRunWideValues() { ::ResetRunWideValues(); }

  PlayerRunData* AddPlayer(int64_t account) {
    auto entry = std::make_unique<PlayerEntry>();
    entry->AccountId = account;
    entry->RunData = std::make_unique<PlayerRunData>(entry.get());
    // Taken before the entry is moved into the roster. Moving a unique_ptr does not move the
    // object, so the pointer stays good.
    PlayerRunData* data = entry->RunData.get();
    PlayerRoster::players.push_back(std::move(entry));
    data->ResetRun(false);
    return data;
  }

  // --- cards (owned here, listed in the database by ID) ---
  WeaponCard& Weapon(int number, std::string name, std::vector<EffectDef> effects = {},
                     std::vector<CardType> types = {}, AttackType attack = AttackType::SHOOT, int tier = 1) {
    auto card = std::make_unique<WeaponCard>();
    card->CardNumber = number;
    card->ItemName = std::move(name);
    card->Effects = std::move(effects);
    card->CardTypes = std::move(types);
    card->AttackType = attack;
    card->EquipLevel = tier;
    // The size before the push is the index the card is about to get. Saves refer to cards by this
    // ID, so the two must stay equal. Each card list counts its own IDs from 0.
    card->ID = static_cast<int>(db->AllWeapon.size());
    db->AllWeapon.push_back(card.get());
    return Keep(std::move(card));
  }
  PropCard& Prop(int number, std::vector<EffectDef> effects = {}) {
    auto card = std::make_unique<PropCard>();
    card->CardNumber = number;
    card->ItemName = "prop_" + std::to_string(number);
    card->PropLevel = 1;
    card->Effects = std::move(effects);
    card->ID = static_cast<int>(db->AllProp.size());
    db->AllProp.push_back(card.get());
    return Keep(std::move(card));
  }
  CharacterCard& Character(int number, std::vector<EffectDef> effects = {}) {
    auto card = std::make_unique<CharacterCard>();
    card->CardNumber = number;
    card->ItemName = "character_" + std::to_string(number);
    card->Effects = std::move(effects);
    card->ID = static_cast<int>(db->AllCharacter.size());
    db->AllCharacter.push_back(card.get());
    return Keep(std::move(card));
  }
  DifficultyCard& Difficulty(int level, std::vector<EffectDef> effects = {}) {
    auto card = std::make_unique<DifficultyCard>();
    // Two cards of the same level share this number, but their IDs still differ.
    card->CardNumber = 9000 + level;
    card->DifficultyLevel = level;
    card->Effects = std::move(effects);
    card->ID = static_cast<int>(db->AllDifficulty.size());
    db->AllDifficulty.push_back(card.get());
    return Keep(std::move(card));
  }
  LevelUpCard& LevelUp(int number, int level, std::vector<EffectDef> effects = {}) {
    auto card = std::make_unique<LevelUpCard>();
    card->CardNumber = number;
    card->LevelUpCardLevel = level;
    card->Effects = std::move(effects);
    card->ID = static_cast<int>(db->AllLevelUpCards.size());
    db->AllLevelUpCards.push_back(card.get());
    return Keep(std::move(card));
  }
  MonsterSettings& Elite(int number) {
    auto monster = std::make_unique<MonsterSettings>();
    monster->Nubmer = number;
    monster->ID = static_cast<int>(db->AllMonsters.size());
    db->AllMonsters.push_back(monster.get());
    // The pool from which elites are planned is separate from the database list, so a test can
    // empty one and keep the other.
    items->Elites.push_back(monster.get());
    MonsterSettings& out = *monster;
    monsters_.push_back(std::move(monster));
    return out;
  }

  // A null data means the local player.
  int Int(std::string_view key, PlayerRunData* data = nullptr) const {
    return (data ? data : local)->GetInt(StatKey(key));
  }

  // Declared before items, so it is destroyed after the service that was given its raw pointer.
  std::shared_ptr<GameData> db;
  std::shared_ptr<ItemService> items;
  PlayerRunData* local = nullptr;
  PlayerRunData* other = nullptr;
  EventLog events;

 private:
  template <typename T>
  T& Keep(std::unique_ptr<T> card) {
    // The reference is to the heap object, so it stays valid when later cards make the vector
    // grow.
    T& out = *card;
    cards_.push_back(std::move(card));
    return out;
  }
  std::vector<std::unique_ptr<CardBase>> cards_;
  std::vector<std::unique_ptr<MonsterSettings>> monsters_;
};

}  // namespace rundata
