/*
 * Keeps typed values in one map guarded by one mutex. Reads copy the value out under the lock, so
 * no caller holds a pointer into the map. Single writes lock and change the map at once.
 * Atomically first collects its writes in a StagedBatch without the lock, then applies them all
 * under a single lock, so another thread sees either none or all of them.
 */
#include "engine/services/MemoryStore.h"

#include <optional>
#include <vector>

namespace engine {
namespace {

// Writes of one batch, applied together once the caller's function has run through.
class StagedBatch final : public KeyValueStore::Batch {
 public:
  struct Write {
    // Owned copy: the caller's view may be gone by the time the batch is applied.
    std::string key;
    std::optional<MemoryStore::Value> value;  // none: delete
  };
  void SetInt(std::string_view key, int32_t value) override { writes.push_back({std::string(key), value}); }
  void SetFloat(std::string_view key, float value) override { writes.push_back({std::string(key), value}); }
  void SetString(std::string_view key, std::string_view value) override {
    writes.push_back({std::string(key), std::string(value)});
  }
  void DeleteKey(std::string_view key) override { writes.push_back({std::string(key), std::nullopt}); }

  // Kept in call order, so the last write to a key wins: SetInt("a", 1) then DeleteKey("a") leaves
  // no "a".
  std::vector<Write> writes;
};

}  // namespace

bool MemoryStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void MemoryStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  // Lookup by view needs no temporary string, and erasing through the iterator avoids a second
  // search.
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemoryStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
}

int32_t MemoryStore::GetInt(std::string_view key, int32_t fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Types are not converted: a key holding the float 2.0 gives the fallback here.
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float MemoryStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
  // Takes no lock itself: TryGetString locks, and std::mutex cannot be locked twice by one thread.
  std::string out;
  return TryGetString(key, out) == ReadStatus::Ok ? out : std::string(fallback);
}

ReadStatus MemoryStore::TryGetString(std::string_view key, std::string& out) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return ReadStatus::Absent;
  const auto* v = std::get_if<std::string>(&it->second);
  if (!v) return ReadStatus::Unreadable;
  out = *v;
  return ReadStatus::Ok;
}

// The caller must hold mutex_. Replacing the whole variant lets a key change type; the key text is
// copied only for a new entry.
void MemoryStore::Put(std::string_view key, Value value) {
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

bool MemoryStore::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  Put(key, value);
  return true;
}

bool MemoryStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  Put(key, value);
  return true;
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  // A text written over a text takes its room (a profile saved again makes no new block).
  if (auto it = values_.find(key); it != values_.end()) {
    // A value of another type fails this test and is replaced by Put below.
    if (auto* held = std::get_if<std::string>(&it->second)) {
      held->assign(value);
      return true;
    }
  }
  Put(key, std::string(value));
  return true;
}

bool MemoryStore::Atomically(const std::function<void(Batch&)>& writes) {
  StagedBatch batch;
  // Runs without the lock, so the function may read this store without a deadlock; it sees the
  // values from before the batch, not its own staged writes.
  writes(batch);  // nothing is applied if this throws
  std::lock_guard lock(mutex_);
  for (auto& w : batch.writes) {
    if (w.value) {
      Put(w.key, std::move(*w.value));
    } else if (auto it = values_.find(w.key); it != values_.end()) {
      // Deleting a key that is not there is no failure.
      values_.erase(it);
    }
  }
  return true;
}

}  // namespace engine
