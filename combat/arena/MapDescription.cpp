/*
 * Turns JSON map files into checked MapDescription values, keeps them by name, and builds the
 * scene objects of one on request. LoadAll empties the store and passes each file's text through
 * MapDescriptions::Read, which parses it and lets MapDescription::Read fill and check the fields.
 * Only descriptions that pass are stored for Find. Build does no checks of its own and relies on
 * those made while reading. The store is shared by the whole process and has no lock.
 */
#include "combat/arena/MapDescription.h"

#include <cmath>
#include <map>
#include <memory>

#include "combat/arena/AssetFolderReader.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/SpawnZone.h"
#include "data/DataReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/services/Assets.h"
#include "engine/services/JsonReader.h"

namespace {

constexpr float kMaxCoordinate = 1e6f;
constexpr size_t kMaxOutline = 256;

// The transparent comparator lets Find look up a string_view without making a string.
std::map<std::string, MapDescription, std::less<>>& Maps() {
  static std::map<std::string, MapDescription, std::less<>> maps;
  return maps;
}

bool Finite(engine::Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate;
}

// A point written [x, y].
void Point(DataReader& r, const char* key, engine::Vec2& out) {
  // Starts from the current value, so a point that Field leaves untouched keeps what it had.
  std::array<float, 2> xy{out.x, out.y};
  r.Field(key, xy);
  if (r.failed()) return;
  out = {xy[0], xy[1]};
  if (!Finite(out)) r.FailAt(key, "expected coordinates within 1000000");
}

// Adapter that lets the reader descend into the nested object while the values land directly in
// the map's flat fields.
struct LiveCircle {
  MapDescription* map;
  void Read(DataReader& r) {
    Point(r, "Center", map->LiveCircleCenter);
    r.Field("Radius", map->LiveCircleRadius);
    std::vector<std::array<float, 2>> markers;
    r.Field("Markers", markers);
    if (r.failed()) return;
    if (!std::isfinite(map->LiveCircleRadius) || map->LiveCircleRadius <= 0.f || map->LiveCircleRadius > kMaxCoordinate)
      return r.FailAt("Radius", "expected a size above 0");
    // The count is checked before the loop below indexes four entries.
    if (markers.size() != 4) return r.FailAt("Markers", "expected 4 points (left, right, bottom, top)");
    for (size_t i = 0; i < 4; ++i) map->LiveCircleMarkers[i] = {markers[i][0], markers[i][1]};
    for (const engine::Vec2& m : map->LiveCircleMarkers)
      if (!Finite(m)) return r.FailAt("Markers", "expected coordinates within 1000000");
    const auto& m = map->LiveCircleMarkers;
    // Equal coordinates pass here and in the next check; only a swapped pair is refused.
    if (m[0].x > m[1].x) return r.FailAt("Markers", "the first marker is left of the second");
    if (m[2].y > m[3].y) return r.FailAt("Markers", "the third marker is below the fourth");
  }
};

struct Camera {
  MapDescription* map;
  void Read(DataReader& r) {
    Point(r, "Min", map->CameraMin);
    Point(r, "Max", map->CameraMax);
    if (r.failed()) return;
    // Equality is refused too, so the width and height that Build derives are above zero.
    if (map->CameraMin.x >= map->CameraMax.x || map->CameraMin.y >= map->CameraMax.y)
      r.FailAt("Max", "expected above and right of Min");
  }
};

}  // namespace

void MapDescription::Read(DataReader& r) {
  r.Field("Sprite", Sprite);
  r.Field("MapScale", MapScale);
  std::vector<std::array<float, 2>> outline;
  r.Field("SpawnArea", outline);
  LiveCircle circle{this};
  Camera camera{this};
  // A missing section is reported here but does not return; the failed() test below stops the read
  // before any value is judged.
  if (!r.Has("LiveCircle")) r.FailAt("LiveCircle", "missing");
  if (!r.Has("CameraBounds")) r.FailAt("CameraBounds", "missing");
  r.Field("LiveCircle", circle);
  r.Field("CameraBounds", camera);
  Point(r, "Portal", Portal);
  if (r.failed()) return;
  if (!std::isfinite(MapScale) || MapScale <= 0.f || MapScale > 100.f) return r.FailAt("MapScale", "expected above 0, up to 100");
  if (outline.size() < 3 || outline.size() > kMaxOutline) return r.FailAt("SpawnArea", "expected 3 to 256 points");
  // Emptied first, so reading into a used description does not append to its old outline.
  SpawnArea.clear();
  for (const auto& p : outline) {
    SpawnArea.push_back({p[0], p[1]});
    if (!Finite(SpawnArea.back())) return r.FailAt("SpawnArea", "expected coordinates within 1000000");
  }
  // Shoelace sum, in double to limit rounding on large coordinates; the modulo joins the last
  // point to the first. The square (0,0), (2,0), (2,2), (0,2) adds 0 + 4 + 4 + 0 = 8, twice its
  // area of 4.
  double twiceArea = 0.0;
  for (size_t i = 0; i < SpawnArea.size(); ++i) {
    const engine::Vec2 a = SpawnArea[i], b = SpawnArea[(i + 1) % SpawnArea.size()];
    twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  // The sign depends on the winding, so the absolute value accepts both directions. The limit of 1
  // on the doubled sum refuses outlines under half a square unit, such as points on one line.
  if (std::fabs(twiceArea) < 1.0) return r.FailAt("SpawnArea", "the outline encloses no area");
  // The shop keeper must be reachable and seen: on the ground the player walks, in the camera's view.
  if (!r.Has("ShopNpc")) return r.FailAt("ShopNpc", "missing");
  // Read last because its checks need the finished outline and camera bounds.
  Point(r, "ShopNpc", ShopNpc);
  if (r.failed()) return;
  if (!engine::geom::OutlineContains(SpawnArea, ShopNpc)) return r.FailAt("ShopNpc", "expected a point inside SpawnArea");
  // A point exactly on the camera's edge is accepted.
  if (ShopNpc.x < CameraMin.x || ShopNpc.x > CameraMax.x || ShopNpc.y < CameraMin.y || ShopNpc.y > CameraMax.y)
    return r.FailAt("ShopNpc", "expected a point inside CameraBounds");
}

engine::Result<MapDescription> MapDescriptions::Read(const std::string& file, std::string_view text, std::string name,
                                                     std::vector<std::string>* warnings) {
  using R = engine::Result<MapDescription>;
  engine::Result<nlohmann::json> doc = engine::json_detail::Parse(text);
  if (!doc) return R::Fail(file + ": " + doc.error());
  if (!doc->is_object()) return R::Fail(file + ": expected a JSON object, found " + std::string(doc->type_name()));
  try {
    MapDescription map;
    DataReader r(file, doc.value());
    map.Read(r);
    // Unknown keys are looked for only after a clean read, so a failed file reports its first
    // problem without that extra pass.
    if (!r.failed()) r.CheckUnknownKeys();
    // Copied before the failure return, so warnings reach the caller even when the file is
    // refused.
    if (warnings) warnings->insert(warnings->end(), r.warnings().begin(), r.warnings().end());
    if (r.failed()) return R::Fail(r.error());
    // The name comes from the caller, not from the JSON; LoadAll passes the file's stem.
    map.Name = std::move(name);
    return R::Ok(std::move(map));
  } catch (const std::exception& e) {
    // Exceptions derived from std::exception become an ordinary failure, so one bad file does not
    // throw out of here.
    return R::Fail(file + ": " + e.what());
  }
}

MapDescriptions::Report MapDescriptions::LoadAll(std::string_view folder) {
  Report report;
  // Destroys every stored map, so pointers handed out by Find earlier must not be used after a
  // reload.
  Maps().clear();
  ReadAssetFolder(
      folder, report.errors, report.warnings,
      [](const std::string& file, const std::string& text, const std::string& stem, std::vector<std::string>* warnings) {
        return Read(file, text, stem, warnings);
      },
      [&report](const std::string& stem, MapDescription map) {
        report.loaded.push_back(stem);
        // A second file with the same stem replaces the first one's map.
        Maps().insert_or_assign(stem, std::move(map));
      });
  return report;
}

// The pointer refers to the stored entry itself. Adding other maps leaves it valid, since std::map
// nodes do not move; Clear and LoadAll end it.
const MapDescription* MapDescriptions::Find(std::string_view name) {
  const auto it = Maps().find(name);
  return it == Maps().end() ? nullptr : &it->second;
}

void MapDescriptions::Clear() { Maps().clear(); }

MapDescriptions::Built MapDescriptions::Build(const MapDescription& map, engine::Transform* parent) {
  Built built;
  // Only handed back: nothing here applies the scale to the objects built.
  built.scale = map.MapScale;
  // Stored as corner plus size: Min (-10, -5) and Max (10, 5) give -10, -5, 20, 10.
  built.cameraBounds = {map.CameraMin.x, map.CameraMin.y, map.CameraMax.x - map.CameraMin.x, map.CameraMax.y - map.CameraMin.y};

  engine::GameObject& root = engine::GameObject::Create(map.Name.empty() ? std::string("Map") : map.Name, parent);
  built.root = &root;

  engine::GameObject& zoneObject = engine::GameObject::Create("SpawnZone", &root.transform());
  zoneObject.SetLayer(RunLayers::IndexOf("SpawnZone"));
  zoneObject.AddComponent<engine::TriggerArea2D>().SetPolygon(map.SpawnArea);
  built.zone = &zoneObject.AddComponent<SpawnZone>();

  engine::GameObject& circle = engine::GameObject::Create("LiveModeCircle", &root.transform());
  circle.SetLayer(RunLayers::IndexOf("LiveCircle"));
  circle.transform().SetLocalPosition(map.LiveCircleCenter);
  engine::TriggerArea2D& area = circle.AddComponent<engine::TriggerArea2D>();
  area.SetCircle(map.LiveCircleRadius);
  built.liveCircle = &area;
  for (size_t i = 0; i < map.LiveCircleMarkers.size(); ++i) {
    engine::GameObject& marker = engine::GameObject::Create("LiveModeCirclePos" + std::to_string(i), &circle.transform());
    // Markers are written in the same space as the centre but hang under the circle, so the centre
    // is taken off: centre (3, 0) and marker (5, 0) give a local (2, 0).
    marker.transform().SetLocalPosition(map.LiveCircleMarkers[i] - map.LiveCircleCenter);
    built.liveCircleMarkers[i] = &marker.transform();
  }

  engine::GameObject& portal = engine::GameObject::Create("Portal", &root.transform());
  portal.transform().SetLocalPosition(map.Portal);
  built.portal = &portal.transform();

  engine::GameObject& shopNpc = engine::GameObject::Create("ShopNpc", &root.transform());
  shopNpc.transform().SetLocalPosition(map.ShopNpc);
  built.shopNpc = &shopNpc.transform();
  return built;
}
