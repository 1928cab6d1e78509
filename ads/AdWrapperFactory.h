#pragma once
// The table from a wrapper's class name (its configuration key and object name) to its class's
// singleton accessor, which makes the wrapper on a new object of that name when there is none.
#include <string_view>

#include "ads/IADManager.h"

class AdWrapperFactory {
 public:
  using Accessor = IADManager* (*)();
  // Null for a name that is no wrapper class.
  static Accessor Find(std::string_view className);
};

template <typename T>
IADManager* AdWrapperOf() {
  return T::GetInstance();
}
