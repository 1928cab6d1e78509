/*
 * Keeps the ordered layer list and a table from name id to position, so that a lookup is an array
 * read instead of a search. Both Set overloads and Reset go through Rebuild, which replaces list
 * and table together. The queries read that shared state, which starts out with just "Default".
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
  std::vector<Name> layers;
  std::vector<int> indexById;  // by Name id; -1 = not a layer
  // Rebuild leaves this alone, so a name stays reported even after the layers change.
  std::vector<bool> warned;    // by Name id: an unknown name already reported
  int defaultIndex = 0;
};

Name DefaultName() {
  static const Name n("Default");
  return n;
}

State& state() {
  // Filled in by hand because Rebuild itself calls state(), which would re-enter this
  // initialisation.
  static State s = [] {
    State st;
    st.layers = {DefaultName()};
    st.indexById.assign(DefaultName().id() + 1, -1);
    st.indexById[DefaultName().id()] = 0;
    return st;
  }();
  return s;
}

void Rebuild(std::vector<Name> layers) {
  if (std::find(layers.begin(), layers.end(), DefaultName()) == layers.end()) layers.insert(layers.begin(), DefaultName());
  State& s = state();
  s.layers.clear();
  // A repeated name keeps its first place: Default, A, B, A becomes Default 0, A 1, B 2.
  for (Name n : layers)
    if (std::find(s.layers.begin(), s.layers.end(), n) == s.layers.end()) s.layers.push_back(n);
  uint32_t maxId = 0;
  for (Name n : s.layers) maxId = std::max(maxId, n.id());
  s.indexById.assign(maxId + 1, -1);
  for (size_t i = 0; i < s.layers.size(); ++i) s.indexById[s.layers[i].id()] = static_cast<int>(i);
  s.defaultIndex = s.indexById[DefaultName().id()];
}
}  // namespace

void SortingLayers::Set(std::initializer_list<std::string_view> bottomToTop) {
  std::vector<Name> names;
  for (auto t : bottomToTop) names.emplace_back(t);
  Rebuild(std::move(names));
}

void SortingLayers::Set(const std::vector<std::string>& bottomToTop) {
  std::vector<Name> names;
  for (const auto& t : bottomToTop) names.emplace_back(t);
  Rebuild(std::move(names));
}

int SortingLayers::IndexOf(Name layer) {
  State& s = state();
  // An invalid name falls back without a warning.
  if (!layer.valid()) return s.defaultIndex;
  if (layer.id() < s.indexById.size() && s.indexById[layer.id()] >= 0) return s.indexById[layer.id()];
  // The id may lie past the end, since this list grows only when an unknown name turns up.
  if (s.warned.size() <= layer.id()) s.warned.resize(layer.id() + 1, false);
  if (!s.warned[layer.id()]) {
    s.warned[layer.id()] = true;
    log::Warn("sorting layer '{}' is not defined; drawn as 'Default'", layer.str());
  }
  return s.defaultIndex;
}

bool SortingLayers::Exists(Name layer) {
  const State& s = state();
  return layer.valid() && layer.id() < s.indexById.size() && s.indexById[layer.id()] >= 0;
}

const std::vector<Name>& SortingLayers::layers() { return state().layers; }
Name SortingLayers::DefaultLayer() { return DefaultName(); }
void SortingLayers::Reset() { Rebuild({DefaultName()}); }

}  // namespace engine
