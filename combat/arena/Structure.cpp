#include "combat/arena/Structure.h"

#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/StructureAnimator.h"
#include "combat/arena/TurretEffect.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/arena/WeaponStats.h"
#include "combat/arena/WeaponStatsRecords.h"
#include "combat/units/BurningEffects.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/SpecialEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "combat/arena/ArenaHost.h"
#include "combat/arena/PlayerBody.h"
#include "combat/units/PlayerEntry.h"

namespace {
constexpr std::string_view kIdle = "idle";
constexpr std::string_view kDeath = "Death";
constexpr std::string_view kShootEvent = "Shoot";
constexpr std::string_view kDeathFinished = "DeathFinished";
// Turret items are built as their own effect kind; this runs before any card is read.
const bool kTurretEffectKind = (TurretEffect::Register(), true);
}  // namespace

void Structure::StartUp() {
  Entity::StartUp();
  animator_ = gameObject().GetComponentInChildren<StructureAnimator>(true);
  if (animator_) animator_->onEvent += engine::Delegate<std::string_view>::Bind<&Structure::OnAnimatorEvent>(this);
}

PlayerBody* Structure::LocalController() {
  // The structure's shots and blasts come from the local player, so its kills pay that player.
  PlayerBody* body = PlayerBody::Local();
  if (body) body->BindRunOwner();
  return body;
}

void Structure::Init() {
  Entity::Init();
  ConnectToSpawner();
  if (animator_) animator_->Play(kIdle);
}

// Made ahead, it tells the spawner of its death from the start: its first set-up in the fight then
// adds no listener.
void Structure::MakeReady(size_t) { ConnectToSpawner(); }

void Structure::ConnectToSpawner() {
  if (spawner_) return;
  EntitySpawnerManager* spawner = ArenaHost::Current().Spawner();
  if (!spawner) spawner = engine::FindObjectOfType<EntitySpawnerManager>();
  if (!spawner) return;
  spawner_ = spawner;
  Died += engine::Delegate<Entity*>::Bind<&EntitySpawnerManager::OnStructureDied>(spawner);
}

void Structure::Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  if (IsDead) return;
  Entity::Die(killer, knockback, cleanUp);
  if (animator_) {
    animator_->speed = 1.f;
    animator_->Play(kDeath);
  }
  Died(this);
}

void Structure::OnAnimatorEvent(std::string_view name) {
  if (name == kDeathFinished) DeathAniamtionFinished();
}

void Structure::SetData(const StructureEffect& effect) {
  Effect = &effect;
  Owner = UnitTemplates::Find(effect.PrefabPath);
  baseStats_ = std::static_pointer_cast<const RangedWeaponStats>(
      WeaponStatsAssetOf(effect.Stats, WeaponStats::Kind::Ranged));
  effects_ = &effect.Effects;
  ReloadData();
}

void Structure::ReloadData() {
  if (!baseStats_) return;
  PlayerRunData* mine = PlayerRunData::Mine();
  // A record no turret shot holds; the shots in flight keep theirs.
  weaponsStats_ = WeaponStatsRecords::TakeRanged();
  WeaponStatsCalculator::CalculateRangedStatsInto(*weaponsStats_, mine, baseStats_.get(), -1, nullptr, effects_, true,
                                                  nullptr);
  for (const ::Effect* e : *effects_) {
    if (!e || e->kind() != EffectKind::BurningEffect) continue;
    const BurningData& b = static_cast<const BurningEffect*>(e)->Burning;
    const float damage = std::max(1.f, b.Damage + WeaponStatsCalculator::SumScalingStats(mine, weaponsStats_->ScalingStats));
    const BurningData record(b.Chance, damage, b.Duration, b.Spread, b.BurningType);
    weaponsStats_->BurningData = WeaponStatsCalculator::CalculateBurningData(mine, &record, false, true);
  }
}
