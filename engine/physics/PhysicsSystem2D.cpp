#include "engine/physics/PhysicsSystem2D.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"

namespace engine {
namespace {

constexpr size_t kPrefetchAhead = 8;
constexpr size_t kNone = ~size_t{0};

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

// The set bits of a bit array, lowest first.
class BitWalk {
 public:
  BitWalk(const uint64_t* words, size_t count) : words_(words), count_(count), bits_(count ? words[0] : 0) {}
  // The next set bit, or kNone after the last.
  size_t Next() {
    while (bits_ == 0) {
      if (++word_ >= count_) return kNone;
      bits_ = words_[word_];
    }
    const size_t i = word_ * 64 + static_cast<size_t>(std::countr_zero(bits_));
    bits_ &= bits_ - 1;
    return i;
  }

 private:
  const uint64_t* words_;
  size_t count_;
  size_t word_ = 0;
  uint64_t bits_;
};

struct State {
  std::unique_ptr<PhysicsWorld2D> world;
  bool installed = false;
  MainLoop::HookId hook = 0;
  // By the area's slot in the world (TriggerArea2D::systemSlot_), which the world hands out in
  // the order areas are made: the step walks the followers, their areas' records and, mostly, their
  // transforms (made with their objects) in the order they lie in memory. `following` has a bit
  // set for each slot that holds a follower.
  std::vector<Follower> followers;
  std::vector<uint64_t> following;
  std::vector<Body2D*> bodies;      // by Body2D::systemSlot_
  std::vector<TriggerArea2D*> solids;  // rebuilt from the followers when `solidsStale`
  bool solidsStale = false;
};

// Never destroyed, so that components ending during static destruction still find the world.
State& S() {
  static State* s = new State;
  return *s;
}

}  // namespace

void PhysicsSystem2D::Install(const PhysicsWorld2D::Options& options) {
  State& s = S();
  if (!s.world) s.world = std::make_unique<PhysicsWorld2D>(options);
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
  if (!s.world) s.world = std::make_unique<PhysicsWorld2D>();
  return *s.world;
}

void PhysicsSystem2D::Add(TriggerArea2D& area) {
  State& s = S();
  if (area.registered_) return;
  const uint32_t slot = area.area().index;
  if (s.followers.size() <= slot) {
    s.followers.resize(std::max<size_t>(slot + 1, s.followers.size() * 2), Follower{});
    s.following.resize((s.followers.size() + 63) / 64, 0);
  }
  uint64_t& word = s.following[slot / 64];
  const uint64_t bit = uint64_t{1} << (slot % 64);
  // A slot names one live area at a time (an area leaves the step before it goes).
  word |= bit;
  area.systemSlot_ = slot;
  area.registered_ = true;
  // The area was just placed from its transform.
  const Transform& t = area.transform();
  s.followers[slot] = {&area, &t, t.parent(), area.area(), Transform::latestChangeStamp(), t.layerChangeCount(),
                       area.gameObject().layer(), area.solid()};
  if (area.solid()) s.solidsStale = true;
}

void PhysicsSystem2D::Remove(TriggerArea2D& area) {
  State& s = S();
  if (!area.registered_) return;
  area.registered_ = false;
  const uint32_t slot = area.systemSlot_;
  if (slot >= s.followers.size() || s.followers[slot].area != &area) return;  // the world was reset since
  Follower& f = s.followers[slot];
  if (f.solid) s.solidsStale = true;
  f.area = nullptr;
  s.following[slot / 64] &= ~(uint64_t{1} << (slot % 64));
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
  // The transforms lie apart from the followers: ask for those of a few areas ahead early, and for
  // their parents (what the stamps walk reads). A prefetch never faults, of a null parent neither.
  Follower* const followers = s.followers.data();
  BitWalk walk(s.following.data(), s.following.size()), ahead = walk;
  for (size_t k = 0; k < kPrefetchAhead; ++k) ahead.Next();
  for (size_t i = walk.Next(); i != kNone; i = walk.Next()) {
    if (const size_t j = ahead.Next(); j != kNone) {
      __builtin_prefetch(followers[j].transform);
      __builtin_prefetch(followers[j].parent);
    }
    follow(followers[i]);
  }
  w.Step(dt);
  if (s.solidsStale) {
    s.solids.clear();
    BitWalk walk(s.following.data(), s.following.size());
    for (size_t i = walk.Next(); i != kNone; i = walk.Next())
      if (s.followers[i].solid) s.solids.push_back(s.followers[i].area);
    s.solidsStale = false;
  }
  for (TriggerArea2D* a : s.solids) a->HandPushToBody();
}

void PhysicsSystem2D::ResetForTests() {
  Uninstall();
  State& s = S();
  s.followers.clear();
  s.following.clear();
  s.solids.clear();
  s.solidsStale = false;
  s.bodies.clear();
  s.world.reset();
}

}  // namespace engine
