/*
 * Registers each drawable on construction and produces the draw order on request. CollectSorted
 * turns the active ones into sort keys, sorts those and hands back the pointers; DrawsBefore
 * compares with the same keys and so agrees with it.
 */
#include "engine/render/Drawable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"

namespace engine {

namespace {
std::vector<Drawable*>& Registry() {
  static std::vector<Drawable*> r;
  return r;
}
uint64_t g_nextSerial = 1;

struct SortEntry {
  int layer;
  int order;
  float z;
  uint64_t serial;
  Drawable* drawable;
};
// Kept between calls, so its capacity is reused rather than allocated for each collection.
std::vector<SortEntry>& Scratch() {
  static std::vector<SortEntry> s;
  return s;
}
bool EntryBefore(const SortEntry& a, const SortEntry& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  if (a.z != b.z) return a.z > b.z;  // farther first
  // Serials are unique, so no two drawables tie and the order is repeatable although std::sort is
  // not stable.
  return a.serial < b.serial;
}
SortEntry KeyOf(const Drawable& d) {
  return {SortingLayers::IndexOf(d.sortingLayer()), d.sortingOrder(), d.transform().z(), d.creationSerial(),
          const_cast<Drawable*>(&d)};
}
}  // namespace

Vec2 DrawContext::ToScreen(Vec2 world) const {
  // With the camera at x = 10, 2 pixels per unit and a screen 640 wide, world x = 15 lands at 5 *
  // 2 + 320 = 330.
  return {(world.x - cameraPosition.x) * unitsToScreen + Screen::width() * 0.5f,
          (world.y - cameraPosition.y) * unitsToScreen + Screen::height() * 0.5f};
}

Drawable::Drawable() : sortingLayer_(SortingLayers::DefaultLayer()) { Register(); }

Drawable::Drawable(const Drawable& other)
    : Component(other), sortingLayer_(other.sortingLayer_), sortingOrder_(other.sortingOrder_) {
  Register();
}

void Drawable::Register() {
  // A copy takes a new serial too, so it draws after its original when layer, order and depth are
  // equal.
  serial_ = g_nextSerial++;
  auto& r = Registry();
  index_ = r.size();
  r.push_back(this);
}

Drawable::~Drawable() {
  auto& r = Registry();
  if (index_ < r.size() && r[index_] == this) {
    // The last entry fills the gap, which avoids shifting the rest; registry order carries no
    // meaning because drawing sorts by key.
    r[index_] = r.back();
    r[index_]->index_ = index_;
    r.pop_back();
  }
}

const std::vector<Drawable*>& Drawable::all() { return Registry(); }

void Drawable::CollectSorted(std::vector<Drawable*>& out) {
  auto& scratch = Scratch();
  scratch.clear();
  for (Drawable* d : Registry())
    if (d->isActiveAndEnabled()) scratch.push_back(KeyOf(*d));
  std::sort(scratch.begin(), scratch.end(), EntryBefore);
  out.clear();
  for (const auto& e : scratch) out.push_back(e.drawable);
}

bool Drawable::DrawsBefore(const Drawable& a, const Drawable& b) { return EntryBefore(KeyOf(a), KeyOf(b)); }

}  // namespace engine
