#pragma once
// A material: named float and colour properties read by the renderer. Properties are looked up
// by interned name, so per-frame reads never build or hash a string. The sprite path reads:
//   "_OutlineWidth" (float, reference pixels), "_OutlineColor" (colour, black by default),
//   "_HitFlash" (float 0..1, blend towards white), "_FlashColor" (colour, white by default),
//   "_Color" (colour multiplying the renderer's colour).
// Any other property is kept for the game to read back.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Name.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string name = "Default") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  void SetFloat(Name property, float value);
  void SetFloat(std::string_view property, float value) { SetFloat(Name(property), value); }
  float GetFloat(Name property, float fallback = 0.f) const;
  float GetFloat(std::string_view property, float fallback = 0.f) const { return GetFloat(Name::Find(property), fallback); }
  bool HasFloat(Name property) const;

  void SetColor(Name property, Color value);
  void SetColor(std::string_view property, Color value) { SetColor(Name(property), value); }
  Color GetColor(Name property, Color fallback = Color::White()) const;
  Color GetColor(std::string_view property, Color fallback = Color::White()) const { return GetColor(Name::Find(property), fallback); }
  bool HasColor(Name property) const;

  // The property names the renderer reads.
  static Name OutlineWidth();
  static Name OutlineColor();
  static Name HitFlash();
  static Name FlashColor();
  static Name ColorProperty();

 private:
  std::string name_;
  std::vector<std::pair<Name, float>> floats_;
  std::vector<std::pair<Name, Color>> colors_;
};

}  // namespace engine
