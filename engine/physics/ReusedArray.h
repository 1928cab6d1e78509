#pragma once
// Arrays reused from step to step, sized to the largest need so far and never shrunk, so that a
// slowly rising peak neither allocates nor clears memory step after step; only a prefix is in use.
#include <cstddef>
#include <vector>

namespace engine::physics_detail {

// Half again as much, and never less than a few hundred: small worlds whose counts wander by a
// few do not grow again and again.
template <typename T>
[[gnu::noinline]] void GrowArray(std::vector<T>& v, size_t n) {
  constexpr size_t kLeast = 256;
  v.resize(n + n / 2 > kLeast ? n + n / 2 : kLeast);
}

// Makes `v` hold at least `n` elements, with room to spare when it must grow.
template <typename T>
inline void Grow(std::vector<T>& v, size_t n) {
  if (v.size() < n) [[unlikely]] GrowArray(v, n);
}

}  // namespace engine::physics_detail
