/*
 * Stores the layer matrix as one bit mask per layer, each pair twice: bit b of row a and bit a of
 * row b. The matrix setters check their indices, leave everything unchanged when one is out of
 * range, and otherwise write through Set, which checks nothing, before raising the version.
 */
#include "engine/physics/CollisionLayers.h"

#include "engine/core/Log.h"

namespace engine {

CollisionLayers::CollisionLayers() {
  rows_.fill(kAllLayers);
  names_[0] = "Default";
}

bool CollisionLayers::SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Warn("physics: layer index {} out of range for name '{}'", layer, name);
    return false;
  }
  // An empty name skips the duplicate test, so several layers can be nameless.
  const int existing = name.empty() ? -1 : IndexOf(name);
  if (existing >= 0 && existing != layer) {
    log::Warn("physics: layer name '{}' already names layer {}", name, existing);
    return false;
  }
  names_[layer] = std::string(name);
  return true;
}

int CollisionLayers::IndexOf(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

LayerMask CollisionLayers::MaskOf(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  for (const std::string_view n : names) {
    const int i = IndexOf(n);
    if (i < 0) log::Warn("physics: unknown layer name '{}'", n);
    mask |= LayerBit(i);
  }
  return mask;
}

const std::string& CollisionLayers::NameOf(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < kLayerCount ? names_[layer] : kNone;
}

// Both rows must agree: GridBackend::FindPairs pairs a layer only with itself and higher ones, so
// a one-sided bit could lose pairs.
void CollisionLayers::Set(int a, int b, bool collides) {
  if (collides) {
    rows_[a] |= LayerBit(b);
    rows_[b] |= LayerBit(a);
  } else {
    rows_[a] &= ~LayerBit(b);
    rows_[b] &= ~LayerBit(a);
  }
}

void CollisionLayers::SetCollides(int a, int b, bool collides) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    log::Warn("physics: layer pair ({}, {}) out of range", a, b);
    return;
  }
  Set(a, b, collides);
  ++version_;
}

void CollisionLayers::SetCollidesWithAll(int layer, bool collides) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Warn("physics: layer index {} out of range", layer);
    return;
  }
  for (int b = 0; b < kLayerCount; ++b) Set(layer, b, collides);
  // Raised once for the whole row, even if no bit changed.
  ++version_;
}

}  // namespace engine
