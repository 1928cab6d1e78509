#pragma once
// The run service of the battle scene: it prepares each wave, runs the run's per-frame timers
// (temporary stat stacking, the Live-mode harvest and circle), performs the end of a wave and of
// the run, keeps the players' stats in step with stat and materials changes, grants the rewards
// of kills, spawns and collects the fruit of gardens, and offers the revive paid for with adverts.
//
// Stat changes only mark the stats dirty; the reload runs once, in the frame's late update, however
// many stats changed in the frame.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "combat/arena/LootPools.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/Effect.h"
#include "combat/units/EffectStateStore.h"
#include "combat/units/PlayerRunData.h"
#include "data/CardEnums.h"
#include "data/WaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "framework/AudioManager.h"
#include "framework/BehaviourBase.h"

class ADBuyUI;
class CardBase;
class EntitySpawnerManager;
class FirstPlayerController;
class PlayerBody;
class PropCard;
class RangedWeaponStats;
class TipManager;
class Unit;
namespace engine {
struct Sprite;
class Transform;
}  // namespace engine

class MainService : public BehaviourBase {
  DECLARE_BEHAVIOUR(MainService)

 public:
  static constexpr float kTempStatsPeriod = 5.f;
  static constexpr float kLiveHarvestPeriod = 30.f;
  static constexpr float kLiveCircleSeconds = 180.f;
  static constexpr float kHarvestGrowthDelay = 0.66f;
  static constexpr int kKillMission = 114;
  static constexpr int kRewardedAd = 3;

  static MainService* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<MainService>();
    return instance_.get();
  }

  // What the service asks of the run classes beside it (the run controller, the wave panel, the
  // map, the HUD, the shop and the player controllers). Each is optional: unset, the step is
  // skipped.
  struct Links {
    // GameManager.GameFinish(won).
    std::function<void(bool won)> gameFinish;
    // UIMatchInfor: the wave's room clean-up, the timer run down to its end now, and spawn groups
    // added to the running wave.
    std::function<void()> cleanUpWaveRoom;
    std::function<void()> endWaveTimerNow;
    std::function<void(std::vector<WaveGroupData>)> addSpawnGroups;
    // MapMananger.SetMapSize(size) and SetLiveModeCircleSize(factor).
    std::function<void(float)> setMapSize;
    std::function<void(float)> setLiveCircleSize;
    // Map switch: the current map removed and the map asset at the address put in its place
    // (empty address: the map is only removed).
    std::function<void(std::string_view address)> switchMap;
    // The HUD bank: its player page state, and its health and experience slider state.
    std::function<void(int)> setBankPageState;
    std::function<void(int)> setBankSliderState;
    // The backpack shop opened between waves (UIBackPack.Show(false)); it advances the wave.
    std::function<void()> openBackpackShop;
    // A floating harvest text of the amount at the position.
    std::function<void(int amount, engine::Vec2 position)> showHarvestTip;
    // The player controllers: wave-end clean-up (the local player's and each simulated
    // player's), a stats refresh, the stat damages of a key, one growth step of a simulated player,
    // the revive at full health, and the stats of a resumed run.
    std::function<void(PlayerBody&)> cleanUpPlayer;
    std::function<void(PlayerBody&)> updatePlayerStats;
    std::function<void(PlayerBody&, StatKey)> handleStatDamages;
    std::function<void(PlayerBody&)> growSimulatedPlayer;
    std::function<void(PlayerBody&)> rebirthPlayer;
    std::function<void(PlayerBody&)> resumedGameSetStats;
    // The camera shake's holder, advanced by the frame time.
    std::function<void(float)> screenShake;
    // The HUD menu has loaded: hand its bank to the player.
    std::function<void()> onMenuGameLoaded;
  };
  Links links;

  // --- scene fields ---
  engine::Transform* CameraBounds = nullptr;
  ::EntitySpawnerManager* SpawnerManager = nullptr;
  ::ADBuyUI* ADBuyUI = nullptr;
  AudioManager::Clip LevelupClip;
  std::vector<AudioManager::Clip> RunWonSounds, RunLostSounds, EndWaveSounds;
  std::shared_ptr<const engine::Sprite> ConsumableSprite;
  const engine::Sprite* WoodSprite = nullptr;
  const engine::Sprite* GameGoldSprite = nullptr;

  // --- run-time fields ---
  // The local player's controller, set by the run controller.
  FirstPlayerController* Player = nullptr;
  // Props won from boxes and not yet chosen.
  std::vector<PropCard*> BoxItems;
  // Player levels reached and not yet turned into a level-up choice; room for this many is made when
  // the service starts, so that levels gained in the fight queue without growing it.
  static constexpr size_t kLevelsQueuedAhead = 32;
  std::vector<int> UpgradesToProcess;
  // The fruit in the arena and the picked fruit kept for reuse.
  LootPools Loot;
  // The ranged stats of the projectiles fired at enemy deaths, by index within their effect.
  std::unordered_map<int, std::shared_ptr<const RangedWeaponStats>> DeathProjectileStats;
  engine::Scene* ItemesCacheScene = nullptr;
  engine::Scene* ConsumablesCacheScene = nullptr;
  engine::Scene* BoxItemsCacheScene = nullptr;
  int MaterialsBucket = 0;
  int BossKills = 0;
  float TempStatsTimer = kTempStatsPeriod;
  bool IsHordeWave = false;
  bool LinksScaleWithMaterials = false;
  bool WaveEnded = false;
  bool RunLost = false;
  bool LiveRunWon = false;
  float LiveHarvestTimer = 0.f;
  float LiveCircleTime = 0.f;

  // --- what the lower layers call ---
  // A cooldown shortened by the effects' percentages: b = the local player's sum of the stats the
  // effects name, each scaled by value ÷ 100, then ÷ 100; the factor is 1 ÷ (1 + b) for b > 0,
  // else |b| + 1; the result is max(2, factor × cooldown), truncated.
  static float ApplyCooldownReduction(float cooldown, const EffectList<Effect>& effects) {
    static std::vector<WeaponScalingStat> scaling;  // kept between calls
    scaling.clear();
    for (const EffectRef<Effect>& e : effects)
      if (e.effect) scaling.push_back({e->Key, static_cast<float>(e->value) / 100.f});
    const float b = WeaponStatsCalculator::SumScalingStats(PlayerRunData::Mine(), scaling) / 100.f;
    const float factor = b > 0.f ? 1.f / (1.f + b) : std::abs(b) + 1.f;
    return static_cast<float>(engine::math::TruncToInt(std::max(2.f, factor * cooldown)));
  }
  // A fruit at a garden, sliding 100 to 149 units away.
  virtual void OnStructureWantedToSpawnFruit(engine::Vec2 position);
  // The run is lost (the local player died for good, or the tower-defence base fell).
  virtual void OnPlayerDied();

  // --- what the app installs in the lower layers ---
  // Living enemies of the running wave's spawner (0 without a run service or a spawner).
  static int LivingEnemyCount();
  // The queues the run save copies: upgrades to choose, and the props waiting in boxes by card
  // number (from the last to the first).
  static std::vector<int32_t> UpgradesToSave();
  static std::vector<int32_t> BoxItemsToSave();

  // --- waves ---
  void OnWaveEnter();
  void OnWaveTimerTimeout();
  void EndWave(bool won, bool lost, bool liveWon);
  bool IsLastWave() const;
  void OpenShopUnlessLastWave();
  void OpenBetweenWaveShop();
  void OnGameResumed();
  void ClearCache();
  void ClearPendingPropCards();
  void ApplyHarvesting();
  engine::Routine HarvestingGrowthRoutine();
  void TempStatsStackingTick(float dt);
  void LiveModeTick(float dt);
  // Nothing fights outside the arena: every monster, boss and player that a charge, a knock-back
  // or its own walk took past the arena's outline stands again just inside it, where the player
  // can reach it and it the player. A wave after its timer waits for the last enemy to die, so an
  // enemy beyond the edge would keep the wave from ever ending. Run each frame of play.
  void KeepUnitsInArena();
  static constexpr float kArenaEdgeMargin = 30.f;
  // The HUD loaded and pushed; the routine ends when it has loaded.
  engine::Routine SpawnUI();
  void OnValueChangeSwitchMap(int index);
  // The map asset of a selector index (0 "Map_Base", 1..5 "Map_01".."Map_05"), or an empty address.
  static std::string_view MapAddress(int index);

  // --- stats ---
  // Runs the stat reload now.
  void ReloadStats();
  // Marks the local player's stats for a reload in this frame's late update.
  void MarkStatsDirty();
  bool StatsDirty() const { return statsDirty_; }
  // How many times the stats were reloaded (for the frame budget).
  int ReloadCount() const { return reloadCount_; }

  // --- kills and loot ---
  void OnEntitySpawned(Unit* unit, UnitType kind);
  void HandleEnemyDeath(Unit* unit, Unit* killer);
  void HandleNeutralDeath(Unit* unit, Unit* killer);
  void AddAIPlayerDead();
  bool AllOtherPlayersDead() const;
  void SpawnLoot(Unit* unit, UnitType kind);
  // The experience of a kill: the unit's coins, raised by the drop stats and tripled in Live mode.
  static int KillExperience(int coins, UnitType kind, int enemyGoldDrops, int neutralGoldDrops, bool live);
  void GrantKillExperience(Unit* unit, UnitType kind);
  void OnLootPicked(PickupLoot& loot);
  void PickConsumable(PickupLoot& loot);
  // Before a wave's fight of `waveSeconds`: the fruit the local player's gardens can grow in it is
  // made and held by the loot pools, and every player's list of consumables waiting for a hurt
  // gets room for all the drops the pools can list at once.
  void MakeLootAhead(float waveSeconds);
  // The most fruit the gardens among `data`'s structures can grow in a wave of `waveSeconds`: a
  // garden's first fruit at once, each next at least 0.7 of its (shortened) cooldown later; a kind
  // placed again every period counts its gardens once more for each placing.
  static int FruitsAWaveCanGrow(const PlayerRunData& data, float waveSeconds);

  // --- revive ---
  void ShowPlayerRebirthPage(const std::function<void()>& continuation);
  engine::Routine Rebirth();

  // --- dispatcher ---
  void Start() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  static void PlayRandom(const std::vector<AudioManager::Clip>& clips, float volumeOffset, bool force);
  void OnLevelUp();
  void OnMaterialsChanged(int total);
  void OnStatChanged(PlayerRunData& data, StatKey key, int amount);
  // A card the local player took while a wave is on (a level's choice, a box, the keeper's goods):
  // the fruit of a garden it brings is made now, not at the garden's first fruit.
  void OnCardChanged(CardBase* card, bool added);
  void OnRebirthOffer(const std::function<void()>& continuation);
  void OnLocalPlayerDead(Unit* unit, Unit* killer);
  void RefreshOtherPlayer(PlayerRunData& data);
  void FireDeathProjectiles(Unit& unit);
  void OnRebirthAdWatched(int need);
  void RecomputeAllLinkedStats();
  void Hook(bool on);

  static inline engine::Ref<MainService> instance_;
  bool statsDirty_ = false;
  bool hooked_ = false;
  bool started_ = false;
  int reloadCount_ = 0;
  std::vector<PlayerRunData*> dirtyOthers_;
};
