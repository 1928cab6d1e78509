// The trigger world's contract, run on both overlap backends.
#include "engine/physics/PhysicsWorld2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Geometry2D.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

}  // namespace

void PrintTo(PhysicsWorld2D::Backend b, std::ostream* os) { *os << (b == PhysicsWorld2D::Backend::Grid ? "Grid" : "Box2D"); }

namespace {

const char* PhaseName(TriggerPhase p) {
  switch (p) {
    case TriggerPhase::Enter: return "enter";
    case TriggerPhase::Stay: return "stay";
    case TriggerPhase::Exit: return "exit";
  }
  return "?";
}

// A named area owner; every contact it hears goes to one shared log as "self phase other".
struct Owner : TriggerListener {
  Owner(std::string n, std::vector<std::string>& log) : name(std::move(n)), log_(&log) {}
  std::string name;
  std::function<void(const TriggerContact&)> onEnter;
  void Record(const TriggerContact& c) {
    const auto* other = static_cast<const Owner*>(c.otherUserData);
    log_->push_back(name + " " + PhaseName(c.phase) + " " + (other ? other->name : "?"));
  }
  void OnAreaEnter(const TriggerContact& c) override {
    Record(c);
    if (onEnter) onEnter(c);
  }
  void OnAreaStay(const TriggerContact& c) override { Record(c); }
  void OnAreaExit(const TriggerContact& c) override { Record(c); }

 private:
  std::vector<std::string>* log_;
};

class TriggerContract : public ::testing::TestWithParam<PhysicsWorld2D::Backend> {
 protected:
  TriggerContract() : world(Options()) {}
  static PhysicsWorld2D::Options Options() {
    PhysicsWorld2D::Options o;
    o.backend = GetParam();
    return o;
  }

  // Owners are held by pointer so that their addresses stay put.
  Owner& MakeOwner(const std::string& name) {
    owners.push_back(std::make_unique<Owner>(name, log));
    return *owners.back();
  }
  AreaId Add(const std::string& name, AreaDesc desc) {
    Owner& o = MakeOwner(name);
    desc.userData = &o;
    desc.listener = &o;
    return world.CreateArea(desc);
  }
  AreaId Circle(const std::string& name, Vec2 at, float r = 10.f, int layer = 0) {
    return Add(name, AreaDesc::Circle(r, at, layer));
  }
  // Whether two areas, alone in a fresh world (with these layers), hear each other at the first step.
  static bool TouchAlone(AreaDesc a, AreaDesc b, const CollisionLayers* layers = nullptr) {
    PhysicsWorld2D alone(Options());
    if (layers) alone.layers() = *layers;
    std::vector<std::string> seen;
    Owner oa("a", seen), ob("b", seen);
    a.listener = &oa;
    a.userData = &oa;
    b.listener = &ob;
    b.userData = &ob;
    alone.CreateArea(a);
    alone.CreateArea(b);
    alone.Step(1.f / 60);
    return !seen.empty();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  PhysicsWorld2D world;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Owner>> owners;
};

TEST_P(TriggerContract, ContactsComeAfterTheStepInPhaseThenSlotOrder) {
  const AreaId a = Circle("a", {0, 0});
  const AreaId b = Circle("b", {15, 0});
  Circle("c", {-15, 0});
  const AreaId d = Circle("d", {100, 0});
  world.SetReportStay(a, true);
  EXPECT_TRUE(Take().empty()) << "nothing is told before a step";

  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a enter b", "b enter a", "a enter c", "c enter a"}));

  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a stay b", "a stay c"})) << "stays only to the area that asked";

  // One step with an exit, an enter and a stay: exits first, then enters, then stays.
  world.SetPosition(b, {200, 0});
  world.SetPosition(d, {0, 15});
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a exit b", "b exit a", "a enter d", "d enter a", "a stay c"}));
}

TEST_P(TriggerContract, EveryOverlapIsFoundBeforeAnyListenerRuns) {
  Circle("hit", {0, 0}, 5);
  Circle("u1", {12, 0});
  const AreaId u2 = Circle("u2", {-12, 0});
  // u1 moves u2 away and asks for a step while being told; neither changes this delivery.
  owners[1]->onEnter = [&](const TriggerContact&) {
    world.SetPosition(u2, {500, 0});
    world.Step(1.f / 60);
  };
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"hit enter u1", "u1 enter hit", "hit enter u2", "u2 enter hit"}));
  owners[1]->onEnter = nullptr;
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"hit exit u2", "u2 exit hit"}));
}

TEST_P(TriggerContract, DisablingEndsContactsAtTheNextStepAndEnablingStartsThemAgain) {
  const AreaId a = Circle("a", {0, 0});
  Circle("b", {5, 0});
  world.Step(1.f / 60);
  Take();

  world.SetEnabled(a, false);
  EXPECT_TRUE(Take().empty());
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a exit b", "b exit a"})) << "a disabled area hears its own exit";
  world.Step(1.f / 60);
  EXPECT_TRUE(Take().empty());

  world.SetEnabled(a, true);
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a enter b", "b enter a"})) << "enabling while overlapping gives an enter";

  // Off and on again between two steps still ends the old contact and starts a new one.
  world.SetEnabled(a, false);
  world.SetEnabled(a, true);
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a exit b", "b exit a", "a enter b", "b enter a"}));
}

TEST_P(TriggerContract, AreaCreatedDisabledOverOthersEntersWhenEnabled) {
  AreaDesc desc = AreaDesc::Box({40, 40}, {0, 0});
  desc.enabled = false;
  const AreaId box = Add("box", desc);
  Circle("c", {10, 10});
  world.Step(1.f / 60);
  EXPECT_TRUE(Take().empty());
  world.SetEnabled(box, true);
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"box enter c", "c enter box"}));
}

TEST_P(TriggerContract, DestroyingEndsContactsForTheOtherSideOnly) {
  Circle("a", {0, 0});
  const AreaId b = Circle("b", {5, 0});
  world.Step(1.f / 60);
  Take();

  ASSERT_TRUE(world.DestroyArea(b));
  EXPECT_FALSE(world.IsValid(b));
  EXPECT_TRUE(Take().empty());
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a exit b"})) << "the exit names the destroyed owner; it hears nothing itself";

  // The slot is reused after that step; the old handle stays stale and cannot touch the new area.
  const AreaId again = Circle("again", {5, 0});
  EXPECT_EQ(again.index, b.index);
  EXPECT_NE(again.generation, b.generation);
  EXPECT_FALSE(world.SetPosition(b, {1000, 0}));
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a enter again", "again enter a"}));
}

TEST_P(TriggerContract, AreaDisabledDuringDeliveryGetsNoFurtherEnters) {
  // A projectile touching two units in one step hits only the first: the first unit's listener
  // retires it, so the second never hears of it, and only the first hears the exit.
  const AreaId shot = Circle("shot", {0, 0}, 5);
  Circle("u1", {12, 0});
  Circle("u2", {-12, 0});
  owners[1]->onEnter = [&](const TriggerContact&) { world.SetEnabled(shot, false); };
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"shot enter u1", "u1 enter shot"}));
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"shot exit u1", "u1 exit shot"}));
}

TEST_P(TriggerContract, AreaDestroyedDuringDeliveryIsReleasedSafely) {
  Circle("a", {0, 0});
  const AreaId b = Circle("b", {5, 0});
  Circle("c", {-5, 0});
  owners[0]->onEnter = [&](const TriggerContact& contact) {
    if (contact.other == b) world.DestroyArea(b);
  };
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a enter b", "a enter c", "c enter a"}));
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a exit b"}));
  EXPECT_EQ(world.AreaCount(), 2u);
}

TEST_P(TriggerContract, TeleportedAreaIsTestedAgain) {
  const AreaId a = Circle("a", {1000, 1000});
  Circle("b", {0, 0});
  world.Step(1.f / 60);
  EXPECT_TRUE(Take().empty());
  world.SetPosition(a, {3, 3});
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a enter b", "b enter a"}));
  world.SetPosition(a, {-5000, 200});
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a exit b", "b exit a"}));
  // Away and back between two steps: the contact simply goes on.
  world.SetPosition(a, {3, 3});
  world.Step(1.f / 60);
  Take();
  world.SetPosition(a, {9000, 0});
  world.SetPosition(a, {3, 3});
  world.Step(1.f / 60);
  EXPECT_TRUE(Take().empty());
}

TEST_P(TriggerContract, LayerMatrixDecidesWhichAreasTouch) {
  CollisionLayers& layers = world.layers();
  ASSERT_TRUE(layers.SetName(8, "Hit"));
  ASSERT_TRUE(layers.SetName(9, "Hurt"));
  ASSERT_TRUE(layers.SetName(10, "Pickup"));
  const int hit = layers.IndexOf("Hit"), hurt = layers.IndexOf("Hurt"), pickup = layers.IndexOf("Pickup");
  for (int l : {hit, hurt, pickup}) layers.SetCollidesWithAll(l, false);
  layers.SetCollides(hit, hurt, true);
  layers.SetCollides(pickup, pickup, true);

  struct Case {
    int a, b;
    bool touch;
  };
  const Case cases[] = {
      {hit, hurt, true},  {hurt, hit, true},      {hit, hit, false}, {hurt, hurt, false},
      {hit, pickup, false}, {pickup, pickup, true}, {0, 0, true},      {0, hit, false},
  };
  // Every row alone in a world of its own, with the same layer table.
  for (const Case& c : cases)
    EXPECT_EQ(TouchAlone(AreaDesc::Circle(10, {0, 0}, c.a), AreaDesc::Circle(10, {5, 0}, c.b), &layers), c.touch)
        << "layers " << c.a << " and " << c.b;
}

TEST_P(TriggerContract, LayerChangesAtRunTimeEndOrStartContacts) {
  CollisionLayers& layers = world.layers();
  layers.SetName(3, "Ghost");
  layers.SetCollides(3, 0, false);
  const AreaId a = Circle("a", {0, 0});
  Circle("b", {5, 0});
  world.Step(1.f / 60);
  Take();
  world.SetLayer(a, layers.IndexOf("Ghost"));
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a exit b", "b exit a"}));
  layers.SetCollides(3, 0, true);
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"a enter b", "b enter a"}));
  EXPECT_FALSE(world.SetLayer(a, 32));
  EXPECT_EQ(world.Layer(a), 3);
}

TEST_P(TriggerContract, SizeChangesAtRunTimeAreSeenByTheNextStep) {
  const AreaId range = Circle("range", {0, 0}, 10);
  Circle("unit", {50, 0}, 5);
  world.Step(1.f / 60);
  EXPECT_TRUE(Take().empty());
  world.SetCircle(range, 60);
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"range enter unit", "unit enter range"}));
  EXPECT_FLOAT_EQ(world.WorldRadius(range), 60.f);
  world.SetCircle(range, 30);
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"range exit unit", "unit exit range"}));
  world.SetScale(range, {2.f, 0.5f});  // a circle takes the larger scale
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"range enter unit", "unit enter range"}));
  world.SetBox(range, {20, 20});  // 20 wide at scale 2 reaches x = 20; the unit starts at 45
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"range exit unit", "unit exit range"}));
}

// Shape pairs judged by each backend exactly as by the geometry.
TEST_P(TriggerContract, ShapePairsOverlapExactly) {
  const Vec2 ell[] = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};  // concave, notch at top right
  const Vec2 tri[] = {{0, 0}, {10, 0}, {0, 10}};
  struct Case {
    const char* name;
    AreaDesc a, b;
    bool touch;
  };
  auto rotated = [](AreaDesc d, float deg) { d.rotation = deg; return d; };
  auto offset = [](AreaDesc d, Vec2 o) { d.offset = o; return d; };
  const Case cases[] = {
      {"circles apart", AreaDesc::Circle(10, {0, 0}), AreaDesc::Circle(10, {20.5f, 0}), false},
      {"circles close", AreaDesc::Circle(10, {0, 0}), AreaDesc::Circle(10, {19.5f, 0}), true},
      {"circle near box corner", AreaDesc::Box({20, 20}, {0, 0}), AreaDesc::Circle(5, {14, 14}), false},
      {"circle at box side", AreaDesc::Box({20, 20}, {0, 0}), AreaDesc::Circle(5, {14.5f, 0}), true},
      {"rotated box reaches", rotated(AreaDesc::Box({20, 20}, {0, 0}), 45), AreaDesc::Circle(1, {14, 0}), true},
      {"unrotated box does not", AreaDesc::Box({20, 20}, {0, 0}), AreaDesc::Circle(1, {12, 0}), false},
      {"circle in ell notch", AreaDesc::Polygon(ell), AreaDesc::Circle(5, {25, 25}), false},
      {"circle on ell arm", AreaDesc::Polygon(ell), AreaDesc::Circle(5, {25, 12}), true},
      {"box in ell notch", AreaDesc::Polygon(ell), AreaDesc::Box({20, 20}, {28, 28}), false},
      {"box over ell arm", AreaDesc::Polygon(ell), AreaDesc::Box({10, 10}, {35, 5}), true},
      {"triangles apart", AreaDesc::Polygon(tri), AreaDesc::Polygon(tri, {5.5f, 5.5f}), false},
      {"triangles cross", AreaDesc::Polygon(tri), AreaDesc::Polygon(tri, {4, 4}), true},
      {"offset circle", offset(AreaDesc::Circle(5, {0, 0}), {30, 0}), AreaDesc::Circle(5, {38, 0}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(TouchAlone(c.a, c.b), c.touch) << c.name;
}

TEST_P(TriggerContract, QueriesSeeCurrentAreasSortedAndCountAllMatches) {
  world.layers().SetName(4, "Units");
  const LayerMask units = world.layers().MaskOf({"Units"});
  const AreaId u0 = Circle("u0", {0, 0}, 10, 4);
  const AreaId other = Circle("other", {2, 0}, 10, 0);
  const AreaId u1 = Add("u1", AreaDesc::Box({10, 10}, {30, 0}, 4));
  const AreaId u2 = Circle("u2", {-20, 0}, 5, 4);
  const AreaId far = Circle("far", {500, 0}, 10, 4);

  AreaId out[8];
  int n = world.OverlapCircle({0, 0}, 27, units, out);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(out[0], u0);
  EXPECT_EQ(out[1], u1);
  EXPECT_EQ(out[2], u2);

  // A short buffer gets the first matches; the count still tells all of them.
  AreaId one[1];
  EXPECT_EQ(world.OverlapCircle({0, 0}, 27, kAllLayers, one), 4);
  EXPECT_EQ(one[0], u0);

  // Changes since the last step are seen; disabled areas are not.
  world.SetPosition(far, {0, 5});
  world.SetEnabled(u0, false);
  n = world.OverlapPoint({0, 4}, units, out);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(out[0], far);

  n = world.OverlapBox({30, 0}, {4, 4}, 45, kAllLayers, out);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(out[0], u1);
  EXPECT_EQ(world.OverlapPoint({5000, 5000}, kAllLayers, out), 0);
  EXPECT_TRUE(world.AreaContainsPoint(other, {10, 0}));
  EXPECT_FALSE(world.AreaContainsPoint(u0, {0, 0})) << "disabled";
}

TEST_P(TriggerContract, PolygonPointTestsAndOutlineDistance) {
  const Vec2 ell[] = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
  const AreaId a = Add("ell", AreaDesc::Polygon(ell, {100, 100}));
  EXPECT_TRUE(world.AreaContainsPoint(a, {105, 135}));
  EXPECT_FALSE(world.AreaContainsPoint(a, {125, 125}));

  const OutlineDistance in = world.DistanceToOutline(a, {104, 120});
  EXPECT_TRUE(in.inside);
  EXPECT_NEAR(in.distance, 4.f, 1e-4f);
  EXPECT_NEAR(in.closest.x, 100.f, 1e-4f);
  const OutlineDistance notch = world.DistanceToOutline(a, {130, 125});
  EXPECT_FALSE(notch.inside);
  EXPECT_NEAR(notch.distance, 15.f, 1e-4f);

  const Vec2 line[] = {{0, 0}, {10, 0}, {20, 0}};
  const AreaId bad = Add("bad", AreaDesc::Polygon(line));
  EXPECT_FALSE(world.SetPolygon(bad, line));
  Circle("probe", {5, 0}, 3);
  world.Step(1.f / 60);
  EXPECT_TRUE(Take().empty()) << "an outline without area touches nothing";
}

TEST_P(TriggerContract, FarApartAndHugeAreasStillMeet) {
  // Pairs a million units from the origin, on opposite sides.
  Circle("east", {1e6f, 1e6f});
  Circle("eastmate", {1e6f + 12, 1e6f});
  Circle("west", {-1e6f, -1e6f});
  Circle("westmate", {-1e6f, -1e6f + 12});
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"east enter eastmate", "eastmate enter east", "west enter westmate", "westmate enter west"}));

  // A round arena outline of radius 3,000 (many grid cells, many pieces) against small areas.
  std::vector<Vec2> ring;
  for (int i = 0; i < 48; ++i) ring.push_back({3000.f * std::cos(i * 0.1308997f), 3000.f * std::sin(i * 0.1308997f)});
  const AreaId arena = Add("arena", AreaDesc::Polygon(ring));
  Circle("inside", {2900, 0}, 5);
  Circle("outside", {3100, 0}, 5);
  Circle("edge", {0, -3003}, 5);
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"arena enter inside", "inside enter arena", "arena enter edge", "edge enter arena"}));
  const OutlineDistance d = world.DistanceToOutline(arena, {2900, 0});
  EXPECT_TRUE(d.inside);
  EXPECT_NEAR(d.distance, 100.f, 1.f);
}

TEST_P(TriggerContract, ReshapingManyTimesKeepsEveryAreasGeometry) {
  const Vec2 ell[] = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
  const AreaId fixed = Add("fixed", AreaDesc::Polygon(ell));
  const AreaId growing = Add("growing", AreaDesc::Polygon(ell, {1000, 0}));
  std::vector<Vec2> comb;
  for (int teeth = 3; teeth < 80; ++teeth) {
    // A comb: a bar along the bottom and `teeth` teeth, so ear clipping gives many pieces.
    comb.clear();
    comb.push_back({0, 0});
    comb.push_back({teeth * 20.f, 0});
    for (int t = teeth - 1; t >= 0; --t) {
      comb.push_back({t * 20.f + 10, 40});
      comb.push_back({t * 20.f, 10});
    }
    ASSERT_TRUE(world.SetPolygon(growing, comb));
    ASSERT_TRUE(world.AreaContainsPoint(fixed, {5, 35})) << teeth;
    ASSERT_FALSE(world.AreaContainsPoint(fixed, {25, 25})) << teeth;
    ASSERT_TRUE(world.AreaContainsPoint(growing, {1000 + (teeth - 1) * 20.f + 3, 15})) << teeth;
  }
  Circle("probe", {5, 35}, 1);
  world.Step(1.f / 60);
  EXPECT_EQ(Take(), (Log{"fixed enter probe", "probe enter fixed"}));
}

TEST_P(TriggerContract, StaleHandlesAreRefused) {
  const AreaId a = Circle("a", {0, 0});
  ASSERT_TRUE(world.DestroyArea(a));
  EXPECT_FALSE(world.DestroyArea(a));
  EXPECT_FALSE(world.SetPosition(a, {1, 1}));
  EXPECT_FALSE(world.SetEnabled(a, true));
  EXPECT_FALSE(world.SetCircle(a, 4));
  EXPECT_FALSE(world.SetLayer(a, 1));
  EXPECT_EQ(world.UserData(a), nullptr);
  EXPECT_FALSE(world.IsValid(AreaId{}));
  EXPECT_FALSE(world.SetPosition(AreaId{77, 1}, {0, 0}));
  EXPECT_FALSE(world.SetTransform(a, {1, 1}, 0.f, {1, 1}));
  EXPECT_FALSE(world.SetTransform(AreaId{77, 1}, {0, 0}, 0.f, {1, 1}));
  EXPECT_EQ(world.AreaCount(), 0u);
}

TEST_P(TriggerContract, BodiesMoveByVelocityAndSolidCirclesPushApart) {
  AreaDesc player = AreaDesc::Circle(10, {0, 0});
  player.body = BodyType::Kinematic;
  player.velocity = {60, 0};
  const AreaId p = Add("player", player);
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(world.Position(p).x, 30.f);

  // Two dynamic solids share the push; a kinematic solid is not moved by a dynamic one.
  AreaDesc m = AreaDesc::Circle(10, {200, 0});
  m.solid = true;
  m.body = BodyType::Dynamic;
  const AreaId m1 = Add("m1", m);
  m.position = {216, 0};
  const AreaId m2 = Add("m2", m);
  AreaDesc wall = AreaDesc::Circle(10, {300, 0});
  wall.solid = true;
  wall.body = BodyType::Kinematic;
  const AreaId w = Add("wall", wall);
  m.position = {318, 0};
  const AreaId m3 = Add("m3", m);
  // A trigger over the solids still hears them.
  Circle("zone", {300, 0}, 5);
  world.Step(1.f / 60);
  EXPECT_NEAR(world.Position(m1).x, 198.f, 1e-4f);
  EXPECT_NEAR(world.Position(m2).x, 218.f, 1e-4f);
  EXPECT_FLOAT_EQ(world.Position(w).x, 300.f);
  EXPECT_NEAR(world.Position(m3).x, 320.f, 1e-4f);
  EXPECT_EQ(Take(), (Log{"wall enter zone", "zone enter wall"})) << "solid against solid raises no contact";
}

// Many circles and turned boxes, small to far wider than a grid cell, on four layers with a random
// matrix and two that touch nothing until the matrix changes between steps, clustered near the
// origin or strewn far apart: the contacts heard after each step, and the circle queries on every
// layer or a few (also between moves and the next step), are exactly the overlaps found by testing
// every pair.
TEST_P(TriggerContract, BroadPhaseFindsExactlyTheOverlapsOfEveryPair) {
  struct Shape {
    bool circle;
    Vec2 at;
    float radius;  // circle
    Vec2 size;     // box
    float degrees;
    int layer;
  };
  const auto piece = [](const Shape& s) {
    geom::ConvexPiece p = geom::MakeBox({}, s.size * 0.5f);
    const geom::Pose pose = geom::Pose::From(s.at, s.degrees);
    for (int k = 0; k < p.count; ++k) p.v[k] = pose.Apply(p.v[k]);
    return p;
  };
  const auto overlap = [&](const Shape& a, const Shape& b) {
    if (a.circle && b.circle) return geom::CircleCircle(a.at, a.radius, b.at, b.radius);
    if (a.circle) return geom::CircleConvex(a.at, a.radius, piece(b));
    if (b.circle) return geom::CircleConvex(b.at, b.radius, piece(a));
    return geom::ConvexConvex(piece(a), piece(b));
  };
  struct Pairs : TriggerListener {
    std::set<std::pair<uintptr_t, uintptr_t>> touching;
    int events = 0;
    void OnAreaEnter(const TriggerContact& c) override {
      ++events;
      touching.insert({reinterpret_cast<uintptr_t>(c.selfUserData), reinterpret_cast<uintptr_t>(c.otherUserData)});
    }
    void OnAreaExit(const TriggerContact& c) override {
      ++events;
      touching.erase({reinterpret_cast<uintptr_t>(c.selfUserData), reinterpret_cast<uintptr_t>(c.otherUserData)});
    }
  };
  for (const float spread : {600.f, 2e5f}) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << "spread " << spread << " seed " << seed);
      PhysicsWorld2D w(Options());
      Random r(seed);
      for (int a = 0; a < 4; ++a)
        for (int b = a; b < 4; ++b) w.layers().SetCollides(a, b, r.Range(0, 4) != 0);
      for (const int lone : {4, 5}) w.layers().SetCollidesWithAll(lone, false);
      Pairs heard;
      std::vector<Shape> shapes;
      std::vector<AreaId> ids;
      const auto randomPlace = [&](Shape& s) {
        // Five clusters strewn over the spread, so that far-apart areas still meet.
        const Vec2 cluster{static_cast<float>(r.Range(0, 5)) * spread * 0.2f, 0.f};
        s.at = cluster + Vec2{r.Range(-150.f, 150.f), r.Range(-150.f, 150.f)};
        s.degrees = r.Range(0, 3) == 0 ? 0.f : r.Range(0.f, 360.f);
      };
      for (int i = 0; i < 160; ++i) {
        Shape s;
        s.circle = r.Range(0, 3) != 0;
        const bool huge = r.Range(0, 20) == 0;
        s.radius = huge ? r.Range(150.f, 400.f) : r.Range(1.f, 40.f);
        s.size = huge ? Vec2{r.Range(300.f, 800.f), r.Range(2.f, 30.f)} : Vec2{r.Range(2.f, 60.f), r.Range(2.f, 60.f)};
        s.layer = r.Range(0, 6);
        randomPlace(s);
        shapes.push_back(s);
        AreaDesc d = s.circle ? AreaDesc::Circle(s.radius, s.at, s.layer) : AreaDesc::Box(s.size, s.at, s.layer);
        d.rotation = s.degrees;
        d.userData = reinterpret_cast<void*>(uintptr_t{static_cast<uintptr_t>(i)});
        d.listener = &heard;
        ids.push_back(w.CreateArea(d));
      }
      const auto expected = [&] {
        std::set<std::pair<uintptr_t, uintptr_t>> out;
        for (size_t i = 0; i < shapes.size(); ++i)
          for (size_t j = i + 1; j < shapes.size(); ++j)
            if (w.layers().Collides(shapes[i].layer, shapes[j].layer) && overlap(shapes[i], shapes[j])) {
              out.insert({i, j});
              out.insert({j, i});
            }
        return out;
      };
      // Circle queries on every layer, one layer or a random set, against the same pairwise test.
      const auto checkQueries = [&](int count) {
        for (int q = 0; q < count; ++q) {
          Shape probe{true, {}, r.Range(1.f, 120.f), {}, 0.f, 0};
          randomPlace(probe);
          const int kind = r.Range(0, 3);
          const LayerMask mask = kind == 0 ? kAllLayers
                                 : kind == 1 ? LayerBit(r.Range(0, 6))
                                             : static_cast<LayerMask>(r.Range(0, 64));
          std::vector<AreaId> found(shapes.size());
          const int n = w.OverlapCircle(probe.at, probe.radius, mask, found);
          found.resize(static_cast<size_t>(n));
          std::vector<AreaId> want;
          for (size_t i = 0; i < shapes.size(); ++i)
            if ((mask & LayerBit(shapes[i].layer)) && overlap(probe, shapes[i])) want.push_back(ids[i]);
          std::sort(want.begin(), want.end());
          EXPECT_EQ(found, want) << "query " << q << " mask " << mask;
        }
      };
      for (int step = 0; step < 4; ++step) {
        w.Step(1.f / 60);
        EXPECT_EQ(heard.touching, expected()) << "step " << step;
        checkQueries(20);
        // Half the areas move (some far: a teleport), one in ten changes layer; queries see them
        // before the next step.
        for (size_t i = 0; i < shapes.size(); i += 2) {
          randomPlace(shapes[i]);
          w.SetPose(ids[i], shapes[i].at, shapes[i].degrees);
          if (i % 10 == 0) {
            shapes[i].layer = (shapes[i].layer + 1) % 6;
            w.SetLayer(ids[i], shapes[i].layer);
          }
          if (i == shapes.size() / 2) checkQueries(5);
        }
        checkQueries(5);
        // A layer that touched nothing starts touching two, and stops again a step later.
        w.layers().SetCollides(4, 0, step == 1);
        w.layers().SetCollides(4, 5, step == 1);
      }
      EXPECT_GT(heard.events, 100);
    }
  }
}

// SetTransform places a moved, unturned circle at once; every area it places must end where
// SetPose and SetScale would put it: two worlds given the same moves, one through each, hear the
// same contacts and answer the same queries, step after step, through turns, scale changes,
// offsets, reshaping, disabling and places that are not finite.
TEST_P(TriggerContract, SetTransformPlacesAreasAsSetPoseAndSetScaleDo) {
  struct Touching : TriggerListener {
    std::set<std::pair<uintptr_t, uintptr_t>> pairs;
    int events = 0;
    void OnAreaEnter(const TriggerContact& c) override {
      ++events;
      pairs.insert({reinterpret_cast<uintptr_t>(c.selfUserData), reinterpret_cast<uintptr_t>(c.otherUserData)});
    }
    void OnAreaExit(const TriggerContact& c) override {
      ++events;
      pairs.erase({reinterpret_cast<uintptr_t>(c.selfUserData), reinterpret_cast<uintptr_t>(c.otherUserData)});
    }
  };
  struct Placed {
    Vec2 at;
    float degrees = 0.f;
    Vec2 scale{1.f, 1.f};
    bool enabled = true;
  };
  PhysicsWorld2D byTransform(Options()), bySetters(Options());
  Touching heardByTransform, heardBySetters;
  Random r(29);
  std::vector<AreaId> ids;
  std::vector<Placed> placed;
  for (int i = 0; i < 60; ++i) {
    Placed p{{r.Range(-200.f, 200.f), r.Range(-200.f, 200.f)}};
    AreaDesc d = i % 6 == 5 ? AreaDesc::Box({r.Range(5.f, 40.f), r.Range(5.f, 40.f)}, p.at, 0)
                            : AreaDesc::Circle(r.Range(4.f, 30.f), p.at, 0);
    if (i % 4 == 1) d.offset = {r.Range(-15.f, 15.f), r.Range(-15.f, 15.f)};
    d.userData = reinterpret_cast<void*>(uintptr_t{static_cast<uintptr_t>(i)});
    d.listener = &heardByTransform;
    const AreaId id = byTransform.CreateArea(d);
    d.listener = &heardBySetters;
    ASSERT_EQ(bySetters.CreateArea(d), id);
    ids.push_back(id);
    placed.push_back(p);
  }
  const float kInf = std::numeric_limits<float>::infinity();
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    for (size_t i = 0; i < ids.size(); ++i) {
      Placed& p = placed[i];
      // Most areas walk; now and then one turns, grows or mirrors, goes nowhere finite, is
      // disabled or enabled, reshaped or moved twice before the step.
      const int what = r.Range(0, 20);
      if (what == 0) p.degrees = r.Range(0, 2) == 0 ? 0.f : r.Range(0.f, 360.f);
      if (what == 1) p.scale = r.Range(0, 2) == 0 ? Vec2{1.f, 1.f} : Vec2{r.Range(-2.f, 2.f), r.Range(0.5f, 2.f)};
      if (what == 2) {
        p.enabled = !p.enabled;
        byTransform.SetEnabled(ids[i], p.enabled);
        bySetters.SetEnabled(ids[i], p.enabled);
      }
      if (what == 3) {
        const float radius = r.Range(4.f, 30.f);
        byTransform.SetCircle(ids[i], radius);
        bySetters.SetCircle(ids[i], radius);
      }
      if (what == 4) {
        const Vec2 offset{r.Range(-15.f, 15.f), 0.f};
        byTransform.SetOffset(ids[i], offset);
        bySetters.SetOffset(ids[i], offset);
      }
      const int moves = what == 5 ? 2 : 1;
      for (int m = 0; m < moves; ++m) {
        if (what == 6) p.at = {kInf, p.at.y};
        else if (!std::isfinite(p.at.x) || what == 7) p.at = {r.Range(-200.f, 200.f), r.Range(-200.f, 200.f)};
        else if (what != 8) p.at += Vec2{r.Range(-12.f, 12.f), r.Range(-12.f, 12.f)};  // 8: stays put
        EXPECT_TRUE(byTransform.SetTransform(ids[i], p.at, p.degrees, p.scale));
        bySetters.SetPose(ids[i], p.at, p.degrees);
        bySetters.SetScale(ids[i], p.scale);
      }
    }
    byTransform.Step(1.f / 60);
    bySetters.Step(1.f / 60);
    EXPECT_EQ(heardByTransform.pairs, heardBySetters.pairs);
    for (int q = 0; q < 10; ++q) {
      const Vec2 at{r.Range(-220.f, 220.f), r.Range(-220.f, 220.f)};
      const float radius = r.Range(1.f, 60.f);
      std::vector<AreaId> one(ids.size()), two(ids.size());
      one.resize(static_cast<size_t>(byTransform.OverlapCircle(at, radius, kAllLayers, one)));
      two.resize(static_cast<size_t>(bySetters.OverlapCircle(at, radius, kAllLayers, two)));
      EXPECT_EQ(one, two) << "query at " << at.x << "," << at.y << " radius " << radius;
    }
    for (const AreaId id : ids) EXPECT_EQ(byTransform.WorldRadius(id), bySetters.WorldRadius(id));
  }
  EXPECT_EQ(heardByTransform.events, heardBySetters.events);
  EXPECT_GT(heardByTransform.events, 200);
}

// The nearest-first search finds what a look at every area finds: the nearest area of the asked
// layers whose circle comes within the reach, where the last step placed it.
TEST_P(TriggerContract, NearestSearchFindsTheNearestAreaInReachAsTheLastStepPlacedIt) {
  world.layers().SetName(3, "Units");
  world.layers().SetName(5, "Trees");
  const LayerMask asked = world.layers().MaskOf({"Units", "Trees"});
  Random rng{11};
  struct Placed {
    AreaId id;
    Vec2 at;
    float radius;
    int layer;
  };
  std::vector<Placed> areas;
  for (int i = 0; i < 600; ++i) {
    const Vec2 at{rng.Range(-3000.f, 3000.f), rng.Range(-3000.f, 3000.f)};
    const float r = i % 50 == 0 ? 400.f : rng.Range(5.f, 40.f);  // a few wider than the grid's cells
    const int layer = i % 3 == 0 ? 5 : i % 3 == 1 ? 3 : 0;
    areas.push_back({Circle("a" + std::to_string(i), at, r, layer), at, r, layer});
  }
  world.Step(1.f / 60);
  const auto search = [&](Vec2 p, float reach, int* visits = nullptr) {
    AreaId best;
    float bestDistance = std::numeric_limits<float>::infinity();
    world.VisitNearest(p, reach, asked, 0.f, [&](AreaId id, void* data, float d) {
      EXPECT_NE(data, nullptr);
      if (visits) ++*visits;
      if (d < bestDistance) {
        best = id;
        bestDistance = d;
      }
      return bestDistance;
    });
    return best;
  };
  const auto scan = [&](Vec2 p, float reach) {
    AreaId best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Placed& a : areas) {
      if (a.layer == 0 || !world.IsValid(a.id) || !world.IsEnabled(a.id)) continue;
      const float d = Vec2::Distance(p, a.at);
      if (d - a.radius <= reach && d < bestDistance) {
        best = a.id;
        bestDistance = d;
      }
    }
    return best;
  };
  for (int probe = 0; probe < 200; ++probe) {
    const Vec2 p{rng.Range(-3500.f, 3500.f), rng.Range(-3500.f, 3500.f)};
    const float reach = probe % 4 == 0 ? 2000.f : rng.Range(0.f, 500.f);
    EXPECT_EQ(search(p, reach), scan(p, reach)) << "probe " << probe << " at " << p.x << "," << p.y;
  }

  // In a crowd the walk stops at the first rings: it looks at a small part of the areas.
  std::vector<AreaId> crowd;
  for (int i = 0; i < 2000; ++i)
    crowd.push_back(Circle("c", {rng.Range(-1000.f, 1000.f), rng.Range(-1000.f, 1000.f)}, 20.f, 3));
  world.Step(1.f / 60);
  int visits = 0;
  ASSERT_FALSE(search({0.f, 0.f}, 800.f, &visits).IsNull());
  if (GetParam() == PhysicsWorld2D::Backend::Grid) {
    EXPECT_LT(visits, 200);
  }

  // Changes since the step: a new area and one moved to an asked layer wait for the next step;
  // a disabled or destroyed one is gone at once.
  for (const AreaId id : crowd) world.DestroyArea(id);
  world.Step(1.f / 60);
  const Vec2 spot{5000.f, 5000.f};
  const AreaId fresh = Circle("fresh", spot, 10.f, 3);
  const AreaId moved = Circle("moved", spot + Vec2{30.f, 0.f}, 10.f, 0);
  const AreaId off = Circle("off", spot + Vec2{60.f, 0.f}, 10.f, 3);
  const AreaId gone = Circle("gone", spot + Vec2{90.f, 0.f}, 10.f, 3);
  const AreaId stays = Circle("stays", spot + Vec2{120.f, 0.f}, 10.f, 5);
  world.Step(1.f / 60);
  world.DestroyArea(fresh);
  const AreaId again = Circle("again", spot, 10.f, 3);
  world.SetLayer(moved, 3);
  world.SetEnabled(off, false);
  world.DestroyArea(gone);
  EXPECT_EQ(search(spot, 200.f), stays);
  world.Step(1.f / 60);
  EXPECT_EQ(search(spot, 200.f), again);
  world.DestroyArea(again);
  EXPECT_EQ(search(spot, 200.f), moved);

  // A layer that touches nothing is left out of the steps' pair search; a search places its areas
  // where the last step put them all the same, not where an earlier search found them.
  world.layers().SetName(7, "Loners");
  world.layers().SetCollidesWithAll(7, false);
  const LayerMask loners = world.layers().MaskOf({"Loners"});
  const AreaId loner = Circle("loner", {-5000.f, -5000.f}, 10.f, 7);
  world.Step(1.f / 60);
  const auto nearestLoner = [&](Vec2 p) {
    AreaId found;
    world.VisitNearest(p, 50.f, loners, 0.f, [&](AreaId id, void*, float d) {
      found = id;
      return d;
    });
    return found;
  };
  EXPECT_EQ(nearestLoner({-5000.f, -5000.f}), loner);
  world.SetPosition(loner, {5000.f, -5000.f});
  world.Step(1.f / 60);
  EXPECT_TRUE(nearestLoner({-5000.f, -5000.f}).IsNull());
  EXPECT_EQ(nearestLoner({5000.f, -5000.f}), loner);
}

// With a slack, the search leaves out only areas farther than the best answer by more than the
// slack, wherever in its cell the point lies: on a side or a corner, just inside one, or in the
// middle, where the walk stops by the nearest side of the point's cell. The visitor's own measure
// differs from the distance to the centre by up to half the slack, as a caller's does when areas
// move between steps.
TEST_P(TriggerContract, NearestSearchWithSlackLeavesOutOnlyAreasPastTheBestBySlack) {
  world.layers().SetName(3, "Units");
  const LayerMask asked = LayerBit(3);
  Random rng{5};
  struct Placed {
    AreaId id;
    Vec2 at;
  };
  std::vector<Placed> crowd;
  for (int i = 0; i < 1500; ++i) {
    const Vec2 at{rng.Range(-800.f, 800.f), rng.Range(-800.f, 800.f)};
    crowd.push_back({Circle("c", at, 12.f, 3), at});
  }
  world.Step(1.f / 60);
  const float cell = PhysicsWorld2D::Options{}.cellSize;
  const float reach = 300.f;
  // Where the point lies in its cell, in cells from its lower left corner.
  const Vec2 inCell[] = {{0.f, 0.f}, {0.5f, 0.5f}, {0.001f, 0.5f}, {0.999f, 0.5f}, {0.5f, 0.999f}, {0.999f, 0.001f}, {0.2f, 0.7f}};
  for (const float slack : {0.f, 8.f, 64.f, 150.f}) {
    const auto own = [slack](AreaId id, float d) {
      const float wobble = static_cast<float>((id.index * 2654435761u) % 1001u) / 1000.f - 0.5f;
      return d + wobble * slack;
    };
    for (int c = 0; c < 25; ++c) {
      const Vec2 corner{std::floor(rng.Range(-900.f, 900.f) / cell) * cell, std::floor(rng.Range(-900.f, 900.f) / cell) * cell};
      for (const Vec2 at : inCell) {
        const Vec2 p = corner + at * cell;
        SCOPED_TRACE(testing::Message() << "slack " << slack << " point " << p.x << "," << p.y);
        std::set<uint32_t> visited;
        float best = std::numeric_limits<float>::infinity();
        world.VisitNearest(p, reach, asked, slack, [&](AreaId id, void*, float d) {
          visited.insert(id.index);
          best = std::min(best, own(id, d));
          return best;
        });
        float bestOfAll = std::numeric_limits<float>::infinity();
        for (const Placed& a : crowd) {
          const float d = Vec2::Distance(p, a.at);
          if (d - 12.f <= reach) bestOfAll = std::min(bestOfAll, own(a.id, d));
        }
        EXPECT_EQ(best, bestOfAll);
        for (const Placed& a : crowd) {
          const float d = Vec2::Distance(p, a.at);
          if (d - 12.f <= reach && d <= best + slack - 1e-3f) {
            EXPECT_TRUE(visited.count(a.id.index)) << "left out an area " << d << " away, best " << best;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, TriggerContract,
                         ::testing::Values(PhysicsWorld2D::Backend::Grid, PhysicsWorld2D::Backend::Box2D),
                         [](const auto& info) {
                           return info.param == PhysicsWorld2D::Backend::Grid ? std::string("Grid") : std::string("Box2D");
                         });

}  // namespace
}  // namespace engine
