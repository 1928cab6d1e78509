/*
 * Runs one blast of a reusable explosion. Switching the object on plays a sound and opens the hit
 * area, while the particles wait for the next Update; SetDamage, SetArea and SetSmokeAmount fit
 * the blast to its shooter. Recycle switches the object off and hands it back to the pool, so
 * whatever one use changes has to be reset or overwritten for the next.
 */
#include "combat/arena/WeaponSounds.h"
#include "combat/arena/PlayerExplosion.h"

#include <algorithm>

#include "combat/arena/ArenaLayers.h"
#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/HitBox.h"
#include "combat/units/PlayerRunData.h"
#include "data/DifficultyCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace {
const StatKey kExplosionSize{"explosion_size"};
}

// Called from both MakeReady and Awake; parts already set are kept, so a second call does no harm.
void PlayerExplosion::FindParts() {
  if (!ExplosionHitBox) ExplosionHitBox = gameObject().GetComponentInChildren<HitBox>(true);
  if (!ExplosionParticles) ExplosionParticles = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
  if (!FlashParticles) {
    if (engine::Transform* flash = transform().Find("Flash")) FlashParticles = flash->gameObject().GetComponent<engine::ParticleSystem>();
  }
  if (ExplosionHitBox) ExplosionHitBox->IgnoredObjects.reserve(8);
}

void PlayerExplosion::MakeReady() {
  FindParts();
  if (ExplosionParticles) ExplosionParticles->MakePool();
  if (FlashParticles) FlashParticles->MakePool();
}

void PlayerExplosion::Awake() {
  // Kept because SetDamage may move the hit area to the neutral layer; a later use by another
  // shooter needs the original one again.
  m_Layer = gameObject().layer();
  FindParts();
  if (ExplosionParticles && PlayerRunData::Difficulty)
    ExplosionParticles->settings().startColor = PlayerRunData::Difficulty->DifficultyMapInfor.MapColor;
}

void PlayerExplosion::OnEnable() {
  if (!ExplosionSounds.empty()) {
    const size_t i = static_cast<size_t>(ArenaRandom::Range(0, static_cast<int32_t>(ExplosionSounds.size())));
    WeaponSounds::PlayAt(ExplosionSounds[i], transform().position(), SoundDBMod, 0.2f);
  }
  if (ExplosionHitBox) ExplosionHitBox->EnableCollider();
  // Update clears this flag, so the particles start once per activation, not every frame.
  visualsDue_ = true;
}

void PlayerExplosion::Update() {
  if (!visualsDue_) return;
  visualsDue_ = false;
  if (ExplosionParticles) ExplosionParticles->Play();
  // When the \"Flash\" child holds the first particle system found, both pointers are the same and
  // it must not be started twice.
  if (FlashParticles && FlashParticles != ExplosionParticles) FlashParticles->Play();
}

void PlayerExplosion::SetDamage(Unit* owner, int damage, float accuracy, float critChance, float critDamage,
                                const std::optional<BurningData>& burning, bool healing, std::span<Unit* const> ignored) {
  if (!ExplosionHitBox) return;
  From = owner;
  // The owner is the killer of what the blast kills, and is never hit by its own blast.
  ExplosionHitBox->From = owner;
  ExplosionHitBox->SetDamage(damage, accuracy, critChance, critDamage, burning, healing);
  // Units ignored by an earlier blast must not be spared by this one, so the list is emptied
  // before the new ones go in.
  ExplosionHitBox->IgnoredObjects.clear();
  for (Unit* u : ignored) ExplosionHitBox->Ignore(u);
  const int layer = arena_layers::IsNeutralShooter(owner)
                        ? arena_layers::LayerNamed(arena_layers::kNeutralProjectiles, m_Layer)
                        : m_Layer;
  ExplosionHitBox->gameObject().SetLayer(layer);
}

void PlayerExplosion::SetSmokeAmount(int amount) {
  if (!ExplosionParticles) return;
  auto& bursts = ExplosionParticles->settings().bursts;
  // Only the first burst changes, and it keeps its time; a system without bursts gets one at time
  // 0.
  if (bursts.empty()) bursts.push_back({0.f, amount});
  else bursts.front().count = amount;
}

void PlayerExplosion::SetArea(const PlayerRunData& runData, float scale) {
  // Scale 1.5 with a stat of 40 gives 1.5 + 0.6 = 2.1; a stat of -100 would give 0 and is held at
  // 0.1.
  const float s = std::max(0.1f, scale + scale * runData.GetStat(kExplosionSize) * 0.01f);
  transform().SetLocalScale({s, s});
}

void PlayerExplosion::ShowParticle() {
  if (ExplosionParticles) ExplosionParticles->Play();
  if (ExplosionHitBox) ExplosionHitBox->DisableCollider();
}

void PlayerExplosion::Recycle() {
  // Switched off before it is queued, so that the next activation runs OnEnable again. Without a
  // pool it just stays off.
  gameObject().SetActive(false);
  if (ExplosionHitBox) ExplosionHitBox->IgnoredObjects.clear();
  if (ProjectilesPool* pool = ProjectilesPool::Instance()) pool->EnqueueExplosion(this);
}
