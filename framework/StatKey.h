#pragma once
// Stat keys ("stat_max_hp", "materials", ...) interned once into small dense indices, so that
// per-frame reads index an array and never hash or build a string. Make keys once (a constant, or
// a member filled when data is loaded) and pass them around by value:
//
//   inline const StatKey kLuck{"stat_luck"};
//   int luck = GameUtils::GetValue(runData.Stats, kLuck);
//
// Indices are stable for the life of the process and dense from 0; keys are never removed.
// Interning takes a lock; everything else is lock-free.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Name.h"

class StatKey {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  StatKey() = default;
  // Interns `text` (adding it when new).
  explicit StatKey(std::string_view text);
  // The key of `text` when it was interned before; an invalid key otherwise (nothing is added).
  static StatKey Find(std::string_view text);
  // Keys interned so far (one past the largest index).
  static uint32_t Count();

  bool valid() const { return index_ != kNone; }
  uint32_t index() const { return index_; }
  engine::Name name() const { return name_; }
  // The key's text (empty for an invalid key).
  const std::string& str() const { return *text_; }

  bool operator==(const StatKey& other) const { return index_ == other.index_; }
  friend bool operator==(const StatKey& key, std::string_view text) { return key.str() == text; }

 private:
  static const std::string kEmpty;
  uint32_t index_ = kNone;
  engine::Name name_;
  const std::string* text_ = &kEmpty;
};

template <>
struct std::hash<StatKey> {
  size_t operator()(const StatKey& k) const noexcept { return k.index(); }
};

// Keys the framework reads by name.
namespace StatKeys {
// The run's shop currency, addressed like a stat by conversions.
inline const StatKey Materials{"materials"};
inline const StatKey ConvertStatsEndOfWave{"convert_stats_end_of_wave"};
inline const StatKey ConvertStatsHalfWave{"convert_stats_half_wave"};
}  // namespace StatKeys
