// Map descriptions: what a map file builds (the spawn zone's outline, the Live circle and its
// markers, the portal's point, all under one root), and the faults that leave a file out with an
// error naming the field.
#include "combat/arena/MapDescription.h"

#include <string>
#include <vector>

#include "combat/arena/RunLayers.h"
#include "combat/arena/SpawnZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriggerArea2D.h"
#include "tests/combat/arena/MonsterFixture.h"

namespace monsters {
namespace {

// The four markers come in a fixed order: first the two along x from low to high, here -100 then
// 200, then the two along y, -120 then 120. The shop NPC at (150, -100) lies inside both the spawn
// outline and the camera bounds, which the fault cases below show to be required.
constexpr const char* kMap = R"({
  "Sprite": "Sprites/Maps/Test", "MapScale": 1.5,
  "SpawnArea": [[-400, -300], [400, -300], [400, 300], [-400, 300]],
  "LiveCircle": {"Center": [50, 0], "Radius": 200, "Markers": [[-100, 0], [200, 0], [50, -120], [50, 120]]},
  "Portal": [0, 250],
  "ShopNpc": [150, -100],
  "CameraBounds": {"Min": [-500, -400], "Max": [500, 400]}
})";

class MapDescriptionTest : public MonsterTest {};

TEST_F(MapDescriptionTest, AMapBuildsItsSpawnZoneAndLiveCircle) {
  auto read = MapDescriptions::Read("Maps/Test.json", kMap, "Test");
  ASSERT_TRUE(read.ok()) << read.error();
  const MapDescription& map = read.value();
  EXPECT_EQ(map.Name, "Test");
  EXPECT_EQ(map.Portal.y, 250.f);
  EXPECT_EQ(map.CameraMax.x, 500.f);

  engine::GameObject& container = engine::GameObject::Create("MapContainer");
  const MapDescriptions::Built built = MapDescriptions::Build(map, &container.transform());
  ASSERT_NE(built.root, nullptr);
  ASSERT_NE(built.zone, nullptr);
  ASSERT_NE(built.liveCircle, nullptr);
  ASSERT_NE(built.portal, nullptr);
  EXPECT_EQ(built.root->name(), "Test");
  EXPECT_EQ(built.root->transform().parent(), &container.transform());
  // The scale of 1.5 is handed back to the caller and is not yet applied: the portal and the shop
  // NPC below still stand at the file's own coordinates.
  EXPECT_EQ(built.scale, 1.5f);
  // The two corners become one rectangle, so x is the -500 of Min and yMax() has to come back to
  // the 400 of Max.
  EXPECT_EQ(built.cameraBounds.x, -500.f);
  EXPECT_EQ(built.cameraBounds.yMax(), 400.f);

  // Everything hangs under the root, so that scaling it scales the map.
  for (const engine::Component* part : {static_cast<const engine::Component*>(built.zone),
                                        static_cast<const engine::Component*>(built.liveCircle)})
    EXPECT_TRUE(part->transform().IsChildOf(&built.root->transform())) << part->gameObject().name();
  EXPECT_TRUE(built.portal->IsChildOf(&built.root->transform()));
  EXPECT_EQ(built.portal->position(), (engine::Vec2{0.f, 250.f}));
  ASSERT_NE(built.shopNpc, nullptr);
  EXPECT_TRUE(built.shopNpc->IsChildOf(&built.root->transform()));
  EXPECT_EQ(built.shopNpc->position(), (engine::Vec2{150.f, -100.f}));

  EXPECT_EQ(built.zone->gameObject().layer(), SpawnZone::kProbeLayer);
  // Points is read after Setup has run; the four corners of the outline give four points.
  built.zone->Setup();
  EXPECT_EQ(built.zone->Points.size(), 4u);

  EXPECT_EQ(built.liveCircle->gameObject().layer(), RunLayers::IndexOf("LiveCircle"));
  // The circle is centred at (50, 0) with radius 200: (60, 10) is about 14 from the centre, (-300,
  // 0) is 350 away.
  EXPECT_TRUE(built.liveCircle->OverlapPoint({60.f, 10.f}));
  EXPECT_FALSE(built.liveCircle->OverlapPoint({-300.f, 0.f}));
  // The markers stand where the file puts them, on the circle's object so that they follow it.
  const engine::Vec2 markers[] = {{-100.f, 0.f}, {200.f, 0.f}, {50.f, -120.f}, {50.f, 120.f}};
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_NE(built.liveCircleMarkers[i], nullptr);
    EXPECT_EQ(built.liveCircleMarkers[i]->parent(), &built.liveCircle->transform());
    EXPECT_EQ(built.liveCircleMarkers[i]->position(), markers[i]) << i;
  }
}

TEST_F(MapDescriptionTest, AFaultyMapIsAnErrorNamingTheField) {
  struct Case {
    const char* what;
    std::string text;
    const char* field;
  };
  // Pieces from which the cases after the first are put together, with one left out or replaced by
  // a faulty one. None of them holds a ShopNpc, so the earlier cases carry that fault too, and the
  // error must still name the field the case is about.
  const std::string outline = R"("SpawnArea": [[0, 0], [10, 0], [10, 10]])";
  const std::string circle = R"("LiveCircle": {"Radius": 5, "Markers": [[0, 0], [1, 0], [0, 0], [0, 1]]})";
  const std::string camera = R"("CameraBounds": {"Min": [0, 0], "Max": [10, 10]})";
  // The flat outline has its three points on the line y = x and so encloses nothing. The last two
  // cases separate the two limits on the shop NPC: (2, 8) is within the camera's 0 to 10 but
  // outside the triangle, where y may not exceed x; (15, 5) is inside its larger triangle, but its
  // x is past the camera's 10.
  const std::vector<Case> cases = {
      {"not JSON", "{", "Maps/Bad.json"},
      {"two points", R"({"SpawnArea": [[0, 0], [1, 1]], )" + circle + ", " + camera + "}", "SpawnArea"},
      {"a flat outline", R"({"SpawnArea": [[0, 0], [5, 5], [10, 10]], )" + circle + ", " + camera + "}", "SpawnArea"},
      {"a point of three numbers", R"({"SpawnArea": [[0, 0, 0], [10, 0], [10, 10]], )" + circle + ", " + camera + "}", "SpawnArea[0]"},
      {"no Live circle", "{" + outline + ", " + camera + "}", "LiveCircle"},
      {"three markers", "{" + outline + R"(, "LiveCircle": {"Radius": 5, "Markers": [[0, 0], [1, 0], [0, 1]]}, )" + camera + "}", "LiveCircle.Markers"},
      {"markers the wrong way round", "{" + outline + R"(, "LiveCircle": {"Radius": 5, "Markers": [[9, 0], [1, 0], [0, 0], [0, 1]]}, )" + camera + "}", "LiveCircle.Markers"},
      {"no radius", "{" + outline + R"(, "LiveCircle": {"Markers": [[0, 0], [1, 0], [0, 0], [0, 1]]}, )" + camera + "}", "LiveCircle.Radius"},
      {"an empty camera", "{" + outline + ", " + circle + R"(, "CameraBounds": {"Min": [0, 0], "Max": [0, 10]}})", "CameraBounds.Max"},
      {"a far point", R"({"SpawnArea": [[0, 0], [1e30, 0], [10, 10]], )" + circle + ", " + camera + "}", "SpawnArea"},
      {"a zero scale", "{" + outline + ", " + circle + ", " + camera + R"(, "MapScale": 0})", "MapScale"},
      {"no shop NPC", "{" + outline + ", " + circle + ", " + camera + "}", "ShopNpc"},
      {"a shop NPC off the ground", "{" + outline + ", " + circle + ", " + camera + R"(, "ShopNpc": [2, 8]})", "ShopNpc"},
      {"a shop NPC out of the camera", R"({"SpawnArea": [[0, 0], [20, 0], [20, 20]], )" + circle + ", " + camera + R"(, "ShopNpc": [15, 5]})", "ShopNpc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = MapDescriptions::Read("Maps/Bad.json", c.text, "Bad");
    // The error is read only once the reading is known to have failed. A faulty map that is
    // accepted ends the whole test here, so the cases after it do not run.
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("Maps/Bad.json"), std::string::npos) << read.error();
    // This looks for a part of the text: "SpawnArea" would also match an error naming
    // "SpawnArea[0]", so only the case of three numbers pins down which point is at fault.
    EXPECT_NE(read.error().find(c.field), std::string::npos) << read.error();
  }
}

}  // namespace
}  // namespace monsters
