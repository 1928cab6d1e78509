#pragma once
// A pooled explosion: switched on by the pool, it plays one of its sounds, opens its hit area, and
// after 3 s of game time (counted by the pool) goes back to the pool with its hit area emptied. In
// the first frame after it was switched on (once the spawner has put it in place) its smoke and
// its flash play where it stands.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "combat/units/BurningData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class ParticleSystem;
class Transform;
}  // namespace engine
class HitBox;
class PlayerRunData;
class Unit;

class PlayerExplosion : public engine::Component {
 public:
  static constexpr float kLifetime = 3.f;

  std::vector<std::shared_ptr<engine::AudioClip>> ExplosionSounds;
  float SoundDBMod = -0.1f;
  int m_Layer = 0;
  engine::Ref<Unit> From;
  HitBox* ExplosionHitBox = nullptr;                  // the first among its children
  engine::ParticleSystem* ExplosionParticles = nullptr;  // the first among its children
  engine::ParticleSystem* FlashParticles = nullptr;      // the child named "Flash", if any
  engine::Transform& CachedTransform() { return transform(); }

  void SetDamage(Unit* owner, int damage, float accuracy, float critChance, float critDamage,
                 const std::optional<BurningData>& burning, bool healing, std::span<Unit* const> ignored);
  void SetSmokeAmount(int amount);
  // Scale max(0.1, s + s × "explosion_size" × 0.01) on both axes.
  void SetArea(const PlayerRunData& runData, float scale);
  // For the template's animation: smoke on, hit area off.
  void ShowParticle();
  // Off, hit area emptied, back to the pool.
  void Recycle();

  // Made ahead and not yet woken: finds its parts and makes the particles' pools and the hit
  // area's ignore list now, so that its first use allocates as little as a reused one.
  void MakeReady();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void FindParts();
  bool visualsDue_ = false;
};
