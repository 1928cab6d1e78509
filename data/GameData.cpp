/*
 * Answers questions about the loaded cards, monsters and tower levels, and builds endless wave
 * groups and gift offers from random draws. GameDataLoader fills the object; the lookups then scan
 * its lists and hand out raw pointers to records the database owns, so those pointers live no
 * longer than it does. Weapon queries by tier, rarity, name and deployment all go through
 * GetWeaponsOfTier and share its exclusions. The tower level getters read the profile through
 * SaveManager and the run through the runTowerLevels hook, and merge both in Combine.
 */
#include "data/GameData.h"

#include <algorithm>

#include "data/ClientStaticConfig.h"
#include "data/DataReader.h"
#include "data/GameDataLoader.h"
#include "data/RandomSource.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/services/Assets.h"
#include "engine/services/NumberText.h"
#include "framework/MatchSettings.h"

void AIWeaponConfig::Read(DataReader& r) {
  r.Field("CardNumber", CardNumber);
  r.Field("WeaponIds", WeaponIds);
}

engine::Result<GameData> GameData::LoadFromAsset(const nlohmann::json& json) {
  GameData db;
  const engine::Status status = GameDataLoader(db).Load(json, Path() + ".json");
  if (!status) return engine::Result<GameData>::Fail(status.error());
  // Moving the database keeps the raw pointers in its lists valid, because the records are heap
  // objects held by unique_ptr and only the owning vectors change hands.
  return engine::Result<GameData>::Ok(std::move(db));
}

engine::Result<GameData> GameData::LoadFromPath(std::string_view path) {
  const auto text = engine::Assets::LoadDataAsset(path);
  if (!text) return engine::Result<GameData>::Fail("Data asset not found: " + std::string(path));
  engine::Result<nlohmann::json> doc = engine::json_detail::Parse(*text);
  if (!doc) {
    // Logged here because parsing fails before GameDataLoader, which logs its own faults, gets to
    // run.
    engine::log::Error("{}.json: {}", path, doc.error());
    return engine::Result<GameData>::Fail(doc.error());
  }
  GameData db;
  const engine::Status status = GameDataLoader(db).Load(doc.value(), std::string(path) + ".json");
  if (!status) return engine::Result<GameData>::Fail(status.error());
  return engine::Result<GameData>::Ok(std::move(db));
}

RandomSource& GameData::random() const { return random_ ? *random_ : RandomSource::Global(); }

std::vector<WeaponCard*> GameData::GetWeaponsOfTier(int tier, bool unlockedOnly) const {
  std::vector<WeaponCard*> out;
  for (WeaponCard* w : AllWeapon) {
    // Money weapons are dropped at any tier, and so never come out of the rarity, name and
    // deployment queries built on this one; FindWeapon and FindCardsByName still return them.
    if (w->Level() != tier || w->WeaponType == WeaponType::Money) continue;
    if (unlockedOnly && w->IsLock()) continue;
    out.push_back(w);
  }
  return out;
}

std::vector<WeaponCard*> GameData::GetWeaponsOfRarity(int rarity, bool unlockedOnly) const {
  std::vector<WeaponCard*> out = GetWeaponsOfTier(1, unlockedOnly);
  std::erase_if(out, [rarity](const WeaponCard* w) { return w->Rarity != rarity; });
  return out;
}

WeaponCard* GameData::GetWeaponByName(std::string_view name) const {
  for (WeaponCard* w : GetWeaponsOfTier(1, false)) {
    if (w->ItemName == name) return w;
  }
  return nullptr;
}

WeaponCard* GameData::GetWeaponByType(WeaponType type) const {
  // A negative enum value turns into a huge index, so the one bound check covers both ends.
  const auto i = static_cast<size_t>(type);
  return i < weaponByType_.size() ? weaponByType_[i] : nullptr;
}

std::vector<WeaponCard*> GameData::GetEquipedWeapons() const {
  std::vector<WeaponCard*> out = GetWeaponsOfTier(1, false);
  std::erase_if(out, [](const WeaponCard* w) { return !w->IsEquiped(); });
  return out;
}

std::vector<CardBase*> GameData::FindCardsByName(int kind, std::string_view name) const {
  std::vector<CardBase*> out;
  auto collect = [&](const auto& cards) {
    for (auto* c : cards) {
      if (c->ItemName == name) out.push_back(c);
    }
  };
  if (kind == 0) collect(AllWeapon);
  else if (kind == 1) collect(AllProp);
  else if (kind == 2) collect(AllLevelUpCards);
  return out;
}

EquipCard* GameData::GetCardByNumber(int cardNumber) const {
  if (WeaponCard* w = FindWeapon(cardNumber)) return w;
  for (EquipCard* e : AllEquips) {
    if (e->CardNumber == cardNumber) return e;
  }
  return nullptr;
}

WeaponCard* GameData::FindWeapon(int cardNumber) const {
  for (WeaponCard* w : AllWeapon) {
    if (w->CardNumber == cardNumber) return w;
  }
  return nullptr;
}

PropCard* GameData::FindProp(int cardNumber) const {
  for (PropCard* p : AllProp) {
    if (p->CardNumber == cardNumber) return p;
  }
  return nullptr;
}

MonsterSettings* GameData::FindMonster(int number) const {
  // 0 stands for no monster. The search runs over the owned monsters_, not AllMonsters, so a
  // monster that the document's list leaves out can still be found and linked by the loader.
  if (number == 0) return nullptr;
  for (const auto& m : monsters_) {
    if (m->Nubmer == number) return m.get();
  }
  return nullptr;
}

std::vector<CharacterCard*> GameData::GetLockedCharacters() const {
  std::vector<CharacterCard*> out;
  for (CharacterCard* c : AllCharacter) {
    if (c->IsLock()) out.push_back(c);
  }
  return out;
}

int GameData::GetTopUnlockedDifficulty() const {
  // Testing before the decrement lets the unsigned index reach 0 without wrapping. Locked entries
  // below an open one do not matter: with 0, 1 and 3 open and 2 locked the result is 3.
  for (size_t i = AllDifficulty.size(); i-- > 0;) {
    if (!AllDifficulty[i]->IsLock()) return static_cast<int>(i);
  }
  return 0;
}

engine::Color GameData::GetLevelColor(int tier, float alpha) const {
  engine::Color c = engine::Color::White();
  // A tier outside the list takes the colour of entry 0, and an empty list gives white; the
  // authored alpha is replaced in each case.
  if (tier >= 0 && tier < static_cast<int>(LevelTextColors.size())) c = LevelTextColors[tier];
  else if (!LevelTextColors.empty()) c = LevelTextColors[0];
  c.a = alpha;
  return c;
}

bool GameData::IsCardAllowed(int kind, int cardNumber) const {
  if (MatchSettings::mode != GameMode::Live) return true;
  const std::string* limits = kind == 0 ? &LimitWeaponIds : kind == 1 ? &LimitPropIds : kind == 2 ? &LimitUpgradeIds : nullptr;
  if (!limits) return true;
  // With "20001,20005" and card 20005 the first part does not match and is cut off with its comma;
  // the second has no comma, so substr takes the whole rest and the match returns false. A part
  // that is no number is skipped.
  std::string_view rest = *limits;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    int n = 0;
    if (engine::ParseNumber(part, n) && n == cardNumber) return false;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return true;
}

std::optional<size_t> GameData::TowerWeaponIndex(int cardNumber) {
  for (size_t i = WeaponsList.size(); i-- > 0;) {
    if (WeaponsList[i] == cardNumber) return i;
  }
  engine::log::Warn("Weapon {} is not a tower weapon; its tower levels are not read or written", cardNumber);
  return std::nullopt;
}

namespace {

const std::vector<int>* ProfileLevels(std::vector<int> PlayerSave::*levels) {
  SaveManager* saves = SaveManager::Instance();
  return saves ? &(saves->state.*levels) : nullptr;
}

// A missing array and an index past its end both read as level 0, so short arrays need no padding
// first.
int LevelAt(const std::vector<int>* levels, size_t index) {
  return levels && index < levels->size() ? (*levels)[index] : 0;
}

GameData::RunTowerLevels RunLevels() {
  return GameData::runTowerLevels ? GameData::runTowerLevels() : GameData::RunTowerLevels{};
}

int Combine(int profile, int run, int source) {
  switch (source) {
    case 0: return profile + run;
    case 1: return profile;
    case 2: return run;
    default: return 0;
  }
}

}  // namespace

int GameData::GetMinerLevel(int index, int source) const {
  if (index < 0 || source < 0 || source > 2) return 0;
  const auto i = static_cast<size_t>(index);
  const int profile = source == 2 ? 0 : LevelAt(ProfileLevels(&PlayerSave::MinerLevels), i);
  // RunLevels returns a temporary, but only the pointer in it is used; the vector it points to
  // must outlive this call. For profile 3 and run 2, source 0 gives 5, source 1 gives 3 and source
  // 2 gives 2.
  const int run = source == 1 ? 0 : LevelAt(RunLevels().miner, i);
  return Combine(profile, run, source);
}

int GameData::GetHomeLevel(int index, int source) const {
  if (index < 0 || source < 0 || source > 2) return 0;
  const auto i = static_cast<size_t>(index);
  const int profile = source == 2 ? 0 : LevelAt(ProfileLevels(&PlayerSave::HomeLevels), i);
  const int run = source == 1 ? 0 : LevelAt(RunLevels().home, i);
  return Combine(profile, run, source);
}

std::array<int, 4> GameData::GetWeaponLevels(int cardNumber, int source) const {
  std::array<int, 4> levels{};
  if (source < 0 || source > 2) return levels;
  const std::optional<size_t> p = TowerWeaponIndex(cardNumber);
  if (!p) return levels;
  const std::vector<int>* profile = source == 2 ? nullptr : ProfileLevels(&PlayerSave::WeaponLevels);
  const std::vector<int>* run = source == 1 ? nullptr : RunLevels().weapon;
  for (size_t j = 0; j < levels.size(); ++j) {
    // Each tower weapon takes four consecutive entries: 20044 is at position 2, so its levels are
    // entries 8 to 11.
    levels[j] = Combine(LevelAt(profile, 4 * *p + j), LevelAt(run, 4 * *p + j), source);
  }
  return levels;
}

std::vector<WaveGroupData> GameData::BuildEndlessGroups(int wave, int waveTimeSeconds) const {
  std::vector<WaveGroupData> out;
  if (wave <= 0) return out;
  // One group per five waves, rounded: wave 2 gives 0.4 and so none, wave 3 gives 0.6 and so one,
  // wave 10 gives two.
  const int c = engine::math::RoundToInt(static_cast<float>(wave) / 5.f);
  if (c < 1) return out;
  if (EndlessGroups.empty() || EndlessUnitGroups.empty() || EndlessEnemy.empty()) {
    LOG_ERROR_LIMITED("Endless wave {} has no groups: EndlessGroups, EndlessUnitGroups and EndlessEnemy must not be empty",
                      wave);
    return out;
  }
  RandomSource& rnd = random();
  out.reserve(static_cast<size_t>(c));
  for (int i = 0; i < c; ++i) {
    WaveGroupData g = EndlessGroups[rnd.Range(0, static_cast<int>(EndlessGroups.size()))].Clone();
    // The starts lie (waveTimeSeconds - 10) / wave apart: wave 10 with 60 seconds has c = 2 and
    // starts its groups at 1 and 6.
    g.spawn_timing = engine::math::TruncToInt(static_cast<float>(waveTimeSeconds - 10) / static_cast<float>(wave) *
                                                  static_cast<float>(i) + 1.f);
    const float a = rnd.Value();
    // Both values are drawn every time, but the area draw below happens only for b up to 0.5.
    // Reordering the draws changes which groups a given random sequence yields.
    const float b = rnd.Value();
    g.spawn_edge_of_map = a > 0.5f;
    g.area = b > 0.5f ? -1 : rnd.Range(200, 300);
    g.repeating_interval = rnd.Range(6, 8);
    WaveUnitData u = EndlessUnitGroups[rnd.Range(0, static_cast<int>(EndlessUnitGroups.size()))];
    // u is a copy, so the counts and the monster set here do not reach the EndlessUnitGroups
    // template. Wave 10 has c = 2 and so asks for 3 to 5 units.
    u.min_number = c + 1;
    u.max_number = 2 * c + 1;
    u.UnitData = EndlessEnemy[rnd.Range(0, static_cast<int>(EndlessEnemy.size()))];
    u.UnitDataNumber = u.UnitData->Nubmer;
    g.wave_units_data.push_back(std::move(u));
    out.push_back(std::move(g));
  }
  return out;
}

void GameData::TryOfferGift(int giftId, std::function<void()> onSuccess) const {
  if (GetLockedCharacters().empty()) return;
  const GiftConfig* gift = SaveManager::GetGiftConfig(giftId);
  if (!gift) {
    engine::log::Warn("No gift offer {} in the configuration; nothing is offered", giftId);
    return;
  }
  if (gift->Rate < random().Range(0, 100)) return;
  if (!giftPresenter) {
    engine::log::Warn("Gift offer {} cannot be shown: no gift menu is installed", giftId);
    return;
  }
  const int id = gift->Id;
  giftPresenter(*gift, [id, onSuccess = std::move(onSuccess)](int result) {
    if (result != 1) return;
    // Looked up again: the configuration may have been replaced while the menu was open.
    const GiftConfig* accepted = SaveManager::GetGiftConfig(id);
    if (!accepted) return;
    if (SaveManager* saves = SaveManager::Instance()) saves->AddGiftGoods(*accepted, 0);
    if (onSuccess) onSuccess();
  });
}

void GameData::ResetCards() {
  for (auto it = AllProp.rbegin(); it != AllProp.rend(); ++it) (*it)->ReleaseCachedAssets();
  for (auto it = AllWeapon.rbegin(); it != AllWeapon.rend(); ++it) (*it)->ReleaseCachedAssets();
}
