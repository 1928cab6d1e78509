/*
 * Setters write into the area's record and mostly just mark its slot dirty; `Sync` later brings
 * world geometry and the backend up to date, for a step or for an overlap query. `Step` runs in a
 * fixed order: bodies move, changes are synced, the backend finds pairs, solids are pushed apart,
 * the tracker compares the pairs with what it knew, and listeners are told. Two counters per slot
 * tie this together: `epochs` invalidates contacts found before a disable or destroy, and
 * `placedFrom` hides an area from the nearest search until a later step has placed it. Destroyed
 * slots stay reserved until their exits were delivered.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Box2DBackend.h"
#include "engine/physics/GridBackend.h"

namespace engine {

using physics_detail::AreaRecord;
using physics_detail::ContactTracker;
using physics_detail::PairHigh;
using physics_detail::PairLow;

namespace {

// Creation has no earlier layer to keep, so a bad one becomes 0: 40 gives 0 and a warning, where
// `SetLayer` refuses it. The result fits the uint8_t it is cast to.
int CheckedLayer(int layer) {
  if (layer >= 0 && layer < kLayerCount) return layer;
  log::Warn("physics: layer {} out of range 0..31, using 0", layer);
  return 0;
}

// Holds the flag up for a whole delivery and drops it on every way out of the scope, an exception
// from a listener included. Left up, it would make `Step` refuse for good.
struct DeliveryScope {
  explicit DeliveryScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~DeliveryScope() { flag_ = false; }
  bool& flag_;
};

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : PhysicsWorld2D(Options{}) {}

// The backend is handed `store_` and `layers_`, which are declared before it and therefore outlive
// it; keep that order of members.
PhysicsWorld2D::PhysicsWorld2D(const Options& options) : options_(options) {
  if (options_.backend == Backend::Box2D)
    backend_ = std::make_unique<physics_detail::Box2DBackend>(store_, layers_, options_.box2dUnitsPerMeter);
  else
    backend_ = std::make_unique<physics_detail::GridBackend>(store_, layers_, options_.cellSize);
  // Starting from the present version keeps the first `Sync` from announcing a matrix change
  // unless the layers are edited in between.
  seenMatrixVersion_ = layers_.version();
  backendTracksMoves_ = backend_->TracksEachMove();
}

PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::WarnStale(AreaId id) {
  LOG_WARN_LIMITED("physics: stale or unknown area handle {}:{}", id.index, id.generation);
}

// Bits add up while the slot is listed once: a new position and then a new scale leave one entry
// with both bits. One entry per slot is also why room for `slots` entries is enough for `dirty_`.
void PhysicsWorld2D::MarkDirty(uint32_t index, uint8_t bits) {
  AreaRecord& r = store_.records[index];
  r.dirty |= bits;
  if (!r.inDirtyList) {
    r.inDirtyList = true;
    dirty_.push_back(index);
  }
}

// The new epoch makes events carrying the old one fail the `current` test in `Deliver`. With
// `steps` at 10, `placedFrom` becomes 11, so the nearest search skips the slot until the next step
// raises `steps` to 11.
void PhysicsWorld2D::EndContacts(uint32_t index) {
  ++store_.epochs[index];
  store_.placedFrom[index] = store_.steps + 1;
}

// Removal swaps the last entry into the gap, so the order of `bodies_` is not stable. Taking 4 out
// of {4, 7, 9} gives {9, 7}, and record 9 must learn its new `bodySlot` 0. When the slot is itself
// the last entry, the writes change nothing and the pop removes it.
void PhysicsWorld2D::SyncBodyList(uint32_t index) {
  AreaRecord& r = store_.records[index];
  const bool want = r.alive && r.body != BodyType::None;
  if (want == r.inBodyList) return;
  if (want) {
    r.bodySlot = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(index);
  } else {
    const uint32_t last = bodies_.back();
    bodies_[r.bodySlot] = last;
    store_.records[last].bodySlot = r.bodySlot;
    bodies_.pop_back();
  }
  r.inBodyList = want;
}

// Follows the store's capacity, not its count, so the lists grow only when the store does. With
// room for 1024 areas, the pair lists get room for 256; more pairs than that still fit, at the
// cost of a reallocation.
void PhysicsWorld2D::SizeForSlots() {
  const size_t slots = store_.records.capacity();
  if (slots <= sizedFor_) return;
  sizedFor_ = slots;
  constexpr size_t kAreasPerContact = 4;
  dirty_.reserve(slots);
  bodies_.reserve(slots);
  destroyed_.reserve(slots);
  releasing_.reserve(slots);
  candidates_.reserve(slots);
  triggerPairs_.reserve(slots / kAreasPerContact);
  solidPairs_.reserve(slots / kAreasPerContact);
  backend_->Reserve(slots);
  tracker_.Reserve(slots / kAreasPerContact);
}

void PhysicsWorld2D::ReserveAreas(size_t areas) {
  if (areas <= store_.records.capacity()) return;
  store_.ReserveSlots(areas);
  SizeForSlots();
}

AreaId PhysicsWorld2D::CreateArea(const AreaDesc& desc) {
  const uint32_t i = store_.Allocate();
  // The store doubles its room when it grows: the lists follow it then, not step by step.
  if (store_.records.capacity() > sizedFor_) [[unlikely]] SizeForSlots();
  // Taken only after `Allocate`, since growth moves the records and would leave an earlier
  // reference dangling.
  AreaRecord& r = store_.records[i];
  r.enabled = desc.enabled;
  r.solid = desc.solid;
  if (r.solid) ++solidCount_;
  r.body = desc.body;
  store_.SetLayer(i, static_cast<uint8_t>(CheckedLayer(desc.layer)));
  store_.audience[i].userData = desc.userData;
  store_.audience[i].listener = desc.listener;
  r.position = desc.position;
  r.rotation = desc.rotation;
  r.scale = desc.scale;
  r.offset = desc.offset;
  r.velocity = desc.velocity;
  store_.wantsStay[i] = desc.reportStay ? 1 : 0;
  switch (desc.shape) {
    case AreaShape::Circle: store_.SetCircle(i, desc.radius); break;
    case AreaShape::Box: store_.SetBox(i, desc.size); break;
    case AreaShape::Polygon:
      if (!store_.SetPolygon(i, desc.points))
        log::Warn("physics: polygon of {} points has no area; the area touches nothing", desc.points.size());
      break;
  }
  // The backend hears of the area at the next `Sync`, not here. An area made by a listener is
  // therefore not part of the step being delivered.
  MarkDirty(i, physics_detail::kDirtyActivity | physics_detail::kDirtyShape | physics_detail::kDirtyPose);
  SyncBodyList(i);
  ++liveCount_;
  return store_.IdOf(i);
}

// The slot is not freed here: its generation and user data must still be readable when the other
// side is told of the exit. It waits in `destroyed_` until a step that starts its comparison
// afterwards has delivered.
bool PhysicsWorld2D::DestroyArea(AreaId id) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  EndContacts(id.index);
  if (r->solid) --solidCount_;
  // Must come before `SyncBodyList`, which reads `alive` to decide that the slot leaves `bodies_`.
  r->alive = false;
  store_.audience[id.index].alive = false;
  store_.audience[id.index].listener = nullptr;
  SyncBodyList(id.index);
  MarkDirty(id.index, physics_detail::kDirtyActivity);
  destroyed_.push_back(id.index);
  --liveCount_;
  return true;
}

// An equal value succeeds without marking anything, so owners may set the same value every frame
// at little cost. A NaN rotation never equals itself and is marked each time.
template <typename T>
bool PhysicsWorld2D::Assign(AreaId id, T AreaRecord::*field, T value, uint8_t dirtyBits) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  if (!(r->*field == value)) {
    r->*field = value;
    MarkDirty(id.index, dirtyBits);
  }
  return true;
}

bool PhysicsWorld2D::SetPosition(AreaId id, Vec2 position) {
  return Assign(id, &AreaRecord::position, position, physics_detail::kDirtyPose);
}

bool PhysicsWorld2D::SetRotation(AreaId id, float degrees) {
  return Assign(id, &AreaRecord::rotation, degrees, physics_detail::kDirtyPose);
}

bool PhysicsWorld2D::SetPose(AreaId id, Vec2 position, float degrees) {
  // A stale handle stops at the first call, so it is warned about once and not twice.
  return SetPosition(id, position) && SetRotation(id, degrees);
}

// What the inline SetTransform leaves: stale handles, turns, scale changes and the other shapes.
bool PhysicsWorld2D::SetTransformAnyhow(AreaId id, Vec2 position, float degrees, Vec2 scale) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  uint8_t bits = 0;
  if (!(r->position == position) || r->rotation != degrees) bits |= physics_detail::kDirtyPose;
  // Scale counts as a shape change because it alters the size, and `Sync` then calls `Reshaped` in
  // place of `Moved`.
  if (!(r->scale == scale)) bits |= physics_detail::kDirtyShape;
  if (bits == 0) return true;
  r->position = position;
  r->rotation = degrees;
  r->scale = scale;
  // A moved circle already known to a backend that does not track each move takes its new place at
  // once, which spares the sync a second visit of its record.
  if (bits == physics_detail::kDirtyPose && !backendTracksMoves_ && r->active && !r->inDirtyList &&
      r->shape == AreaShape::Circle && store_.UpdateWorld(id.index)) {
    // The slot is not in `dirty_`, so this flag is the only sign from which `Sync` knows to call
    // `AnyMoved`.
    movedSinceSync_ = true;
    return true;
  }
  // A circle whose new place `UpdateWorld` refused also ends here; `Sync` tries again and takes it
  // out of the backend if that fails too.
  MarkDirty(id.index, bits);
  return true;
}

bool PhysicsWorld2D::SetScale(AreaId id, Vec2 scale) {
  return Assign(id, &AreaRecord::scale, scale, physics_detail::kDirtyShape);
}

bool PhysicsWorld2D::SetOffset(AreaId id, Vec2 offset) {
  return Assign(id, &AreaRecord::offset, offset, physics_detail::kDirtyShape);
}

bool PhysicsWorld2D::SetCircle(AreaId id, float radius) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  // The sign of the radius is ignored: a stored 2 and a request for -2 count as equal and mark
  // nothing.
  if (r->shape != AreaShape::Circle || r->radius != std::fabs(radius)) {
    store_.SetCircle(id.index, radius);
    // A new shape can turn an untouchable area into a usable one. `Sync` tests no activity bit;
    // being listed is enough to have `shapeValid` looked at again.
    MarkDirty(id.index, physics_detail::kDirtyShape | physics_detail::kDirtyActivity);
  }
  return true;
}

bool PhysicsWorld2D::SetBox(AreaId id, Vec2 size) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  if (r->shape != AreaShape::Box || !(r->size == Vec2{std::fabs(size.x), std::fabs(size.y)})) {
    store_.SetBox(id.index, size);
    MarkDirty(id.index, physics_detail::kDirtyShape | physics_detail::kDirtyActivity);
  }
  return true;
}

bool PhysicsWorld2D::SetPolygon(AreaId id, std::span<const Vec2> points) {
  if (!Find(id)) return false;
  const bool ok = store_.SetPolygon(id.index, points);
  if (!ok) log::Warn("physics: polygon of {} points has no area; the area touches nothing", points.size());
  // Marked on failure as well, so that `Sync` takes an area whose outline became invalid out of
  // the backend. There is no comparison with the old points, so each call costs a reshape.
  MarkDirty(id.index, physics_detail::kDirtyShape | physics_detail::kDirtyActivity);
  return ok;
}

bool PhysicsWorld2D::SetLayer(AreaId id, int layer) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  if (layer < 0 || layer >= kLayerCount) {
    log::Warn("physics: layer {} out of range 0..31; area {} keeps layer {}", layer, id.index, r->layer);
    return false;
  }
  if (r->layer != layer) {
    store_.SetLayer(id.index, static_cast<uint8_t>(layer));
    // Hides the area from the nearest search until the next step. The epoch stays as it is, so a
    // layer change does not by itself cut off events waiting in the current delivery, as disabling
    // does.
    store_.placedFrom[id.index] = store_.steps + 1;
    MarkDirty(id.index, physics_detail::kDirtyLayer);
  }
  return true;
}

bool PhysicsWorld2D::SetEnabled(AreaId id, bool enabled) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  if (r->enabled == enabled) return true;
  // Only disabling raises the epoch. After a disable and enable between two steps the area is
  // still `active` and the backend sees no removal, so the changed epoch is the one trace from
  // which an exit and a fresh enter can follow.
  if (!enabled) EndContacts(id.index);
  store_.placedFrom[id.index] = store_.steps + 1;
  r->enabled = enabled;
  MarkDirty(id.index, physics_detail::kDirtyActivity);
  return true;
}

bool PhysicsWorld2D::SetListener(AreaId id, TriggerListener* listener) {
  if (!Find(id)) return false;
  store_.audience[id.index].listener = listener;
  return true;
}

bool PhysicsWorld2D::SetUserData(AreaId id, void* userData) {
  if (!Find(id)) return false;
  store_.audience[id.index].userData = userData;
  return true;
}

bool PhysicsWorld2D::SetReportStay(AreaId id, bool reportStay) {
  if (!Find(id)) return false;
  store_.wantsStay[id.index] = reportStay ? 1 : 0;
  return true;
}

bool PhysicsWorld2D::SetHeardPhases(AreaId id, uint8_t phases) {
  if (!Find(id)) return false;
  // Bits beyond the three phases are dropped: 0xFF is kept as 7.
  store_.heard[id.index] = phases & kAllPhases;
  return true;
}

bool PhysicsWorld2D::SetSolid(AreaId id, bool solid) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  // Counted only on a real change, so repeated calls keep `solidCount_` true to the live solid
  // areas. Nothing is marked dirty because `Step` reads `solid` from the records for each pair.
  if (r->solid != solid) solidCount_ += solid ? 1 : -1;
  r->solid = solid;
  return true;
}

bool PhysicsWorld2D::SetBodyType(AreaId id, BodyType body) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  r->body = body;
  SyncBodyList(id.index);
  return true;
}

bool PhysicsWorld2D::SetVelocity(AreaId id, Vec2 velocity) {
  AreaRecord* r = Find(id);
  if (!r) return false;
  // Kept for any body type, but `Integrate` uses it only for slots in `bodies_`; it takes effect
  // once the area becomes a body.
  r->velocity = velocity;
  return true;
}

Vec2 PhysicsWorld2D::Position(AreaId id) const {
  const AreaRecord* r = Find(id);
  return r ? r->position : Vec2{};
}

float PhysicsWorld2D::Rotation(AreaId id) const {
  const AreaRecord* r = Find(id);
  return r ? r->rotation : 0.f;
}

Vec2 PhysicsWorld2D::Velocity(AreaId id) const {
  const AreaRecord* r = Find(id);
  return r ? r->velocity : Vec2{};
}

int PhysicsWorld2D::Layer(AreaId id) const {
  const AreaRecord* r = Find(id);
  return r ? r->layer : 0;
}

bool PhysicsWorld2D::IsEnabled(AreaId id) const {
  const AreaRecord* r = Find(id);
  return r && r->enabled;
}

void* PhysicsWorld2D::UserData(AreaId id) const {
  return Find(id) ? store_.audience[id.index].userData : nullptr;
}

float PhysicsWorld2D::WorldRadius(AreaId id) const {
  const AreaRecord* r = Find(id);
  return r && r->shape == AreaShape::Circle ? store_.ScaledRadius(id.index) : 0.f;
}

// Brings what the backend knows (`active`) in line with what the owner wants (alive, enabled,
// valid shape), one visit per dirty slot. Several changes since the last sync collapse into one
// backend update.
void PhysicsWorld2D::Sync() {
  if (layers_.version() != seenMatrixVersion_) {
    seenMatrixVersion_ = layers_.version();
    backend_->MatrixChanged();
  }
  const bool eachMove = backendTracksMoves_;
  bool anyMoved = movedSinceSync_;
  movedSinceSync_ = false;
  for (const uint32_t i : dirty_) {
    AreaRecord& r = store_.records[i];
    const uint8_t bits = r.dirty;
    r.dirty = 0;
    r.inDirtyList = false;
    bool usable = r.alive && r.enabled && r.shapeValid;
    // An inactive area is recomputed whatever its bits say: moves made while it was disabled had
    // their bits cleared here without `UpdateWorld` being run.
    if (usable && (!r.active || (bits & (physics_detail::kDirtyPose | physics_detail::kDirtyShape)))) {
      usable = store_.UpdateWorld(i);
      if (!usable) LOG_WARN_LIMITED("physics: area {} has no finite geometry and touches nothing", i);
    }
    if (usable && !r.active) {
      backend_->Add(i);
      r.active = true;
    } else if (!usable && r.active) {
      backend_->Remove(i);
      r.active = false;
    } else if (usable) {
      // A reshape stands in for a move, so an area with both bits gets one call. The layer is
      // checked apart because it can change along with either.
      if (bits & physics_detail::kDirtyShape) backend_->Reshaped(i);
      else if (bits & physics_detail::kDirtyPose) {
        if (eachMove) backend_->Moved(i);
        else anyMoved = true;
      }
      if (bits & physics_detail::kDirtyLayer) backend_->LayerChanged(i);
    }
  }
  // A backend that does not track single moves gets one call for all of them, including circles
  // `SetTransform` placed without listing them.
  if (anyMoved) backend_->AnyMoved();
  dirty_.clear();
}

void PhysicsWorld2D::Integrate(float dt) {
  // The list depends on body type and not on `enabled`, so a disabled body keeps moving. At
  // velocity (100, 0) and a step of 0.02 it moves by 2 units. Resting bodies are skipped and stay
  // out of the dirty list.
  for (const uint32_t i : bodies_) {
    AreaRecord& r = store_.records[i];
    if (r.velocity == Vec2{}) continue;
    r.position += r.velocity * dt;
    MarkDirty(i, physics_detail::kDirtyPose);
  }
}

// One pass over the solid pairs, each pushed apart from the centres found by this step.
void PhysicsWorld2D::PushApartSolids() {
  for (const uint64_t key : solidPairs_) {
    const uint32_t a = PairLow(key), b = PairHigh(key);
    AreaRecord& ra = store_.records[a];
    AreaRecord& rb = store_.records[b];
    // Pairs with a box or polygon get no push, though they were already kept from the trigger
    // pairs.
    if (ra.shape != AreaShape::Circle || rb.shape != AreaShape::Circle) continue;
    const bool da = ra.body == BodyType::Dynamic, db = rb.body == BodyType::Dynamic;
    if (!da && !db) continue;
    // The centres are those of the last `Sync` and are not refreshed inside the loop, so a circle
    // in several pairs gathers the pushes of all of them.
    const Vec2 d = rb.worldCenter - ra.worldCenter;
    const float dist = d.Magnitude();
    // Centres 3 apart with radii 2 and 2 give a depth of 1. Two dynamic circles move 0.5 each; a
    // single dynamic one moves the whole 1.
    const float depth = ra.worldRadius + rb.worldRadius - dist;
    // Written as a negation so that a NaN depth is skipped too. Circles that just touch have depth
    // 0 and stay put.
    if (!(depth > 0.f)) continue;
    // Coinciding centres have no direction and would divide by zero; the x axis is used, sending
    // the lower slot left and the higher one right.
    const Vec2 n = dist > 1e-6f ? d / dist : Vec2{1.f, 0.f};
    const float wa = da ? (db ? 0.5f : 1.f) : 0.f;
    const float wb = db ? (da ? 0.5f : 1.f) : 0.f;
    if (wa > 0.f) {
      ra.position -= n * (depth * wa);
      MarkDirty(a, physics_detail::kDirtyPose);
    }
    if (wb > 0.f) {
      rb.position += n * (depth * wb);
      MarkDirty(b, physics_detail::kDirtyPose);
    }
  }
}

void PhysicsWorld2D::Step(float dt) {
  // `Deliver` is walking the tracker's event lists at this moment, and a nested step would rewrite
  // them.
  if (delivering_) {
    LOG_ERROR_LIMITED("physics: Step called from a contact listener; ignored");
    return;
  }
  // Raised first, so that areas whose `placedFrom` was set to `steps + 1` since the last step
  // count as placed from this one on.
  ++store_.steps;
  // A zero, negative or non-finite step moves nothing, yet overlaps are still found and listeners
  // told.
  if (dt > 0.f && std::isfinite(dt)) Integrate(dt);
  Sync();
  const std::span<const uint64_t> pairs = backend_->FindPairs();
  triggerPairs_.clear();
  solidPairs_.clear();
  std::span<const uint64_t> triggers = pairs;  // no pair of solids: every pair is a trigger pair
  // Fewer than two solids cannot form a solid pair, so the backend's list is used directly without
  // a copy.
  if (solidCount_ >= 2) {
    for (const uint64_t key : pairs) {
      const bool solid = store_.records[PairLow(key)].solid && store_.records[PairHigh(key)].solid;
      (solid ? solidPairs_ : triggerPairs_).push_back(key);
    }
    triggers = triggerPairs_;
    // Pushed apart in the order of their keys, each pair once.
    std::sort(solidPairs_.begin(), solidPairs_.end());
    // A key left in twice would apply its push twice.
    solidPairs_.erase(std::unique(solidPairs_.begin(), solidPairs_.end()), solidPairs_.end());
  }
  // Runs before delivery, so listeners read the pushed positions, while the contacts they hear of
  // were found before the push.
  PushApartSolids();
  tracker_.Update(triggers, store_.epochs, store_.wantsStay);
  // Areas destroyed by listeners from here on go into the emptied `destroyed_` and wait for the
  // next step, whose comparison ends their contacts. Releasing them in this step would let their
  // slots be reused while those exits are still owed.
  releasing_.swap(destroyed_);
  Deliver();
  for (const uint32_t i : releasing_) store_.Release(i);
  releasing_.clear();
}

void PhysicsWorld2D::Tell(TriggerPhase phase, uint32_t self, uint32_t other) {
  if (!(store_.heard[self] & PhaseBit(phase))) return;
  const physics_detail::AreaAudience& r = store_.audience[self];
  if (!r.alive || !r.listener) return;
  const physics_detail::AreaAudience& o = store_.audience[other];
  // The contact is a copy, and neither `r` nor `o` is read after the call: a listener may create
  // areas, and growth of the store can move what they refer to.
  const TriggerContact c{phase,       {self, r.generation}, {other, o.generation}, r.userData, o.userData, o.layer,
                         !o.alive};
  TriggerListener* listener = r.listener;
  switch (phase) {
    case TriggerPhase::Enter: listener->OnAreaEnter(c); break;
    case TriggerPhase::Stay: listener->OnAreaStay(c); break;
    case TriggerPhase::Exit: listener->OnAreaExit(c); break;
  }
}

// The areas of the contacts a few events ahead that will be told, and a little nearer their
// listeners, are asked for early: they lie all over memory.
void PhysicsWorld2D::PrefetchAhead(std::span<const ContactTracker::Event> events, size_t i, uint8_t phase) const {
  constexpr size_t kFar = 8, kNear = 4;
  if (i + kFar < events.size()) {
    const uint64_t key = events[i + kFar].key;
    const uint32_t low = PairLow(key), high = PairHigh(key);
    // Either side listening is enough to fetch both, since a contact carries data of both areas.
    if ((store_.heard[low] | store_.heard[high]) & phase) {
      __builtin_prefetch(&store_.audience[low]);
      __builtin_prefetch(&store_.audience[high]);
    }
  }
  if (i + kNear < events.size()) {
    const uint64_t key = events[i + kNear].key;
    const uint32_t low = PairLow(key), high = PairHigh(key);
    // Reading `listener` loads the audience entry, which was requested four events earlier. A null
    // listener does no harm, as a prefetch does not fault.
    if (store_.heard[low] & phase) __builtin_prefetch(store_.audience[low].listener);
    if (store_.heard[high] & phase) __builtin_prefetch(store_.audience[high].listener);
  }
}

void PhysicsWorld2D::Deliver() {
  DeliveryScope scope(delivering_);
  // True while neither area was disabled or destroyed since the tracker recorded the event. It
  // must be asked again after every listener call, as any of them can change an epoch.
  const auto current = [this](const ContactTracker::Event& e) {
    return store_.epochs[PairLow(e.key)] == e.epochLow && store_.epochs[PairHigh(e.key)] == e.epochHigh;
  };
  const std::span<const ContactTracker::Event> exits = tracker_.exits();
  for (size_t i = 0; i < exits.size(); ++i) {
    PrefetchAhead(exits, i, PhaseBit(TriggerPhase::Exit));
    const ContactTracker::Event& e = exits[i];
    // The epoch is not checked here: a side that was counted as told of the enter is owed the exit
    // even though the area has changed since.
    if (e.told & ContactTracker::kToldLow) Tell(TriggerPhase::Exit, PairLow(e.key), PairHigh(e.key));
    if (e.told & ContactTracker::kToldHigh) Tell(TriggerPhase::Exit, PairHigh(e.key), PairLow(e.key));
  }
  const std::span<const ContactTracker::Event> enters = tracker_.enters();
  for (size_t i = 0; i < enters.size(); ++i) {
    PrefetchAhead(enters, i, PhaseBit(TriggerPhase::Enter));
    const ContactTracker::Event& e = enters[i];
    const uint32_t low = PairLow(e.key), high = PairHigh(e.key);
    if (current(e)) {
      // Set before the call and even if `Tell` filters the phase out, so the later exit still
      // reaches a side that listens only to exits.
      tracker_.told(e.pair) |= ContactTracker::kToldLow;
      Tell(TriggerPhase::Enter, low, high);
    }
    // If the lower side's listener just destroyed or disabled either area, the higher side hears
    // no enter, its bit stays clear, and it gets no exit later.
    if (current(e)) {
      tracker_.told(e.pair) |= ContactTracker::kToldHigh;
      Tell(TriggerPhase::Enter, high, low);
    }
  }
  for (const ContactTracker::Event& e : tracker_.stays()) {
    const uint32_t low = PairLow(e.key), high = PairHigh(e.key);
    const uint8_t told = tracker_.told(e.pair);
    // `wantsStay` is read again here because a listener told earlier in this delivery may have
    // switched it off.
    if ((told & ContactTracker::kToldLow) && store_.wantsStay[low] && current(e)) Tell(TriggerPhase::Stay, low, high);
    if ((told & ContactTracker::kToldHigh) && store_.wantsStay[high] && current(e)) Tell(TriggerPhase::Stay, high, low);
  }
}

// Backend results are only candidates: they are sorted, freed of duplicates and tested against the
// exact shape. Matches beyond the buffer are still counted, so with 5 matches and room for 2 the
// two lowest slots are written and 5 is returned; an empty span just counts. `candidates_` is
// shared, so `test` must not run another query.
template <typename Test>
int PhysicsWorld2D::Collect(const geom::Aabb& box, LayerMask mask, std::span<AreaId> out, Test test) {
  Sync();
  candidates_.clear();
  backend_->Query(box, mask, candidates_);
  std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
  int count = 0;
  for (const uint32_t i : candidates_) {
    const AreaRecord& r = store_.records[i];
    if (!r.active || !(mask & LayerBit(r.layer)) || !test(i)) continue;
    if (static_cast<size_t>(count) < out.size()) out[count] = store_.IdOf(i);
    ++count;
  }
  return count;
}

int PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, LayerMask mask, std::span<AreaId> out) {
  radius = std::fabs(radius);
  return Collect(geom::CircleBounds(center, radius), mask, out,
                 [&](uint32_t i) { return store_.OverlapCircle(i, center, radius); });
}

int PhysicsWorld2D::OverlapBox(Vec2 center, Vec2 size, float degrees, LayerMask mask, std::span<AreaId> out) {
  // Built around the origin from half sizes, then each corner is turned and moved, so the bounds
  // passed on enclose the turned box. A size of (4, -2) gives half sizes 2 and 1.
  geom::ConvexPiece box = geom::MakeBox({}, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f});
  const geom::Pose pose = geom::Pose::From(center, degrees);
  for (int k = 0; k < box.count; ++k) box.v[k] = pose.Apply(box.v[k]);
  return Collect(geom::Bounds(box), mask, out, [&](uint32_t i) { return store_.OverlapPiece(i, box); });
}

int PhysicsWorld2D::OverlapPoint(Vec2 point, LayerMask mask, std::span<AreaId> out) {
  return Collect({point.x, point.y, point.x, point.y}, mask, out,
                 [&](uint32_t i) { return store_.ContainsPoint(i, point); });
}

void PhysicsWorld2D::VisitNearestImpl(Vec2 point, float reach, LayerMask mask, float slack,
                                      physics_detail::NearestVisitor& visit) {
  if (backend_->VisitNearest(point, reach, mask, slack, visit)) return;
  // A backend without cells: the candidates of the reach's bounds, sorted by distance.
  if (!(std::isfinite(point.x) && std::isfinite(point.y) && reach >= 0.f)) return;
  candidates_.clear();
  backend_->Query(geom::CircleBounds(point, reach), mask, candidates_);
  std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
  nearest_.clear();
  for (const uint32_t i : candidates_) {
    const AreaRecord& r = store_.records[i];
    // Nothing is synced here, so `active` may lag behind; `alive` and `enabled` are read as well
    // to drop areas switched off since the last step.
    if (!r.active || !r.alive || !r.enabled || !(mask & LayerBit(r.layer)) || store_.placedFrom[i] > store_.steps) continue;
    const physics_detail::AreaSpot& s = store_.spots[i];
    const float d = (s.center - point).Magnitude();
    // A negative spot radius marks a shape that is not a circle, and the half diagonal of its
    // bounds serves instead: half sizes (3, 4) count as 5. A circle of radius 3 at distance 10 is
    // just within a reach of 7. The stored distance is to the centre, so that is what the sort
    // goes by, with ties in slot order.
    if (d - (s.radius >= 0.f ? s.radius : s.half.Magnitude()) <= reach) nearest_.push_back({d, i});
  }
  std::sort(nearest_.begin(), nearest_.end());
  for (const auto& [d, i] : nearest_) visit.Visit(i, d);
}

bool PhysicsWorld2D::AreaContainsPoint(AreaId id, Vec2 point) {
  if (!Find(id)) return false;
  Sync();
  // After the sync, `active` is false for a disabled area and for one without usable geometry.
  return store_.records[id.index].active && store_.ContainsPoint(id.index, point);
}

OutlineDistance PhysicsWorld2D::DistanceToOutline(AreaId id, Vec2 point) {
  const AreaRecord* r = Find(id);
  if (!r || !r->shapeValid) return {0.f, point, false};
  Sync();
  // `Sync` leaves the geometry of a disabled area alone, so it is recomputed here and the distance
  // fits its present pose even then.
  store_.UpdateWorld(id.index);
  return store_.DistanceToOutline(id.index, point);
}

}  // namespace engine
