// Trigger areas and bodies on scene objects, stepped by the main loop's fixed step.
#include "engine/physics/TriggerArea2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace engine {
namespace {

class TriggerArea2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainLoop::ResetForTests();
    PhysicsSystem2D::ResetForTests();
  }
  void TearDown() override {
    MainLoop::ResetForTests();
    PhysicsSystem2D::ResetForTests();
  }
  // One frame of one fixed step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) MainLoop::RunFrame(Time::fixedDeltaTime());
  }
  TriggerArea2D& Area(const std::string& name, Vec2 at, float radius) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    TriggerArea2D& a = o.AddComponent<TriggerArea2D>();
    a.SetCircle(radius);
    return a;
  }
  // Records "enter <other>" / "exit <other>" heard by `area` ("exit -" when the other is gone).
  void Listen(TriggerArea2D& area) {
    auto record = [this](const char* what) {
      return [this, what](TriggerArea2D* other) { heard.push_back(std::string(what) + " " + (other ? other->name() : "-")); };
    };
    area.onTriggerEnter += Delegate<TriggerArea2D*>::Lambda(this, &kEnterKey, record("enter"));
    area.onTriggerExit += Delegate<TriggerArea2D*>::Lambda(this, &kExitKey, record("exit"));
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(heard);
    return out;
  }
  using Log = std::vector<std::string>;
  static inline const char kEnterKey = 0, kExitKey = 0;
  std::vector<std::string> heard;
};

TEST_F(TriggerArea2DTest, AreasFollowTheirObjectsAndNameTheOtherComponent) {
  TriggerArea2D& range = Area("range", {0, 0}, 10);
  TriggerArea2D& unit = Area("unit", {100, 0}, 5);
  Listen(range);
  Steps(1);
  EXPECT_TRUE(Take().empty());

  unit.transform().SetPosition({12, 0});
  EXPECT_TRUE(Take().empty()) << "nothing until the fixed step";
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter unit"}));

  // The area takes its object's scale.
  range.transform().SetLocalScale({0.5f, 0.5f});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"exit unit"}));
  range.transform().SetLocalScale({1, 1});
  range.SetCircle(20);
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter unit"}));
  EXPECT_TRUE(unit.OverlapPoint({14, 0}));
}

TEST_F(TriggerArea2DTest, DisablingAndDestroyingEndContacts) {
  TriggerArea2D& hurt = Area("hurt", {0, 0}, 10);
  TriggerArea2D& shot = Area("shot", {5, 0}, 2);
  Listen(hurt);
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter shot"}));

  shot.SetEnabled(false);
  Steps(1);
  EXPECT_EQ(Take(), (Log{"exit shot"}));
  shot.SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter shot"}));

  shot.gameObject().SetActive(false);
  Steps(1);
  EXPECT_EQ(Take(), (Log{"exit shot"}));
  shot.gameObject().SetActive(true);
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter shot"}));

  Destroy(&shot.gameObject());
  Steps(2);
  EXPECT_EQ(Take(), (Log{"exit -"})) << "the destroyed other is no longer named";
}

TEST_F(TriggerArea2DTest, AreaTakesItsObjectsLayer) {
  PhysicsWorld2D& world = PhysicsSystem2D::world();
  world.layers().SetName(8, "Neutral_Projectiles");
  world.layers().SetCollides(8, 0, false);
  TriggerArea2D& a = Area("a", {0, 0}, 10);
  Area("b", {5, 0}, 10);
  Listen(a);
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter b"}));
  a.gameObject().SetLayer(world.layers().IndexOf("Neutral_Projectiles"));
  Steps(1);
  EXPECT_EQ(Take(), (Log{"exit b"}));
  EXPECT_EQ(world.Layer(a.area()), 8);

  // A child area takes its layer also in a step where its parent moves it, and keeps it after.
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  child.AddComponent<TriggerArea2D>().SetCircle(10);
  TriggerArea2D& c = *child.GetComponent<TriggerArea2D>();
  Steps(1);
  EXPECT_EQ(world.Layer(c.area()), 0);
  parent.transform().Translate({1, 0});
  child.SetLayer(8);
  Steps(1);
  EXPECT_EQ(world.Layer(c.area()), 8);
  parent.transform().Translate({1, 0});
  Steps(1);
  EXPECT_EQ(world.Layer(c.area()), 8);
  EXPECT_EQ(world.Position(c.area()), (Vec2{2, 0}));
  child.SetLayer(0);  // unmoved, only the layer changes
  Steps(1);
  EXPECT_EQ(world.Layer(c.area()), 0);

  // An area that moves every step takes its layer in the step of the change, also when it was
  // changed twice since the last step; there and back again leaves it as it was.
  TriggerArea2D& mover = Area("mover", {300, 0}, 10);
  Steps(1);
  const struct {
    int first, then;
  } changes[] = {{8, 8}, {8, 8}, {0, 8}, {0, 0}, {8, 0}, {8, 8}};
  for (const auto& change : changes) {
    mover.transform().Translate({1, 0});
    mover.gameObject().SetLayer(change.first);
    mover.gameObject().SetLayer(change.then);
    const Vec2 at = mover.transform().position();
    Steps(1);
    EXPECT_EQ(world.Layer(mover.area()), change.then) << change.first << " then " << change.then;
    EXPECT_EQ(world.Position(mover.area()), at);
  }
}

TEST_F(TriggerArea2DTest, BodiesMoveTheirObjectsAndSolidsPushThemApart) {
  GameObject& player = GameObject::Create("player");
  Body2D& body = player.AddComponent<Body2D>();
  body.SetType(BodyType::Kinematic);
  body.SetVelocity({50, 0});
  Steps(2);
  EXPECT_NEAR(player.transform().position().x, 50.f * 2 * Time::fixedDeltaTime(), 1e-4f);

  // Two dynamic monsters whose solid circles sit on child objects overlap by 4: each is pushed 2.
  auto monster = [](const char* name, Vec2 at) -> GameObject& {
    GameObject& m = GameObject::Create(name);
    m.transform().SetPosition(at);
    m.AddComponent<Body2D>();
    GameObject& collider = GameObject::Create("collider", &m.transform());
    TriggerArea2D& solid = collider.AddComponent<TriggerArea2D>();
    solid.SetCircle(10);
    solid.SetSolid(true);
    return m;
  };
  GameObject& m1 = monster("m1", {200, 0});
  GameObject& m2 = monster("m2", {216, 0});
  Steps(1);
  EXPECT_NEAR(m1.transform().position().x, 198.f, 1e-3f);
  EXPECT_NEAR(m2.transform().position().x, 218.f, 1e-3f);
  Steps(1);
  EXPECT_NEAR(m2.transform().position().x - m1.transform().position().x, 20.f, 1e-3f);
}

TEST_F(TriggerArea2DTest, CopiedObjectGetsAnAreaOfItsOwn) {
  TriggerArea2D& original = Area("original", {0, 0}, 10);
  original.SetReportStay(true);
  GameObject& copy = Instantiate(original.gameObject());
  TriggerArea2D* area = copy.GetComponent<TriggerArea2D>();
  ASSERT_NE(area, nullptr);
  EXPECT_NE(area->area(), original.area());
  EXPECT_FLOAT_EQ(area->radius(), 10.f);
  Listen(original);
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter original"}));
}

TEST_F(TriggerArea2DTest, UnmovedAreasHearOthersComeAndGo) {
  // Neither the hurt area nor its object moves; only the shot does.
  TriggerArea2D& hurt = Area("hurt", {0, 0}, 10);
  TriggerArea2D& shot = Area("shot", {100, 0}, 2);
  Listen(hurt);
  Steps(2);
  EXPECT_TRUE(Take().empty());
  shot.transform().SetPosition({5, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter shot"}));
  Steps(3);
  EXPECT_TRUE(Take().empty()) << "a contact of two still areas goes on";
  shot.transform().SetPosition({100, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"exit shot"}));
  // Moving the shot there and back within one frame is no move at all.
  shot.transform().SetPosition({5, 0});
  shot.transform().SetPosition({100, 0});
  Steps(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerArea2DTest, ChildAreasFollowEveryChangeOfTheirParents) {
  // A monster whose hurt area sits on a child 20 to its right.
  GameObject& monster = GameObject::Create("monster");
  GameObject& hurtObject = GameObject::Create("hurt", &monster.transform());
  hurtObject.transform().SetLocalPosition({20, 0});
  TriggerArea2D& hurt = hurtObject.AddComponent<TriggerArea2D>();
  hurt.SetCircle(5);
  Listen(hurt);
  Area("right", {20, 0}, 1);
  Area("above", {0, 20}, 1);
  Area("far", {40, 0}, 1);
  GameObject& other = GameObject::Create("other");
  other.transform().SetPosition({500, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter right"}));

  struct Case {
    const char* what;
    std::function<void()> change;
    Log heard;
  };
  const std::vector<Case> cases = {
      {"parent turned", [&] { monster.transform().SetLocalRotation(90); }, {"exit right", "enter above"}},
      {"parent turned back", [&] { monster.transform().SetRotation(0); }, {"exit above", "enter right"}},
      {"parent scaled", [&] { monster.transform().SetLocalScale({2, 2}); }, {"exit right", "enter far"}},
      {"parent scaled back", [&] { monster.transform().SetLocalScale({1, 1}); }, {"exit far", "enter right"}},
      {"parent moved", [&] { monster.transform().SetPosition({0, 20}); }, {"exit right"}},
      {"parent moved back", [&] { monster.transform().SetLocalPosition({0, 0}); }, {"enter right"}},
      {"child put under another parent, keeping its local place",
       [&] { hurtObject.transform().SetParent(&other.transform(), false); }, {"exit right"}},
      {"child put back, keeping its world place",
       [&] {
         hurtObject.transform().SetParent(&monster.transform(), true);
         hurtObject.transform().SetLocalPosition({0, 20});
       },
       {"enter above"}},
  };
  for (const Case& c : cases) {
    c.change();
    Steps(1);
    EXPECT_EQ(Take(), c.heard) << c.what;
  }
}

TEST_F(TriggerArea2DTest, ListenersAddedOrRemovedLaterHearFromTheNextStep) {
  TriggerArea2D& zone = Area("zone", {0, 0}, 10);
  TriggerArea2D& unit = Area("unit", {100, 0}, 2);
  Steps(1);
  // Nobody listens while the unit comes in; an exit listener added then still hears it leave.
  unit.transform().SetPosition({5, 0});
  Steps(1);
  Log exits;
  const auto exitKey = Delegate<TriggerArea2D*>::Lambda(this, &kExitKey, [&](TriggerArea2D* o) { exits.push_back(o->name()); });
  zone.onTriggerExit += exitKey;
  unit.transform().SetPosition({100, 0});
  Steps(1);
  EXPECT_EQ(exits, (Log{"unit"}));

  Listen(zone);
  unit.transform().SetPosition({5, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Log{"enter unit"}));
  // Both exit listeners share one identity (owner and key): two removals take both.
  zone.onTriggerExit -= exitKey;
  zone.onTriggerExit -= exitKey;
  EXPECT_TRUE(zone.onTriggerExit.Empty_());
  unit.transform().SetPosition({100, 0});
  Steps(1);
  EXPECT_TRUE(Take().empty()) << "the exit listeners are gone";
  EXPECT_EQ(exits.size(), 1u);
}

TEST_F(TriggerArea2DTest, AreasKeepFollowingTheirOwnObjectsThroughComingsAndGoings) {
  // Objects switched off and on, destroyed and made anew in a scrambled order, so that the step's
  // list of areas is rearranged many times over; every active area must still stand where its own
  // object stands, and every inactive one must be off.
  std::vector<GameObject*> objects;
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  for (int i = 0; i < 48; ++i) objects.push_back(&Area("a" + std::to_string(i), {0, 0}, 1).gameObject());
  // Switched on again in the reverse order of their making (so, mostly, of their place in memory).
  for (GameObject* o : objects) o->SetActive(false);
  for (size_t i = objects.size(); i-- > 0;) objects[i]->SetActive(true);
  PhysicsWorld2D& world = PhysicsSystem2D::world();
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    for (int k = 0; k < 12; ++k) {
      GameObject*& o = objects[next(static_cast<uint32_t>(objects.size()))];
      switch (next(3)) {
        case 0: o->SetActive(!o->activeSelf()); break;
        case 1:
          Destroy(o);
          o = &Area("b" + std::to_string(round) + "_" + std::to_string(k), {0, 0}, 1).gameObject();
          break;
        default: break;
      }
    }
    for (size_t i = 0; i < objects.size(); ++i)
      objects[i]->transform().SetPosition({static_cast<float>(round * 100 + static_cast<int>(i)), static_cast<float>(next(1000))});
    Steps(1);
    for (GameObject* o : objects) {
      const TriggerArea2D* a = o->GetComponent<TriggerArea2D>();
      ASSERT_NE(a, nullptr);
      if (!o->activeSelf()) {
        EXPECT_FALSE(world.IsEnabled(a->area())) << o->name();
        continue;
      }
      EXPECT_TRUE(world.IsEnabled(a->area())) << o->name();
      EXPECT_EQ(world.Position(a->area()), o->transform().position()) << o->name();
    }
  }
}

// Objects made switched off ahead of a busy moment must not grow the step's lists or the world's
// store when they wake: both keep room for every area and body that exists, and give it back to
// later ones.
TEST_F(TriggerArea2DTest, WakingAreasAndBodiesMadeAheadGrowsNoList) {
  struct Case {
    int copies;
    bool body;
  };
  for (const Case c : {Case{40, false}, Case{40, true}, Case{300, true}}) {
    SCOPED_TRACE(testing::Message() << c.copies << " copies, body " << c.body);
    TriggerArea2D& original = Area("held", {0, 0}, 10);
    if (c.body) original.gameObject().AddComponent<Body2D>().SetVelocity({60, 0});
    original.gameObject().SetActive(false);
    std::vector<GameObject*> made;
    for (int i = 0; i < c.copies; ++i) made.push_back(&Instantiate(original.gameObject()));
    const size_t areaRoom = PhysicsSystem2D::areaRoom();
    const size_t bodyRoom = PhysicsSystem2D::bodyRoom();
    const size_t storeRoom = PhysicsSystem2D::world().AreaRoom();
    EXPECT_GE(areaRoom, static_cast<size_t>(c.copies));
    EXPECT_GE(storeRoom, static_cast<size_t>(c.copies)) << "before any of them took a slot";
    if (c.body) {
      EXPECT_GE(bodyRoom, static_cast<size_t>(c.copies));
    }

    Listen(*made.front()->GetComponent<TriggerArea2D>());
    for (GameObject* o : made) o->SetActive(true);
    Steps(1);
    EXPECT_EQ(PhysicsSystem2D::areaRoom(), areaRoom);
    EXPECT_EQ(PhysicsSystem2D::bodyRoom(), bodyRoom);
    EXPECT_EQ(PhysicsSystem2D::world().AreaRoom(), storeRoom);
    EXPECT_EQ(Take().size(), static_cast<size_t>(c.copies - 1)) << "every woken copy is in the world";
    if (c.body) {
      EXPECT_GT(made.back()->transform().position().x, 0.f) << "and its body moves it";
    }

    // The room of destroyed ones serves the next ones made.
    for (GameObject* o : made) Destroy(o);
    Destroy(&original.gameObject());
    Steps(2);
    heard.clear();
    for (int i = 0; i < c.copies; ++i) {
      TriggerArea2D& again = Area("again", {0, 0}, 10);
      if (c.body) again.gameObject().AddComponent<Body2D>();
    }
    Steps(1);
    EXPECT_EQ(PhysicsSystem2D::areaRoom(), areaRoom);
    EXPECT_EQ(PhysicsSystem2D::bodyRoom(), bodyRoom);
    EXPECT_EQ(PhysicsSystem2D::world().AreaRoom(), storeRoom);
    MainLoop::ResetForTests();
    PhysicsSystem2D::ResetForTests();
  }
}

// An area given up in a step keeps its slot until the step ends: a step that puts some away and
// wakes as many made ahead holds both, within the room the store keeps for every area that exists,
// and hands out the slots a store without that room would (the slot order is what contacts are
// sorted by).
TEST_F(TriggerArea2DTest, AStepThatPutsAreasAwayAndWakesOthersMadeAheadStaysInTheStoresRoom) {
  for (const int copies : {40, 300}) {
    SCOPED_TRACE(copies);
    TriggerArea2D& original = Area("held", {0, 0}, 10);
    original.gameObject().SetActive(false);
    std::vector<GameObject*> awake, held;
    for (int i = 0; i < copies; ++i) awake.push_back(&Instantiate(original.gameObject()));
    for (int i = 0; i < copies / 4; ++i) held.push_back(&Instantiate(original.gameObject()));
    for (GameObject* o : awake) o->SetActive(true);
    Steps(1);
    const size_t room = PhysicsSystem2D::world().AreaRoom();
    for (size_t i = 0; i < held.size(); ++i) {
      Destroy(awake[i]);
      held[i]->SetActive(true);
    }
    Steps(1);
    EXPECT_EQ(PhysicsSystem2D::world().AreaRoom(), room) << "the store grew as they woke";
    // Fresh slots past the awake ones, in the order they woke: none was reused before the step ended.
    const uint32_t first = held.front()->GetComponent<TriggerArea2D>()->area().index;
    EXPECT_GE(first, static_cast<uint32_t>(copies));
    for (size_t i = 0; i < held.size(); ++i)
      EXPECT_EQ(held[i]->GetComponent<TriggerArea2D>()->area().index, first + static_cast<uint32_t>(i));
    MainLoop::ResetForTests();
    PhysicsSystem2D::ResetForTests();
  }
}

}  // namespace
}  // namespace engine
