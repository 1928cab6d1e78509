#pragma once
// The home base of the tower-defence arena: hit points with a life bar and a regeneration tick
// each whole second, one weapon for every weapon card of the local player (built one per frame,
// driven by the base), monsters that reach it stop there, and when its hit points run out one
// revive per run for a rewarded ad (offered unless the run's skill added time more than twice);
// otherwise the run is lost.
//
// A fall is handled once: further damage while the offer is open or the loss is under way only
// lowers the hit points.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/BehaviourBase.h"

namespace engine {
class Prefab;
class Transform;
class TriggerArea2D;
}  // namespace engine
class UIProgressBar;
class WeaponBase;
class WeaponCard;

class TowerHome : public BehaviourBase {
  DECLARE_BEHAVIOUR(TowerHome)

 public:
  // The revive offer (the ad-tips overlay of kind UseSkill); unset, no offer can be made and the
  // fall is declined (logged).
  struct Hooks {
    std::function<void(std::function<void()> accept, std::function<void()> cancel)> showReviveOffer;
    std::function<void()> closeReviveOffer;
  };
  static Hooks& hooks();

  // The base of the loaded scenes (searched once, again when the kept one is gone).
  static TowerHome* Instance();

  float MaxHP = 100.f;
  UIProgressBar* LifeBar = nullptr;
  const engine::Prefab* MeleeWeapon = nullptr;   // null: the built-in melee weapon
  const engine::Prefab* RangedWeapon = nullptr;  // null: the built-in ranged weapon
  std::vector<engine::Transform*> WeaponContainer;  // a mount's object name is a card number
  engine::TriggerArea2D* StopArea = nullptr;     // monsters entering it stop (the first on the base)
  float HP = 0.f;
  std::vector<WeaponBase*> CurrentWeapons;
  float RegenTimer = 0.f;
  bool mInit = false;

  void Start() override;
  void Reload();
  void OnUpdate() override;
  void OnFixedUpdate() override;
  // One frame of `dt` seconds (OnUpdate passes the frame time).
  void Tick(float dt);
  void ReduceHp(float amount);
  void UpdateStats();
  int GetSkipWave() const;
  WeaponBase* GetWeaponBase(int cardNumber) const;
  void CleanUp();

  static float GetHomeMaxHp();
  static float GetHomeRegen();

  // The offer's answers.
  void OfferRevive();
  void OnReviveAdWatched();
  void DeclineRevive();
  bool Falling() const { return falling_; }

  void Awake() override;

 private:
  engine::Routine BuildWeapons();
  engine::Routine ReviveRoutine();
  engine::Routine LoseRoutine();
  engine::Transform* MountOf(int cardNumber) const;
  void OnAreaEntered(engine::TriggerArea2D* other);
  void OnAreaExited(engine::TriggerArea2D* other);

  bool falling_ = false;
  static inline engine::Ref<TowerHome> instance_;
};
