#pragma once
// Sorting layers: an ordered list of names; a layer later in the list draws above earlier ones.
// "Default" always exists (first unless placed elsewhere). An unknown layer name draws as
// "Default", with a warning once per name.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Name.h"

namespace engine {

class SortingLayers {
 public:
  // Replaces the list, bottom layer first; "Default" is put first when missing.
  static void Set(std::initializer_list<std::string_view> bottomToTop);
  static void Set(const std::vector<std::string>& bottomToTop);
  // Position of a layer (0 = bottom); the position of "Default" for an unknown name.
  static int IndexOf(Name layer);
  static int IndexOf(std::string_view layer) { return IndexOf(Name(layer)); }
  static bool Exists(Name layer);
  static const std::vector<Name>& layers();
  static Name DefaultLayer();
  static void Reset();  // back to just "Default"
};

}  // namespace engine
