/*
 * Each distinct text gets its position in an append-only deque as its id; a map leads from text
 * back to id, and one mutex guards both.
 */
#include "engine/core/Name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {
struct Table {
  std::mutex mutex;
  std::deque<std::string> texts;  // a deque keeps every text at a fixed address
  std::unordered_map<std::string_view, uint32_t> ids;
};
Table& T() {
  static Table t;
  return t;
}
const std::string kEmpty;
}  // namespace

uint32_t Name::Intern(std::string_view text) {
  auto& t = T();
  std::lock_guard lock(t.mutex);
  if (auto it = t.ids.find(text); it != t.ids.end()) return it->second;
  const auto id = static_cast<uint32_t>(t.texts.size());
  const std::string& stored = t.texts.emplace_back(text);
  // The key must view the stored copy, since the caller's characters may not outlast the call.
  t.ids.emplace(std::string_view(stored), id);
  return id;
}

Name Name::Find(std::string_view text) {
  auto& t = T();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(text);
  return it == t.ids.end() ? Name() : FromId(it->second);
}

uint32_t Name::Count() {
  auto& t = T();
  std::lock_guard lock(t.mutex);
  return static_cast<uint32_t>(t.texts.size());
}

const std::string& Name::str() const {
  if (id_ == kNone) return kEmpty;
  auto& t = T();
  std::lock_guard lock(t.mutex);
  // The reference stays good after unlocking because stored texts never move; an id out of range
  // reads as empty.
  return id_ < t.texts.size() ? t.texts[id_] : kEmpty;
}

}  // namespace engine
