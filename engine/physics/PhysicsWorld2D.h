#pragma once
// The 2D trigger world: circle, box and polygon areas on 32 named layers, a collision matrix,
// and contacts reported to each area's listener after every step.
//
// Contract:
// - Owners place their areas (teleports allowed) and change sizes, layers and the enabled flag at
//   any time outside a step; every change is seen by the next step, which tests all active areas
//   against their current geometry (no sweeping: a fast area can pass through a thin one).
// - `Step` first moves bodies by their velocity, then finds the overlaps, pushes solid circles
//   apart, and only then tells the listeners, in this order: every exit, then every enter, then
//   every stay, each group sorted by (lower slot index, higher slot index) of the pair, and within
//   a pair the lower slot's listener first. Touching counts as overlapping.
// - Disabling or destroying an area ends its contacts: the exits are told at the next step's
//   delivery (a disabled area hears its own exits too, a destroyed one does not). Disabling and
//   enabling again before the next step still gives an exit followed by a fresh enter. Enabling an
//   area that already overlaps gives an enter at the next step.
// - Listeners may create, change and destroy areas while being told. An enter or stay is not told
//   once either area was disabled or destroyed earlier in the same delivery, and an exit is told
//   only to a side that heard the enter.
// - Solid areas touching solid areas raise no contacts; two solid circles of layers that touch are
//   pushed apart when at least one is a `Dynamic` body.
// - Queries see the areas as they are now, changes since the last step included; they write
//   matches sorted by slot index into the caller's buffer and return how many there were in all.
// - A stale handle (its area destroyed) is refused by every call: setters return false, getters a
//   default, and a warning is logged.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/AreaStore.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/TriggerBackend.h"

namespace engine {

namespace physics_detail {
class TriggerBackend;
}

class PhysicsWorld2D {
 public:
  enum class Backend : uint8_t { Grid, Box2D };
  struct Options {
    Backend backend = Backend::Grid;
    float cellSize = 64.f;             // grid cell side, in world units
    float box2dUnitsPerMeter = 32.f;   // world units per Box2D metre
  };

  PhysicsWorld2D();
  explicit PhysicsWorld2D(const Options& options);
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  Backend backend() const { return options_.backend; }
  // Layer names and the collision matrix; changes take effect at the next step.
  CollisionLayers& layers() { return layers_; }
  const CollisionLayers& layers() const { return layers_; }

  AreaId CreateArea(const AreaDesc& desc);
  // Its contacts end at the next step (see above); the handle is stale at once.
  bool DestroyArea(AreaId id);
  bool IsValid(AreaId id) const { return store_.IsCurrent(id); }
  size_t AreaCount() const { return liveCount_; }
  // Slots the store has room for, and room made ahead for `areas` of them with the lists, the
  // backend and the contact arrays that follow the store's room (as its growth would size them).
  size_t AreaRoom() const { return store_.records.capacity(); }
  void ReserveAreas(size_t areas);

  bool SetPosition(AreaId id, Vec2 position);
  bool SetRotation(AreaId id, float degrees);
  bool SetPose(AreaId id, Vec2 position, float degrees);
  bool SetScale(AreaId id, Vec2 scale);
  // Position, rotation and scale at once (as SetPose and SetScale). The scene's step calls it for
  // every moved area: an unturned circle that only moved is placed here, in one pass.
  bool SetTransform(AreaId id, Vec2 position, float degrees, Vec2 scale) {
    if (store_.IsCurrent(id)) [[likely]] {
      physics_detail::AreaRecord& r = store_.records[id.index];
      if (degrees == 0.f && r.rotation == 0.f && r.scale == scale && r.shape == AreaShape::Circle && r.active &&
          !r.inDirtyList && !backendTracksMoves_) {
        if (r.position == position) return true;
        r.position = position;
        if (store_.MoveUnturnedCircle(id.index)) movedSinceSync_ = true;
        else MarkDirty(id.index, physics_detail::kDirtyPose);
        return true;
      }
    }
    return SetTransformAnyhow(id, position, degrees, scale);
  }
  // Asks early for the part of the area's record that SetTransform reads, for loops that place many
  // scattered areas. A prefetch never faults: the address is formed without indexing the vector.
  void PrefetchArea(AreaId id) const {
    __builtin_prefetch(reinterpret_cast<const char*>(store_.records.data()) +
                       size_t{id.index} * sizeof(physics_detail::AreaRecord));
  }
  bool SetOffset(AreaId id, Vec2 offset);
  bool SetCircle(AreaId id, float radius);
  bool SetBox(AreaId id, Vec2 size);
  // False also when the outline has no area; the area then touches nothing until reshaped.
  bool SetPolygon(AreaId id, std::span<const Vec2> points);
  bool SetLayer(AreaId id, int layer);
  bool SetEnabled(AreaId id, bool enabled);
  bool SetListener(AreaId id, TriggerListener* listener);
  bool SetUserData(AreaId id, void* userData);
  bool SetReportStay(AreaId id, bool reportStay);
  // The phases the area's listener is told (bits of PhaseBit; all by default). Contacts are tracked
  // all the same: a side not told of an enter still hears the exit when it listens to exits.
  bool SetHeardPhases(AreaId id, uint8_t phases);
  bool SetSolid(AreaId id, bool solid);
  bool SetBodyType(AreaId id, BodyType body);
  bool SetVelocity(AreaId id, Vec2 velocity);

  Vec2 Position(AreaId id) const;
  float Rotation(AreaId id) const;
  Vec2 Velocity(AreaId id) const;
  int Layer(AreaId id) const;
  bool IsEnabled(AreaId id) const;
  void* UserData(AreaId id) const;
  // Radius of a circle after scale (0 for other shapes).
  float WorldRadius(AreaId id) const;

  // Moves bodies, finds overlaps and tells listeners. Refused (logged) from inside a listener.
  void Step(float dt);

  int OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<AreaId> out);
  int OverlapBox(Vec2 center, Vec2 size, float degrees, LayerMask mask, std::span<AreaId> out);
  int OverlapPoint(Vec2 point, LayerMask mask, std::span<AreaId> out);
  // Nearest-first search for targets: the areas of the layers in `mask`, where the last step placed
  // them, whose circle (or bounds) comes within `reach` of `point`; areas disabled or destroyed
  // since are left out, areas made since are not seen until the next step. `visit(AreaId, userData,
  // distance to the area's centre)` is called for them, nearer ones first as far as the structure
  // tells cheaply, and answers its best distance so far (infinity for none); the search stops once
  // no area left lies nearer than that best by more than `slack` (what the caller's own measure may
  // differ by, say how far areas move between steps), and areas farther than the best so far by more
  // than `slack` may be left out. Nothing is synced: the step's grid serves.
  template <typename Fn>
  void VisitNearest(Vec2 point, float reach, LayerMask mask, float slack, Fn&& visit);
  // Whether one area, as it is now, contains the point; false for a disabled area.
  bool AreaContainsPoint(AreaId id, Vec2 point);
  // Distance from the point to the area's outline; distance 0 and `closest` = point when stale.
  OutlineDistance DistanceToOutline(AreaId id, Vec2 point);

 private:
  const physics_detail::AreaRecord* Find(AreaId id) const {
    if (store_.IsCurrent(id)) [[likely]] return &store_.records[id.index];
    WarnStale(id);
    return nullptr;
  }
  physics_detail::AreaRecord* Find(AreaId id) {
    return const_cast<physics_detail::AreaRecord*>(static_cast<const PhysicsWorld2D*>(this)->Find(id));
  }
  [[gnu::cold, gnu::noinline]] static void WarnStale(AreaId id);
  void MarkDirty(uint32_t index, uint8_t bits);
  bool SetTransformAnyhow(AreaId id, Vec2 position, float degrees, Vec2 scale);
  // Sets one field and marks the area dirty when the value changed.
  template <typename T>
  bool Assign(AreaId id, T physics_detail::AreaRecord::*field, T value, uint8_t dirtyBits);
  void EndContacts(uint32_t index);
  void SyncBodyList(uint32_t index);
  // Sizes the per-area lists, the backend and the contact arrays for the store's room for areas
  // (when it grew), with about a contact for every four areas.
  void SizeForSlots();
  void Sync();
  void Integrate(float dt);
  void PushApartSolids();
  void Deliver();
  void PrefetchAhead(std::span<const physics_detail::ContactTracker::Event> events, size_t i, uint8_t phase) const;
  void Tell(TriggerPhase phase, uint32_t self, uint32_t other);
  void VisitNearestImpl(Vec2 point, float reach, LayerMask mask, float slack, physics_detail::NearestVisitor& visit);
  template <typename Test>
  int Collect(const geom::Aabb& box, LayerMask mask, std::span<AreaId> out, Test test);

  Options options_;
  CollisionLayers layers_;
  physics_detail::AreaStore store_;
  std::unique_ptr<physics_detail::TriggerBackend> backend_;
  physics_detail::ContactTracker tracker_;
  uint32_t seenMatrixVersion_ = 0;
  size_t liveCount_ = 0;
  size_t sizedFor_ = 0;  // the store's room for areas when the lists were last sized
  int solidCount_ = 0;  // live solid areas
  bool delivering_ = false;
  bool backendTracksMoves_ = true;
  bool movedSinceSync_ = false;  // circles placed at once since the last sync
  std::vector<uint32_t> dirty_;
  std::vector<uint32_t> bodies_;
  std::vector<uint32_t> destroyed_;   // destroyed since the last step's comparison
  std::vector<uint32_t> releasing_;   // destroyed before this step's comparison: freed after delivery
  std::vector<uint64_t> triggerPairs_;
  std::vector<uint64_t> solidPairs_;
  std::vector<uint32_t> candidates_;
  std::vector<std::pair<float, uint32_t>> nearest_;
};

template <typename Fn>
void PhysicsWorld2D::VisitNearest(Vec2 point, float reach, LayerMask mask, float slack, Fn&& visit) {
  struct Adapter final : physics_detail::NearestVisitor {
    Adapter(const physics_detail::AreaStore& s, Fn& v) : store(s), inner(v) {}
    float Visit(uint32_t index, float distance) override {
      return inner(store.IdOf(index), store.audience[index].userData, distance);
    }
    const physics_detail::AreaStore& store;
    Fn& inner;
  } adapter{store_, visit};
  VisitNearestImpl(point, reach, mask, slack, adapter);
}

}  // namespace engine
