#pragma once
// Loops over many scattered transforms ask early for the cache line that a change check and a pose
// read use: the second of the transform's two (its stamp, parent, local pose and layer count, as
// Transform.h lays them out; the first holds the component's own fields). A prefetch never faults,
// of a null transform neither.
#include <cstdint>

#include "engine/core/Transform.h"

namespace engine {

inline constexpr uintptr_t kTransformPoseLine = 64;
static_assert(sizeof(Transform) == 2 * kTransformPoseLine, "a transform is two cache lines, its pose in the second");

inline void PrefetchPose(const Transform* transform) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(transform) + kTransformPoseLine));
}

}  // namespace engine
