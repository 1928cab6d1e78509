// The database shipped with the game, read through the real loaders, checked for the faults the
// loaders let through: wave times that do not match the wave count, effects that name no stat, the
// numbered cards other code relies on (missing, or not doing what that code expects of them),
// rival weapon sets that leave a Live wave empty, equipment whose upgrade table is read past its
// end, and lists whose order changed (runs are saved by list position).
//
// Each check returns its faults as lines naming the card and field; the ContentChecks cases feed
// every check one small bad card to show that it does report what it is there for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "combat/units/RunStatCatalog.h"
#include "data/DataReader.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "tests/data/ShippedAssets.h"

namespace {

using Faults = std::vector<std::string>;

// Each fault goes on its own indented line with the line break in front, so the text can follow a
// check's title or an effect's JSON directly. An empty list gives an empty string.
std::string Lines(const Faults& faults) {
  std::string out;
  for (const std::string& f : faults) out += "\n  " + f;
  return out;
}

// A plain substring search over the fault lines, so an expected text may be a fragment such as
// "tier 5". Choose fragments long enough not to occur in another fault's line, or a test passes
// for the wrong reason.
bool Mentions(const Faults& faults, std::string_view text) {
  return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(text) != std::string::npos; });
}

// Gives "1001 (Txt_C)" for card 1001 named Txt_C. The ContentChecks cases match this form, so a
// change here breaks their expected texts.
std::string Name(const CardBase& card) { return std::to_string(card.CardNumber) + " (" + card.ItemName + ")"; }

// ---------------------------------------------------------------- stat keys

// Every key of a fresh stat dictionary, scalar or list.
const std::set<std::string>& CatalogueKeys() {
  // Built once, on the first call, from the catalogue's defaults. The keys are held as strings
  // because effect fields read from JSON, and the keys composed with a "gain_" prefix, are looked
  // up as text.
  static const std::set<std::string> keys = [] {
    std::set<std::string> k;
    for (const RunStatDefault& d : RunStatCatalog::Defaults()) k.insert(d.key.str());
    return k;
  }();
  return keys;
}

// The faults of one effect: every field through which the effect reads or writes the stat
// dictionary must name a key the dictionary holds.
void EffectStatFaults(const EffectDef& e, const std::string& at, Faults& out) {
  // Adds a fault unless the key is in the catalogue. An empty key gets the wording "no stat key
  // given", so a forgotten field can be told from a misspelt one. The field name is part of the
  // line, which lets a test pin down which field was rejected.
  const auto need = [&](const std::string& field, const std::string& key) {
    if (!CatalogueKeys().contains(key)) {
      out.push_back(at + "." + field + ": " + (key.empty() ? std::string("no stat key given") : "\"" + key + "\" is not a stat key"));
    }
  };
  // An unset name becomes the empty string, which need() then reports as a missing key.
  const auto name = [](const engine::Name& n) { return n.valid() ? n.str() : std::string(); };
  using K = EffectKind;
  switch (e.Kind) {
    case K::Effect:
    case K::WeaponBonusEffect:
    case K::PacifistEffect:
      // A CustomKey takes the place of Key: once it is set, Key is not looked at, so Key
      // "effect_name" with CustomKey "explode_on_hit" is sound. KEY_VALUE storage requires a
      // CustomKey, hence the call with an empty key, which serves to report the gap. In the
      // remaining case Key itself must be a stat.
      if (e.CustomKey.valid()) need("CustomKey", name(e.CustomKey));
      else if (e.Storage == EffectStorage::KEY_VALUE) need("CustomKey", "");
      else need("Key", name(e.Key));
      break;
    case K::ReplaceEffect:
    case K::TierEffect:
    case K::StartingItemEffect:
    case K::ItemExplodingEffect:
    case K::ProjectileEffect:
    case K::AlienEyesEffect:
      need("Key", name(e.Key));
      break;
    case K::StatEffect:
      need("EffectKey", e.TextField("EffectKey"));
      need("Key", name(e.Key));
      break;
    case K::StatWithMaxEffect:
      need("CustomKey", name(e.CustomKey));
      need("Key", name(e.Key));
      break;
    case K::StatGainsModificationEffect: {
      const auto it = e.Fields.find("StatsModified");
      // A missing or non-array StatsModified adds no fault; the check covers the entries of a list
      // that is there.
      if (it == e.Fields.end() || !it->is_array()) break;
      for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& s = (*it)[i];
        // The entry is checked through its derived key: "stat_luck" is looked up as
        // "gain_stat_luck", and "luck" as "gain_luck", which the catalogue lacks. An entry that is
        // not a string leaves the bare prefix and is looked up like that.
        need("StatsModified" + IndexText(i) + " (its gain key)", "gain_" + (s.is_string() ? s.get<std::string>() : std::string()));
      }
      break;
    }
    case K::GainStatForEveryStatEffect: {
      need("Key", name(e.Key));
      const std::string scaled = e.TextField("StatScaled");
      // These three words are accepted although they need not be stat keys, and they must match
      // exactly: "material" goes on to the catalogue lookup and is reported.
      if (scaled != "materials" && scaled != "structure" && scaled != "living_enemy") need("StatScaled", scaled);
      break;
    }
    case K::GainStatEveryKilledEnemiesEffect:
      need("Stat", e.TextField("Stat"));
      break;
    case K::WeaponEffect:
      need("EffectKey", e.TextField("EffectKey"));
      break;
    case K::ConvertStatEffect:
      need("EffectKey", e.TextField("EffectKey"));
      need("Key", name(e.Key));
      need("ToStat", e.TextField("ToStat"));
      break;
    case K::ChanceStatDamageEffect:
      need("CustomKey", name(e.CustomKey));
      // Key is optional for this kind: it is checked when set and passed over when absent, while
      // CustomKey is required.
      if (e.Key.valid()) need("Key", name(e.Key));
      break;
    case K::LevelUpEffect:
    case K::TwoParamLevelUpEffect:
    case K::AttackSameTargetEffect:
    case K::BurningLevelUpEffect:
      // Neighbour bonuses raise the stat their CustomKey names; other keys are weapon-side names.
      if (name(e.Key) == "near_meleeweapon_stat" || name(e.Key) == "near_rangeweapon_stat") need("CustomKey", name(e.CustomKey));
      break;
    // An effect whose kind has no case above yields no fault, whatever its keys say. A new kind
    // that reads or writes a stat therefore needs its own case, or its misspelt keys go unnoticed.
    default:  // kinds that touch no stat of their own choosing
      break;
  }
}

// The index is added to the caller's path, so " Effects" becomes " Effects[0]" and
// EffectStatFaults then appends ".Key" or another field name.
void ListStatFaults(const std::vector<EffectDef>& effects, const std::string& at, Faults& out) {
  for (size_t i = 0; i < effects.size(); ++i) EffectStatFaults(effects[i], at + IndexText(i), out);
}

// Covers the card's own effects and those of its upgrade entries. A fault in the second upgrade of
// character 1001 reads "character 1001 (Txt_C) UpgradeDatas[1].Effects[0].Key: ...", with
// positions counted from 0 as in the JSON lists.
void CardStatFaults(const CardBase& card, const std::string& kind, Faults& out) {
  const std::string at = kind + " " + Name(card);
  ListStatFaults(card.Effects, at + " Effects", out);
  for (size_t i = 0; i < card.UpgradeDatas.size(); ++i) {
    ListStatFaults(card.UpgradeDatas[i]->Effects, at + " UpgradeDatas" + IndexText(i) + ".Effects", out);
  }
}

// Every effect the game can apply to a run: the effects and upgrades of every card of every kind,
// and the weapon-set bonuses.
Faults StatKeyFaults(const GameData& db, const ItemService* items) {
  Faults out;
  for (const CardBase* c : db.AllCharacter) CardStatFaults(*c, "character", out);
  for (const CardBase* c : db.AllWeapon) CardStatFaults(*c, "weapon", out);
  for (const CardBase* c : db.AllEquips) CardStatFaults(*c, "equipment", out);
  for (const CardBase* c : db.AllProp) CardStatFaults(*c, "prop", out);
  for (const CardBase* c : db.AllDifficulty) CardStatFaults(*c, "difficulty", out);
  for (const CardBase* c : db.AllLevelUpCards) CardStatFaults(*c, "level-up", out);
  // The item service is optional: with a null pointer the set bonuses are skipped, which lets a
  // test check cards alone.
  if (items) {
    for (size_t s = 0; s < items->Sets.size(); ++s) {
      for (size_t b = 0; b < items->Sets[s].SetBonuses.size(); ++b) {
        ListStatFaults(items->Sets[s].SetBonuses[b].Effects,
                       "set " + std::string(EnumName(items->Sets[s].WeaponClass)) + " SetBonuses" + IndexText(b) + ".Effects", out);
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- difficulties

const std::set<std::string> kMaps = {"Map_Base", "Map_01", "Map_02", "Map_03", "Map_04", "Map_05"};

// Adds up the values of plain effects with this key, so entries of 10 and 5 give 15. Other effect
// kinds are left out even when they name the same key. A card without a matching effect gives 0,
// which the callers compare like any other sum.
int EffectSum(const CardBase& card, std::string_view key) {
  int sum = 0;
  for (const EffectDef& e : card.Effects)
    if (e.Kind == EffectKind::Effect && e.Key.valid() && e.Key.str() == key) sum += e.value;
  return sum;
}

Faults DifficultyFaults(const GameData& db) {
  Faults out;
  // Collects the maps in use, so that after the loop the maps no difficulty plays on can be found.
  std::set<std::string> maps;
  for (size_t i = 0; i < db.AllDifficulty.size(); ++i) {
    const DifficultyCard& d = *db.AllDifficulty[i];
    const std::string at = "difficulty " + Name(d);
    // The run ends on the last LevelTime entry while other steps count to MaxWave.
    if (static_cast<int>(d.LevelTime.size()) != d.MaxWave) {
      out.push_back(at + ": LevelTime has " + std::to_string(d.LevelTime.size()) + " entries, MaxWave is " + std::to_string(d.MaxWave));
    }
    // A difficulty's level must equal its position in the list, counted from 0. This also catches
    // a swapped pair and a repeated level.
    if (d.DifficultyLevel != static_cast<int>(i)) out.push_back(at + ": DifficultyLevel " + std::to_string(d.DifficultyLevel) + " at index " + std::to_string(i));
    if (!kMaps.contains(d.DifficultyMapInfor.MapAssetName)) out.push_back(at + ": no map \"" + d.DifficultyMapInfor.MapAssetName + "\"");
    maps.insert(d.DifficultyMapInfor.MapAssetName);
    // The first difficulty has nothing before it to compare with. The checks below go by list
    // position, not by DifficultyLevel, so they still compare neighbours when a level number is
    // wrong.
    if (i == 0) continue;
    const DifficultyCard& before = *db.AllDifficulty[i - 1];
    // The drop chance must rise strictly: an equal value is a fault. The health and damage sums
    // below may stay equal and are reported when either one falls.
    if (d.DropChance <= before.DropChance) out.push_back(at + ": DropChance does not rise above the level before");
    if (EffectSum(d, "enemy_health") < EffectSum(before, "enemy_health") || EffectSum(d, "enemy_damage") < EffectSum(before, "enemy_damage")) {
      out.push_back(at + ": enemies are weaker than on the level before");
    }
  }
  // An empty difficulty list gives no fault here, so a small database built for another purpose is
  // not charged with six unused maps.
  for (const std::string& m : kMaps)
    if (!db.AllDifficulty.empty() && !maps.contains(m)) out.push_back("no difficulty plays on " + m);
  return out;
}

// ---------------------------------------------------------------- level-up cards

// Stat index i (1 to 13) of level-up card tier * 100 + i.
const std::vector<std::string> kLevelUpStats = {
    "stat_max_hp",    "stat_armor",       "stat_crit_chance",      "stat_attack_speed",   "stat_hp_regeneration",
    "stat_melee_damage", "stat_ranged_damage", "stat_elemental_damage", "stat_percent_damage", "stat_luck",
    "stat_speed",     "stat_engineering", "stat_dodge"};
// The level-up cards the shop recommends to a character that can hold no weapon: each must raise
// a stat that helps without one.
const std::vector<int> kNoWeaponLevelUps = {101, 102, 112, 201, 202, 205, 212, 213, 301, 302, 305, 312, 313, 401, 402, 412, 413};
// These are entries 1, 2, 5, 12 and 13 of kLevelUpStats, the same numbers as the last two digits
// of the cards listed above. A recommended card with another ending needs its stat added here as
// well.
const std::set<std::string> kStatsWithoutWeapons = {"stat_max_hp", "stat_armor", "stat_hp_regeneration", "stat_engineering", "stat_dodge"};

// Returns the first card with this number, or null when there is none. A second card with the same
// number would not be looked at by the callers.
const LevelUpCard* FindLevelUp(const GameData& db, int number) {
  for (const LevelUpCard* c : db.AllLevelUpCards)
    if (c->CardNumber == number) return c;
  return nullptr;
}

// The one stat a level-up card raises, "" when it is not exactly one plain effect with a gain.
std::string RaisedStat(const LevelUpCard& c) {
  // The size test comes first because the other conditions read Effects[0]. A CustomKey rules the
  // card out since the effect then works on that key instead of Key, and any storage but SUM or a
  // value of 0 or less is not a plain gain.
  if (c.Effects.size() != 1 || c.Effects[0].Kind != EffectKind::Effect || c.Effects[0].CustomKey.valid() ||
      c.Effects[0].Storage != EffectStorage::SUM || c.Effects[0].value <= 0 || !c.Effects[0].Key.valid()) {
    return {};
  }
  return c.Effects[0].Key.str();
}

// Walks stat by stat and, within a stat, up the four tiers, so that each card can be compared with
// the lower tier of the same stat. The recommended cards are checked in a second pass.
Faults LevelUpFaults(const GameData& db) {
  Faults out;
  for (size_t i = 1; i <= kLevelUpStats.size(); ++i) {
    // Starting from 0 for each stat gives the tier 1 card no lower card to beat; its gain has
    // already been shown to be above 0 by RaisedStat.
    int previous = 0;
    for (int tier = 1; tier <= 4; ++tier) {
      const int number = tier * 100 + static_cast<int>(i);
      const LevelUpCard* c = FindLevelUp(db, number);
      // A missing card leaves previous as it was, so the next tier is compared with the last sound
      // one. Without card 207, card 307 is measured against 107.
      if (!c) {
        out.push_back("level-up " + std::to_string(number) + ": missing");
        continue;
      }
      // A wrong tier does not end the checks of this card: its stat and gain are still examined,
      // so one card can give two faults.
      if (c->Level() != tier) out.push_back("level-up " + Name(*c) + ": tier " + std::to_string(c->Level()) + ", its number says " + std::to_string(tier));
      // The stat index counts from 1 and the vector from 0: card 205 has i = 5 and must raise
      // entry 4, "stat_hp_regeneration". The skip below keeps the comparison of gains away from a
      // card of another stat, and it also guards the read of Effects[0] further down, since a
      // match means the card has exactly one effect.
      if (RaisedStat(*c) != kLevelUpStats[i - 1]) {
        out.push_back("level-up " + Name(*c) + ": must raise " + kLevelUpStats[i - 1] + " by one plain effect");
        continue;
      }
      // An equal gain is a fault too. With gains of 2, 4, 6 and then 1, the fourth card is
      // reported.
      if (c->Effects[0].value <= previous) out.push_back("level-up " + Name(*c) + ": gives no more than the tier below");
      previous = c->Effects[0].value;
    }
  }
  for (int number : kNoWeaponLevelUps) {
    const LevelUpCard* c = FindLevelUp(db, number);
    // A missing card is passed over here because the loop above has already reported it. A card
    // that is not one plain gain has the raised stat "", which is not in the set, so it is
    // reported with nothing after "raises".
    if (c && !kStatsWithoutWeapons.contains(RaisedStat(*c))) {
      out.push_back("level-up " + Name(*c) + ": recommended without weapons, but raises " + RaisedStat(*c));
    }
  }
  return out;
}

// ---------------------------------------------------------------- characters and rivals

bool IsTowerWeapon(int number) {
  // Membership comes from the fixed list in GameData, not from the loaded database. A weapon card
  // can therefore exist in the database and still fail this test.
  return std::find(GameData::WeaponsList.begin(), GameData::WeaponsList.end(), number) != GameData::WeaponsList.end();
}

const CharacterCard* FindCharacter(const GameData& db, int number) {
  for (const CharacterCard* c : db.AllCharacter)
    if (c->CardNumber == number) return c;
  return nullptr;
}

constexpr int kCharacterLevels = 10;  // the upgrade menu raises a character from level 1 to 10

Faults CharacterFaults(const GameData& db) {
  Faults out;
  // A true DefaultLockState counts as open from the start, contrary to what the name suggests; the
  // check of character 1001 reads it the same way. Both flags stay false for an empty character
  // list, which then gives both faults after the loop.
  bool anyOpen = false, anyLocked = false;
  for (const CharacterCard* c : db.AllCharacter) {
    const std::string at = "character " + Name(*c);
    (c->DefaultLockState ? anyOpen : anyLocked) = true;
    if (c->Effects.empty()) out.push_back(at + ": no effects");
    if (c->FirstWeaponNumbers.empty()) out.push_back(at + ": no first weapons");
    for (int w : c->FirstWeaponNumbers)
      if (!IsTowerWeapon(w)) out.push_back(at + ": first weapon " + std::to_string(w) + " is not a tower weapon");
    if (c->WantedTags.empty()) out.push_back(at + ": no wanted tags");
    if (c->AppearanceDatas.empty()) out.push_back(at + ": no appearance pieces");
    for (const AppearanceData& a : c->AppearanceDatas)
      if (a.SpritePath.empty() || a.Position.empty()) out.push_back(at + ": an appearance piece without sprite or position");
    // ApplyEffects reads one upgrade entry per level; a level past the list buys nothing.
    if (static_cast<int>(c->UpgradeDatas.size()) < kCharacterLevels) {
      out.push_back(at + ": " + std::to_string(c->UpgradeDatas.size()) + " upgrade entries for " + std::to_string(kCharacterLevels) + " levels");
    }
  }
  if (!anyOpen) out.push_back("no character is open from the start");
  if (!anyLocked) out.push_back("no character is left to unlock");

  // 1001 is the character of a new profile and of the first-launch cutscene.
  const CharacterCard* first = FindCharacter(db, 1001);
  if (!first) out.push_back("character 1001: missing");
  else if (!first->DefaultLockState) out.push_back("character 1001: the default character must be open from the start");
  // 1018 and 1030 score 0.8 of a run: the easy characters, without a drawback.
  for (int number : {1018, 1030}) {
    // Looks at the value of each of the character's own effects, whatever its kind or stat, so one
    // negative number counts as a drawback. Upgrade entries are not considered.
    const CharacterCard* c = FindCharacter(db, number);
    if (!c) out.push_back("character " + std::to_string(number) + ": missing");
    else if (std::any_of(c->Effects.begin(), c->Effects.end(), [](const EffectDef& e) { return e.value < 0; })) {
      out.push_back("character " + Name(*c) + ": an easy character with a drawback");
    }
  }
  // 1036 never meets a horde: the character of fewer, tougher enemies.
  const CharacterCard* duelist = FindCharacter(db, 1036);
  // The sum has to be below 0. A card without a "number_of_enemies" effect sums to 0 and is
  // reported as well.
  if (!duelist) out.push_back("character 1036: missing");
  else if (EffectSum(*duelist, "number_of_enemies") >= 0) out.push_back("character " + Name(*duelist) + ": must face fewer enemies");
  return out;
}

constexpr size_t kLiveWaves = 3;  // a Live run ends at wave index 2

// A rival of Live mode takes the character of a uniformly drawn AIWeapon entry and, at each wave
// index, the weapons of that entry; every entry must name a character and fill waves 0 to 2.
Faults AIWeaponFaults(const GameData& db) {
  // Works in both directions: first each entry must name a known character and usable weapons,
  // then each character must have an entry.
  Faults out;
  for (size_t i = 0; i < db.AIWeapon.size(); ++i) {
    const AIWeaponConfig& config = db.AIWeapon[i];
    const std::string at = "AIWeapon" + IndexText(i) + " (character " + std::to_string(config.CardNumber) + ")";
    if (!FindCharacter(db, config.CardNumber)) out.push_back(at + ": no such character");
    if (config.WeaponIds.size() < kLiveWaves) out.push_back(at + ": WeaponIds covers " + std::to_string(config.WeaponIds.size()) + " waves, Live runs 3");
    // Reads at most the first three waves, and fewer when the list is short; the missing waves
    // have been reported above. Texts for later waves are not examined.
    for (size_t w = 0; w < std::min(kLiveWaves, config.WeaponIds.size()); ++w) {
      const std::string& ids = config.WeaponIds[w];
      const std::string where = at + " WeaponIds" + IndexText(w);
      // Catches an empty text and one made of commas and spaces alone. The loop below passes over
      // empty parts without a fault, so such a wave would otherwise go unreported.
      if (ids.find_first_not_of(", ") == std::string::npos) out.push_back(where + ": no weapon");
      size_t start = 0;
      while (start <= ids.size()) {
        // Without a further comma, find gives npos and min turns it into the end of the text. For
        // "20005, 20001", of 12 characters, the parts end at 5 and 12, and start then becomes 13,
        // which ends the loop. After a trailing comma start equals the size, which substr allows,
        // and the last part is empty.
        const size_t end = std::min(ids.find(',', start), ids.size());
        std::string part = ids.substr(start, end - start);
        // Trimming is needed because from_chars does not skip leading spaces and trailing ones
        // would fail the test for a full match. A part of spaces alone is erased whole here, since
        // the search gives npos; the next line then leaves the empty text as it is.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        int number = 0;
        const auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), number);
        // The number must use up the whole part: "12x" parses as 12 but stops before the x and is
        // rejected, as is a value too large for int. The tests below rely on this one coming
        // first, since number is meaningful only once it has passed. The chain gives at most one
        // fault for a part.
        if (!part.empty() && (ec != std::errc() || p != part.data() + part.size())) out.push_back(where + ": \"" + part + "\" is no number");
        else if (!part.empty() && !db.FindWeapon(number)) out.push_back(where + ": no weapon " + part);
        else if (!part.empty() && !IsTowerWeapon(number)) out.push_back(where + ": " + part + " is not a tower weapon");
        start = end + 1;
      }
    }
  }
  for (const CharacterCard* c : db.AllCharacter) {
    // Without an entry a character cannot be drawn as a rival. Several entries for one character
    // are not reported here; PassesEveryContentCheck compares the two list sizes for that.
    if (std::none_of(db.AIWeapon.begin(), db.AIWeapon.end(), [c](const AIWeaponConfig& a) { return a.CardNumber == c->CardNumber; })) {
      out.push_back("character " + Name(*c) + ": no AIWeapon entry, no rival plays it");
    }
  }
  return out;
}

// ---------------------------------------------------------------- equipment

constexpr int kEquipLevels = 10;  // the equipment menu raises a piece up to level 10

Faults EquipFaults(const GameData& db) {
  Faults out;
  // The pairs of slot and tier that some card fills. Weapon cards supply the weapon slot with
  // their own level as the tier, and the pieces add theirs in the loop below.
  std::set<std::pair<EquipType, int>> slots;
  for (const WeaponCard* w : db.AllWeapon) slots.insert({EquipType::Weapon, w->Level()});
  for (const EquipCard* e : db.AllEquips) {
    const std::string at = "equipment " + Name(*e);
    slots.insert({e->EquipType, e->EquipLevel});
    // The weapon slot takes weapon cards; a plain piece there can never be worn.
    if (e->EquipType == EquipType::Weapon) out.push_back(at + ": a plain piece in the weapon slot");
    if (e->EquipLevel < 1 || e->EquipLevel > 4) out.push_back(at + ": tier " + std::to_string(e->EquipLevel));
    // GetLevelUpProp reads UpgradeValues[i + 2j] for own effect i and level j.
    if (e->Effects.size() > 2) out.push_back(at + ": " + std::to_string(e->Effects.size()) + " own effects, at most 2");
    // Levels 0 to 9 are read with a step of 2, even when the piece has a single effect. One effect
    // reads up to index 0 + 2 * 9 = 18 and needs 19 entries; two effects need 20. A piece without
    // effects needs none. Effects past the second are reported above and do not raise the number.
    const size_t needed = e->Effects.empty() ? 0 : 2 * (kEquipLevels - 1) + std::min<size_t>(e->Effects.size(), 2);
    if (e->UpgradeValues.size() < needed) {
      out.push_back(at + ": UpgradeValues has " + std::to_string(e->UpgradeValues.size()) + " entries, level " + std::to_string(kEquipLevels) + " reads " + std::to_string(needed));
    }
  }
  // Asks for all 24 combinations of six slots and four tiers, so a database without weapons and
  // equipment gives 24 faults.
  for (const EquipType slot : {EquipType::Weapon, EquipType::Head, EquipType::Body, EquipType::Legs, EquipType::Ring, EquipType::Arm})
    for (int tier = 1; tier <= 4; ++tier)
      if (!slots.contains({slot, tier})) out.push_back(std::string("no ") + std::string(EnumName(slot)) + " piece of tier " + std::to_string(tier));
  return out;
}

// ---------------------------------------------------------------- list order

// Runs save cards by their position in these lists: a list may grow at its end, nothing else.
template <typename T>
Faults OrderFaults(const std::vector<T*>& list, const std::vector<int>& pinned, const std::string& listName) {
  // Compares just the pinned part of the list, so cards added after it pass. Their numbers should
  // be appended to the pinned list once runs can be saved with them, since until then their
  // position is not guarded.
  Faults out;
  for (size_t i = 0; i < pinned.size(); ++i) {
    // 0 stands for a list that ends too early and is printed as "nothing". One card inserted in
    // the middle shifts those behind it, so it usually gives a whole row of faults; the first one
    // shows where the change was made.
    const int shipped = i < list.size() ? list[i]->CardNumber : 0;
    if (shipped != pinned[i]) {
      out.push_back(listName + IndexText(i) + ": " + (shipped ? std::to_string(shipped) : std::string("nothing")) + " where saved runs expect " +
                    std::to_string(pinned[i]));
    }
  }
  return out;
}

// Both ends are included: Range(2000, 2012) has 13 numbers. When last is below first the result is
// empty.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

// Written out because the numbers have gaps after 1012: position 12 holds 1018, and position 15
// holds 1036. A new character belongs at the end even if its number would fit into a gap.
const std::vector<int> kCharacterOrder = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                                          1009, 1010, 1011, 1012, 1018, 1024, 1030, 1036};
const std::vector<int> kEquipOrder = Range(30001, 30020);
const std::vector<int> kDifficultyOrder = Range(2000, 2012);
// Tier by tier, 13 cards in each: positions 0 to 12 hold 101 to 113, position 13 holds 201, and
// the 52 entries end with 413. This is the list order, unlike the stat-by-stat walk in
// LevelUpFaults.
const std::vector<int> kLevelUpOrder = [] {
  std::vector<int> v;
  for (int tier = 1; tier <= 4; ++tier)
    for (int n : Range(tier * 100 + 1, tier * 100 + 13)) v.push_back(n);
  return v;
}();

// ---------------------------------------------------------------- the shipped database

class ShippedDatabase : public ::testing::Test {
 protected:
  // The assets are loaded once and shared by the tests of this suite. A failed assertion in Load
  // leaves Load alone and returns here, so the two pointers may be null afterwards; SetUp tests
  // for that.
  static void SetUpTestSuite() {
    shipped.Load();
    db = shipped.db.get();
    items = shipped.items.get();
  }
  // The borrowed pointers are cleared before Unload destroys what they point to.
  static void TearDownTestSuite() {
    db = nullptr;
    items = nullptr;
    shipped.Unload();
  }
  // A fatal failure in SetUp keeps the test body from running, so the tests can use both pointers
  // without a check of their own.
  void SetUp() override { ASSERT_TRUE(db && items); }

  static inline ShippedAssets shipped;
  static inline GameData* db = nullptr;
  static inline ItemService* items = nullptr;
};

Faults ListOrderFaults(const GameData& db) {
  Faults f;
  // Passing a list to the wrong pinned order still compiles, since OrderFaults takes any card
  // type; the name given as the third argument is what the fault lines show.
  for (const Faults& list : {OrderFaults(db.AllCharacter, kCharacterOrder, "AllCharacter"), OrderFaults(db.AllEquips, kEquipOrder, "AllEquips"),
                             OrderFaults(db.AllDifficulty, kDifficultyOrder, "AllDifficulty"),
                             OrderFaults(db.AllLevelUpCards, kLevelUpOrder, "AllLevelUpCards")}) {
    f.insert(f.end(), list.begin(), list.end());
  }
  return f;
}

TEST_F(ShippedDatabase, PassesEveryContentCheck) {
  // OrderFaults lets a list grow at its end, so the exact number is required separately: a
  // fourteenth difficulty fails here until this line and kDifficultyOrder are changed.
  EXPECT_EQ(db->AllDifficulty.size(), 13u);
  // AIWeaponFaults demands an entry for each character. With equal sizes and distinct character
  // numbers that leaves exactly one entry apiece, so a uniform draw favours no rival.
  EXPECT_EQ(db->AIWeapon.size(), db->AllCharacter.size());
  struct Check {
    const char* what;
    Faults faults;
  };
  // All checks run while this array is built, before the first expectation is tested.
  const Check checks[] = {
      {"every effect names known stats", StatKeyFaults(*db, items)},
      {"difficulties match their wave counts, maps and rising danger", DifficultyFaults(*db)},
      {"level-up cards hold their numbers and roles", LevelUpFaults(*db)},
      {"characters hold their numbers and roles", CharacterFaults(*db)},
      {"every rival character has weapons for every Live wave", AIWeaponFaults(*db)},
      {"equipment fills every slot and tier within its upgrade table", EquipFaults(*db)},
      {"lists keep the order saved runs rely on", ListOrderFaults(*db)},
  };
  // EXPECT rather than ASSERT, so that one run shows the faults of all the checks that failed,
  // each under its own title.
  for (const Check& c : checks) EXPECT_TRUE(c.faults.empty()) << c.what << ":" << Lines(c.faults);
}

// ---------------------------------------------------------------- the checks find their faults

template <typename T>
std::unique_ptr<T> Card(const char* json) {
  // Builds a card from JSON text through its own Read, so the checks see the same defaults for
  // absent fields as that reader gives. The caller must keep the returned pointer alive while a
  // GameData refers to the card, because the lists take raw pointers. A read error fails the test
  // but still returns the card.
  auto card = std::make_unique<T>();
  const nlohmann::json doc = nlohmann::json::parse(json);
  DataReader r("test.json", doc);
  card->Read(r);
  EXPECT_FALSE(r.failed()) << r.error();
  return card;
}

TEST(ContentChecks, StatKeysAreCheckedInEveryFieldThatNamesOne) {
  struct Case {
    const char* effect;
    const char* fault;  // "" when the effect is sound
  };
  // Sound and faulty forms of an effect stand side by side, so a check that rejects too much fails
  // as surely as one that lets a fault through. A new case in EffectStatFaults deserves a pair
  // here.
  const Case cases[] = {
      {R"({"Key": "stat_armor", "value": 2})", ""},
      {R"({"Key": "stat_armour", "value": 2})", "Effects[0].Key: \"stat_armour\""},
      {R"({"Key": "weapon_slot", "value": -1, "Storage": "REPLACE"})", ""},
      {R"({"Key": "effect_name", "CustomKey": "explode_on_hit"})", ""},
      {R"({"Key": "stat_armor", "CustomKey": "temp_stat_on_hit"})", "CustomKey: \"temp_stat_on_hit\""},
      {R"({"Key": "stat_armor", "Storage": "KEY_VALUE"})", "CustomKey: no stat key"},
      {R"({"Kind": "StatEffect", "Key": "stat_armor", "EffectKey": "temp_stats_on_hit"})", ""},
      {R"({"Kind": "StatEffect", "Key": "stat_armor", "EffectKey": "temp_stats_onhit"})", "EffectKey: \"temp_stats_onhit\""},
      {R"({"Kind": "StatEffect", "Key": "armor", "EffectKey": "temp_stats_on_hit"})", "Key: \"armor\""},
      {R"({"Kind": "StatGainsModificationEffect", "StatsModified": ["stat_luck"]})", ""},
      {R"({"Kind": "StatGainsModificationEffect", "StatsModified": ["stat_luck", "luck"]})", "StatsModified[1]"},
      {R"({"Kind": "GainStatForEveryStatEffect", "Key": "stat_armor", "StatScaled": "materials", "NumberStatScaled": 10})", ""},
      {R"({"Kind": "GainStatForEveryStatEffect", "Key": "stat_armor", "StatScaled": "material", "NumberStatScaled": 10})", "StatScaled"},
      {R"({"Kind": "ConvertStatEffect", "Key": "stat_luck", "EffectKey": "convert_stats_end_of_wave", "ToStat": "max_hp"})", "ToStat"},
      {R"({"Kind": "GainStatEveryKilledEnemiesEffect", "Stat": "stat_hp"})", "Stat: \"stat_hp\""},
      {R"({"Kind": "ChanceStatDamageEffect", "CustomKey": "dmg_on_dodge"})", ""},
      {R"({"Kind": "ItemExplodingEffect", "Key": "explode_on_kill"})", "Key: \"explode_on_kill\""},
      {R"({"Kind": "WeaponEffect", "Key": "gain_stat_max_hp", "EffectKey": "weapon_effects"})", "EffectKey"},
      {R"({"Kind": "LevelUpEffect", "Key": "projectile_size", "WeaponType": "Pistol"})", ""},
      {R"({"Kind": "LevelUpEffect", "Key": "near_meleeweapon_stat", "CustomKey": "damage"})", "CustomKey: \"damage\""},
      {R"({"Kind": "ExplodingEffect", "Key": "effect_explode"})", ""},
  };
  for (const Case& c : cases) {
    const std::string json = std::string(R"({"CardNumber": 100001, "ItemName": "Txt_P", "Effects": [)") + c.effect + "]}";
    auto prop = Card<PropCard>(json.c_str());
    // A new database for each case keeps the faults of one effect out of the next.
    GameData db;
    db.AllProp.push_back(prop.get());
    const Faults f = StatKeyFaults(db, nullptr);
    // Tests the first character of the text: "" marks a sound effect, which must give no fault at
    // all. A faulty one has to mention the expected text and may give other lines too.
    if (*c.fault) {
      EXPECT_TRUE(Mentions(f, c.fault)) << c.effect << Lines(f);
    }
    else EXPECT_TRUE(f.empty()) << c.effect << Lines(f);
  }

  // Upgrade entries, other card kinds and set bonuses are read too.
  auto hero = Card<CharacterCard>(R"({"CardNumber": 1001, "ItemName": "Txt_C",
      "UpgradeDatas": [{"Effects": []}, {"Effects": [{"Key": "stat_speeed", "value": 1}]}]})");
  GameData db;
  db.AllCharacter.push_back(hero.get());
  ItemService items;
  SuitCardEffect set;
  set.WeaponClass = CardType::Gun;
  // Two bonuses with only the second one filled, so the expected path must say SetBonuses[1]; a
  // check that stopped at the first bonus, or printed the wrong index, would fail.
  set.SetBonuses.resize(2);
  const nlohmann::json bonus = nlohmann::json::parse(R"({"Key": "stat_rangeddamage", "value": 1})");
  DataReader r("test.json", bonus);
  set.SetBonuses[1].Effects.emplace_back().Read(r);
  items.Sets.push_back(set);
  const Faults f = StatKeyFaults(db, &items);
  EXPECT_TRUE(Mentions(f, "character 1001 (Txt_C) UpgradeDatas[1].Effects[0].Key")) << Lines(f);
  EXPECT_TRUE(Mentions(f, "set Gun SetBonuses[1].Effects[0].Key")) << Lines(f);
}

TEST(ContentChecks, DifficultyFaultsAreFound) {
  // The first difficulty carries the one fault that needs no neighbour, its unknown map, along
  // with a matching wave count. The second breaks the rest: 3 times for 20 waves, level 2 at index
  // 1, a drop chance of 0.01 after 0.02 and enemy health of 5 after 10.
  auto d0 = Card<DifficultyCard>(R"({"CardNumber": 2000, "ItemName": "Txt_D0", "DifficultyLevel": 0, "MaxWave": 3,
      "LevelTime": [20, 30, 40], "DropChance": 0.02, "DifficultyMapInfor": {"MapAssetName": "Map_06"},
      "Effects": [{"Key": "enemy_health", "value": 10}]})");
  auto d1 = Card<DifficultyCard>(R"({"CardNumber": 2001, "ItemName": "Txt_D1", "DifficultyLevel": 2, "MaxWave": 20,
      "LevelTime": [20, 30, 40], "DropChance": 0.01, "DifficultyMapInfor": {"MapAssetName": "Map_01"},
      "Effects": [{"Key": "enemy_health", "value": 5}]})");
  GameData db;
  db.AllDifficulty = {d0.get(), d1.get()};
  const Faults f = DifficultyFaults(db);
  for (const char* fault : {"2001 (Txt_D1): LevelTime has 3 entries, MaxWave is 20", "DifficultyLevel 2 at index 1",
                            "2000 (Txt_D0): no map \"Map_06\"", "DropChance does not rise", "enemies are weaker",
                            "no difficulty plays on Map_Base"}) {
    EXPECT_TRUE(Mentions(f, fault)) << fault << Lines(f);
  }
  // Three times for three waves are sound, so the first difficulty must not be named for its
  // LevelTime.
  EXPECT_FALSE(Mentions(f, "2000 (Txt_D0): LevelTime")) << Lines(f);
}

TEST(ContentChecks, LevelUpNumbersAndRolesAreChecked) {
  std::vector<std::unique_ptr<LevelUpCard>> cards;
  GameData db;
  // The unique_ptr vector owns the cards and the database borrows them. Growing the vector moves
  // the pointers but not the cards, so the borrowed addresses stay valid.
  const auto add = [&](int number, int tier, const char* stat, int value) {
    const std::string json = "{\"CardNumber\": " + std::to_string(number) + ", \"ItemName\": \"Txt_L\", \"LevelUpCardLevel\": " +
                             std::to_string(tier) + ", \"Effects\": [{\"Key\": \"" + stat + "\", \"value\": " + std::to_string(value) + "}]}";
    cards.push_back(Card<LevelUpCard>(json.c_str()));
    db.AllLevelUpCards.push_back(cards.back().get());
  };
  // Sound cards gain 2, 4, 6 and 8 over the tiers, so a fault in the result can come only from the
  // numbers singled out below.
  for (int tier = 1; tier <= 4; ++tier)
    for (size_t i = 1; i <= kLevelUpStats.size(); ++i) {
      const int number = tier * 100 + static_cast<int>(i);
      if (number == 207) continue;                                              // missing
      if (number == 305) add(number, tier, "stat_crit_chance", 9);             // a recommended card in the wrong role
      else if (number == 110) add(number, 2, kLevelUpStats[i - 1].c_str(), 2);  // the wrong tier
      else if (number == 411) add(number, tier, kLevelUpStats[i - 1].c_str(), 1);  // less than its tier below
      else add(number, tier, kLevelUpStats[i - 1].c_str(), tier * 2);
    }
  const Faults f = LevelUpFaults(db);
  for (const char* fault : {"level-up 207: missing", "305 (Txt_L): must raise stat_hp_regeneration",
                            "305 (Txt_L): recommended without weapons, but raises ", "110 (Txt_L): tier 2, its number says 1",
                            "411 (Txt_L): gives no more than the tier below"}) {
    EXPECT_TRUE(Mentions(f, fault)) << fault << Lines(f);
  }
  // The exact count shows that nothing else is reported: 207, 110 and 411 give one fault each, and
  // 305 gives two, for its wrong stat and for being recommended. The cards 307 and 405 above the
  // gaps are compared with 107 and 205 and pass.
  EXPECT_EQ(f.size(), 5u) << Lines(f);
}

TEST(ContentChecks, CharacterRolesAndRivalWeaponsAreChecked) {
  const char* sound = R"("Effects": [{"Key": "stat_max_hp", "value": 3}], "FirstWeapons": [20005], "WantedTags": ["stat_max_hp"],
      "AppearanceDatas": [{"SpritePath": "Sprites/Characters/X_Head", "Position": "Head"}],
      "UpgradeDatas": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}])";
  // An empty extra takes the sound fields. Any other text replaces all of them, so such a
  // character also lacks the fields it does not mention, which is how 1030 comes to have no tags,
  // appearance pieces or upgrades.
  const auto character = [&](int number, bool open, const std::string& extra) {
    const std::string json = "{\"CardNumber\": " + std::to_string(number) + ", \"ItemName\": \"Txt_C\", \"DefaultLockState\": " +
                             (open ? "true" : "false") + ", " + (extra.empty() ? sound : extra) + "}";
    return Card<CharacterCard>(json.c_str());
  };
  auto first = character(1001, false, "");
  auto easy = character(1018, false, R"("Effects": [{"Key": "stat_max_hp", "value": 3}, {"Key": "stat_speed", "value": -2}])");
  auto bare = character(1030, false, R"("FirstWeapons": [20002], "Effects": [{"Key": "stat_luck", "value": 3}])");
  auto duelist = character(1036, false, R"("Effects": [{"Key": "number_of_enemies", "value": 10}])");
  GameData db;
  db.AllCharacter = {first.get(), easy.get(), bare.get(), duelist.get()};
  Faults f = CharacterFaults(db);
  for (const char* fault : {"1001: the default character must be open", "1018 (Txt_C): an easy character with a drawback",
                            "1036 (Txt_C): must face fewer enemies", "1030 (Txt_C): first weapon 20002 is not a tower weapon",
                            "1030 (Txt_C): no wanted tags", "1030 (Txt_C): no appearance pieces", "1030 (Txt_C): 0 upgrade entries",
                            "no character is open from the start"}) {
    EXPECT_TRUE(Mentions(f, fault)) << fault << Lines(f);
  }
  // Character 1030 has many faults, but its one effect is positive, so it must not be reported as
  // having a drawback.
  EXPECT_FALSE(Mentions(f, "1030 (Txt_C): an easy")) << Lines(f);

  // Rivals: 20005 and 20001 are tower weapons in the database, 20002 a weapon outside the tower list.
  std::vector<std::unique_ptr<WeaponCard>> weapons;
  for (int n : {20005, 20001, 20002}) {
    weapons.push_back(Card<WeaponCard>(("{\"CardNumber\": " + std::to_string(n) + ", \"ItemName\": \"Txt_W\"}").c_str()));
    db.AllWeapon.push_back(weapons.back().get());
  }
  // The first entry is sound, with and without a space after the comma. The second has two waves,
  // one of them blank; the third names a weapon outside the tower list and a part that is no
  // number; the fourth has an unknown character and an unknown weapon. Character 1036 is left
  // without an entry on purpose.
  db.AIWeapon = {{1001, {"20005", "20005,20001", "20005, 20001"}},
                 {1018, {"20005", ""}},
                 {1030, {"20005", "20002", "20005,x"}},
                 {1040, {"20005", "20005", "20069"}}};
  f = AIWeaponFaults(db);
  for (const char* fault : {"AIWeapon[1] (character 1018): WeaponIds covers 2 waves", "AIWeapon[1] (character 1018) WeaponIds[1]: no weapon",
                            "WeaponIds[1]: 20002 is not a tower weapon", "WeaponIds[2]: \"x\" is no number",
                            "AIWeapon[3] (character 1040): no such character", "AIWeapon[3] (character 1040) WeaponIds[2]: no weapon 20069",
                            "character 1036 (Txt_C): no AIWeapon entry"}) {
    EXPECT_TRUE(Mentions(f, fault)) << fault << Lines(f);
  }
  EXPECT_FALSE(Mentions(f, "AIWeapon[0]")) << Lines(f);
}

TEST(ContentChecks, EquipmentFaultsAreFound) {
  GameData db;
  std::vector<std::unique_ptr<EquipCard>> pieces;
  // All pieces share one card number, so the expected texts tell them apart by what the fault says
  // and not by the card.
  const auto add = [&](const std::string& fields) {
    pieces.push_back(Card<EquipCard>(("{\"CardNumber\": 30001, \"ItemName\": \"Txt_E\", " + fields + "}").c_str()));
    db.AllEquips.push_back(pieces.back().get());
  };
  const std::string twenty = "\"UpgradeValues\": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]";
  // Twenty values suffice even with three effects, because the needed size counts two at most; the
  // piece is reported for its number of effects alone. The Head piece below has one effect and 3
  // of the 19 values it needs.
  add("\"EquipType\": \"Ring\", \"EquipLevel\": 1, " + twenty + R"(, "Effects": [{"Key": "stat_luck"}, {"Key": "stat_dodge"}, {"Key": "stat_armor"}])");
  add(R"("EquipType": "Head", "EquipLevel": 2, "UpgradeValues": [1, 1, 1], "Effects": [{"Key": "stat_armor"}])");
  add("\"EquipType\": \"Weapon\", \"EquipLevel\": 5, " + twenty);
  const Faults f = EquipFaults(db);
  for (const char* fault : {"3 own effects, at most 2", "UpgradeValues has 3 entries, level 10 reads 19", "a plain piece in the weapon slot",
                            "tier 5", "no Body piece of tier 1", "no Head piece of tier 1", "no Weapon piece of tier 1"}) {
    EXPECT_TRUE(Mentions(f, fault)) << fault << Lines(f);
  }
  // The Head piece of tier 2 counts as filling its slot although its upgrade table is too short:
  // the two checks are independent.
  EXPECT_FALSE(Mentions(f, "no Head piece of tier 2")) << Lines(f);
}

TEST(ContentChecks, AListMayOnlyGrowAtItsEnd) {
  auto a = Card<LevelUpCard>(R"({"CardNumber": 101, "ItemName": "Txt_A"})");
  auto b = Card<LevelUpCard>(R"({"CardNumber": 102, "ItemName": "Txt_B"})");
  auto c = Card<LevelUpCard>(R"({"CardNumber": 103, "ItemName": "Txt_C"})");
  const std::vector<int> pinned = {101, 102};
  // A third card after the two pinned ones is allowed growth and gives no fault.
  EXPECT_TRUE(OrderFaults(std::vector<LevelUpCard*>{a.get(), b.get(), c.get()}, pinned, "L").empty());
  const Faults swapped = OrderFaults(std::vector<LevelUpCard*>{b.get(), a.get(), c.get()}, pinned, "L");
  EXPECT_TRUE(Mentions(swapped, "L[0]: 102 where saved runs expect 101")) << Lines(swapped);
  // The new card sits between the pinned ones: position 0 still matches, and position 1 now holds
  // 103.
  const Faults inserted = OrderFaults(std::vector<LevelUpCard*>{a.get(), c.get(), b.get()}, pinned, "L");
  EXPECT_TRUE(Mentions(inserted, "L[1]: 103 where saved runs expect 102")) << Lines(inserted);
  const Faults removed = OrderFaults(std::vector<LevelUpCard*>{a.get()}, pinned, "L");
  EXPECT_TRUE(Mentions(removed, "L[1]: nothing where saved runs expect 102")) << Lines(removed);
}

}  // namespace
