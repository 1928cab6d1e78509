#include "combat/arena/SpawnZone.h"

#include <cmath>
#include <limits>

#include "combat/arena/ArenaRandom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "combat/arena/ArenaHost.h"

namespace {

using engine::Vec2;

// Below this a length or a cosine counts as zero.
constexpr float kTiny = 1e-4f;

Vec2 InsideUnitCircle() {
  const float angle = ArenaRandom::Range(0.f, 2.f * engine::math::kPi);
  const float radius = std::sqrt(ArenaRandom::Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

SpawnZone* SpawnZone::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<SpawnZone>();
  return instance_.get();
}

void SpawnZone::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void SpawnZone::Setup() {
  instance_ = this;
  if (!Collider2D) {
    std::vector<engine::TriggerArea2D*> areas;
    gameObject().GetComponents(areas);
    for (engine::TriggerArea2D* a : areas) {
      if (a->shape() == engine::AreaShape::Polygon) {
        Collider2D = a;
        break;
      }
    }
  }
  Points.clear();
  Center = {};
  if (Collider2D) {
    Points = Collider2D->points();
    if (!Points.empty()) {
      const engine::Transform& t = Collider2D->transform();
      Vec2 lo = t.TransformPoint(Points[0] + Collider2D->offset()), hi = lo;
      for (Vec2 p : Points) {
        const Vec2 w = t.TransformPoint(p + Collider2D->offset());
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
      }
      Center = (lo + hi) * 0.5f;
    }
  }
  if (Points.size() < 2) engine::log::Error("spawn zone '{}': the outline needs at least two vertices", name());

  if (!DistanceProbe) {
    engine::GameObject& probe = engine::GameObject::Create("DistanceTool(Import)");
    probe.SetLayer(kProbeLayer);
    DistanceProbe = &probe.AddComponent<engine::TriggerArea2D>();
    DistanceProbe->SetCircle(kProbeRadius);
    DistanceProbeTransform = &probe.transform();
  }
}

bool SpawnZone::Ready() {
  if (Points.size() >= 2) return true;
  LOG_ERROR_LIMITED("spawn zone '{}': no outline; the centre is used", name());
  return false;
}

int SpawnZone::GetNextPointIndex(int i) const { return i < static_cast<int>(Points.size()) ? i : 0; }

SpawnZone::EdgePoint SpawnZone::DrawEdgePoint() {
  const float s = ArenaHost::Current().MapScale();
  const int a = ArenaRandom::Range(0, static_cast<int>(Points.size()));
  const int b = GetNextPointIndex(a + 1);
  const Vec2 e = (Points[static_cast<size_t>(b)] - Points[static_cast<size_t>(a)]) * s;
  EdgePoint out;
  out.p = e * ArenaRandom::Value() + Points[static_cast<size_t>(a)] * s;
  out.t = Center - out.p;
  const float edgeLength = e.Magnitude();
  // |t| sin β: the centre's distance from the edge's line; a zero-length edge is a point.
  out.height = edgeLength > kTiny ? std::fabs(engine::geom::Cross(e, out.t)) / edgeLength : out.t.Magnitude();
  out.lineThroughCentre = out.height <= kTiny;
  return out;
}

Vec2 SpawnZone::GetRandomPointDistanceEdge(float d) {
  if (!Ready()) return Center;
  const EdgePoint ep = DrawEdgePoint();
  // f × height ≥ d; with the centre on the edge's line no point of the segment qualifies for
  // d > 0, and the centre is the one point that is surely inside.
  float lo = 0.f;
  if (!ep.lineThroughCentre) lo = d / ep.height;
  else if (d > 0.f) lo = 1.f;
  const float f = ArenaRandom::Range(lo, 1.f);
  return ep.p + ep.t * f;
}

Vec2 SpawnZone::GetRandPosAtEdge(float d) {
  if (!Ready()) return Center;
  const EdgePoint ep = DrawEdgePoint();
  const float length = ep.t.Magnitude();
  if (length <= kTiny) return ep.p;
  if (ep.lineThroughCentre) return Center;
  // normalised(t) × d ÷ sin β, with sin β = height ÷ |t|.
  return ep.p + ep.t * (d / ep.height);
}

Vec2 SpawnZone::GetRandomPointInsideCircle(Vec2 c, float r, float margin) {
  if (DistanceProbeTransform) DistanceProbeTransform->SetPosition(c);
  if (Collider2D) {
    const engine::OutlineDistance od = Collider2D->DistanceToOutline(c);
    const float g = od.distance;
    if (g < r + margin) {
      const Vec2 u = (Center - c).Normalized();
      const Vec2 n = (od.closest - c).Normalized();
      float cosine = std::fabs(Vec2::Dot(n, u));
      // A point on the outline has no direction of approach; a push at right angles to it would
      // never clear it: both move straight toward the centre.
      if (n == Vec2{} || cosine < kTiny) cosine = 1.f;
      c = c + u * ((r + margin - g) / cosine);
    }
  }
  return c + InsideUnitCircle() * r;
}

Vec2 SpawnZone::KeepInside(Vec2 p, float margin) const {
  if (Points.size() < 3) return p;
  const float s = ArenaHost::Current().MapScale();
  bool inside = false;
  Vec2 nearest = p;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < Points.size(); ++i) {
    const Vec2 a = Points[i] * s;
    const Vec2 b = Points[(i + 1) % Points.size()] * s;
    if (engine::geom::CrossesRay(a, b, p)) inside = !inside;
    const Vec2 q = engine::geom::ClosestOnSegment(a, b, p);
    const float d = (q - p).SqrMagnitude();
    if (d < best) {
      best = d;
      nearest = q;
    }
  }
  if (inside) return p;
  // Back in the way it came out: at right angles to the edge it crossed, or from a corner.
  return nearest + (nearest - p).Normalized() * margin;
}

Vec2 SpawnZone::GetRandomPointNearEdge(int distance) {
  SpawnZone* zone = Instance();
  if (!zone) {
    LOG_ERROR_LIMITED("no spawn zone is loaded; the origin is used");
    return {};
  }
  return zone->GetRandomPointDistanceEdge(static_cast<float>(distance));
}

Vec2 SpawnZone::GetRandomPointInCircle(Vec2 centre, float size, int margin) {
  SpawnZone* zone = Instance();
  if (!zone) {
    LOG_ERROR_LIMITED("no spawn zone is loaded; the origin is used");
    return {};
  }
  return zone->GetRandomPointInsideCircle(centre, size / 2.f, static_cast<float>(margin));
}
