#include "engine/physics/PhysicsSystem2D.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformPrefetch.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"

namespace engine {
namespace {

constexpr size_t kPrefetchAhead = 8;
constexpr size_t kPrefetchParentAhead = 4;
constexpr size_t kPrefetchAreaAhead = 4;
constexpr size_t kDisorder = 2;

// An enabled area as the step sees it: where its pose comes from, and what it last gave the world.
struct Follower {
  TriggerArea2D* area;
  const Transform* transform;
  const Transform* parent;  // the transform's parent when last read: asked for early, never read
  AreaId id;
  uint64_t seen;            // change stamp at which the pose was last taken
  uint32_t layerChanges;    // the transform's count of layer changes when the layer was last taken
  int layer;                // the layer last given to the world
  bool solid;               // solid areas take the whole follow (body type, push) every step
};

struct State {
  std::unique_ptr<PhysicsWorld2D> world;
  bool installed = false;
  MainLoop::HookId hook = 0;
  // By TriggerArea2D::systemSlot_. The step walks them and their transforms together, so they are
  // put back in the order of the transforms in memory whenever areas coming and going have left
  // more than one in `kDisorder` out of that order.
  std::vector<Follower> followers;
  std::vector<Body2D*> bodies;      // by Body2D::systemSlot_
  std::vector<TriggerArea2D*> solids;  // rebuilt from the followers when `solidsStale`
  bool solidsStale = false;
  size_t areasMade = 0;   // TriggerArea2D components that exist, enabled or not
  size_t bodiesMade = 0;  // Body2D components that exist
};

// Never destroyed, so that components ending during static destruction still find the world.
State& S() {
  static State* s = new State;
  return *s;
}

// The world's store keeps room for every area that exists, awake or not, and a quarter more: an
// area given up in a step keeps its slot until the step ends, so a step that puts some away and
// wakes others made ahead holds both.
void KeepWorldRoom(State& s) {
  const size_t room = s.followers.capacity();
  s.world->ReserveAreas(room + room / 4);
}

void MakeWorld(State& s, const PhysicsWorld2D::Options& options) {
  s.world = std::make_unique<PhysicsWorld2D>(options);
  KeepWorldRoom(s);
}

}  // namespace

void PhysicsSystem2D::Install(const PhysicsWorld2D::Options& options) {
  State& s = S();
  if (!s.world) MakeWorld(s, options);
  if (s.installed) return;
  s.hook = MainLoop::AddHook(LoopPhase::FixedStep, [] { FixedStep(Time::fixedDeltaTime()); });
  s.installed = true;
}

void PhysicsSystem2D::Uninstall() {
  State& s = S();
  if (!s.installed) return;
  MainLoop::RemoveHook(s.hook);
  s.installed = false;
}

bool PhysicsSystem2D::installed() { return S().installed; }

PhysicsWorld2D& PhysicsSystem2D::world() {
  State& s = S();
  if (!s.world) MakeWorld(s, {});
  return *s.world;
}

void PhysicsSystem2D::Add(TriggerArea2D& area) {
  State& s = S();
  if (area.registered_) return;
  area.systemSlot_ = static_cast<uint32_t>(s.followers.size());
  area.registered_ = true;
  // The area was just placed from its transform.
  const Transform& t = area.transform();
  s.followers.push_back({&area, &t, t.parent(), area.area(), Transform::latestChangeStamp(), t.layerChangeCount(),
                         area.gameObject().layer(), area.solid()});
  if (area.solid()) s.solidsStale = true;
}

void PhysicsSystem2D::Remove(TriggerArea2D& area) {
  State& s = S();
  if (!area.registered_) return;
  if (s.followers[area.systemSlot_].solid) s.solidsStale = true;
  s.followers[area.systemSlot_] = s.followers.back();
  s.followers[area.systemSlot_].area->systemSlot_ = area.systemSlot_;
  s.followers.pop_back();
  area.registered_ = false;
}

void PhysicsSystem2D::SolidChanged(TriggerArea2D& area) {
  State& s = S();
  if (!area.registered_) return;
  s.followers[area.systemSlot_].solid = area.solid();
  s.solidsStale = true;
}

void PhysicsSystem2D::Add(Body2D& body) {
  State& s = S();
  if (body.registered_) return;
  body.systemSlot_ = static_cast<uint32_t>(s.bodies.size());
  body.registered_ = true;
  s.bodies.push_back(&body);
}

void PhysicsSystem2D::Remove(Body2D& body) {
  State& s = S();
  if (!body.registered_) return;
  Body2D* last = s.bodies.back();
  s.bodies[body.systemSlot_] = last;
  last->systemSlot_ = body.systemSlot_;
  s.bodies.pop_back();
  body.registered_ = false;
}

namespace {

template <typename T>
void KeepRoomFor(std::vector<T>& list, size_t& made, int change) {
  made += static_cast<size_t>(static_cast<ptrdiff_t>(change));
  if (list.capacity() < made) list.reserve(std::max(made, 2 * list.capacity()));
}

}  // namespace

void PhysicsSystem2D::NoteAreas(int change) {
  State& s = S();
  KeepRoomFor(s.followers, s.areasMade, change);
  // The world's store too: an area made ahead takes its slot there only when it wakes.
  if (s.world) KeepWorldRoom(s);
}

void PhysicsSystem2D::NoteBodies(int change) {
  State& s = S();
  KeepRoomFor(s.bodies, s.bodiesMade, change);
}

size_t PhysicsSystem2D::areaRoom() { return S().followers.capacity(); }
size_t PhysicsSystem2D::bodyRoom() { return S().bodies.capacity(); }

void PhysicsSystem2D::FixedStep(float dt) {
  State& s = S();
  for (Body2D* b : s.bodies)
    if (!(b->velocity_ == Vec2{})) b->transform().Translate(b->velocity_ * dt);
  PhysicsWorld2D& w = world();
  const uint64_t now = Transform::latestChangeStamp();
  const auto follow = [&w, now](Follower& f) {
    if (f.solid) [[unlikely]] {
      f.area->FollowTransform();
      return;
    }
    // A layer change stamps the object's transform and counts on it: an area whose transform has no
    // later stamp on the way to the root kept its pose and layer, and one whose count stayed kept
    // its layer.
    const Transform& t = *f.transform;
    Transform::Pose pose;
    if (!t.WorldPoseIfChangedSince(f.seen, pose)) return;
    if (t.layerChangeCount() != f.layerChanges) [[unlikely]] {
      f.layerChanges = t.layerChangeCount();
      const int layer = t.gameObject().layer();
      if (layer != f.layer) {
        f.layer = layer;
        w.SetLayer(f.id, layer);
      }
    }
    f.seen = now;
    f.parent = t.parent();
    w.SetTransform(f.id, pose.position, pose.rotation, pose.scale);
  };
  // The transforms lie apart from the followers: ask for the ones a few areas ahead early, and for
  // their parents and the areas' records a little later (what the stamps walk reads, and what
  // placing an area reads). A prefetch never faults, of a null parent neither.
  Follower* f = s.followers.data();
  Follower* const end = f + s.followers.size();
  // Followers whose transform lies below the one before them in memory.
  size_t disorder = 0;
  const std::less<const Transform*> below;
  for (; end - f > static_cast<std::ptrdiff_t>(kPrefetchAhead); ++f) {
    PrefetchPose(f[kPrefetchAhead].transform);
    PrefetchPose(f[kPrefetchParentAhead].parent);
    w.PrefetchArea(f[kPrefetchAreaAhead].id);
    disorder += below(f[1].transform, f[0].transform);
    follow(*f);
  }
  for (; f != end; ++f) follow(*f);
  if (disorder * kDisorder > s.followers.size()) {
    std::sort(s.followers.begin(), s.followers.end(),
              [&below](const Follower& a, const Follower& b) { return below(a.transform, b.transform); });
    for (size_t i = 0; i < s.followers.size(); ++i) s.followers[i].area->systemSlot_ = static_cast<uint32_t>(i);
  }
  w.Step(dt);
  if (s.solidsStale) {
    s.solids.clear();
    for (const Follower& f : s.followers)
      if (f.solid) s.solids.push_back(f.area);
    s.solidsStale = false;
  }
  for (TriggerArea2D* a : s.solids) a->HandPushToBody();
}

void PhysicsSystem2D::ResetForTests() {
  Uninstall();
  State& s = S();
  s.followers.clear();
  s.solids.clear();
  s.solidsStale = false;
  s.bodies.clear();
  s.world.reset();
}

}  // namespace engine
