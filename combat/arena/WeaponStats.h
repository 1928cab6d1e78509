#pragma once
// A weapon's numbers: the plain kind, the ranged kind (projectiles) and the melee kind (strikes).
// An asset is built once from a weapon card's stat block and never changed during a run; the stats
// calculator makes copies and folds the run into them. Copies share the asset's loaded sounds,
// cooldown sprite and projectile template (loaded on first use, kept for the process).
//
// The stat texts keep their own state (WeaponStatsText); a stats record carries no text builder,
// so the copies that projectiles point at stay plain numbers.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/arena/AttackSpeedHelper.h"
#include "combat/units/BurningData.h"
#include "framework/StatKey.h"

namespace engine {
class AudioClip;
class Prefab;
struct Sprite;
}  // namespace engine

// One damage bonus from an owner's stat (1 = 100 %), the key interned once.
struct WeaponScalingStat {
  StatKey StatName;
  float StatScale = 0.f;
};

// The numeric properties that class bonuses and weapon stacks name in data ("Damage", "LifeSteal").
enum class WeaponStatProperty {
  CoolDown, Damage, Accuracy, CritChance, CritDamage, MinRange, MaxRange, Knockback, EffectScale, LifeSteal,
  AttackSpeedMod, DamageStack
};

class WeaponStats {
 public:
  enum class Kind { Plain, Ranged, Melee };

  WeaponStats() : WeaponStats(Kind::Plain) {}
  virtual ~WeaponStats() = default;

  Kind kind() const { return kind_; }
  bool IsRanged() const { return kind_ == Kind::Ranged; }
  bool IsMelee() const { return kind_ == Kind::Melee; }
  // A full copy of the same kind (sharing the asset's loaded assets).
  virtual std::unique_ptr<WeaponStats> Clone() const { return std::unique_ptr<WeaponStats>(new WeaponStats(*this)); }
  // Takes every value of `other`, of the same kind (of another kind: nothing), into this record's
  // own storage: a copy made again in a record that is reused.
  virtual void CopyFrom(const WeaponStats& other) {
    if (other.kind_ == kind_) *this = other;
  }

  // The stat block of a data file, as the kind reads it; fields left out keep their defaults, and
  // empty text formats take the default formats.
  static std::unique_ptr<WeaponStats> FromJson(const nlohmann::json& block, Kind kind);

  // --- fields, in their data order ---
  int coolDown = 60;  // ticks of 1/60 s
  int damage = 1;
  float accuracy = 1.f;
  float critChance = 0.03f;
  float critDamage = 1.5f;
  int minRange = 0;
  int maxRange = 0;
  int knockback = 0;
  float effectScale = 0.f;
  float lifeSteal = 0.f;
  std::string Remarks;
  std::vector<WeaponScalingStat> ScalingStats;
  std::vector<std::string> ShootingSoundPaths;
  bool IsHealing = false;
  std::string CustomOnCooldownSpritePath;
  int Recoil = 25;
  float RecoilDuration = 0.1f;
  int AdditionalCooldownEveryXShots = -1;
  float AdditionalCooldownMultiplier = -1.f;
  ::BurningData BurningData;
  int DamageStack = 0;
  float AttackSpeedMod = 0.f;
  std::string col = "<color=#FBB20A>{0}</color>";
  std::string col_neutral = "<color=white>{0}</color>";
  std::string col_pos = "<color=#00ff00>{0}</color>";
  std::string col_neg = "<color=red>{0}</color>";
  std::string init = "<color=#555555>{0}</color>";
  std::string before = "<color=#FFB800>  (";
  std::string after = ")  </color>";

  // --- named numeric properties ---
  // The property of that name, or none (a name of a non-numeric property, or of none at all).
  static std::optional<WeaponStatProperty> FindProperty(std::string_view name);
  static bool IsFloatProperty(WeaponStatProperty p);
  float GetProperty(WeaponStatProperty p) const;
  // Adds `amount` (as a float to float properties, truncated to an integer for the others).
  void AddToProperty(WeaponStatProperty p, float amount);

  // --- assets ---
  // A random clip of ShootingSoundPaths, or null when there is none (or it cannot be loaded).
  const std::shared_ptr<engine::AudioClip>& GetShootingSound() const;
  // The sprite at CustomOnCooldownSpritePath, or null when the path is empty.
  const std::shared_ptr<const engine::Sprite>& CustomOnCooldownSprite() const;

 protected:
  explicit WeaponStats(Kind kind);
  WeaponStats(const WeaponStats&) = default;
  WeaponStats& operator=(const WeaponStats&) = default;
  void ReadCommon(const nlohmann::json& block);

  // What every copy of one asset shares: assets loaded once.
  struct AssetCache {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;  // parallel to ShootingSoundPaths
    std::vector<bool> clipTried;
    std::shared_ptr<const engine::Sprite> cooldownSprite;
    bool spriteTried = false;
    const engine::Prefab* projectileTemplate = nullptr;
    bool templateTried = false;
  };
  std::shared_ptr<AssetCache> assets_;

 private:
  Kind kind_;
};

class RangedWeaponStats : public WeaponStats {
 public:
  RangedWeaponStats() : WeaponStats(Kind::Ranged) {}
  std::unique_ptr<WeaponStats> Clone() const override {
    return std::unique_ptr<WeaponStats>(new RangedWeaponStats(*this));
  }
  std::unique_ptr<RangedWeaponStats> CloneRanged() const { return std::unique_ptr<RangedWeaponStats>(new RangedWeaponStats(*this)); }
  void CopyFrom(const WeaponStats& other) override {
    if (other.IsRanged()) *this = static_cast<const RangedWeaponStats&>(other);
  }

  int NbProjectiles = 1;
  float ProjectileSpread = 0.f;  // radians, half-width
  int Piercing = 0;
  float PiercingDmgReduction = 0.3f;
  int Bounce = 0;
  float BounceDmgReduction = 0.5f;
  int ProjectileSpeed = 3000;
  bool InCreaseProjectileSpeedWithRange = false;
  std::string ProjectilePrefabPath;
  RangedAttackSpeed RangedShootingData;

  // The projectile template registered for ProjectilePrefabPath (looked up once), or null when the
  // path is empty or names no template.
  const engine::Prefab* ProjectileScene() const;

 private:
  friend class WeaponStats;
  RangedWeaponStats(const RangedWeaponStats&) = default;
  RangedWeaponStats& operator=(const RangedWeaponStats&) = default;
  void ReadOwn(const nlohmann::json& block);
};

class MeleeWeaponStats : public WeaponStats {
 public:
  MeleeWeaponStats() : WeaponStats(Kind::Melee) {}
  std::unique_ptr<WeaponStats> Clone() const override {
    return std::unique_ptr<WeaponStats>(new MeleeWeaponStats(*this));
  }
  void CopyFrom(const WeaponStats& other) override {
    if (other.IsMelee()) *this = static_cast<const MeleeWeaponStats&>(other);
  }

  bool DealDmgOnReturen = false;
  bool AlternateAttackType = false;
  MeleeAttackTiming MeleeShootingData;

 private:
  friend class WeaponStats;
  MeleeWeaponStats(const MeleeWeaponStats&) = default;
  MeleeWeaponStats& operator=(const MeleeWeaponStats&) = default;
  void ReadOwn(const nlohmann::json& block);
};

// The asset of a stat block that lives as long as the block (a card's or an effect's), parsed on
// first use and kept: ranged or melee by `kind`. Later calls with the same block give the same
// asset while the block's content is unchanged.
std::shared_ptr<const WeaponStats> WeaponStatsAssetOf(const nlohmann::json& block, WeaponStats::Kind kind);
