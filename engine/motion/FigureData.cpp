/*
 * Turns figure JSON text into FigureData by walking down the document: Parse reads the root,
 * ParseArmature an armature, ParseShape a shape. The small readers Num, Text and List fetch one
 * key at a time and throw ParseError when a value can't be used; Parse catches it and returns null
 * with the error text. Within an armature the bones are read first, because slots and animation
 * tracks store bone indices looked up by name.
 */
#include "engine/motion/FigureData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown from whatever depth the trouble is found at and caught only in Parse, so half-built data
// is dropped on the way out.
struct ParseError {
  std::string what;
};

// A missing key gives the fallback, but a value of another type throws: "x": "5" is refused, not
// read as 0.
float Num(const Json& j, const char* key, float fallback) {
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw ParseError{std::string("\"") + key + "\" is not a number"};
  return it->get<float>();
}

// Unlike in Num, an optional value of the wrong type counts as missing and reads as empty; only a
// required one throws.
std::string Text(const Json& j, const char* key, bool required) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string()) {
    if (required) throw ParseError{std::string("missing text \"") + key + "\""};
    return {};
  }
  return it->get<std::string>();
}

// Returns a reference, so the list given for a missing key has to be static: a local one would be
// gone before the caller's loop reads it.
const Json& List(const Json& j, const char* key) {
  static const Json empty = Json::array();
  const auto it = j.find(key);
  if (it == j.end()) return empty;
  if (!it->is_array()) throw ParseError{std::string("\"") + key + "\" is not a list"};
  return *it;
}

// No colour, or an empty one, leaves the shape white, while a text that FromHex refuses fails the
// whole load.
Color ParseColor(const Json& j) {
  const std::string hex = Text(j, "color", false);
  Color c = Color::White();
  if (!hex.empty() && !Color::FromHex(hex.c_str(), c)) throw ParseError{"bad colour \"" + hex + "\""};
  return c;
}

// Lengths take the load scale and angles don't: at scale 0.01 a width of 80 is stored as 0.8,
// while a rotation of 30 stays 30.
FigureShape ParseShape(const Json& j, float scale) {
  FigureShape s;
  const std::string type = Text(j, "type", true);
  s.color = ParseColor(j);
  s.center = {Num(j, "x", 0.f) * scale, Num(j, "y", 0.f) * scale};
  if (type == "rect") {
    s.kind = FigureShape::Kind::Rect;
    s.size = {Num(j, "width", 0.f) * scale, Num(j, "height", 0.f) * scale};
    s.rotation = Num(j, "rotation", 0.f);
  } else if (type == "circle") {
    s.kind = FigureShape::Kind::Circle;
    s.radius = Num(j, "radius", 0.f) * scale;
  } else if (type == "polygon") {
    s.kind = FigureShape::Kind::Polygon;
    for (const Json& p : List(j, "points")) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        throw ParseError{"a polygon point is not [x, y]"};
      s.points.push_back({p[0].get<float>() * scale, p[1].get<float>() * scale});
    }
    if (s.points.size() < 3) throw ParseError{"a polygon needs three points"};
  } else {
    throw ParseError{"unknown shape \"" + type + "\""};
  }
  return s;
}

FigureArmatureData ParseArmature(const Json& j, float scale) {
  FigureArmatureData a;
  a.name = Text(j, "name", true);
  for (const Json& b : List(j, "bones")) {
    FigureBone bone;
    bone.name = Text(b, "name", true);
    const std::string parent = Text(b, "parent", false);
    if (!parent.empty()) {
      // Only the bones read so far are searched, so a parent's index is below its child's and a
      // bone can't be its own parent. Code that goes through the bones in order thus meets each
      // parent first.
      bone.parent = a.FindBone(parent);
      if (bone.parent < 0) throw ParseError{"bone \"" + bone.name + "\" comes before its parent \"" + parent + "\""};
    }
    bone.position = {Num(b, "x", 0.f) * scale, Num(b, "y", 0.f) * scale};
    bone.rotation = Num(b, "rotation", 0.f);
    bone.scale = {Num(b, "scaleX", 1.f), Num(b, "scaleY", 1.f)};
    a.bones.push_back(std::move(bone));
  }
  if (a.bones.empty()) throw ParseError{"armature \"" + a.name + "\" has no bones"};
  for (const Json& s : List(j, "slots")) {
    FigureSlotData slot;
    slot.name = Text(s, "name", true);
    const std::string bone = Text(s, "bone", true);
    slot.bone = a.FindBone(bone);
    if (slot.bone < 0) throw ParseError{"slot \"" + slot.name + "\" names no bone \"" + bone + "\""};
    slot.displayIndex = static_cast<int>(Num(s, "displayIndex", 0.f));
    for (const Json& d : List(s, "displays")) {
      FigureDisplay display;
      display.name = Text(d, "name", false);
      for (const Json& shape : List(d, "shapes")) display.shapes.push_back(ParseShape(shape, scale));
      slot.displays.push_back(std::move(display));
    }
    a.slots.push_back(std::move(slot));
  }
  for (const Json& an : List(j, "animations")) {
    FigureAnimationData anim;
    anim.name = Text(an, "name", true);
    anim.duration = std::max(0.f, Num(an, "duration", 0.f));
    // Any negative count becomes 0, which means forever, and a fraction is cut off: 2.9 plays
    // twice.
    anim.playTimes = std::max(0, static_cast<int>(Num(an, "playTimes", 1.f)));
    for (const Json& t : List(an, "bones")) {
      FigureBoneTrack track;
      const std::string bone = Text(t, "bone", true);
      track.bone = a.FindBone(bone);
      if (track.bone < 0) throw ParseError{"animation \"" + anim.name + "\" names no bone \"" + bone + "\""};
      for (const Json& k : List(t, "keys")) {
        FigureKey key;
        key.time = Num(k, "time", 0.f);
        key.position = {Num(k, "x", 0.f) * scale, Num(k, "y", 0.f) * scale};
        key.rotation = Num(k, "rotation", 0.f);
        key.scale = {Num(k, "scaleX", 1.f), Num(k, "scaleY", 1.f)};
        track.keys.push_back(key);
      }
      // Playback relies on keys in time order, whatever the order in the text. The sort is stable,
      // so keys with the same time stay as written.
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const FigureKey& x, const FigureKey& y) { return x.time < y.time; });
      // A track without keys is dropped, so a stored track has at least one.
      if (!track.keys.empty()) anim.tracks.push_back(std::move(track));
    }
    for (const Json& e : List(an, "events")) {
      anim.events.push_back({Num(e, "time", 0.f), Text(e, "name", true)});
    }
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const FigureFrameEvent& x, const FigureFrameEvent& y) { return x.time < y.time; });
    // The name is copied before the next line moves the animation away. Both lists grow together,
    // so an index means the same animation in each.
    a.animationNames.push_back(anim.name);
    a.animations.push_back(std::move(anim));
  }
  a.defaultAnimation = Text(j, "defaultAnimation", false);
  if (a.defaultAnimation.empty() && !a.animations.empty()) a.defaultAnimation = a.animations.front().name;
  return a;
}

}  // namespace

// Gives the first bone of that name, or -1. ParseArmature already calls this while the bone list
// is still filling up.
int FigureArmatureData::FindBone(std::string_view n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

int FigureArmatureData::FindSlot(std::string_view n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return static_cast<int>(i);
  return -1;
}

int FigureArmatureData::FindAnimation(std::string_view n) const {
  for (size_t i = 0; i < animations.size(); ++i)
    if (animations[i].name == n) return static_cast<int>(i);
  return -1;
}

// The error text is written only on failure; after a success it still holds whatever the caller
// had in it.
std::shared_ptr<FigureData> FigureData::Parse(std::string_view json, float scale, std::string& error) {
  try {
    const Json root = Json::parse(json);
    if (!root.is_object()) throw ParseError{"not an object"};
    auto data = std::make_shared<FigureData>();
    data->name = Text(root, "name", false);
    for (const Json& a : List(root, "armatures")) data->armatures.push_back(ParseArmature(a, scale));
    // Data without armatures is refused here, which lets FigureFactory::BuildFigure take armature
    // 0 without a check.
    if (data->armatures.empty()) throw ParseError{"no armature"};
    return data;
  } catch (const ParseError& e) {
    error = e.what;
  } catch (const nlohmann::json::exception& e) {
    // Broken JSON syntax arrives as the library's own exception type, not as ParseError, and would
    // leave Parse without this second catch.
    error = e.what();
  }
  return nullptr;
}

}  // namespace engine
