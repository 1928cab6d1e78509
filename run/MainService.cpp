/*
 * Drives a run from wave to wave: it resets state when a wave starts, pays harvest and end-of-wave
 * stats when the timer runs out, and then opens the shop or reports the result. Static run events
 * and unit death listeners feed it, while much of the work on players, map and HUD goes out
 * through the optional callbacks in `links`. Stat changes only mark state as dirty, and the late
 * update rebuilds it once per frame. The `WaveEnded`, `RunLost` and `LiveRunWon` flags decide
 * whether a later death still pays out and whether a shop may open.
 */
#include "run/MainService.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "ads/ADBuyUI.h"
#include "combat/arena/ArenaHost.h"
#include "ads/AdShowService.h"
#include "combat/arena/ArenaStats.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/PlayerBody.h"
#include "combat/arena/SpawnZone.h"
#include "combat/arena/StructureTemplates.h"
#include "combat/arena/Structure.h"
#include "combat/arena/WeaponBase.h"
#include "combat/arena/WeaponStats.h"
#include "combat/arena/WeaponStatsRecords.h"
#include "combat/units/PlayerEntry.h"
#include "combat/units/RunEvents.h"
#include "combat/units/RunStatCatalog.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "data/ClientStaticConfig.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/ItemService.h"
#include "data/LocalPrefs.h"
#include "data/PropCard.h"
#include "data/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "framework/StartupHooks.h"
#include "framework/UIManagers.h"
#include "platform/AnalyticsLog.h"
#include "run/GameManager.h"
#include "run/MenuGame.h"
#include "run/PlayerController.h"
#include "run/UIMatchInfor.h"

namespace {

namespace keys {
const StatKey Pacifist{"pacifist"};
const StatKey HarvestingGrowth{"harvesting_growth"};
const StatKey GainPctGoldStartWave{"gain_pct_gold_start_wave"};
const StatKey MapSize{"map_size"};
const StatKey StatsEndOfWave{"stats_end_of_wave"};
const StatKey TempStatsStacking{"temp_stats_stacking"};
const StatKey EnemyGoldDrops{"enemy_gold_drops"};
const StatKey NeutralGoldDrops{"neutral_gold_drops"};
const StatKey ProjectilesOnDeath{"projectiles_on_death"};
const StatKey ExplodeOnDeath{"explode_on_death"};
const StatKey DmgWhenDeathFromLuck{"dmg_when_death_from_luck"};
}  // namespace keys

constexpr const char* kItemesScene = "ItemesScene";
constexpr const char* kConsumablesScene = "ConsumablesScene";
constexpr const char* kBoxItemsScene = "BoxItemsScene";
constexpr int kMaterialsPerBucket = 30;

bool IsLive() { return MatchSettings::mode == GameMode::Live; }

// The cache scene of that name of the current wave, made when the wave has none yet.
engine::Scene* CacheScene(const char* name) {
  GameManager* manager = GameManager::Instance();
  // A service without its run controller asks the arena's host, which makes one every time.
  if (!manager) return ArenaHost::Current().CreateCacheScene(name);
  // An entry whose scene is null is passed over, so a new scene is created under the same name.
  for (const auto& [sceneName, scene] : manager->CacheScenes())
    if (sceneName == name && scene) return scene;
  return manager->CreateCacheScene(name);
}

// Every player's body, local first as the roster lists them.
template <typename F>
void ForEachPlayer(F&& f) {
  // Entries without run data are skipped, which lets the callbacks dereference RunData unchecked.
  for (const auto& entry : PlayerRoster::players)
    if (entry && entry->RunData) f(*entry);
}

}  // namespace

// --- what the lower layers call ---

void MainService::OnStructureWantedToSpawnFruit(engine::Vec2 position) {
  // The pickup callback is bound with the first fruit, and one already set is kept. It must be in
  // place before the spawn so that this fruit's pickup reaches OnLootPicked.
  if (!Loot.OnBooked) Loot.OnBooked = [this](PickupLoot& loot) { OnLootPicked(loot); };
  Loot.Spawn(PickupType::Food, ConsumableSprite, position, 100, 150, false);
}

void MainService::OnPlayerDied() {
  // Set before EndWave so that the WaveClosed event, whenever it arrives, finds the run lost and
  // opens no shop.
  RunLost = true;
  LiveRunWon = false;
  EndWave(false, true, false);
}

void MainService::OnLocalPlayerDead(Unit*, Unit*) { OnPlayerDied(); }

// Static, so callers need no service: without an instance or a spawner the answer is 0. Dead
// entries still in the spawner's list are not counted.
int MainService::LivingEnemyCount() {
  MainService* run = Instance();
  EntitySpawnerManager* spawner = run ? run->SpawnerManager : nullptr;
  if (!spawner) return 0;
  int living = 0;
  for (const Entity* e : spawner->GetllAllEnemies())
    if (e && !e->IsDead) ++living;
  return living;
}

// Written back to front. OnGameResumed reads the saved list in reverse too, so the queue regains
// its order: {2, 3} is saved as {3, 2} and restored as {2, 3}. Change both sides together.
std::vector<int32_t> MainService::UpgradesToSave() {
  std::vector<int32_t> out;
  if (const MainService* run = Instance()) out.assign(run->UpgradesToProcess.rbegin(), run->UpgradesToProcess.rend());
  return out;
}

// Reversed like the upgrades and undone the same way on resume. The stored ID is later used as an
// index into GameData's AllProp, so the two must keep matching.
std::vector<int32_t> MainService::BoxItemsToSave() {
  std::vector<int32_t> out;
  if (const MainService* run = Instance()) {
    for (auto it = run->BoxItems.rbegin(); it != run->BoxItems.rend(); ++it)
      if (*it) out.push_back((*it)->ID);
  }
  return out;
}

// --- dispatcher ---

void MainService::Start() {
  // Makes a second Start harmless; without it the spawn listener below would be added again.
  if (started_) return;
  started_ = true;
  UpgradesToProcess.reserve(kLevelsQueuedAhead);
  if (!SpawnerManager) {
    SpawnerManager = ArenaHost::Current().Spawner();
  }
  Hook(true);
  if (PlayerBody* body = PlayerBody::Local()) {
    const auto listener = Unit::UnitDeadListener::Bind<&MainService::OnLocalPlayerDead>(this);
    // Removing before adding keeps a single registration, since OnWaveEnter lists the same
    // listener again for each wave.
    body->RemoveUnitDead(listener);
    body->AddUnitDead(listener);
  }
  if (SpawnerManager)
    SpawnerManager->OnEntitySpawn += engine::Event<Unit*, UnitType>::DelegateType::Bind<&MainService::OnEntitySpawned>(this);
}

void MainService::OnDestroy() {
  // The run events are static and outlive this object, while the delegates are bound to `this`;
  // they have to go before the object does.
  Hook(false);
  // The instance is cleared only if it is this object, so destroying another service leaves the
  // current one registered.
  if (instance_.get() == this) instance_.reset();
  BehaviourBase::OnDestroy();
}

// Adds or removes the run event handlers as one set. The `hooked_` check makes repeated calls in
// the same direction do nothing, so no handler is listed twice. A handler added to one branch
// needs its counterpart in the other.
void MainService::Hook(bool on) {
  if (on == hooked_) return;
  hooked_ = on;
  const auto levelUp = RunEvents::VoidEvent::DelegateType::Bind<&MainService::OnLevelUp>(this);
  const auto waveClosed = RunEvents::VoidEvent::DelegateType::Bind<&MainService::OpenShopUnlessLastWave>(this);
  const auto materials = RunEvents::IntEvent::DelegateType::Bind<&MainService::OnMaterialsChanged>(this);
  // One delegate serves both BonusStatChanged and StatChanged: temporary and lasting changes dirty
  // the same derived stats.
  const auto stat = RunEvents::StatChangedEvent::DelegateType::Bind<&MainService::OnStatChanged>(this);
  const auto rebirth = RunEvents::RebirthOfferEvent::DelegateType::Bind<&MainService::OnRebirthOffer>(this);
  const auto card = RunEvents::CardChangedEvent::DelegateType::Bind<&MainService::OnCardChanged>(this);
  if (on) {
    RunEvents::LevelUp += levelUp;
    RunEvents::WaveClosed += waveClosed;
    RunEvents::MaterialsChanged += materials;
    RunEvents::BonusStatChanged += stat;
    RunEvents::StatChanged += stat;
    RunEvents::RebirthOffer += rebirth;
    RunEvents::CardChanged += card;
  } else {
    RunEvents::LevelUp.Remove(levelUp);
    RunEvents::WaveClosed.Remove(waveClosed);
    RunEvents::MaterialsChanged.Remove(materials);
    RunEvents::BonusStatChanged.Remove(stat);
    RunEvents::StatChanged.Remove(stat);
    RunEvents::RebirthOffer.Remove(rebirth);
    RunEvents::CardChanged.Remove(card);
  }
}

void MainService::OnUpdate() {
  const float dt = engine::Time::deltaTime();
  Loot.Drive();
  if (links.screenShake) links.screenShake(dt);
  // Runs in any match state, unlike the Live tick below, which waits for Playing.
  TempStatsStackingTick(dt);
  if (GameManager::GetMatchState() == MatchState::Playing) LiveModeTick(dt);
}

// Applies the frame's collected changes after the updates have run. Ten stat changes in one frame
// cost one reload, but derived values may lag behind the run data until this point.
void MainService::OnLateUpdate() {
  if (GameManager::GetMatchState() == MatchState::Playing) KeepUnitsInArena();
  if (statsDirty_) ReloadStats();
  // Indexed with the size read at each step, so the loop stays valid if a refresh appends another
  // player to the list.
  for (size_t i = 0; i < dirtyOthers_.size(); ++i) RefreshOtherPlayer(*dirtyOthers_[i]);
  dirtyOthers_.clear();
}

// Pulls living enemies and players back inside the spawn zone, less a margin. The position is
// written only when it changed, which leaves units already inside untouched.
void MainService::KeepUnitsInArena() {
  const SpawnZone* zone = SpawnZone::Instance();
  if (!zone) return;
  const auto keep = [zone](Entity& unit) {
    if (unit.IsDead) return;
    engine::Transform& t = unit.transform();
    const engine::Vec2 at = t.position();
    const engine::Vec2 inside = zone->KeepInside(at, kArenaEdgeMargin);
    if (inside != at) t.SetPosition(inside);
  };
  if (SpawnerManager) {
    for (Entity* enemy : SpawnerManager->GetllAllEnemies())
      if (enemy) keep(*enemy);
  }
  for (const auto& entry : PlayerRoster::players)
    if (entry && entry->Controller) keep(*entry->Controller);
}

// --- waves ---

void MainService::ClearPendingPropCards() {
  // Boxes left unopened are sold at their recycle value for the current wave index. The list is
  // emptied even if the refund could not be made, so old boxes never carry over into the wave.
  PlayerRunData* mine = PlayerRunData::Mine();
  const ItemService* items = ItemService::Instance();
  if (mine && items) {
    for (const PropCard* card : BoxItems)
      if (card) mine->AddMaterials(items->GetRecycleValue(PlayerRunData::WaveIndex, card->CardPrice(), false, true));
  } else if (!BoxItems.empty()) {
    engine::log::Error("run service: {} unopened boxes are not refunded (no run data or item service)", BoxItems.size());
  }
  BoxItems.clear();
}

// Prepares a wave in a fixed order: settle leftovers, fetch the cache scenes, reset per-wave state
// for the players, then apply the local player's map size and starting gold. The part after the
// run data check is skipped when there is no local run data.
void MainService::OnWaveEnter() {
  // Comes first so that the refund is settled before the percentage gain further down reads
  // Materials.
  ClearPendingPropCards();
  ItemesCacheScene = CacheScene(kItemesScene);
  ConsumablesCacheScene = CacheScene(kConsumablesScene);
  BoxItemsCacheScene = CacheScene(kBoxItemsScene);
  Loot.CacheScene = ConsumablesCacheScene;
  if (links.setBankPageState) links.setBankPageState(1);
  PlayerRunData* mine = PlayerRunData::Mine();
  IsHordeWave = mine && mine->IsEliteWave(EliteWaveKind::HORDE);
  ForEachPlayer([](PlayerEntry& p) {
    // Cleared ahead of the recompute, so the linked stats are worked out without the last wave's
    // temporary bonuses.
    p.RunData->Bonus.Clear();
    p.RunData->Linked.Recompute();
    p.RunData->ResetConsumableStatCounters();
  });
  WaveEnded = false;
  LiveHarvestTimer = 0.f;
  LiveCircleTime = 0.f;
  BossKills = 0;
  TempStatsTimer = kTempStatsPeriod;
  if (!mine) {
    engine::log::Error("run service: a wave starts without the local player's run data");
    return;
  }
  // Only ever switched on here; it lets OnMaterialsChanged ignore material changes while no link
  // depends on them.
  if (mine->Linked.DependsOnMaterials) LinksScaleWithMaterials = true;

  // A map_size stat of 20 gives 1.2, or 5.2 in Live mode.
  const float size = (IsLive() ? 5.f : 1.f) + mine->GetStat(keys::MapSize) / 100.f;
  if (links.setMapSize) links.setMapSize(size);
  if (CameraBounds) {
    CameraBounds->SetLocalScale({size, size});
    const engine::Vec2 s = CameraBounds->localScale();
    // The camera bounds never shrink below 1 on either axis, even if the map does: a size of 0.8
    // scales the map to 0.8 but leaves the bounds at 1.
    CameraBounds->SetLocalScale({std::max(1.f, s.x), std::max(1.f, s.y)});
  }

  const int pct = mine->GetInt(keys::GainPctGoldStartWave);
  if (pct >= 1 && PlayerRunData::WaveIndex < PlayerRunData::MaxWave) {
    // Multiplied in 64 bits so a large stock cannot overflow, then divided with the fraction
    // dropped: 15 percent of 250 is 37.
    const int64_t gain = static_cast<int64_t>(mine->Materials) * pct / 100;
    mine->AddMaterials(static_cast<int>(std::clamp<int64_t>(gain, INT32_MIN, INT32_MAX)));
  }

  // The local player's death ends the run; listed once whatever the number of waves.
  if (PlayerBody* body = PlayerBody::Local()) {
    const auto listener = Unit::UnitDeadListener::Bind<&MainService::OnLocalPlayerDead>(this);
    body->RemoveUnitDead(listener);
    body->AddUnitDead(listener);
  }
}

// Closes a wave that ran its full time. Temporary bonuses are cleared before the payouts and again
// after EndWave, so those picked up during the wave are gone before the payouts and those added in
// between do not remain.
void MainService::OnWaveTimerTimeout() {
  ForEachPlayer([](PlayerEntry& p) { p.RunData->Bonus.Clear(); });
  const bool last = IsLastWave();
  ForEachPlayer([](PlayerEntry& p) {
    PlayerRunData& data = *p.RunData;
    if (const auto* list = data.GetList<EffectList<StatEffect>>(keys::StatsEndOfWave)) {
      // The size is read at every step: a stat handler may change the list.
      for (size_t i = 0; i < list->size(); ++i) data.AddStat((*list)[i]->Key, (*list)[i]->value);
    }
    if (const auto* list = data.GetList<EffectList<ConvertStatEffect>>(StatKeys::ConvertStatsEndOfWave))
      GameUtils::ApplyConvertStatEffects<RunEvents>(data, *list, true);
  });
  // Has to precede EndWave, whose room cleanup would take away the living enemies that the
  // pacifist share counts.
  ApplyHarvesting();
  EndWave(last, false, false);
  if (last) PlayRandom(RunWonSounds, -0.05f, true);
  ForEachPlayer([](PlayerEntry& p) { p.RunData->Bonus.Clear(); });
}

// Pays the local player's harvest at the end of a timed wave and, in Live mode, at each harvest
// period. With harvesting 12, pacifist 50 and 8 enemies left, the share is 50 * 8 / 100 = 4 and
// the payout 16; in a horde wave the share is halved to 2 and the payout is 14.
void MainService::ApplyHarvesting() {
  PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) return;
  const float h = mine->GetStat(RunStats::Harvesting);
  const int p = mine->GetInt(keys::Pacifist);
  if (h != 0.f || p != 0) {
    // Enemies the spawner removed for performance still count as spared, so that removal costs the
    // player nothing.
    int n = SpawnerManager ? SpawnerManager->EnemiesRemovedForPerf : 0;
    n += LivingEnemyCount();
    int q = GameUtils::ConvertToInt(static_cast<float>(static_cast<int64_t>(p) * n) / 100.f);
    if (IsHordeWave) q /= 2;
    const int amount = engine::math::TruncToInt(h + static_cast<float>(q));
    mine->AddMaterials(amount);
    if (links.showHarvestTip) {
      const PlayerBody* body = PlayerBody::Local();
      links.showHarvestTip(amount, body ? body->transform().position() : engine::Vec2{});
    }
    if (h != 0.f) StartRoutine(HarvestingGrowthRoutine());
  }
  // Outside the condition above: the base 10 plus the silver stat is paid even with no harvesting
  // and no pacifist stat.
  mine->AddSilver(mine->GetStat(RunStats::Silver) + 10.f);
}

// Changes the harvesting stat after a delay, so the payout that started it used the old value.
// Before MaxWave it grows, rounded up: 21 at 5 percent is 1.05, so 2 is added. From MaxWave on it
// shrinks by a tenth, also rounded up: 21 loses 3.
engine::Routine MainService::HarvestingGrowthRoutine() {
  co_await engine::WaitForSeconds{kHarvestGrowthDelay};
  // Fetched again after the wait, because the run data may have changed or gone while the routine
  // slept.
  PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) co_return;
  const float h = mine->GetStat(RunStats::Harvesting);
  if (PlayerRunData::WaveIndex < PlayerRunData::MaxWave) {
    const float growth = static_cast<float>(mine->GetInt(keys::HarvestingGrowth));
    const int g = static_cast<int>(std::ceil(h * growth / 100.f));
    if (g > 0) mine->AddStat(RunStats::Harvesting, g);
  } else {
    mine->ReduceStat(RunStats::Harvesting, static_cast<int>(std::ceil(h / 10.f)));
  }
}

// Shared ending for a timeout, a death and a Live win. `lost` outranks the other two; with no flag
// set the wave was merely survived, which updates the difficulty record but reports no finish.
void MainService::EndWave(bool won, bool lost, bool liveWon) {
  if (lost) {
    if (links.gameFinish) links.gameFinish(false);
    PlayRandom(RunLostSounds, -0.05f, true);
  } else {
    if ((won || liveWon) && links.gameFinish) links.gameFinish(true);
    if (const DifficultyCard* difficulty = PlayerRunData::Difficulty) {
      const int level = difficulty->Level();
      const int reached = PlayerRunData::WaveIndex + 1;
      const LocalPrefs& prefs = LocalPrefs::Instance();
      // The record only rises, so replaying early waves cannot lower it. Wave indices start at 0,
      // hence the stored number is the index plus one.
      if (reached > prefs.GetDifficultyMaxLevel(level)) prefs.SetDifficultyMaxLevel(level, reached);
    }
  }
  const int wave = PlayerRunData::WaveIndex;
  // In endless mode elite waves are planned again at every tenth wave from MaxWave on. With
  // MaxWave 20 that happens at wave indices 19, 29 and so on.
  if (PlayerRunData::IsEndless && (wave + 1) % 10 == 0 && wave + 1 >= PlayerRunData::MaxWave) {
    if (PlayerRunData* mine = PlayerRunData::Mine()) mine->PlanEliteWaves(wave, 0.f);
  }
  PlayRandom(EndWaveSounds, 0.f, false);

  // Set before the cleanup so that an enemy death raised by it yields no loot, experience or death
  // effects in HandleEnemyDeath.
  WaveEnded = true;
  PlayerBody* local = PlayerBody::Local();
  if (links.cleanUpPlayer) {
    if (local) links.cleanUpPlayer(*local);
    for (const auto& entry : PlayerRoster::players) {
      if (!entry || entry->IsLocalPlayer()) continue;
      PlayerBody* other = PlayerBody::Of(entry.get());
      if (other && other->IsSimulatedPlayer()) links.cleanUpPlayer(*other);
    }
  }
  if (links.cleanUpWaveRoom) links.cleanUpWaveRoom();
  if (SpawnerManager) SpawnerManager->CleanUpRoom();
  Loot.AttractAtWaveEnd({}, local ? &local->transform() : nullptr, IsLive());
}

// A normal run ends with the last entry of the difficulty's LevelTime: 20 entries make index 19
// the last wave. Endless runs have no such end, but Live mode also stops at index 2, its third
// wave.
bool MainService::IsLastWave() const {
  const DifficultyCard* difficulty = PlayerRunData::Difficulty;
  const bool normal = difficulty && !PlayerRunData::IsEndless &&
                      PlayerRunData::WaveIndex + 1 == static_cast<int>(difficulty->LevelTime.size());
  return IsLive() ? normal || PlayerRunData::WaveIndex == 2 : normal;
}

void MainService::OpenShopUnlessLastWave() {
  // A finished run goes no further than this, whichever way it ended, so a late WaveClosed event
  // cannot open a shop over the result.
  if (RunLost || LiveRunWon || IsLastWave()) return;
  OpenBetweenWaveShop();
  if (PlayerBody* body = PlayerBody::Local()) body->CanMove = true;
}

void MainService::OpenBetweenWaveShop() {
  if (links.setBankSliderState) links.setBankSliderState(0);
  // Cleared once a between-wave shop opens, so that a later OnGameResumed is no longer held back
  // by the check for a run loaded from a save.
  PlayerRunData::LoadedFromSave = false;
  if (links.openBackpackShop) links.openBackpackShop();
  else engine::log::Warn("run service: no backpack shop to open between waves");
}

void MainService::OnGameResumed() {
  BoxItemsCacheScene = CacheScene(kBoxItemsScene);
  if (PlayerBody* body = PlayerBody::Local(); body && links.resumedGameSetStats) links.resumedGameSetStats(*body);
  // The run data's own record is a new one after the restore: the stored run is what was left.
  const SaveManager* saves = SaveManager::Instance();
  const GameSave* save = saves ? saves->GameSaveData.get() : nullptr;
  if (save) {
    const GameData* db = GameData::Instance();
    BoxItems.clear();
    for (auto it = save->BoxItems.rbegin(); it != save->BoxItems.rend(); ++it) {
      // A saved id is checked for range and for a null entry before use, since the database may
      // not match the save. A bad id costs that one box, not the whole restore.
      if (db && *it >= 0 && static_cast<size_t>(*it) < db->AllProp.size() && db->AllProp[static_cast<size_t>(*it)])
        BoxItems.push_back(db->AllProp[static_cast<size_t>(*it)]);
      else
        engine::log::Error("run save: box prop {} is not in the database; skipped", *it);
    }
    UpgradesToProcess.assign(save->UpgradesToProcess.rbegin(), save->UpgradesToProcess.rend());
  } else {
    engine::log::Error("run service: a resumed run has no run save; the boxes and upgrades are empty");
  }
  // A run resumed from the lobby goes back to the shop it was left in, which the run controller
  // opens next with the saved row; a between-wave shop opened here would count the wave again and
  // roll a new row over the saved one.
  if (PlayerRunData::LoadedFromSave) return;
  OpenShopUnlessLastWave();
}

void MainService::ClearCache() { Loot.ClearCache(); }

// Adds one stack of the stacking effects to each player's temporary bonuses whenever the timer
// runs out. Those bonuses are cleared at wave start and at timeout, so the stacks do not build up
// across waves.
void MainService::TempStatsStackingTick(float dt) {
  TempStatsTimer -= dt;
  if (TempStatsTimer > 0.f) return;
  ForEachPlayer([](PlayerEntry& p) {
    PlayerRunData& data = *p.RunData;
    if (const auto* list = data.GetList<EffectList<StatEffect>>(keys::TempStatsStacking)) {
      for (size_t i = 0; i < list->size(); ++i) data.Bonus.Add((*list)[i]->Key, (*list)[i]->value);
    }
  });
  // Restarted at the full period instead of carrying the remainder over, so one long frame gives
  // one stack, not several.
  TempStatsTimer = kTempStatsPeriod;
}

// Counts the harvest period and the shrinking circle, both reset in OnWaveEnter. Each harvest goes
// through ApplyHarvesting, so it also pays silver and starts stat growth in the middle of a wave.
void MainService::LiveModeTick(float dt) {
  if (!IsLive()) return;
  LiveHarvestTimer += dt;
  if (LiveHarvestTimer >= kLiveHarvestPeriod) {
    LiveHarvestTimer = 0.f;
    ApplyHarvesting();
    if (links.growSimulatedPlayer) {
      for (const auto& entry : PlayerRoster::players) {
        if (!entry || entry->IsLocalPlayer()) continue;
        PlayerBody* other = PlayerBody::Of(entry.get());
        if (other && other->IsSimulatedPlayer()) links.growSimulatedPlayer(*other);
      }
    }
  }
  LiveCircleTime += dt;
  // Passes the share of time left: 1 at the start of the wave, 0.5 at half of kLiveCircleSeconds
  // and 0 when it is used up.
  if (links.setLiveCircleSize) links.setLiveCircleSize((kLiveCircleSeconds - LiveCircleTime) / kLiveCircleSeconds);
}

engine::Routine MainService::SpawnUI() {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("run service: no menu manager; the run HUD is not shown");
    co_return;
  }
  // Shared between the routine and the menu callback, so the flag stays valid whichever of them
  // finishes last and works even if the callback fires before the wait begins.
  auto loaded = std::make_shared<bool>(false);
  menus->PushMenu<MenuGame>(MenuId::MenuGame, [this, loaded](MenuGame*) {
    *loaded = true;
    if (links.onMenuGameLoaded) links.onMenuGameLoaded();
  });
  engine::WaitUntil untilLoaded{[loaded] { return *loaded; }};
  co_await untilLoaded;
}

// An index outside the table gives an empty view instead of an error; OnValueChangeSwitchMap
// passes that on as a request to remove the map.
std::string_view MainService::MapAddress(int index) {
  static constexpr std::string_view kMaps[] = {"Map_Base", "Map_01", "Map_02", "Map_03", "Map_04", "Map_05"};
  return index >= 0 && index < static_cast<int>(std::size(kMaps)) ? kMaps[index] : std::string_view{};
}

void MainService::OnValueChangeSwitchMap(int index) {
  const std::string_view address = MapAddress(index);
  if (address.empty()) engine::log::Warn("map switch: index {} names no map; the current map is only removed", index);
  if (links.switchMap) links.switchMap(address);
}

void MainService::PlayRandom(const std::vector<AudioManager::Clip>& clips, float volumeOffset, bool force) {
  // RandomElement needs something to pick from, so an empty clip list plays nothing.
  if (clips.empty()) return;
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  audio->Play2D(GameUtils::RandomElement(clips), volumeOffset, 0.f, force);
}

// --- stats ---

void MainService::MarkStatsDirty() {
  // Dropped at once rather than at the late update, so a death later in this frame builds its
  // projectiles from the new stats.
  DeathProjectileStats.clear();
  statsDirty_ = true;
}

void MainService::ReloadStats() {
  // Lowered before the work starts: a stat change raised during the reload sets it again and is
  // handled by the next late update instead of being lost.
  statsDirty_ = false;
  ++reloadCount_;
  PlayerBody* body = PlayerBody::Local();
  if (body && links.updatePlayerStats) links.updatePlayerStats(*body);
  // Sits between the player's own stats and the weapons, so InitWeaponStats runs on refreshed
  // linked values.
  if (PlayerRunData* mine = PlayerRunData::Mine()) mine->Linked.Recompute();
  if (body) {
    for (size_t i = body->CurrentWeapons.size(); i-- > 0;)
      if (WeaponBase* w = body->CurrentWeapons[i]) w->InitWeaponStats(body, false);
  }
  if (SpawnerManager) {
    auto& structures = SpawnerManager->StructuresList();
    for (size_t i = structures.size(); i-- > 0;) {
      // The index is checked again because reloading one structure may shorten the list under the
      // loop.
      Structure* s = i < structures.size() ? structures[i].get() : nullptr;
      if (s && !s->IsDead) s->ReloadData();
    }
  }
  // Cleared a second time, since a record cached while the reload was under way could hold
  // half-updated stats.
  DeathProjectileStats.clear();
}

// The reload for a player other than the local one: the same order of body, links and weapons, but
// without structures and death projectiles, which belong to the local player's reload.
void MainService::RefreshOtherPlayer(PlayerRunData& data) {
  PlayerBody* body = dynamic_cast<PlayerBody*>(data.GetController());
  if (body && links.updatePlayerStats) links.updatePlayerStats(*body);
  data.Linked.Recompute();
  if (body) {
    for (WeaponBase* w : body->CurrentWeapons)
      if (w) w->InitWeaponStats(body, false);
  }
}

void MainService::OnStatChanged(PlayerRunData& data, StatKey, int) {
  if (&data == PlayerRunData::Mine()) {
    MarkStatsDirty();
    return;
  }
  // Each player is listed once however many stats changed. The list holds plain pointers, so the
  // run data must stay alive until the late update empties it.
  if (std::find(dirtyOthers_.begin(), dirtyOthers_.end(), &data) == dirtyOthers_.end()) dirtyOthers_.push_back(&data);
}

void MainService::OnMaterialsChanged(int total) {
  if (!LinksScaleWithMaterials) return;
  // Material-linked stats are rebuilt only when the total crosses into another bucket: going from
  // 31 to 59 stays in bucket 1, while 60 moves to bucket 2. This spares a full reload for each
  // coin.
  const int bucket = total / kMaterialsPerBucket;
  if (bucket == MaterialsBucket) return;
  MarkStatsDirty();
  MaterialsBucket = bucket;
}

void MainService::OnLevelUp() {
  if (AudioManager* audio = AudioManager::Instance(); audio && LevelupClip) audio->Play2D(LevelupClip, 0.f, 0.f, true);
  // Queues the level reached, one entry per level-up event, so several in one wave remain separate
  // upgrades.
  if (const PlayerRunData* mine = PlayerRunData::Mine()) UpgradesToProcess.push_back(mine->Level);
}

void MainService::RecomputeAllLinkedStats() {
  ForEachPlayer([](PlayerEntry& p) { p.RunData->Linked.Recompute(); });
}

// --- kills and loot ---

void MainService::OnEntitySpawned(Unit* unit, UnitType kind) {
  if (!unit) return;
  switch (kind) {
    case UnitType::ENEMY:
    case UnitType::BOSS:
      unit->AddUnitDead(Unit::UnitDeadListener::Bind<&MainService::HandleEnemyDeath>(this));
      RecomputeAllLinkedStats();
      break;
    case UnitType::NEUTRAL:
      unit->AddUnitDead(Unit::UnitDeadListener::Bind<&MainService::HandleNeutralDeath>(this));
      break;
    default:
      break;
  }
}

void MainService::AddAIPlayerDead() {
  if (!IsLive()) return;
  for (const auto& entry : PlayerRoster::players) {
    if (!entry || entry->IsLocalPlayer() || !entry->Controller) continue;
    // Rival players get the enemy handler, so their deaths pay like kills and reach the Live win
    // check at its end.
    entry->Controller->AddUnitDead(Unit::UnitDeadListener::Bind<&MainService::HandleEnemyDeath>(this));
  }
}

// A rival without a controller counts as dead, and with no rivals at all the answer is true. The
// caller therefore asks only after a simulated player has fallen.
bool MainService::AllOtherPlayersDead() const {
  if (!IsLive()) return false;
  for (const auto& entry : PlayerRoster::players) {
    if (!entry || entry->IsLocalPlayer()) continue;
    if (entry->Controller && !entry->Controller->IsDead) return false;
  }
  return true;
}

// Handles the death of an enemy, a boss or a rival player. Links are refreshed even after the wave
// has ended, while rewards and death effects are not given then. The Live win check stands apart
// from that condition.
void MainService::HandleEnemyDeath(Unit* unit, Unit*) {
  if (!unit) return;
  RecomputeAllLinkedStats();
  if (!WaveEnded) {
    PlayerRunData* mine = PlayerRunData::Mine();
    // The last boss.
    if (unit->IsBoss()) {
      bool lastBossDown = true;
      // With the double boss stat the first kill only raises the counter and the second completes
      // the pair. Without it a single boss is enough.
      if (mine && mine->GetInt(arena_stats::DoubleBoss) >= 1) lastBossDown = ++BossKills >= 2;
      if (lastBossDown && PlayerRunData::WaveIndex == PlayerRunData::MaxWave - 1) {
        if (PlayerRunData::IsEndless) {
          // Strength grows by 3 per ten waves, fractions dropped: at wave index 19 it is 20 / 10 *
          // 3 = 6.
          const int strength = static_cast<int>(static_cast<float>(PlayerRunData::WaveIndex + 1) / 10.f * 3.f);
          std::vector<WaveGroupData> groups;
          if (const GameData* db = GameData::Instance()) groups = db->BuildEndlessGroups(strength, 60);
          const UIMatchInfor* timer = UIMatchInfor::Instance();
          const int now = timer ? timer->GetCurrentTime() : 0;
          // The new groups are timed from the current match time, one unit apart: at time 40 three
          // groups get 40, 41 and 42. Without that offset they would keep the timings they were
          // built with.
          for (size_t i = 0; i < groups.size(); ++i) groups[i].spawn_timing = static_cast<int>(i) + now;
          if (links.addSpawnGroups) links.addSpawnGroups(std::move(groups));
        } else if (links.endWaveTimerNow) {
          links.endWaveTimerNow();
        }
      }
    }
    PlayerBody* local = PlayerBody::Local();
    if (local && links.handleStatDamages) links.handleStatDamages(*local, keys::DmgWhenDeathFromLuck);
    if (mine) {
      FireDeathProjectiles(*unit);
      mine->TriggerExplodingEffects(keys::ExplodeOnDeath, unit->transform().position());
    }
    SpawnLoot(unit, UnitType::ENEMY);
    if (StartupHooks::ReportMission) StartupHooks::ReportMission(kKillMission, 1, 0, 0);
  }
  // A Live run is won when the last simulated player falls in the last wave.
  const auto* body = dynamic_cast<const PlayerBody*>(unit);
  // The cast is null for ordinary enemies, so only a fallen simulated player can decide the run
  // here. RunLost is cleared along with the win, so the two results never stand together.
  if (body && body->IsSimulatedPlayer() && AllOtherPlayersDead() && IsLastWave()) {
    RunLost = false;
    LiveRunWon = true;
    EndWave(false, false, true);
  }
}

// Fires the local player's on-death projectiles from the place of the dead unit. An effect's value
// is its number of shots, and the computed stats are kept between deaths until a stat change
// empties the cache.
void MainService::FireDeathProjectiles(Unit& unit) {
  PlayerRunData* mine = PlayerRunData::Mine();
  const auto* list = mine ? mine->GetList<EffectList<ProjectileEffect>>(keys::ProjectilesOnDeath) : nullptr;
  if (!list || list->empty()) return;
  PlayerBody* shooter = PlayerBody::Local();
  for (size_t n = 0; n < list->size(); ++n) {
    const ProjectileEffect& effect = *(*list)[n];
    for (int i = 0; i < effect.value; ++i) {
      // A reference into the cache, so filling `stats` below also stores the record for later
      // deaths.
      std::shared_ptr<const RangedWeaponStats>& stats = DeathProjectileStats[i];
      if (!stats) {
        const auto asset = WeaponStatsAssetOf(effect.WeaponStats, WeaponStats::Kind::Ranged);
        const auto* ranged = dynamic_cast<const RangedWeaponStats*>(asset.get());
        if (!ranged) {
          engine::log::Error("projectiles on death: effect {} has no ranged stats", effect.Key.str());
          // Removes the empty slot that the lookup created. `stats` refers to that slot and is
          // invalid from here on, which is why the loop is left at once.
          DeathProjectileStats.erase(i);
          break;
        }
        // Filled while still writable and then stored as const. Clearing the cache only drops its
        // own hold, so a shot that still shares the record keeps its stats.
        std::shared_ptr<RangedWeaponStats> record = WeaponStatsRecords::TakeRanged();
        WeaponStatsCalculator::CalculateRangedStatsInto(*record, mine, ranged, -1, nullptr, nullptr, false, nullptr);
        stats = std::move(record);
      }
      WeaponStatsCalculator::SpawnProjectileFromUnit(shooter, unit, stats, effect.AutoTargetEnemy, SpawnerManager, 0.f);
    }
  }
}

void MainService::HandleNeutralDeath(Unit* unit, Unit*) {
  if (!WaveEnded && unit) SpawnLoot(unit, UnitType::NEUTRAL);
}

void MainService::SpawnLoot(Unit* unit, UnitType kind) {
  // Counts towards the local player whoever struck the blow, as neither death handler looks at the
  // killer.
  if (PlayerRunData* mine = PlayerRunData::Mine()) ++mine->KillCount;
  GrantKillExperience(unit, kind);
}

// The drop stat becomes a whole multiplier before it is applied. For an enemy with 3 coins and a
// stat of 200 the sum is 3 + 3 * 2 = 9, or 27 in Live mode. Bosses arrive here as ENEMY and use
// the same rate. The sum is kept in 64 bits and clamped on return.
int MainService::KillExperience(int coins, UnitType kind, int enemyGoldDrops, int neutralGoldDrops, bool live) {
  int64_t c = coins;
  if (kind == UnitType::ENEMY) {
    if (enemyGoldDrops >= 2) c += c * GameUtils::ConvertToInt(static_cast<float>(enemyGoldDrops) / 100.f);
  } else if (kind == UnitType::NEUTRAL) {
    c += c * GameUtils::ConvertToInt(static_cast<float>(neutralGoldDrops) / 100.f);
  }
  if (live) c *= 3;
  return static_cast<int>(std::clamp<int64_t>(c, INT32_MIN, INT32_MAX));
}

void MainService::GrantKillExperience(Unit* unit, UnitType kind) {
  PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine || !unit) return;
  // A unit without stats drops 0 coins and so grants no experience, though SpawnLoot has already
  // counted the kill.
  const int coins = unit->Stats ? unit->Stats->CoinsDropped : 0;
  mine->AddExperience(KillExperience(coins, kind, mine->GetInt(keys::EnemyGoldDrops),
                                     mine->GetInt(keys::NeutralGoldDrops), IsLive()));
}

void MainService::OnLootPicked(PickupLoot& loot) {
  if (loot.PickupType == PickupType::Food) PickConsumable(loot);
}

void MainService::PickConsumable(PickupLoot& loot) {
  // The pools have already moved the fruit from the arena's list to the reuse queue.
  PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) return;
  const PlayerBody* body = PlayerBody::Local();
  const auto* list = mine->GetList<EffectList<StatEffect>>(RunStats::ConsumableStatsWhileMax);
  // The stat gain is for fruit eaten at full health; below that this block is skipped, but the
  // explosion at the end can still fire.
  if (list && !list->empty() && body && body->CurrentStats.health >= body->MaxStats.health) {
    // The size is read at every step: a stat handler may change the list.
    for (size_t i = 0; i < list->size(); ++i) {
      const EffectRef<StatEffect> e = (*list)[i];
      const auto* capped = dynamic_cast<const StatWithMaxEffect*>(e.effect);
      if (capped) {
        // Progress towards the cap is stored per effect instance, so two copies of an item fill up
        // separately. With value 2 and MaxValue 4, two fruits add 2 each and the third is skipped.
        EffectInstanceState& state = mine->EffectState(e.instance);
        if (state.CurValue >= capped->MaxValue) continue;
        mine->AddStat(e->Key, e->value);
        state.CurValue += e->value;
      } else {
        mine->AddStat(e->Key, e->value);
      }
    }
  }
  // Fruit drawn in after the wave has ended is still picked up, but no longer sets off explosions.
  if (!WaveEnded) mine->TriggerExplodingEffects(RunStats::ExplodeOnConsumable, loot.transform().position());
}

// Prepares room for the fruits a wave may grow, so the lists need not be enlarged in mid-fight.
// HoldAhead comes first, because the players' pending lists are sized from the capacity it leaves.
void MainService::MakeLootAhead(float waveSeconds) {
  const PlayerRunData* mine = PlayerRunData::Mine();
  Loot.HoldAhead(static_cast<size_t>(mine ? FruitsAWaveCanGrow(*mine, waveSeconds) : 0));
  const size_t room = Loot.Active().capacity();
  for (const auto& entry : PlayerRoster::players)
    if (auto* body = entry ? dynamic_cast<PlayerController*>(entry->Controller) : nullptr)
      body->PendingConsumables.reserve(room);
}

void MainService::OnCardChanged(CardBase*, bool added) {
  if (!added) return;
  const MatchState state = GameManager::GetMatchState();
  // A card gained between waves needs nothing here; only during a running or paused wave can it
  // raise the number of fruits still to come.
  if (state != MatchState::Playing && state != MatchState::Pause) return;
  if (const UIMatchInfor* timer = UIMatchInfor::Instance()) MakeLootAhead(timer->WaveDuration);
}

// An upper estimate of the fruits from the player's gardens, used to reserve space, so it leans
// high by taking the shortest cooldown. Without structures or with no wave time it is 0.
int MainService::FruitsAWaveCanGrow(const PlayerRunData& data, float waveSeconds) {
  const auto* structures = data.GetList<EffectList<StructureEffect>>(RunStats::Structures);
  if (!structures || waveSeconds <= 0.f) return 0;
  const auto* reduction = data.GetList<EffectList<Effect>>(arena_stats::StructuresCooldownReduction);
  const bool reduced = reduction && !reduction->empty();
  int64_t fruits = 0;
  for (const EffectRef<StructureEffect>& ref : *structures) {
    const StructureEffect* effect = ref.get();
    if (!effect || effect->value <= 0 || effect->PrefabPath != StructureTemplates::kGarden) continue;
    const auto asset = WeaponStatsAssetOf(effect->Stats, WeaponStats::Kind::Ranged);
    const auto* stats = dynamic_cast<const RangedWeaponStats*>(asset.get());
    if (!stats) continue;
    // The garden's cooldown as it takes it (ticks, never under 2), and the shortest draw of it.
    float cooldown = static_cast<float>(std::max(2, stats->coolDown));
    if (reduced) cooldown = static_cast<float>(EntitySpawnerManager::ReduceCooldown(cooldown, *reduction));
    // For 60 seconds and a cooldown of 600 ticks the shortest draw is 420, so 3600 / 420 gives 8
    // whole growths, and one more is added to stay on the high side: 9.
    const int64_t perGarden = 1 + static_cast<int64_t>(waveSeconds * 60.f / std::max(1.f, 0.7f * cooldown));
    const int64_t placings =
        EntitySpawnerManager::StructurePlacings(EntitySpawnerManager::StructurePeriod(*effect, reduction), waveSeconds);
    // The value is the number of gardens per placing: 2 gardens, 3 placings and 9 fruits each make
    // 54.
    fruits += effect->value * placings * perGarden;
  }
  return static_cast<int>(std::min<int64_t>(fruits, INT32_MAX));
}

// --- revive ---

void MainService::OnRebirthOffer(const std::function<void()>& continuation) { ShowPlayerRebirthPage(continuation); }

// Offers a revive for watched adverts and holds the player's death back meanwhile. `continuation`
// is the rest of that death: it runs at once if no offer can be made, or from the dialog's second
// callback. While an offer is open, a further call returns without running its own.
void MainService::ShowPlayerRebirthPage(const std::function<void()>& continuation) {
  if (ADBuyUI && ADBuyUI->gameObject().activeSelf()) return;  // one offer at a time
  if (PlayerRunData::RebirthsLeft <= 0 || !ADBuyUI) {
    // No offer can be made: the death goes on.
    if (!ADBuyUI) engine::log::Error("revive: no advert dialog in the scene; the player dies");
    if (continuation) continuation();
    return;
  }
  // Both ways out of the dialog must lift this pause: the declining callback below and the final
  // advert in OnRebirthAdWatched.
  ArenaHost::Current().GamePause(true);

  const ClientStaticConfig& config = ClientStaticConfig::Instance();
  const int need = std::max(0, config.RebirthNeedADCount);
  const int total = std::max(0, config.RebirthCount);
  // Copied, because the dialog keeps its callback long after the caller's reference may be gone.
  std::function<void()> onDeath = continuation;
  ADBuyUI->InitADData(
      need, PlayerRunData::RebirthAdCount, PlayerRunData::RebirthsLeft, total,
      [this, need] {
        AnalyticsLog::LogEvent("RewardAD_Buy_Rebirth", "");
        AdShowService::ShowAd(kRewardedAd, [this, need] { OnRebirthAdWatched(need); }, nullptr, nullptr);
      },
      [onDeath] {
        ArenaHost::Current().GamePause(false);
        engine::Time::SetTimeScale(1.f);
        if (onDeath) onDeath();
      });
}

void MainService::OnRebirthAdWatched(int need) {
  // Adverts finish at a time of their own, so the offer may have been closed since. Checking again
  // keeps a player whose death already went on from being revived.
  if (!ADBuyUI || !ADBuyUI->gameObject().activeSelf()) {
    engine::log::Warn("revive: an advert finished after the offer was closed; nothing is granted");
    return;
  }
  ++PlayerRunData::RebirthAdCount;
  // With `need` at 2 the first advert only updates the text and the second revives. The count is
  // static, so it carries over to a later offer until a revive resets it.
  if (PlayerRunData::RebirthAdCount < need) {
    ADBuyUI->UpdateADText(need, PlayerRunData::RebirthAdCount, PlayerRunData::RebirthsLeft,
                          std::max(0, ClientStaticConfig::Instance().RebirthCount));
    return;
  }
  // The pause is lifted before Rebirth starts, and the revive is spent here once, not in the
  // routine.
  ArenaHost::Current().GamePause(false);
  --PlayerRunData::RebirthsLeft;
  PlayerRunData::RebirthAdCount = 0;
  StartRoutine(Rebirth());
}

engine::Routine MainService::Rebirth() {
  if (PlayerBody* body = PlayerBody::Local(); body && links.rebirthPlayer) links.rebirthPlayer(*body);
  // The dialog stays up for one more frame after the revive. As long as it is active,
  // ShowPlayerRebirthPage turns down a second offer.
  co_await engine::NextFrame{};
  if (ADBuyUI) ADBuyUI->gameObject().SetActive(false);
}
