/*
 * Turns the database document and the folders of card, monster and wave files into a filled
 * GameData. The order of the stages matters: the document, then each folder into entries indexed
 * by number, then the reference check, then linking numbers to pointers, then Collect, which moves
 * the good records into the database, and last the waves and unit entries, which look their
 * monsters up there. A fault in a file is reported and costs at most that file or entry and
 * whatever names it; a fault in the document itself ends the load.
 */
#include "data/GameDataLoader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/DataReader.h"
#include "data/GameData.h"
#include "data/ItemPoolKey.h"
#include "engine/core/Log.h"
#include "engine/services/Assets.h"
#include "engine/services/JsonReader.h"

namespace {

void ReportError(DataLoadReport& report, std::string message) {
  engine::log::Error("{}", message);
  report.errors.push_back(std::move(message));
}

void ReportWarning(DataLoadReport& report, std::string message) {
  engine::log::Warn("{}", message);
  report.warnings.push_back(std::move(message));
}

// Called for failed files too, so that the warnings found before the fault are kept.
void TakeWarnings(const DataReader& r, DataLoadReport& report) {
  for (const std::string& w : r.warnings()) ReportWarning(report, w);
}

std::string Index(size_t i) { return IndexText(i); }

std::optional<nlohmann::json> ReadJsonFile(const std::string& file, DataLoadReport& report) {
  const auto text = engine::Assets::LoadText(file);
  if (!text) {
    ReportError(report, file + ": cannot be read (left out)");
    return std::nullopt;
  }
  engine::Result<nlohmann::json> doc = engine::json_detail::Parse(*text);
  if (!doc) {
    ReportError(report, file + ": " + doc.error() + " (left out)");
    return std::nullopt;
  }
  // Valid JSON can still be an array or a plain value; the records take their fields by name, so
  // only an object goes on.
  if (!doc->is_object()) {
    ReportError(report, file + ": expected a JSON object, found " + std::string(doc->type_name()) + " (left out)");
    return std::nullopt;
  }
  return std::move(doc).value();
}

// One file read as a T: the record, its file, and whether it has been left out.
template <typename T>
struct Entry {
  std::unique_ptr<T> item;
  std::string file;
  // Set when the number is a duplicate or a reference is broken. Such an entry stays in its
  // vector, so that pointers to its neighbours hold, but Good, linking and Collect pass over it.
  bool bad = false;
};

// Every "*.json" of a folder read as a T; `check` adds the checks of the kind. Files with a fault
// are reported and left out.
template <typename T, typename Check>
std::vector<Entry<T>> ReadFolder(const char* folder, DataLoadReport& report, Check check) {
  std::vector<Entry<T>> out;
  for (const std::string& name : engine::Assets::List(folder, ".json")) {
    const std::string file = std::string(folder) + "/" + name + ".json";
    const std::optional<nlohmann::json> doc = ReadJsonFile(file, report);
    if (!doc) continue;
    auto item = std::make_unique<T>();
    DataReader r(file, *doc);
    item->Read(r);
    // The checks run only on a record that was read without a fault; a half-filled one would give
    // misleading messages.
    if (!r.failed()) check(*item, r);
    if (!r.failed()) r.CheckUnknownKeys();
    TakeWarnings(r, report);
    if (r.failed()) {
      ReportError(report, r.error() + " (left out)");
      continue;
    }
    out.push_back(Entry<T>{std::move(item), file});
  }
  return out;
}

// Number -> entry; a number used twice keeps the first file and leaves the second out.
template <typename T, typename NumberOf>
std::map<int, Entry<T>*> IndexByNumber(std::vector<Entry<T>>& entries, const char* field, NumberOf numberOf,
                                       DataLoadReport& report) {
  // The map points into entries, so the vector must not grow, shrink or be reassigned while the
  // index is in use.
  std::map<int, Entry<T>*> index;
  for (Entry<T>& e : entries) {
    const int n = numberOf(*e.item);
    // emplace leaves an existing number alone, so the winner is the file that comes first in
    // entries, and it->second names it in the message.
    auto [it, added] = index.emplace(n, &e);
    if (!added) {
      e.bad = true;
      ReportError(report, e.file + ": field " + field + ": " + std::to_string(n) + " is already used by " +
                              it->second->file + " (left out)");
    }
  }
  return index;
}

void CheckCard(CardBase& card, DataReader& r) {
  if (card.CardNumber == 0) r.FailAt("CardNumber", "missing (every card needs a non-zero number)");
  else if (card.ItemName.empty()) r.FailAt("ItemName", "missing (every card needs a name key)");
}

// For cards and monsters an absent list differs from an empty one: absent leaves nullopt and
// Collect takes every good file, while an empty list takes none and has each good file warned
// about as not listed.
struct Lists {
  std::optional<std::vector<int>> characters, weapons, equips, props, difficulties, levelUps, monsters, endlessEnemy;
  std::optional<std::vector<std::string>> waves;
};

}  // namespace

// The state of one load. The entries own the records until Collect hands them to db; the indexes
// hold pointers into the entry vectors, and whatever is left out is destroyed with this object.
struct GameDataLoader::Impl {
  Impl(GameData& d, DataLoadReport& r, std::string path) : db(d), report(r), docPath(std::move(path)) {}

  GameData& db;
  DataLoadReport& report;
  std::string docPath;

  std::vector<Entry<CharacterCard>> characters;
  std::vector<Entry<WeaponCard>> weapons;
  std::vector<Entry<EquipCard>> equips;
  std::vector<Entry<PropCard>> props;
  std::vector<Entry<DifficultyCard>> difficulties;
  std::vector<Entry<LevelUpCard>> levelUps;
  std::vector<Entry<MonsterSettings>> monsters;
  std::map<int, Entry<CharacterCard>*> characterByNumber;
  std::map<int, Entry<WeaponCard>*> weaponByNumber;
  std::map<int, Entry<EquipCard>*> equipByNumber;
  std::map<int, Entry<PropCard>*> propByNumber;
  std::map<int, Entry<DifficultyCard>*> difficultyByNumber;
  std::map<int, Entry<LevelUpCard>*> levelUpByNumber;
  std::map<int, Entry<MonsterSettings>*> monsterByNumber;

  // Null for an unknown number as well as for a left-out entry. It is also null once Collect has
  // moved the record out, so it serves checking, linking and Collect's own lookups, but nothing
  // after them.
  template <typename T>
  static T* Good(const std::map<int, Entry<T>*>& index, int number) {
    const auto it = index.find(number);
    return it != index.end() && !it->second->bad ? it->second->item.get() : nullptr;
  }

  // Reads plain values straight into db but keeps the number lists apart, since they can be turned
  // into pointers only after the files are read.
  void ReadDocument(DataReader& r, Lists& lists) {
    r.Field("ArmatureOffset", db.ArmatureOffset);
    r.Field("LevelTextColors", db.LevelTextColors);
    r.Field("OutLineMaterial", db.OutLineMaterial);
    r.Field("FlashMaterial", db.FlashMaterial);
    r.Field("PlayerStats", db.PlayerStats);
    r.Field("AIPlayerStats", db.AIPlayerStats);
    r.Field("LocalPlayerPrefabe", db.LocalPlayerPrefabe);
    r.Field("AIPlayerPrefabe", db.AIPlayerPrefabe);
    r.Field("CharacterEffects", db.CharacterEffects);
    r.Field("WeaponEffects", db.WeaponEffects);
    r.Field("PropEffects", db.PropEffects);
    r.Field("UpgradeEffects", db.UpgradeEffects);
    r.Field("LevelUpEffects", db.LevelUpEffects);
    auto list = [&r](const char* name, auto& into) {
      if (!r.Has(name)) return r.Mark(name);
      // Made before the read, so that an empty list in the document still counts as given.
      into.emplace();
      r.Field(name, *into);
    };
    list("AllCharacter", lists.characters);
    list("AllWeapon", lists.weapons);
    list("AllEquips", lists.equips);
    list("AllProp", lists.props);
    list("AllDifficulty", lists.difficulties);
    list("AllLevelUpCards", lists.levelUps);
    list("AllMonsters", lists.monsters);
    list("AllWaveData", lists.waves);
    r.Field("GroupsDataInAllWaves", db.GroupsDataInAllWaves);
    r.Field("HordeGroups", db.HordeGroups);
    r.Field("ExtraGroups", db.ExtraGroups);
    r.Field("EndlessGroups", db.EndlessGroups);
    r.Field("EndlessUnitGroups", db.EndlessUnitGroups);
    list("EndlessEnemy", lists.endlessEnemy);
    r.Field("EliteGroup", db.EliteGroup);
    r.Field("AllWaveUnitData", db.AllWaveUnitData);
    r.Field("AppearanceData", db.AppearanceData);
    r.Field("AIWeapon", db.AIWeapon);
    r.Field("LimitWeaponIds", db.LimitWeaponIds);
    r.Field("LimitPropIds", db.LimitPropIds);
    r.Field("LimitUpgradeIds", db.LimitUpgradeIds);
    r.Field("AllUpgrade", db.AllUpgrade);
    r.Field("AllWeaponUpgrade", db.AllWeaponUpgrade);
    r.Field("MinerConfigs", db.MinerConfigs);
    r.Field("HomeConfigs", db.HomeConfigs);
  }

  void ReadFiles() {
    characters = ReadFolder<CharacterCard>(kCharacters, report, CheckCard);
    weapons = ReadFolder<WeaponCard>(kWeapons, report, CheckCard);
    equips = ReadFolder<EquipCard>(kEquips, report, CheckCard);
    props = ReadFolder<PropCard>(kProps, report, CheckCard);
    difficulties = ReadFolder<DifficultyCard>(kDifficulties, report, [this](DifficultyCard& d, DataReader& r) {
      CheckCard(d, r);
      // A run has MaxWave waves (DifficultyCard::WaveCount); LevelTime times each of them.
      if (!r.failed() && d.LevelTime.size() != static_cast<size_t>(std::max(d.MaxWave, 0))) {
        // Reported past the reader, without FailAt, so the difficulty stays loaded: MaxWave 20
        // with 19 times is an error in the report, not a dropped file. The max above keeps a
        // negative MaxWave from turning into a huge size; it then expects zero times.
        ReportError(report, r.file() + ": field LevelTime: " + std::to_string(d.LevelTime.size()) +
                                " wave times, but MaxWave is " + std::to_string(d.MaxWave) + " (a run has MaxWave waves)");
      }
    });
    levelUps = ReadFolder<LevelUpCard>(kLevelUps, report, CheckCard);
    monsters = ReadFolder<MonsterSettings>(kMonsters, report, [](MonsterSettings& m, DataReader& r) {
      if (m.Nubmer == 0) r.FailAt("Nubmer", "missing (every monster needs a non-zero number)");
    });
    auto cardNumber = [](const CardBase& c) { return c.CardNumber; };
    characterByNumber = IndexByNumber(characters, "CardNumber", cardNumber, report);
    weaponByNumber = IndexByNumber(weapons, "CardNumber", cardNumber, report);
    equipByNumber = IndexByNumber(equips, "CardNumber", cardNumber, report);
    propByNumber = IndexByNumber(props, "CardNumber", cardNumber, report);
    difficultyByNumber = IndexByNumber(difficulties, "CardNumber", cardNumber, report);
    levelUpByNumber = IndexByNumber(levelUps, "CardNumber", cardNumber, report);
    monsterByNumber = IndexByNumber(monsters, "Nubmer", [](const MonsterSettings& m) { return m.Nubmer; }, report);
  }

  // The card a starting-item effect gives, null when it names none; `why` says what is wrong.
  CardBase* StartingItem(const EffectDef& e, std::string& why) const {
    const int n = e.IntField("ItemNumber");
    // No number means that the effect gives nothing, which is no fault: why stays empty, and
    // EffectFault tells the two null results apart by it.
    if (n == 0) return nullptr;
    // Numbers are unique only within one kind of card, so the type decides which index is
    // searched.
    switch (e.EnumField("ItemType", ItemPoolKey::ALL_ITEMS)) {
      case ItemPoolKey::ITEMS:
        if (CardBase* c = Good(propByNumber, n)) return c;
        why = "no prop card numbered " + std::to_string(n);
        return nullptr;
      case ItemPoolKey::WEAPONS:
        if (CardBase* c = Good(weaponByNumber, n)) return c;
        why = "no weapon card numbered " + std::to_string(n);
        return nullptr;
      case ItemPoolKey::UPGRADES:
        if (CardBase* c = Good(levelUpByNumber, n)) return c;
        why = "no level-up card numbered " + std::to_string(n);
        return nullptr;
      default:
        why = "ItemType must be ITEMS, WEAPONS or UPGRADES to give card " + std::to_string(n);
        return nullptr;
    }
  }

  // The first broken card reference of an effect list ("" when none), as "<field>: <why>".
  std::string EffectFault(const std::vector<EffectDef>& list, const std::string& at) const {
    for (size_t i = 0; i < list.size(); ++i) {
      const EffectDef& e = list[i];
      if (e.Kind == EffectKind::StartingItemEffect) {
        std::string why;
        StartingItem(e, why);
        if (!why.empty()) return at + Index(i) + ".ItemNumber: " + why;
      }
      // Effects can hold effects, so the path grows with each level and the message names the
      // exact entry at any depth.
      std::string nested = EffectFault(e.Effects, at + Index(i) + ".Effects");
      if (!nested.empty()) return nested;
    }
    return {};
  }

  std::string CardFault(const CardBase& card) const {
    std::string fault = EffectFault(card.Effects, "Effects");
    for (size_t i = 0; fault.empty() && i < card.UpgradeDatas.size(); ++i) {
      fault = EffectFault(card.UpgradeDatas[i]->Effects, "UpgradeDatas" + Index(i) + ".Effects");
    }
    if (!fault.empty()) return fault;
    if (const CharacterCard* c = const_cast<CardBase&>(card).AsCharacter()) {
      for (size_t i = 0; i < c->FirstWeaponNumbers.size(); ++i) {
        const int n = c->FirstWeaponNumbers[i];
        if (!Good(weaponByNumber, n)) return "FirstWeapons" + Index(i) + ": no weapon card numbered " + std::to_string(n);
      }
    }
    if (const WeaponCard* w = card.AsWeapon()) {
      // 0 means that the weapon has no higher level. FirstWeaponNumbers and LevelUpPropNumbers
      // have no such exception: a 0 there is a broken reference, since no card is loaded with
      // number 0.
      if (w->HigherLevelNumber != 0 && !Good(weaponByNumber, w->HigherLevelNumber)) {
        return "HigherLevelCard: no weapon card numbered " + std::to_string(w->HigherLevelNumber);
      }
      for (size_t i = 0; i < w->LevelUpPropNumbers.size(); ++i) {
        const int n = w->LevelUpPropNumbers[i];
        if (!Good(propByNumber, n)) return "LevelUpProps" + Index(i) + ": no prop card numbered " + std::to_string(n);
      }
    }
    return {};
  }

  // Leaves out cards with broken references until every remaining reference holds (a card left
  // out can break the cards that name it).
  void CheckReferences() {
    // A round that drops a card forces another. If weapon A names B as its higher level and B
    // names a missing prop, round one passes A and then drops B, round two drops A, and round
    // three finds nothing. The loop ends because each repeat follows at least one drop and the
    // cards are finite.
    bool changed = true;
    auto pass = [&](auto& entries) {
      for (auto& e : entries) {
        // Skipping these keeps a card from being reported twice and changed from being set in
        // every round.
        if (e.bad) continue;
        const std::string fault = CardFault(*e.item);
        if (fault.empty()) continue;
        e.bad = true;
        changed = true;
        ReportError(report, e.file + ": field " + fault + " (left out)");
      }
    };
    while (changed) {
      changed = false;
      pass(characters);
      pass(weapons);
      pass(equips);
      pass(props);
      pass(difficulties);
      pass(levelUps);
    }
  }

  // Runs after CheckReferences, so why can be ignored: a null Item here means that the effect
  // names no item.
  void LinkEffects(std::vector<EffectDef>& list) {
    for (EffectDef& e : list) {
      if (e.Kind == EffectKind::StartingItemEffect) {
        std::string why;
        e.Item = StartingItem(e, why);
      }
      LinkEffects(e.Effects);
    }
  }

  // Turns the checked numbers into pointers. The records keep their heap addresses when Collect
  // moves the ownership, so the pointers remain good. This must run before Collect, after which
  // Good finds nothing.
  void LinkCard(CardBase& card) {
    LinkEffects(card.Effects);
    for (auto& u : card.UpgradeDatas) LinkEffects(u->Effects);
    if (CharacterCard* c = card.AsCharacter()) {
      c->FirstWeapons.clear();
      for (int n : c->FirstWeaponNumbers) c->FirstWeapons.push_back(Good(weaponByNumber, n));
    }
    if (WeaponCard* w = card.AsWeapon()) {
      w->HigherLevelCard = w->HigherLevelNumber != 0 ? Good(weaponByNumber, w->HigherLevelNumber) : nullptr;
      w->LevelUpProps.clear();
      for (int n : w->LevelUpPropNumbers) w->LevelUpProps.push_back(Good(propByNumber, n));
    }
  }

  // Moves the good entries into `owned` and fills `all` from the document's list (or, without
  // one, with every entry by number). IDs are the positions in `all`; unlisted ones get -1.
  template <typename T, typename P, typename SetId>
  void Collect(std::vector<Entry<T>>& entries, const std::map<int, Entry<T>*>& index,
               const std::optional<std::vector<int>>& listed, const char* listName, const char* what,
               std::vector<std::unique_ptr<T>>& owned, std::vector<P*>& all, SetId setId) {
    all.clear();
    std::set<const T*> used;
    if (listed) {
      for (size_t i = 0; i < listed->size(); ++i) {
        const int n = (*listed)[i];
        T* item = Good(index, n);
        if (!item) {
          ReportError(report, docPath + ": field " + listName + Index(i) + ": no " + what + " numbered " +
                                  std::to_string(n) + " (missing or left out)");
          continue;
        }
        // A number listed twice would put one record at two positions, with its ID naming only the
        // later one.
        if (!used.insert(item).second) {
          ReportError(report, docPath + ": field " + listName + Index(i) + ": " + std::to_string(n) +
                                  " is listed twice (the second is left out)");
          continue;
        }
        all.push_back(item);
      }
    } else {
      // The map is ordered by number, so without a list the positions and IDs follow the numbers,
      // not the file names.
      for (const auto& [n, e] : index) {
        if (!e->bad) all.push_back(e->item.get());
      }
    }
    // IDs are given only now, so entries skipped above leave no gaps: of 5, 6 and 7 with 6
    // missing, 5 gets ID 0 and 7 gets ID 1.
    for (size_t i = 0; i < all.size(); ++i) setId(*all[i], static_cast<int>(i));
    for (Entry<T>& e : entries) {
      if (e.bad) continue;
      if (listed && !std::count(all.begin(), all.end(), e.item.get())) {
        setId(*e.item, -1);
        ReportWarning(report, e.file + ": not listed in " + docPath + " " + listName + ", so not in the database");
      }
      // Unlisted records are moved too, because linked cards may point to them; left in the
      // entries they would be destroyed with Impl and those pointers would dangle.
      owned.push_back(std::move(e.item));
    }
  }

  // Monster references of unit entries; an entry naming no known monster is dropped.
  void LinkUnits(std::vector<WaveUnitData>& units, const std::string& file, const std::string& at) {
    // Compacts the list in place: written is the next free slot and i the authored position, which
    // the messages use. With the second of three entries unknown, the third moves to slot 1 and
    // the list is cut to two.
    size_t written = 0;
    for (size_t i = 0; i < units.size(); ++i) {
      WaveUnitData& u = units[i];
      // Looks in db, so the monsters must have been collected before; with monsters_ still empty
      // every entry would be dropped.
      u.UnitData = db.FindMonster(u.UnitDataNumber);
      if (!u.UnitData) {
        ReportError(report, file + ": field " + at + Index(i) + ".UnitData: " +
                                (u.UnitDataNumber == 0 ? std::string("no monster given")
                                                       : "no monster numbered " + std::to_string(u.UnitDataNumber)) +
                                " (entry left out)");
        continue;
      }
      if (written != i) units[written] = std::move(u);
      ++written;
    }
    units.resize(written);
  }

  void LinkGroups(std::vector<WaveGroupData>& groups, const std::string& file, const std::string& at) {
    for (size_t i = 0; i < groups.size(); ++i) LinkUnits(groups[i].wave_units_data, file, at + Index(i) + ".wave_units_data");
  }

  void ReadWaves(const std::optional<std::vector<std::string>>& listed) {
    // The order of names becomes the order of AllWaveData: the document's order when it has a
    // list, otherwise the order in which the folder is listed.
    std::vector<std::string> names = listed ? *listed : engine::Assets::List(kWaves, ".json");
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string file = std::string(kWaves) + "/" + names[i] + ".json";
      // The names can come straight from the document, so the path is tested before anything is
      // opened.
      if (!engine::Assets::IsSafePath(file) || !engine::Assets::Exists(file)) {
        ReportError(report, docPath + ": field AllWaveData" + Index(i) + ": no wave file " + file + " (left out)");
        continue;
      }
      const std::optional<nlohmann::json> doc = ReadJsonFile(file, report);
      if (!doc) continue;
      WaveData wave;
      DataReader r(file, *doc);
      wave.Read(r);
      if (!r.failed()) r.CheckUnknownKeys();
      TakeWarnings(r, report);
      if (r.failed()) {
        ReportError(report, r.error() + " (left out)");
        continue;
      }
      // Linked while wave still holds its groups, before the move. A group that loses all its
      // units here is kept.
      LinkGroups(wave.GroupsData, file, "GroupsData");
      db.AllWaveData.push_back(std::move(wave));
    }
  }
};

// Returns a failure only when the document itself cannot be used. Faults in single files still
// give Ok, so a caller that wants to know of them must look at the load report.
engine::Status GameDataLoader::Load(const nlohmann::json& document, const std::string& documentPath) {
  Impl impl(db_, db_.report_, documentPath);
  if (!document.is_object()) {
    const std::string error = documentPath + ": expected a JSON object, found " + document.type_name();
    ReportError(db_.report_, error);
    return engine::Status::Fail(error);
  }
  Lists lists;
  DataReader r(documentPath, document);
  impl.ReadDocument(r, lists);
  if (!r.failed()) r.CheckUnknownKeys();
  TakeWarnings(r, db_.report_);
  if (r.failed()) {
    ReportError(db_.report_, r.error());
    return engine::Status::Fail(r.error());
  }

  impl.ReadFiles();
  // All checks come before any linking: a card dropped later could already be the target of a
  // pointer, and it would be destroyed with impl.
  impl.CheckReferences();
  for (auto& e : impl.characters) if (!e.bad) impl.LinkCard(*e.item);
  for (auto& e : impl.weapons) if (!e.bad) impl.LinkCard(*e.item);
  for (auto& e : impl.equips) if (!e.bad) impl.LinkCard(*e.item);
  for (auto& e : impl.props) if (!e.bad) impl.LinkCard(*e.item);
  for (auto& e : impl.difficulties) if (!e.bad) impl.LinkCard(*e.item);
  for (auto& e : impl.levelUps) if (!e.bad) impl.LinkCard(*e.item);

  auto setCardId = [](CardBase& c, int id) { c.ID = id; };
  impl.Collect(impl.characters, impl.characterByNumber, lists.characters, "AllCharacter", "character card",
               db_.characters_, db_.AllCharacter, setCardId);
  impl.Collect(impl.weapons, impl.weaponByNumber, lists.weapons, "AllWeapon", "weapon card", db_.weapons_,
               db_.AllWeapon, setCardId);
  impl.Collect(impl.equips, impl.equipByNumber, lists.equips, "AllEquips", "equipment card", db_.equips_,
               db_.AllEquips, setCardId);
  impl.Collect(impl.props, impl.propByNumber, lists.props, "AllProp", "prop card", db_.props_, db_.AllProp,
               setCardId);
  impl.Collect(impl.difficulties, impl.difficultyByNumber, lists.difficulties, "AllDifficulty",
               "difficulty card", db_.difficulties_, db_.AllDifficulty, setCardId);
  impl.Collect(impl.levelUps, impl.levelUpByNumber, lists.levelUps, "AllLevelUpCards", "level-up card",
               db_.levelUps_, db_.AllLevelUpCards, setCardId);
  impl.Collect(impl.monsters, impl.monsterByNumber, lists.monsters, "AllMonsters", "monster", db_.monsters_,
               db_.AllMonsters, [](MonsterSettings& m, int id) { m.ID = id; });

  // A left-out difficulty shifts the later ones down: without level 1, level 2 sits at entry 1 and
  // is warned about here. The entries stay in use.
  for (size_t i = 0; i < db_.AllDifficulty.size(); ++i) {
    if (db_.AllDifficulty[i]->DifficultyLevel != static_cast<int>(i)) {
      ReportWarning(db_.report_, documentPath + ": field AllDifficulty" + Index(i) + ": difficulty " +
                                     std::to_string(db_.AllDifficulty[i]->CardNumber) + " has DifficultyLevel " +
                                     std::to_string(db_.AllDifficulty[i]->DifficultyLevel) +
                                     "; the lock rule expects entry i to have level i");
    }
  }
  for (WeaponCard* w : db_.AllWeapon) {
    auto& slot = db_.weaponByType_[static_cast<size_t>(w->WeaponType)];
    // The first weapon in AllWeapon order wins, so the order of that list decides what
    // GetWeaponByType returns.
    if (!slot) slot = w;
  }

  // A repeated number is kept and takes two of the places BuildEndlessGroups draws from. Without
  // this list EndlessEnemy stays empty and endless waves get no groups.
  if (lists.endlessEnemy) {
    for (size_t i = 0; i < lists.endlessEnemy->size(); ++i) {
      const int n = (*lists.endlessEnemy)[i];
      if (MonsterSettings* m = db_.FindMonster(n)) db_.EndlessEnemy.push_back(m);
      else ReportError(db_.report_, documentPath + ": field EndlessEnemy" + Index(i) + ": no monster numbered " + std::to_string(n));
    }
  }
  impl.ReadWaves(lists.waves);
  impl.LinkGroups(db_.GroupsDataInAllWaves, documentPath, "GroupsDataInAllWaves");
  impl.LinkGroups(db_.HordeGroups, documentPath, "HordeGroups");
  impl.LinkGroups(db_.ExtraGroups, documentPath, "ExtraGroups");
  impl.LinkGroups(db_.EndlessGroups, documentPath, "EndlessGroups");
  // A template needs a known monster to stay in the list, although BuildEndlessGroups later puts a
  // drawn one in its place.
  impl.LinkUnits(db_.EndlessUnitGroups, documentPath, "EndlessUnitGroups");
  impl.LinkUnits(db_.EliteGroup.wave_units_data, documentPath, "EliteGroup.wave_units_data");
  impl.LinkUnits(db_.AllWaveUnitData, documentPath, "AllWaveUnitData");
  return engine::Status::Ok();
}
