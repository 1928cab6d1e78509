#pragma once
// Every shot in the arena (the players', the monsters', the structures'): a scene object with a
// hit area that moves by a fixed velocity, knows the unit that fired it, and goes back to the pool
// when it hits, when its bound unit dies, or 2.5 s after it first left the screen. The pool moves
// it every frame (OnUpdate); the engine does not. While it is in the pool's active list, its
// velocity and off-screen clock live in the pool's flight arrays (ShotFlight), and its transform
// shows where the pool's move put it.
#include <optional>
#include <span>

#include "combat/arena/ShotFlight.h"
#include "combat/units/BurningData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Prefab;
}  // namespace engine
class HitBox;
class ProjectilesPool;
class Unit;
class WeaponBase;

class Projectile : public engine::Component {
  engine::Transform* cachedTransform_ = nullptr;

 protected:
  // Set by every kind that replaces OnUpdate; the others fly straight, and the pool moves them
  // from its flight arrays without reading the object.
  bool ownFrameStep_ = false;

 public:
  static constexpr float kOffScreenTime = ShotFlight::kOffScreenTime;

  // The flight (the pool's record while the shot is in its active list, else the shot's own).
  engine::Vec2 Velocity() const { return Flight().velocity; }  // world units per second
  void SetVelocity(engine::Vec2 velocity) { Flight().velocity = velocity; }
  float OffScreenTime() const { return Flight().offScreenLeft; }
  bool LeavingScreen() const { return Flight().Leaving(); }
  // Template setting: the shot retires 2.5 s after it first leaves the screen (default on).
  bool DestroyOnLeavingScreen() const { return Flight().DestroysOnLeaving(); }
  void SetDestroyOnLeavingScreen(bool on) { Flight().SetBit(ShotFlight::kDestroyOnLeaving, on); }
  // The shot in flight by slot and generation; the empty handle while it is in no active list.
  ShotHandle Handle() const { return activeIn_.pool ? activeIn_.handle : ShotHandle{}; }
  bool IsDisabled = false;
  engine::Ref<Unit> BoundUnit;
  int m_Layer = 0;
  engine::Ref<Unit> From;

  // The template it was made from: the key of its pool queue.
  const engine::Prefab* Prefab() const { return prefab_; }
  // The first hit area among its children, found on first use (the projectile's HitBox).
  HitBox* GetHitBox();
  engine::Transform& CachedTransform() { return *cachedTransform_; }
  ::WeaponBase* Weapon() const { return weapon_.get(); }

  // --- virtual operations, in slot order ---
  virtual void SetDamage(int damage, float accuracy, float critChance, float critDamage,
                         const std::optional<BurningData>& burning, bool healing);
  virtual void OnHitTarget(Unit* unit);
  virtual void InitData(engine::Vec2 velocity, engine::Vec2 position, const engine::Prefab* prefab, Unit* boundUnit);
  // The frame's move: Fly. A kind that replaces it sets ownFrameStep_ in its constructor; the pool
  // moves the others from its arrays without calling it.
  virtual void OnUpdate(float dt);
  // A straight flight: one step of the velocity, then the off-screen clock (retiring at its end).
  void Fly(float dt);
  bool HasOwnFrameStep() const { return ownFrameStep_; }
  // The creation step (run once, when the object wakes).
  virtual void OnCreated();

  void SetFrom(Unit* source, bool fromStructure, ::WeaponBase* weapon);
  void SetKnockbackVector(engine::Vec2 direction, float amount);
  void SetEffectScale(float scale);
  // The hit area's ignored units become exactly these.
  void SetIgnoredObjects(std::span<Unit* const> units);
  void IgnoreUnit(Unit* unit);
  int GetDamage();
  void EnableHitbox();
  void DisableHitBox();
  // Retires the projectile: hit area off and emptied, object off, death action removed, back to
  // its pool queue. A second call before it is handed out again does nothing.
  void SetTobeDisabled();
  // A death action of the bound unit.
  void OnEntityDied(Unit* unit);

  // Slot in the pool's active list (-1: not active); the pool's own book-keeping.
  int poolIndex = -1;

  ~Projectile() override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  ::HitBox* hitBox_ = nullptr;
  engine::Ref<::WeaponBase> weapon_;

 private:
  const ShotFlight& Flight() const;
  ShotFlight& Flight();

  const engine::Prefab* prefab_ = nullptr;
  // The flight while the shot is in no active list (the pool copies it in when it hands the shot
  // out and back when the shot leaves the list).
  ShotFlight ownFlight_;
  // The pool whose active list holds this projectile, with its handle there (set and cleared by
  // the pool); a copy is in no list, and takes the flight the original had when handed out.
  friend class ProjectilesPool;
  struct PoolLink {
    ProjectilesPool* pool = nullptr;
    ShotHandle handle;
    PoolLink() = default;
    PoolLink(const PoolLink&) {}
    PoolLink& operator=(const PoolLink&) { return *this; }
  };
  PoolLink activeIn_;
};
