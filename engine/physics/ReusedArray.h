#pragma once
// Arrays reused from step to step, sized to the largest need so far and never shrunk, so that a
// slowly rising peak neither allocates nor clears memory step after step; only a prefix is in use.
#include <cstddef>
#include <vector>

namespace engine::physics_detail {

template <typename T>
[[gnu::noinline]] void GrowArray(std::vector<T>& v, size_t n) {
  v.resize(n + n / 2);
}

// Makes `v` hold at least `n` elements, with room to spare when it must grow.
template <typename T>
inline void Grow(std::vector<T>& v, size_t n) {
  if (v.size() < n) [[unlikely]] GrowArray(v, n);
}

}  // namespace engine::physics_detail
