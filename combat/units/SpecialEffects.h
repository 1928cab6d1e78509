#pragma once
// Effects whose data other parts of the game read: weapon-only effects found by their class in an
// effect list (the NullEffect family), effects that register in a typed list of the stat
// dictionary for a consumer to walk, and a few with their own apply logic (healing, the health
// cap, speed removal, replacement). Each overrides only what differs from the base Effect.
//
// Weapon stat records (WeaponStats, RangedWeaponStats) belong to the weapon code above this layer;
// the effects carry them as the raw record of the data file, which that code reads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/units/Effect.h"
#include "data/CardEnums.h"

// Never touches the run data; exists to be found by its class.
class NullEffect : public Effect {
 public:
  explicit NullEffect(const EffectDef& def) : NullEffect(EffectKind::NullEffect, def) {}
  void Apply(PlayerRunData&, EffectInstanceKey) const override {}
  void Unapply(PlayerRunData&, EffectInstanceKey) const override {}

 protected:
  NullEffect(EffectKind kind, const EffectDef& def) : Effect(kind, def) {}
};

// A hit that carries it may explode instead of hurting (hit logic, explosion spawner).
class ExplodingEffect : public NullEffect {
 public:
  explicit ExplodingEffect(const EffectDef& def) : ExplodingEffect(EffectKind::ExplodingEffect, def) {}
  // A bare exploding effect with the defaults (the weapon calculator's stand-in).
  ExplodingEffect();
  float Chance = 1.f;
  float Scale = 1.f;
  int BaseSmokeAmount = 40;
  float SoundDBMod = 0.1f;

  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;

 protected:
  ExplodingEffect(EffectKind kind, const EffectDef& def);
};

// An item's explosion: joins the list under Key.
class ItemExplodingEffect : public ExplodingEffect {
 public:
  explicit ItemExplodingEffect(const EffectDef& def);
  nlohmann::json WeaponStats;

  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

class GainStatEveryKilledEnemiesEffect : public NullEffect {
 public:
  explicit GainStatEveryKilledEnemiesEffect(const EffectDef& def);
  StatKey Stat;
  int StatNumber = 0;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

class ProjectilesOnHitEffect : public NullEffect {
 public:
  explicit ProjectilesOnHitEffect(const EffectDef& def);
  nlohmann::json weaponStats;
  bool AutoTargetEnemy = false;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

class SlowInZoneEffect : public NullEffect {
 public:
  explicit SlowInZoneEffect(const EffectDef& def) : NullEffect(EffectKind::SlowInZoneEffect, def) {}
};

class WeaponStackEffect : public NullEffect {
 public:
  explicit WeaponStackEffect(const EffectDef& def);
  std::string WeaponStackedName;
  std::string WeaponStackedID;
  std::string StatDisplayedName;
  std::string StatName = "Damage";
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Projectiles fired by the player controller: joins the list under Key.
class ProjectileEffect : public Effect {
 public:
  explicit ProjectileEffect(const EffectDef& def) : ProjectileEffect(EffectKind::ProjectileEffect, def) {}
  nlohmann::json WeaponStats;
  bool AutoTargetEnemy = false;

  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;

 protected:
  ProjectileEffect(EffectKind kind, const EffectDef& def);
};

class AlienEyesEffect : public ProjectileEffect {
 public:
  static constexpr int ALIEN_EYES_CD = 3;
  explicit AlienEyesEffect(const EffectDef& def) : ProjectileEffect(EffectKind::AlienEyesEffect, def) {}
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Joins the WeaponEffect list under EffectKey (the run data's weapon-effect sums).
class WeaponEffect : public Effect {
 public:
  explicit WeaponEffect(const EffectDef& def);
  StatKey EffectKey;
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
};

class WeaponBonusEffect : public Effect {
 public:
  explicit WeaponBonusEffect(const EffectDef& def) : Effect(EffectKind::WeaponBonusEffect, def) {}
};

// Joins "weapon_class_bonus": the weapon calculator adds value to StatName of weapons of CardType.
class ClassBonusEffect : public Effect {
 public:
  explicit ClassBonusEffect(const EffectDef& def);
  CardType Type = CardType::Character;  // "CardType" in data
  std::string StatDisplayedName = "stat_damage";
  std::string StatName = "Damage";
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Joins the list under EffectKey (walked by GameUtils::ApplyConvertStatEffects).
class ConvertStatEffect : public Effect {
 public:
  explicit ConvertStatEffect(const EffectDef& def);
  StatKey EffectKey;
  float PctConverted = 0.f;
  StatKey ToStat;
  int ToValue = 1;
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Joins the list under CustomKey ("dmg_on_dodge", "heal_on_dodge", ...).
class ChanceStatDamageEffect : public Effect {
 public:
  explicit ChanceStatDamageEffect(const EffectDef& def);
  int Chance = 3;
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Heals max(1, "consumable_heal") through the heal event. The amount is kept in the
// application's state (Value), not on the shared effect.
class HealingEffect : public Effect {
 public:
  explicit HealingEffect(const EffectDef& def) : Effect(EffectKind::HealingEffect, def) {}
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData&, EffectInstanceKey) const override {}
};

// Caps health: "hp_cap" = value (or the current maximum health). Each application holds its own
// cap; "hp_cap" shows the lowest still held, 999999 when none is.
class HpCapEffect : public Effect {
 public:
  static constexpr int kNoCap = 999999;
  explicit HpCapEffect(const EffectDef& def);
  bool SetCapToCurrentMaxHp = false;
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

class PacifistEffect : public Effect {
 public:
  explicit PacifistEffect(const EffectDef& def) : Effect(EffectKind::PacifistEffect, def) {}
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// "remove_speed" = [total removed per hit, most that may be removed]: [0] += value; [1] is the
// highest MaxRemoved of the applications still held (0 when none is).
class RemoveSpeedEffect : public Effect {
 public:
  explicit RemoveSpeedEffect(const EffectDef& def);
  int MaxRemoved = 20;
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Key = value, whatever Storage and CustomKey say; unapply restores what this application
// replaced (its state's BaseValue).
class ReplaceEffect : public Effect {
 public:
  explicit ReplaceEffect(const EffectDef& def) : ReplaceEffect(EffectKind::ReplaceEffect, def) {}
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;

 protected:
  ReplaceEffect(EffectKind kind, const EffectDef& def) : Effect(kind, def) {}
};

class TierEffect : public ReplaceEffect {
 public:
  explicit TierEffect(const EffectDef& def) : ReplaceEffect(EffectKind::TierEffect, def) {}
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

class MixEffect : public Effect {
 public:
  explicit MixEffect(const EffectDef& def) : Effect(EffectKind::MixEffect, def) {}
  void Apply(PlayerRunData&, EffectInstanceKey) const override {}
  void Unapply(PlayerRunData&, EffectInstanceKey) const override {}
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Joins "levelup_effect" (the run data's level-up sums).
class LevelUpEffect : public Effect {
 public:
  explicit LevelUpEffect(const EffectDef& def) : LevelUpEffect(EffectKind::LevelUpEffect, def) {}
  ::WeaponType WeaponType = ::WeaponType::Glove;
  int Level = 0;
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;

 protected:
  LevelUpEffect(EffectKind kind, const EffectDef& def);
};

class TwoParamLevelUpEffect : public LevelUpEffect {
 public:
  explicit TwoParamLevelUpEffect(const EffectDef& def);
  int TwoParams = 0;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

class AttackSameTargetEffect : public LevelUpEffect {
 public:
  explicit AttackSameTargetEffect(const EffectDef& def);
  int Overlay = 0;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Joins "structures" (the spawner's structure timer and the structures themselves).
class StructureEffect : public Effect {
 public:
  explicit StructureEffect(const EffectDef& def) : StructureEffect(EffectKind::StructureEffect, def) {}
  int SpawnCooldown = -1;
  std::string PrefabPath;
  nlohmann::json Stats;
  std::vector<const Effect*> Effects;  // built from the nested definitions
  int SpawnAroundPlayer = -1;
  bool CanBeGrouped = true;
  // The kind-own fields of derived kinds (a turret's), as written.
  nlohmann::json OwnFields;

  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData*, const CardBase*, int, int) const override { return {}; }

  // The structure template: the built-in asset at PrefabPath, loaded on first use and kept
  // (shared by every owner; it is content, not owner state). Null when it cannot be loaded.
  const std::vector<uint8_t>* Template() const;
  void SetTemplate(std::vector<uint8_t> bytes) const;

 protected:
  StructureEffect(EffectKind kind, const EffectDef& def);

 private:
  mutable std::shared_ptr<const std::vector<uint8_t>> template_;
  mutable bool templateTried_ = false;
};
