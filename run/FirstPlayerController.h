#pragma once
// The local player's character: the player body steered by the joystick, with the local player's
// damage rules (healing hits, after-hit protection, dodge reactions, explode and temporary stats on
// hit), life steal, the "alien_eyes" volley, death with the revive offer, the revive, and the HUD's
// health and defence read-outs.
//
// The run controller instantiates Template(), registers the player and calls Init at every wave
// start; the run HUD hands its read-outs to SetPlayerBank and owns the joystick; the run service
// answers the revive offer and calls Rebirth.
#include <array>

#include "engine/core/Object.h"
#include "run/PlayerController.h"

namespace engine {
class Prefab;
class Text;
class UIImage;
}  // namespace engine
class DamageVignette;
class MenuGame;

class FirstPlayerController : public PlayerController {
  DECLARE_BEHAVIOUR(FirstPlayerController)

 public:
  static constexpr float kLifeStealCooldown = 0.1f;
  static constexpr float kAlienEyesInterval = 3.f;
  static constexpr float kRebirthProtection = 2.f;
  static constexpr engine::Vec2 kRebirthPosition{0.f, -400.f};

  // --- HUD read-outs (from the HUD's bank) ---
  engine::Ref<DamageVignette> m_DamageVignette;
  engine::Ref<engine::UIImage> HealthFill;
  engine::Ref<engine::Text> HealthText;
  engine::Ref<engine::Text> DefText;

  float LifeStealCooldown = 0.f;
  bool LifeStealReady = true;

  // The player's template: body, hurt area, attract and pickup areas, weapon container,
  // appearance root and the joystick movement.
  static const engine::Prefab& Template();

  // --- Entity and Unit slots ---
  void StartUp() override;
  void Init() override;
  void OnUpdate() override;
  void OnFixUpdate() override;
  std::array<int, 3> TakeDamage(int damage, HitBox* hit, bool attack, bool armourApplies,
                                const engine::AudioClip* clip, float effectChance, bool bypassProtection) override;
  bool IsLocalPlayerController() const override { return true; }
  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void OnDestroy() override;

  // --- PlayerController slots ---
  void Move(engine::Vec2 v) override;
  void UpdateLifeBar(float current, float maximum) override;
  void OnLootTouched(engine::TriggerArea2D* other) override;
  void CleanUp() override;

  // The death steps after a declined revive (or with none left): "Failed" and the death listeners.
  void FinishDeath(Unit* killer);
  // Alive again at the arena's bottom, with full health and 2 s of protection.
  void Rebirth();
  // The HUD's health and defence read-outs.
  void SetPlayerBank(MenuGame& bank);
  void OnLifeSteal(int amount);
  // Seconds of after-hit protection for damage taken (late waves shorten it).
  float HitProtectionTime(int damage) const override;
  void ApplyTempStatsOnHit() override;

 private:
  // The wave's weapons, appearance, stats and health.
  void ApplyItemEffect();
  engine::Routine AlienEyesRoutine();
  void OnHealRequested(int amount, bool ignoreTorture) { OnHealingEffect(amount, ignoreTorture); }
  void OnHealthChanged(float current, float maximum) { UpdateLifeBar(current, maximum); }
  engine::RoutineId alienEyes_ = 0;
};
