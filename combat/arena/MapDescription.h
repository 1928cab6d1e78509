#pragma once
// The maps of a run, described in data (assets/Maps/<Name>.json; the format is in
// assets/Templates/README.md): the spawn outline, the Live-mode circle and its four markers, the
// portal and the camera's bounds, in world units before the map's scale. MapDescriptions holds the
// maps by name ("Map_Base", "Map_01", ...), the name a difficulty's DifficultyMapInfor.MapAssetName
// gives; Build makes the objects of one of them in the active scene.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/services/Result.h"

namespace engine {
class GameObject;
class Transform;
class TriggerArea2D;
}  // namespace engine
class DataReader;
class SpawnZone;

struct MapDescription {
  std::string Name;    // the file name
  std::string Sprite;  // the ground picture
  float MapScale = 1.f;
  std::vector<engine::Vec2> SpawnArea;  // the outline, three points or more
  engine::Vec2 LiveCircleCenter;
  float LiveCircleRadius = 0.f;
  // x from the first two markers, y from the last two: the bounds of random points in the circle.
  std::array<engine::Vec2, 4> LiveCircleMarkers{};
  engine::Vec2 Portal;
  // Where the shop keeper stands while shown: inside the spawn outline and the camera's bounds.
  engine::Vec2 ShopNpc;
  engine::Vec2 CameraMin, CameraMax;

  void Read(DataReader& r);
};

class MapDescriptions {
 public:
  static constexpr std::string_view kFolder = "Maps";

  struct Report {
    std::vector<std::string> loaded, errors, warnings;
  };
  // Reads every map file of the folder (replacing the maps held); a file with a fault is left out
  // with an error naming the file and the field.
  static Report LoadAll(std::string_view folder = kFolder);
  // Null for a name without a map.
  static const MapDescription* Find(std::string_view name);
  static void Clear();

  // One map file; never throws.
  static engine::Result<MapDescription> Read(const std::string& file, std::string_view text, std::string name,
                                             std::vector<std::string>* warnings = nullptr);

  // What Build made. Everything hangs under `root`, which stands at the origin with scale 1, so that
  // scaling the root scales the whole map.
  struct Built {
    engine::GameObject* root = nullptr;
    SpawnZone* zone = nullptr;
    // The Live circle's area on its own object (layer "LiveCircle"); the markers are children of
    // that object, so they shrink and grow with it.
    engine::TriggerArea2D* liveCircle = nullptr;
    std::array<engine::Transform*, 4> liveCircleMarkers{};
    engine::Transform* portal = nullptr;  // an empty object at the portal's point
    engine::Transform* shopNpc = nullptr;  // an empty object at the shop keeper's place
    float scale = 1.f;                    // the map's starting scale (MapScale of the file)
    engine::Rect cameraBounds;            // before the map's scale
  };
  // The map's objects under `parent` (the scene's root when null): the spawn zone (on the spawn
  // layer) with its outline, the Live circle with its markers, the portal's point and the shop
  // keeper's place.
  static Built Build(const MapDescription& map, engine::Transform* parent = nullptr);
};
