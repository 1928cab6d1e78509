/*
 * Mirrors each active area as one Box2D body with sensor fixtures and reads touching pairs from
 * Box2D's contacts. Add, Remove, Moved, Reshaped and LayerChanged carry single changes from the
 * store to the body, and FindPairs then updates the contacts without stepping the world. The
 * area's index travels as user data on body and fixtures, which is how contacts and queries lead
 * back to the store. Lengths are multiplied by toBox_ on the way in.
 */
#include "engine/physics/Box2DBackend.h"

#include <box2d/box2d.h>

#include "engine/core/Log.h"

namespace engine::physics_detail {
namespace {

uint32_t AreaOf(b2Fixture* f) { return static_cast<uint32_t>(f->GetUserData().pointer); }

// Box2D welds vertices closer than half a linear slop and refuses pieces without area.
bool BuildPolygon(const geom::ConvexPiece& piece, float k, b2PolygonShape& shape) {
  b2Vec2 pts[geom::kMaxPieceVertices];
  for (int i = 0; i < piece.count; ++i) pts[i].Set(piece.v[i].x * k, piece.v[i].y * k);
  constexpr float kWeld = 0.5f * b2_linearSlop * 1.01f;
  int distinct = 0;
  float area2 = 0.f;
  for (int i = 0; i < piece.count; ++i) {
    const b2Vec2 a = pts[i], b = pts[(i + 1) % piece.count];
    if (b2DistanceSquared(a, b) > kWeld * kWeld) ++distinct;
    area2 += b2Cross(a, b);
  }
  // area2 is twice the signed area, so a clockwise piece comes out negative and is refused;
  // ScaledPiece supplies counter-clockwise vertices.
  if (distinct < 3 || area2 <= 8.f * b2_epsilon) return false;
  shape.Set(pts, piece.count);
  // Replaces the skin Box2D gives polygons, which would let shapes a small gap apart count as
  // touching.
  shape.m_radius = 0.f;
  return true;
}

class CollectQuery final : public b2QueryCallback {
 public:
  explicit CollectQuery(std::vector<uint32_t>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(AreaOf(fixture));
    return true;
  }

 private:
  std::vector<uint32_t>& out_;
};

}  // namespace

class Box2DBackend::Filter final : public b2ContactFilter {
 public:
  Filter(const AreaStore& store, const CollisionLayers& layers) : store_(store), layers_(layers) {}
  // Box2D asks when it makes a contact or finds one flagged for filtering, so a new layer has no
  // effect on existing contacts until Refilter.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const uint32_t ia = AreaOf(a), ib = AreaOf(b);
    return ia != ib && layers_.Collides(store_.records[ia].layer, store_.records[ib].layer);
  }

 private:
  const AreaStore& store_;
  const CollisionLayers& layers_;
};

Box2DBackend::Box2DBackend(const AreaStore& store, const CollisionLayers& layers, float unitsPerMeter)
    : store_(store),
      toBox_(unitsPerMeter > 0.f ? 1.f / unitsPerMeter : 1.f),
      filter_(std::make_unique<Filter>(store, layers)),
      world_(std::make_unique<b2World>(b2Vec2(0.f, 0.f))) {
  world_->SetContactFilter(filter_.get());
  // Box2D skips contacts whose bodies are both asleep, which would leave their touching state out
  // of date.
  world_->SetAllowSleeping(false);
}

Box2DBackend::~Box2DBackend() = default;

void Box2DBackend::CreateFixtures(uint32_t index, b2Body* body) {
  b2FixtureDef def;
  def.isSensor = true;
  def.density = 0.f;
  def.userData.pointer = index;
  const AreaRecord& r = store_.records[index];
  if (r.shape == AreaShape::Circle) {
    b2CircleShape circle;
    const Vec2 c = store_.ScaledCircleCenter(index);
    circle.m_p.Set(c.x * toBox_, c.y * toBox_);
    circle.m_radius = store_.ScaledRadius(index) * toBox_;
    def.shape = &circle;
    body->CreateFixture(&def);
    return;
  }
  for (uint32_t k = 0; k < r.pieceCount; ++k) {
    b2PolygonShape polygon;
    // A left-out piece makes the fixture count differ from pieceCount, so the next Reshaped
    // rebuilds instead of updating in place.
    if (!BuildPolygon(store_.ScaledPiece(index, k), toBox_, polygon)) {
      LOG_WARN_LIMITED("physics: a piece of area {} is too small for Box2D and is left out", index);
      continue;
    }
    def.shape = &polygon;
    body->CreateFixture(&def);
  }
}

bool Box2DBackend::UpdateFixturesInPlace(uint32_t index, b2Body* body) {
  const AreaRecord& r = store_.records[index];
  b2Fixture* f = body->GetFixtureList();
  if (r.shape == AreaShape::Circle) {
    if (!f || f->GetNext() || f->GetType() != b2Shape::e_circle) return false;
    auto* circle = static_cast<b2CircleShape*>(f->GetShape());
    const Vec2 c = store_.ScaledCircleCenter(index);
    circle->m_p.Set(c.x * toBox_, c.y * toBox_);
    circle->m_radius = store_.ScaledRadius(index) * toBox_;
    return true;
  }
  uint32_t count = 0;
  for (b2Fixture* g = f; g; g = g->GetNext()) {
    if (g->GetType() != b2Shape::e_polygon) return false;
    ++count;
  }
  if (count != r.pieceCount) return false;
  uint32_t k = 0;
  // Box2D lists fixtures newest first, so pieces made as 0, 1, 2 are rewritten onto fixtures 2, 1,
  // 0. That is harmless, as all carry the same area index. A failure halfway leaves mixed shapes,
  // which the caller then destroys.
  for (b2Fixture* g = f; g; g = g->GetNext(), ++k) {
    b2PolygonShape shape;
    if (!BuildPolygon(store_.ScaledPiece(index, k), toBox_, shape)) return false;
    *static_cast<b2PolygonShape*>(g->GetShape()) = shape;
  }
  return true;
}

void Box2DBackend::Place(uint32_t index, b2Body* body) {
  const AreaRecord& r = store_.records[index];
  body->SetTransform(b2Vec2(r.position.x * toBox_, r.position.y * toBox_), r.rotation * math::kDeg2Rad);
}

void Box2DBackend::Add(uint32_t index) {
  if (bodies_.size() <= index) bodies_.resize(index + 1, nullptr);
  const AreaRecord& r = store_.records[index];
  b2BodyDef def;
  // Box2D makes no contact between two bodies unless one is dynamic.
  def.type = b2_dynamicBody;
  def.position.Set(r.position.x * toBox_, r.position.y * toBox_);
  def.angle = r.rotation * math::kDeg2Rad;
  def.fixedRotation = true;
  def.gravityScale = 0.f;
  def.allowSleep = false;
  def.userData.pointer = index;
  b2Body* body = world_->CreateBody(&def);
  CreateFixtures(index, body);
  bodies_[index] = body;
}

// The area must have been added. Destroying the body also ends its fixtures and contacts.
void Box2DBackend::Remove(uint32_t index) {
  world_->DestroyBody(bodies_[index]);
  bodies_[index] = nullptr;
}

void Box2DBackend::Moved(uint32_t index) { Place(index, bodies_[index]); }

void Box2DBackend::Reshaped(uint32_t index) {
  b2Body* body = bodies_[index];
  if (!UpdateFixturesInPlace(index, body)) {
    while (b2Fixture* f = body->GetFixtureList()) body->DestroyFixture(f);
    CreateFixtures(index, body);
  }
  // Needed even if the pose is unchanged: setting the transform refreshes the broad-phase boxes
  // after shapes were overwritten in place.
  Place(index, body);
}

void Box2DBackend::Refilter(b2Body* body) {
  // Flags existing contacts for a new filter check and touches the proxies, so pairs refused
  // earlier are also found again by the next FindPairs.
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void Box2DBackend::LayerChanged(uint32_t index) { Refilter(bodies_[index]); }

void Box2DBackend::MatrixChanged() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) Refilter(b);
}

std::span<const uint64_t> Box2DBackend::FindPairs() {
  // The contact manager is driven directly: pairs for every moved or touched proxy, then the
  // sensor overlap test of every contact. A world step would add a solve and find the pairs of
  // moved proxies only after it, one step late.
  auto& contacts = const_cast<b2ContactManager&>(world_->GetContactManager());
  contacts.FindNewContacts();
  // Runs second so that contacts just created are tested in this same call.
  contacts.Collide();
  pairs_.clear();
  // A contact may mean only that boxes overlap, hence the touching check. Two areas get one entry
  // per touching fixture pair: a circle over both pieces of a polygon is listed twice. The
  // returned span lasts until the next call.
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext())
    if (c->IsTouching()) pairs_.push_back(PairKey(AreaOf(c->GetFixtureA()), AreaOf(c->GetFixtureB())));
  return pairs_;
}

// Gives candidates only: the tree's boxes are enlarged, the layer mask is not applied, and an area
// with several fixtures can appear repeatedly. Results are appended to what out already holds.
void Box2DBackend::Query(const geom::Aabb& box, LayerMask, std::vector<uint32_t>& out) {
  CollectQuery collect(out);
  b2AABB aabb;
  aabb.lowerBound.Set(box.minX * toBox_, box.minY * toBox_);
  aabb.upperBound.Set(box.maxX * toBox_, box.maxY * toBox_);
  world_->QueryAABB(&collect, aabb);
}

}  // namespace engine::physics_detail
