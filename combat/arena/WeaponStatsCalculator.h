#pragma once
// Live weapon numbers: a fresh copy of a stats asset with, in a fixed order, the meta-game upgrade
// levels of the weapon, the run's class bonuses, the card's stack, burning and exploding effects,
// the owner's combat stats and the level-up effects of the weapon's backpack item. Also the
// operations that put the players' shots into the arena (projectiles, projectiles fired from a hit
// unit, explosions), the placing of a player's weapons, and the scaling-stat texts.
//
// Arithmetic is single precision; "rounded" means halves to even. Stats are read by interned key.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combat/arena/WeaponStats.h"
#include "combat/units/BurningData.h"
#include "data/CardEnums.h"
#include "engine/core/Math.h"
#include "framework/StatKey.h"

namespace engine {
class AudioClip;
class Transform;
}  // namespace engine
class CardBase;
class Effect;
class EntitySpawnerManager;
class ExplodingEffect;
class PlayerBody;
class PlayerExplosion;
class PlayerProjectile;
class PlayerRunData;
class Unit;
class WeaponBase;
class WeaponCard;

class WeaponStatsCalculator {
 public:
  using EffectPtrs = std::vector<const Effect*>;

  // Links to the run scene's services that this layer does not own; each is optional.
  struct Hooks {
    // Replaces the spawner's pick of a random enemy other than `exclude` (tests).
    std::function<Unit*(EntitySpawnerManager* spawner, const Unit* exclude)> getRandEnemy;
  };
  static Hooks& hooks();
  // A random enemy of the spawner (null: the run manager's) other than `exclude`, or null.
  static Unit* RandomEnemy(EntitySpawnerManager* spawner, const Unit* exclude);
  // Installs the calculator's links into the units layer (effect texts, hit areas, item
  // explosions), replacing what was there. The pool and the weapons call it when they wake.
  static void InstallUnitHooks();

  // --- tables ---
  // Particle slot of a particle weapon by the card's ItemName, or none.
  static std::optional<int> ParticleSlotOf(std::string_view itemName);
  // The icon tag of a stat key ("[11]"), or an empty text (logged once) for a key without one.
  static const std::string& StatIconTag(StatKey key);

  // --- calculations (each result is a new copy the caller owns) ---
  static std::unique_ptr<WeaponStats> CalculateWeaponStats(PlayerRunData* runData, const WeaponStats* baseStats,
                                                           int weaponId, const std::vector<CardType>* weaponClasses,
                                                           const EffectPtrs* effects, bool skipPlayerStats,
                                                           const WeaponBase* weapon);
  static std::unique_ptr<RangedWeaponStats> CalculateRangedStats(PlayerRunData* runData, const RangedWeaponStats* baseStats,
                                                                 int weaponId, const std::vector<CardType>* weaponClasses,
                                                                 const EffectPtrs* effects, bool skipPlayerStats,
                                                                 const WeaponBase* weapon);
  static std::unique_ptr<MeleeWeaponStats> CalculateMeleeStats(PlayerRunData* runData, const MeleeWeaponStats* baseStats,
                                                               int weaponId, const std::vector<CardType>* weaponClasses,
                                                               const EffectPtrs* effects, bool skipPlayerStats,
                                                               const WeaponBase* weapon);
  // The same calculations into a record the caller reuses (its storage kept: no heap call once it
  // has held such stats).
  static void CalculateWeaponStatsInto(WeaponStats& out, PlayerRunData* runData, const WeaponStats* baseStats, int weaponId,
                                       const std::vector<CardType>* weaponClasses, const EffectPtrs* effects,
                                       bool skipPlayerStats, const WeaponBase* weapon);
  static void CalculateRangedStatsInto(RangedWeaponStats& out, PlayerRunData* runData, const RangedWeaponStats* baseStats,
                                       int weaponId, const std::vector<CardType>* weaponClasses, const EffectPtrs* effects,
                                       bool skipPlayerStats, const WeaponBase* weapon);
  static void CalculateMeleeStatsInto(MeleeWeaponStats& out, PlayerRunData* runData, const MeleeWeaponStats* baseStats,
                                      int weaponId, const std::vector<CardType>* weaponClasses, const EffectPtrs* effects,
                                      bool skipPlayerStats, const WeaponBase* weapon);
  // An item's explosion: the item's stat block computed for the run with a stand-in explosion, into
  // a plain record the caller reuses.
  static void CalculateItemExplosionInto(WeaponStats& out, PlayerRunData* runData, const nlohmann::json& block);
  // The card's stats asset computed for the run: ranged or melee by the card's attack kind.
  static std::unique_ptr<WeaponStats> CalculateCardStats(PlayerRunData* runData, const WeaponCard& card,
                                                         bool skipPlayerStats, const WeaponBase* weapon);
  static void ApplyWeaponUpgradeLevels(WeaponStats& stats, int weaponId);
  static ::BurningData CalculateBurningData(const PlayerRunData* runData, const ::BurningData* burning,
                                            bool skipRunBurn, bool skipPlayerStats);
  static float SumScalingStats(const PlayerRunData* runData, std::span<const WeaponScalingStat> stats);

  // The card's live effects, in the card's order.
  static void CardEffects(const CardBase& card, EffectPtrs& out);

  // --- texts ---
  // "<color=white>" + per stat: round(scale × 100) + "%" + icon tag + "</color>".
  static std::string GetScalingStatsText(std::span<const WeaponScalingStat> stats);
  // round(scale × 100) + "%" in white when scale ≠ 1, then the icon tag.
  static std::string GetScalingStatText(StatKey key, float scale);

  // --- arena ---
  // A player projectile from the pool, aimed by `rotationDegrees`, carrying the stats by reference.
  static PlayerProjectile* SpawnProjectile(float rotationDegrees, const std::shared_ptr<const RangedWeaponStats>& stats,
                                           engine::Vec2 position, engine::Vec2 knockbackDirection,
                                           const EffectPtrs* effects, PlayerBody* owner, bool isFromStructure,
                                           WeaponBase* weapon);
  // A projectile leaving `unit`: aimed at `angleRadians` (0: a random direction), or at a random
  // enemy when asked and there is one. `ignored` (may be null) is the unit it must not hit.
  static PlayerProjectile* SpawnProjectileFromUnit(PlayerBody* owner, Unit& unit,
                                                   const std::shared_ptr<const RangedWeaponStats>& stats,
                                                   bool aimAtRandomEnemy, EntitySpawnerManager* spawner,
                                                   float angleRadians, Unit* ignored = nullptr);
  static PlayerExplosion* SpawnExplosion(Unit* owner, const ExplodingEffect& effect, engine::Vec2 position, int damage,
                                         float accuracy, float critChance, float critDamage,
                                         const std::optional<::BurningData>& burning, bool healing,
                                         std::span<Unit* const> ignored, const WeaponBase* weapon);
  // Every weapon of the list at local position (0, −30) with angle 0.
  static void ArrangeWeapons(std::span<WeaponBase* const> weapons);
};
