// The run's map: loading a difficulty's map, its sizes, the Live circle (points in and out, random
// points within its markers, the shrinking), and the circle telling players whether they stand in it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/DifficultyCard.h"
#include "engine/core/Log.h"
#include "tests/run/MapFixture.h"

namespace {

using engine::Vec2;

class MapManangerTest : public MapTest {
 protected:
  // Map_01: its circle at the origin with radius R, markers at +-M on both axes, scale 1.
  static float R() { return MapDescriptions::Find("Map_01")->LiveCircleRadius; }
  static float M() { return MapDescriptions::Find("Map_01")->LiveCircleMarkers[1].x; }
  MapMananger& Map01() {
    MapMananger* map = MapMananger::Load("Map_01", container);
    EXPECT_NE(map, nullptr);
    return *map;
  }
  // The circle's radius in the world, found by its point test along the x axis (to 1 unit).
  static float WorldRadius(MapMananger& map) {
    float lo = 0.f, hi = 100000.f;
    if (!map.IsInLiveModeCircleArea({0.5f, 0.f})) return 0.f;
    while (hi - lo > 0.5f) {
      const float mid = (lo + hi) * 0.5f;
      (map.IsInLiveModeCircleArea({mid, 0.f}) ? lo : hi) = mid;
    }
    return lo;
  }
};

TEST_F(MapManangerTest, TheDifficultysMapLoadsUnderTheContainer) {
  DifficultyCard card;
  card.DifficultyMapInfor.MapAssetName = "Map_03";
  MapMananger* map = MapMananger::LoadForDifficulty(&card, container);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->gameObject().name(), "Map_03");
  EXPECT_EQ(map->transform().parent(), container);
  EXPECT_EQ(MapMananger::Instance(), map);
  const MapDescription* described = MapDescriptions::Find("Map_03");
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(MapMananger::MapScale, described->MapScale) << "the map starts at its described scale";
  EXPECT_EQ(map->transform().localScale(), (Vec2{described->MapScale, described->MapScale}));
  EXPECT_EQ(map->CameraBounds.x, described->CameraMin.x);
  EXPECT_EQ(map->CameraBounds.yMax(), described->CameraMax.y);
  ASSERT_NE(map->LiveModeCircle, nullptr);
  ASSERT_NE(map->LiveModeOnTriggerEvent, nullptr);
  ASSERT_NE(map->EnterNextLevel, nullptr);
  EXPECT_FALSE(map->EnterNextLevel->gameObject().activeSelf()) << "the portal hides itself when created";
  for (const engine::Transform* marker : map->LiveModeCirclePos) EXPECT_NE(marker, nullptr);

  // No map, nothing built, and the instance is left alone.
  card.DifficultyMapInfor.MapAssetName = "Map_99";
  const int children = container->childCount();
  EXPECT_EQ(MapMananger::LoadForDifficulty(&card, container), nullptr);
  EXPECT_EQ(MapMananger::LoadForDifficulty(nullptr, container), nullptr);
  EXPECT_EQ(container->childCount(), children);
  EXPECT_EQ(MapMananger::Instance(), map);
}

TEST_F(MapManangerTest, PointsInsideAndOutsideTheCircle) {
  MapMananger& map = Map01();
  struct Case {
    float scale;
    Vec2 point;
    bool inside;
  };
  const std::vector<Case> cases = {
      {1.f, {0.f, 0.f}, true},
      {1.f, {R() - 10.f, 0.f}, true},
      {1.f, {R() + 10.f, 0.f}, false},
      {1.f, {0.f, -(R() - 10.f)}, true},
      {1.f, {0.72f * R(), 0.72f * R()}, false},  // inside the square round the circle, not the circle
      {5.f, {5.f * R() - 10.f, 0.f}, true},
      {5.f, {5.f * R() + 10.f, 0.f}, false},
      {1.2f, {1.2f * R() - 10.f, 0.f}, true},
      {1.2f, {1.2f * R() + 10.f, 0.f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.point.x << ", " << c.point.y);
    map.SetMapSize(c.scale);
    EXPECT_EQ(map.IsInLiveModeCircleArea(c.point), c.inside);
  }
}

TEST_F(MapManangerTest, MapSizesScaleTheMapAndKeepTheCirclesOwnScale) {
  MapMananger& map = Map01();
  const Vec2 own = map.LiveModeCircle->transform().localScale();
  EXPECT_EQ(map.LiveModeCircleSize, own);
  // Live with "map_size" 0 gives 5; another mode with 20 gives 1.2.
  for (const float scale : {5.f, 1.2f, 1.f}) {
    SCOPED_TRACE(scale);
    map.SetLiveModeCircleSize(0.5f);  // a Live wave left the circle shrunk
    map.SetMapSize(scale);
    EXPECT_EQ(MapMananger::MapScale, scale);
    EXPECT_EQ(map.transform().localScale(), (Vec2{scale, scale}));
    EXPECT_EQ(map.LiveModeCircle->transform().localScale(), own) << "the circle is back at its own scale";
    EXPECT_NEAR(WorldRadius(map), R() * scale, 1.f);
  }

  // A size that is not above 0 would fold the map to a point: refused, the size stays.
  map.SetMapSize(1.2f);
  for (const float bad : {0.f, -1.f, std::nanf("")}) {
    map.SetMapSize(bad);
    EXPECT_EQ(MapMananger::MapScale, 1.2f) << bad;
    EXPECT_EQ(map.transform().localScale(), (Vec2{1.2f, 1.2f})) << bad;
  }
}

TEST_F(MapManangerTest, TheLiveCircleShrinksFromTheMapsScaleToItsOwnSizeAndBeyond) {
  MapMananger& map = Map01();
  map.SetMapSize(5.f);
  struct Case {
    float t;
    float radius;  // in the world
  };
  // R x (1/5 + (1 - 1/5) t) x 5: t = 1 at the wave's start, 0 after 180 s, below 0 after that.
  const std::vector<Case> cases = {{1.f, 5.f * R()}, {0.5f, 3.f * R()}, {0.f, R()}, {-0.1f, 0.6f * R()},
                                   {-0.25f, 0.f},    {-1.f, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    map.SetLiveModeCircleSize(c.t);
    EXPECT_NEAR(WorldRadius(map), c.radius, 1.f);
  }
  // At scale 1 the formula leaves the circle as it is.
  map.SetMapSize(1.f);
  map.SetLiveModeCircleSize(0.3f);
  EXPECT_NEAR(WorldRadius(map), R(), 1.f);
}

TEST_F(MapManangerTest, RandomPointsStayWithinTheMarkersAsTheCircleChanges) {
  MapMananger& map = Map01();
  engine::Random::Global().InitState(7);
  struct Case {
    float scale, t;
    float half;  // the markers' half width in the world
  };
  for (const Case& c : std::vector<Case>{{1.f, 1.f, M()}, {5.f, 1.f, 5.f * M()}, {5.f, 0.f, M()}, {5.f, 0.5f, 3.f * M()}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", t " << c.t);
    map.SetMapSize(c.scale);
    map.SetLiveModeCircleSize(c.t);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 400; ++i) {
      const Vec2 p = map.GetRandPosInLiveModeCircleArea();
      ASSERT_LE(std::fabs(p.x), c.half + 0.01f);
      ASSERT_LE(std::fabs(p.y), c.half + 0.01f);
      EXPECT_TRUE(map.IsInLiveModeCircleArea(p)) << "the markers lie within the circle";
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The points fill the rectangle, not a part of it.
    EXPECT_LT(minX, -0.8f * c.half);
    EXPECT_GT(maxX, 0.8f * c.half);
    EXPECT_LT(minY, -0.8f * c.half);
    EXPECT_GT(maxY, 0.8f * c.half);
  }
}

TEST_F(MapManangerTest, PlayersEnteringAndLeavingTheCircleAreToldWhetherTheyMayMove) {
  struct Told {
    PlayerController* player;
    bool inside;
  };
  std::vector<Told> told;
  MapMananger::links().setInMoveArea = [&told](PlayerController& p, bool inside) { told.push_back({&p, inside}); };
  MapMananger& map = Map01();
  PlayerController& alive = MakePlayer({2000.f, 0.f}, "Alive");
  PlayerController& dead = MakePlayer({-2000.f, 0.f}, "Dead");
  dead.IsDead = true;
  engine::GameObject& other = engine::GameObject::Create("NotAPlayer");
  other.SetLayer(RunLayers::IndexOf("Player"));
  other.AddComponent<engine::TriggerArea2D>().SetCircle(20.f);
  other.transform().SetPosition({0.f, 2000.f});
  Frames(2);
  ASSERT_TRUE(told.empty());

  // In: the living player may move there, the dead one is not told; an area without a player is ignored.
  for (engine::Transform* t : {&alive.transform(), &dead.transform(), &other.transform()}) t->SetPosition({0.f, 0.f});
  Frames(2);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].player, &alive);
  EXPECT_TRUE(told[0].inside);

  // Out: both are told, the dead one too.
  told.clear();
  alive.IsDead = true;
  for (engine::Transform* t : {&alive.transform(), &dead.transform(), &other.transform()}) t->SetPosition({0.f, 3.f * R()});
  Frames(2);
  ASSERT_EQ(told.size(), 2u);
  for (const Told& t : told) EXPECT_FALSE(t.inside);
  EXPECT_NE(told[0].player, told[1].player);

  // A circle shrinking past a standing player tells it too.
  told.clear();
  alive.IsDead = false;
  alive.transform().SetPosition({0.8f * R(), 0.f});
  Frames(2);
  ASSERT_EQ(told.size(), 1u);
  map.SetLiveModeCircleSize(0.5f);  // at scale 1 nothing changes
  map.SetMapSize(2.f);
  alive.transform().SetPosition({1.6f * R(), 0.f});
  Frames(2);
  told.clear();
  map.SetLiveModeCircleSize(0.f);  // radius R in the world
  Frames(2);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told[0].inside);
}

TEST_F(MapManangerTest, TheCircleShowsOnlyInLiveGames) {
  MapMananger& map = Map01();
  for (const GameMode mode : {GameMode::Live, GameMode::Single, GameMode::Live}) {
    MatchSettings::mode = mode;
    map.RandomSpawnMap();
    EXPECT_EQ(map.LiveModeCircle->gameObject().activeSelf(), mode == GameMode::Live);
  }
}

}  // namespace
