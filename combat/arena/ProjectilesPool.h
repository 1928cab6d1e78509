#pragma once
// The run scene's one pool of projectiles and explosions: a queue of idle projectiles per template
// (keyed by the template's identity, so two templates never share a queue), the list of active
// projectiles that it moves every frame, a queue of idle explosions and the list of explosions
// counting down their 3 s. Everything it makes lives in the wave's "ProjectilesScene" cache
// scene, which the run manager unloads between waves after ClearCache.
//
// Steady state allocates nothing: queues are rings that keep their storage, and a projectile
// leaves the active list in constant time (the last entry takes its slot). Beside the list, in the
// same slots, flat arrays hold each active projectile's flight and transform: the frame's move
// steps the straight shots from them in one pass and writes each transform, where the hit area
// and the picture take it; kinds with a frame step of their own run it instead. Whoever keeps a
// shot for later keeps its handle (slot and generation), which names nothing once it retired. Each wave's cache starts
// with a quarter more idle projectiles of each template than the last wave had in play at once
// at its peak, so that a fight makes new ones only well past the last wave's peak. Explosions are
// made ahead too, as many as the most counting down at once in any wave so far (and a quarter
// more); they are made switched off and left unwoken in the run's scene, so that making one sounds
// nothing, draws nothing and takes no physics area: all of that happens when it is first taken,
// when it also joins the wave's cache scene, as one made then would.
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "combat/arena/ShotFlight.h"
#include "engine/core/Object.h"
#include "framework/BehaviourBase.h"
#include "framework/RingQueue.h"

namespace engine {
class Prefab;
class Scene;
class Transform;
}  // namespace engine
class Effect;
class PlayerExplosion;
class PlayerRunData;
class Projectile;
class StatKey;

class ProjectilesPool : public BehaviourBase {
  DECLARE_BEHAVIOUR(ProjectilesPool)

 public:
  // Scene data; when left unset, the built-in templates (a small round player projectile and a
  // round explosion) stand in.
  const engine::Prefab* DefaulPlayerProjectile = nullptr;
  const engine::Prefab* DefaultExploionPrefabe = nullptr;

  // The pool of the run scene: the one set, else the first found in the loaded scenes (kept).
  static ProjectilesPool* Instance();
  static void SetInstance(ProjectilesPool* pool) { instance_ = pool; }

  const engine::Prefab* DefaultProjectileTemplate() const;
  const engine::Prefab* DefaultExplosionTemplate() const;

  // The wave's cache scene, at the start of every wave, with the idle projectiles of the last
  // wave's peaks made in it (the making's draws are taken back).
  void CreateCache();
  // Before the wave's fight: at least `atOnce` projectiles of the template (null: the default) may
  // be in play at once in it. Shots past the wave's idle ones are held for them (PrefillHeldProjectiles).
  void ExpectShots(const engine::Prefab* prefab, int atOnce);
  int ExpectedShots(const engine::Prefab* prefab) const;
  // The shots the run's players' ranged weapons may have in flight at once, and blasts for the
  // weapons that explode on hits.
  void ExpectWeaponShots();
  void ExpectWeaponShots(const PlayerRunData& data);
  // The shots of the local player's structures that shoot, as many as a wave of `waveSeconds` may
  // place, and of the units their shots hit; the stats records those shots carry are kept free.
  // A structure the player gains later in the wave (an item chosen in the fight) has its shots
  // held when it is gained, before it is first placed.
  void ExpectStructureShots(float waveSeconds);
  // The shots of a monster's shooting parts, with `gunners` of its kind in play at once.
  void ExpectShotsOf(const engine::GameObject& monster, int gunners);
  // Shots in the air at once from one gunner that fires `volley` every `cooldownSeconds`, each
  // flying `flightSeconds`: the volleys still flying when the next leaves, and that one.
  static int ShotsInFlight(int volley, float cooldownSeconds, float flightSeconds);
  // Held shots made for every template of the last wave's peaks and of this wave's expected shots
  // (again when more were stated); each is taken only once the wave's own idle ones are all out.
  void PrefillHeldProjectiles();
  // The most projectiles of the template (null: the default) in play at once in this wave.
  int PeakInPlay(const engine::Prefab* prefab) const;
  // Forgets every queue and active entry (before the cache scene is unloaded).
  void ClearCache();

  // An idle projectile of the template (null: the default), or a new one in the cache scene; it
  // joins the active list. Callers then SetFrom, InitData, SetDamage.
  Projectile* DequeueProjectile(const engine::Prefab* prefab);
  // Out of the active list and into its template's queue (a projectile without a known template
  // stays inactive outside every queue).
  void EnqueueProjectile(Projectile* projectile);
  // An idle explosion (switched on), or a new one in the cache scene; it starts its 3 s.
  PlayerExplosion* DequeueExplosion();
  void EnqueueExplosion(PlayerExplosion* explosion);

  // Moves every active projectile (from the last to the first) and counts explosions down.
  void OnUpdate() override;
  void Tick(float dt);

  int ActiveCount() const { return static_cast<int>(active_.size()); }
  const std::vector<engine::Ref<Projectile>>& ActiveProjectiles() const { return active_; }
  int IdleCount(const engine::Prefab* prefab) const;
  // Idle in this wave's cache, and made ahead and never yet taken.
  int IdleExplosionCount() const { return static_cast<int>(explosions_.size()); }
  // Projectiles of the template (null: the default) made ahead and never yet taken.
  int HeldProjectileCount(const engine::Prefab* prefab) const;
  // Held back per template beyond those made in the wave's cache, by the most in play at once so far.
  static int HeldAhead(int mostInPlay);
  int HeldExplosionCount() const { return static_cast<int>(heldExplosions_.size()); }
  // The most explosions counting down at once in this wave.
  int PeakExplosions() const { return explosionPeak_; }
  // The explosions the next wave makes ahead at least (the most seen at once so far is kept too).
  void ExpectExplosions(int atOnce) { explosionsAhead_ = std::max(explosionsAhead_, atOnce); }
  int ActiveExplosionCount() const { return static_cast<int>(liveExplosions_.size()); }
  engine::Scene* CacheScene() const { return cacheScene_; }

  // Out of the active list, without going to a queue: the projectile is being destroyed.
  void ForgetActive(Projectile* projectile);

  // The projectile in flight that the handle names, or null once it retired or was destroyed.
  Projectile* Resolve(ShotHandle handle) const {
    if (handle.slot >= handles_.size()) return nullptr;
    const HandleSlot& s = handles_[handle.slot];
    return s.generation == handle.generation ? s.shot : nullptr;
  }
  // The flight record of the projectile in the active list's slot `index`.
  ShotFlight& FlightAt(size_t index) { return flights_[index]; }
  const ShotFlight& FlightAt(size_t index) const { return flights_[index]; }

  ProjectilesPool() = default;
  ProjectilesPool(const ProjectilesPool& other);
  ~ProjectilesPool() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::GameObject& Make(const engine::Prefab& prefab);
  engine::Scene* LiveCacheScene() const;
  void ReserveActive(size_t count);
  void AddActive(Projectile* projectile);
  void RemoveActiveAt(size_t index);
  // Every active projectile forgets this pool, and the lists are emptied.
  void ReleaseActive();

  void Prefill();
  // After a change to the local player's stats: a structure gained since the wave's prefill.
  void OnRunStatChanged(PlayerRunData& data, StatKey key, int amount);
  // The shots fired from the units that `gunners` hit with `effects`, each gunner hitting `hits`
  // units every `cooldownSeconds`.
  void ExpectShotsFromHits(const std::vector<const Effect*>& effects, int hits, float cooldownSeconds, int gunners);
  void PrefillExplosions();
  // PrefillHeldProjectiles without the room in the cache scene, which the caller makes once.
  void HoldProjectiles();

  std::unordered_map<const engine::Prefab*, RingQueue<engine::Ref<Projectile>>> projectiles_;
  // Per template: made in this wave's cache, and the most in play at once.
  struct InPlay {
    int made = 0;
    int peak = 0;
  };
  std::unordered_map<const engine::Prefab*, InPlay> inPlay_;
  // The last wave's peaks, made ahead at the next wave's start.
  std::vector<std::pair<const engine::Prefab*, int>> lastPeaks_;
  std::vector<engine::Ref<Projectile>> active_;
  // The same projectiles, in the same slots, as plain pointers for the frame's move: a projectile
  // leaves the list when it is destroyed (Projectile::OnDestroy and its destructor), so every
  // entry is a projectile whose memory is still there.
  std::vector<Projectile*> moving_;
  // By the same slots: each one's flight and transform (the move's flat arrays).
  std::vector<ShotFlight> flights_;
  std::vector<engine::Transform*> transforms_;
  // Handles: a slot per projectile in flight, its generation counting every hand-out and
  // retirement; free slots are taken again last-freed first.
  struct HandleSlot {
    Projectile* shot = nullptr;
    uint32_t generation = 0;
  };
  std::vector<HandleSlot> handles_;
  std::vector<uint32_t> freeHandles_;
  RingQueue<engine::Ref<PlayerExplosion>> explosions_;
  struct LiveExplosion {
    engine::Ref<PlayerExplosion> explosion;
    float timeLeft = 0.f;
  };
  std::vector<LiveExplosion> liveExplosions_;
  // Made ahead, never yet taken: off, unwoken, in the scene that made them, oldest first.
  RingQueue<engine::Ref<PlayerExplosion>> heldExplosions_;
  std::unordered_map<const engine::Prefab*, RingQueue<engine::Ref<Projectile>>> heldProjectiles_;
  // Per template: the most in play at once in any wave so far.
  std::unordered_map<const engine::Prefab*, int> mostInPlay_;
  // Per template: stated for this wave before its fight, in the order stated.
  std::vector<std::pair<const engine::Prefab*, int>> expected_;
  // A player's weapon in this wave explodes on hits.
  bool weaponBlasts_ = false;
  // The local player's structures when their shots were last held in this wave (none outside a
  // wave), and the wave's length.
  std::optional<size_t> structuresHeld_;
  float structureWaveSeconds_ = 0.f;
  // The most counting down at once in this wave.
  int explosionPeak_ = 0;
  // The most counting down at once in any wave so far: made ahead at each wave's start.
  int explosionsAhead_ = 0;
  engine::Scene* cacheScene_ = nullptr;

  static inline engine::Ref<ProjectilesPool> instance_;
};
