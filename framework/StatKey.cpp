/*
 * Gives each stat name a dense index of its own, separate from the engine-wide name id, in one
 * registry guarded by a mutex.
 */
#include "framework/StatKey.h"

#include <mutex>
#include <vector>

namespace {
struct Registry {
  std::mutex mutex;
  std::vector<uint32_t> indexOfName;  // by engine::Name id; kNone where the name is no stat key
  std::vector<engine::Name> names;    // by stat index
};
// Built on first use, because keys are also namespace-scope constants that may be constructed
// before this file's statics.
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

const std::string StatKey::kEmpty;

StatKey::StatKey(std::string_view text) : name_(text) {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  const uint32_t id = name_.id();
  if (id >= r.indexOfName.size()) r.indexOfName.resize(id + 1, kNone);
  // If the first stat key has name id 40, entry 40 receives stat index 0.
  uint32_t& index = r.indexOfName[id];
  if (index == kNone) {
    index = static_cast<uint32_t>(r.names.size());
    r.names.push_back(name_);
  }
  index_ = index;
  text_ = &name_.str();  // interned texts never move
}

StatKey StatKey::Find(std::string_view text) {
  const engine::Name name = engine::Name::Find(text);
  if (!name.valid()) return {};
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  // The text may be a known engine name without being a stat key.
  if (name.id() >= r.indexOfName.size() || r.indexOfName[name.id()] == kNone) return {};
  StatKey key;
  key.index_ = r.indexOfName[name.id()];
  key.name_ = name;
  key.text_ = &name.str();
  return key;
}

uint32_t StatKey::Count() {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  return static_cast<uint32_t>(r.names.size());
}
