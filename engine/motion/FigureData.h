#pragma once
// Figure data: skeletons drawn as coloured shapes. An armature is a tree of bones (parents listed
// before children), slots that hang displays on bones (each display is a list of shapes; a slot
// shows one display at a time, drawn in slot order), and animations: keyframes of bone offsets
// from the setup pose (position added, rotation added, scale multiplied) in seconds, linearly
// interpolated, with named frame events at given times. Lengths are multiplied by the load scale.
//
// The JSON form (assets/Figures/<Name>/<Name>_ske.json):
//   {"name": "...", "armatures": [{"name": "...", "defaultAnimation": "Idle",
//     "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 120,
//                "rotation": 0, "scaleX": 1, "scaleY": 1}],
//     "slots": [{"name": "Body", "bone": "body", "displayIndex": 0, "displays": [
//                {"name": "skin0", "shapes": [{"type": "rect", "x": 0, "y": 0, "width": 80,
//                 "height": 120, "rotation": 0, "color": "E0B080"},
//                 {"type": "circle", "x": 0, "y": 90, "radius": 40, "color": "FFD0A0"},
//                 {"type": "polygon", "points": [[0, 0], [10, 0], [5, 9]], "color": "303030"}]}]}],
//     "animations": [{"name": "Idle", "duration": 1.0, "playTimes": 0,
//       "bones": [{"bone": "body", "keys": [{"time": 0}, {"time": 0.5, "y": 6}, {"time": 1}]}],
//       "events": [{"time": 0.5, "name": "PlayStepSound"}]}]}]}
// Angles are degrees counter-clockwise, y points up. "playTimes" 0 repeats forever.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct FigureShape {
  enum class Kind : uint8_t { Rect, Circle, Polygon };
  Kind kind = Kind::Rect;
  Color color = Color::White();
  Vec2 center{};       // rect, circle
  Vec2 size{};         // rect
  float rotation = 0.f;  // rect
  float radius = 0.f;  // circle
  std::vector<Vec2> points;  // polygon
};

struct FigureDisplay {
  std::string name;
  std::vector<FigureShape> shapes;
};

struct FigureBone {
  std::string name;
  int parent = -1;
  Vec2 position{};
  float rotation = 0.f;
  Vec2 scale{1.f, 1.f};
};

struct FigureSlotData {
  std::string name;
  int bone = 0;
  int displayIndex = 0;
  std::vector<FigureDisplay> displays;
};

struct FigureKey {
  float time = 0.f;
  Vec2 position{};   // added to the setup position
  float rotation = 0.f;  // added
  Vec2 scale{1.f, 1.f};  // multiplied
};

struct FigureBoneTrack {
  int bone = 0;
  std::vector<FigureKey> keys;  // by time
};

struct FigureFrameEvent {
  float time = 0.f;
  std::string name;
};

struct FigureAnimationData {
  std::string name;
  float duration = 0.f;
  int playTimes = 1;  // 0: forever
  std::vector<FigureBoneTrack> tracks;
  std::vector<FigureFrameEvent> events;  // by time
};

struct FigureArmatureData {
  std::string name;
  std::string defaultAnimation;  // the data's, else the first animation
  std::vector<FigureBone> bones;
  std::vector<FigureSlotData> slots;
  std::vector<FigureAnimationData> animations;
  std::vector<std::string> animationNames;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  int FindAnimation(std::string_view name) const;
};

struct FigureData {
  std::string name;
  std::vector<FigureArmatureData> armatures;

  // Parses the JSON form; lengths times `scale`. Null with `error` set when malformed.
  static std::shared_ptr<FigureData> Parse(std::string_view json, float scale, std::string& error);
};

}  // namespace engine
