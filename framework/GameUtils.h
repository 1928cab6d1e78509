#pragma once
// Static helpers used across the game: typed stat reads, uniform random picks, asset loading with a
// shared list of addressable handles, small geometric tests, number and time formatting, Unix time
// and day differences, localised texts with numbered placeholders, and stat conversions.
// Random draws go through engine::Random::Global(); an integer draw in [a, b) excludes b.
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/services/NumberText.h"
#include "framework/AddressableHandle.h"
#include "framework/StatDictionary.h"
#include "framework/StatKey.h"

namespace engine { class Camera; }

class GameUtils {
 public:
  // --- stat lookups ---

  // The int stored under the key. A missing key logs "<key>:不存在" and gives 0; a key holding
  // something else is a programming error, logged, and gives 0.
  static int GetValue(const StatDictionary& stats, StatKey key);
  // The list or record stored under the key, or null: a missing key logs as GetValue does, an
  // empty slot gives null, a value of another type is logged as a programming error.
  template <typename T>
  static T* GetTableValue(StatDictionary& stats, StatKey key) {
    return const_cast<T*>(GetTableValue<T>(std::as_const(stats), key));
  }
  template <typename T>
  static const T* GetTableValue(const StatDictionary& stats, StatKey key) {
    switch (stats.KindOf(key)) {
      case StatDictionary::Kind::Missing: LogMissingStat(key); return nullptr;
      case StatDictionary::Kind::Empty: return nullptr;
      default: break;
    }
    const T* value = stats.FindObject<T>(key);
    if (!value) LogWrongStatType(key);
    return value;
  }

  // --- random picks (the sequence must not be empty; an empty one is logged and gives T{}) ---

  template <typename T>
  static T GetRandomElement(std::span<const T> array) {
    if (array.empty()) {
      LogEmptyPick();
      return T{};
    }
    return array[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(array.size())))];
  }
  template <typename T>
  static T RandomElement(const std::vector<T>& list) { return GetRandomElement(std::span<const T>(list)); }
  static int GetRandomItem(const std::vector<int>& list) { return GetRandomElement(std::span<const int>(list)); }
  // `count` distinct values of [min, max), in draw order. Asked for more than the range holds, it
  // logs an error and gives every value of the range once (in random order).
  static std::vector<int> GetDistinctRandomInts(int min, int max, int count);

  // --- assets ---

  // The bytes of the built-in asset at `path` (tried as written, then with `extension`). When there
  // is none, logs `context` + "资源Load失败!!!，请检查路径：" + path.
  static std::optional<std::vector<uint8_t>> Load(std::string_view path, std::string_view extension,
                                                  std::string_view context);
  // Starts loading the asset at `address`; the handle is returned at once and joins LoadedHandles
  // when the load completes (on the main thread).
  static AddressableHandle LoadAddressable(std::string_view address);
  // Takes the first equal handle out of LoadedHandles and releases its asset.
  static void ReleaseHandle(const AddressableHandle& handle);
  // Releases every handle of LoadedHandles, in order, and empties the list (at scene switches).
  static void ReleaseAllHandles();
  static const std::vector<AddressableHandle>& LoadedHandles();

  // --- numbers, geometry, formatting ---

  // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static int ConvertToInt(float value) { return engine::math::RoundToInt(value); }
  static bool IsWithinDistance(engine::Vec2 a, engine::Vec2 b, float distance) {
    return (a - b).SqrMagnitude() <= distance * distance;
  }
  static bool IsInRange(float value, int min, int max, bool inclusive) {
    const float lo = static_cast<float>(min), hi = static_cast<float>(max);
    return inclusive ? lo <= value && value <= hi : lo < value && value < hi;
  }
  // Whether the world point falls outside the viewport of the run's main render camera (false
  // when there is no run scene or camera).
  static bool IsOffScreen(engine::Vec2 world);
  // The run's main render camera (GameManager.MainRenderCamera; installed by the app). Unset or
  // null: no camera.
  static inline std::function<const engine::Camera*()> runCamera;
  // -90 < angle < 90.
  static bool IsAngleFacingRight(float degrees) { return degrees > -90.f && degrees < 90.f; }
  // The decimal text of value, cut to maxLength characters with `suffix` added when longer.
  static std::string TruncateNumber(int value, int maxLength, std::string_view suffix);
  // "hh:mm:ss", each part at least two digits (hours are not cut).
  static std::string FormatSeconds(int seconds);

  // --- time ---

  // 1970-01-01 00:00:00.000 with no time zone attached.
  static constexpr std::chrono::local_seconds UnixEpoch{};
  static int64_t GetUnixTimeSeconds();
  static int64_t GetUnixTimeMilliseconds();
  // Whole seconds from UnixEpoch to the date-time at its face value (fraction dropped toward zero).
  template <typename Duration>
  static int64_t ToUnixTimeSeconds(std::chrono::local_time<Duration> when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when - UnixEpoch).count();
  }
  template <typename Duration>
  static int64_t ToUnixTimeSeconds(std::chrono::sys_time<Duration> when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
  }
  // Whole days between the local dates of two Unix stamps (seconds); each stamp is turned into a
  // local date with the time-zone rules in force on that date. Order does not matter.
  static int GetDaysBetween(int64_t a, int64_t b);

  // --- texts ---

  // The key's translation with "{0}", "{1}", ... replaced in turn by each argument's text (itself
  // translated when it is a term). The key itself when it has no translation, or when the result
  // is empty. Arguments: texts, numbers and bools.
  template <typename... Args>
  static std::string Localize(std::string_view key, const Args&... args) {
    const std::string* text = Translation(key);
    if (!text) return std::string(key);
    std::string out = *text;
    int index = 0;
    (Substitute(out, index++, ArgumentText(args)), ...);
    return out.empty() ? std::string(key) : out;
  }

  // --- stat conversions ---

  // Conversion steps of one effect: max(0, ConvertToInt(pct × 0.01 × source ÷ perStep)) in single
  // precision; 0 for a step size of 0 or below (bad data, logged).
  static int ConvertStatSteps(float pctConverted, int source, int perStep);

  // Applies a player's stat-conversion effects, from the last in the list to the first. For each
  // effect: the source amount (the run's materials for the key "materials", else the base stat
  // truncated), the steps, then taken = steps × value and given = steps × ToValue, each divided by
  // the gain multiplier of its stat when that is above 0 (rounded halves-to-even); taken comes off
  // the source and the adjusted given goes to the target: materials through SpendMaterials and
  // AddMaterials, other stats through ReduceStat/AddStat when permanent, through the wave bonus
  // table otherwise (then Events::RaiseStatChanged with the unadjusted given amount).
  // An effect with no step is skipped; the effects before it in the list still apply.
  //
  // RunData provides: int Materials; float GetBaseStat(key); float GainMultiplier(key);
  //   SpendMaterials(int); AddMaterials(int); ReduceStat(key, int); AddStat(key, int);
  //   Bonus.Add(key, int); Bonus.Subtract(key, int).
  // Each effect (an object or a pointer to one) provides: Key, ToStat (StatKey or text), int value,
  //   int ToValue, float PctConverted.
  // Events provides: static RaiseStatChanged(RunData&, key, int).
  template <typename Events, typename RunData, typename EffectList>
  static void ApplyConvertStatEffects(RunData& data, const EffectList& effects, bool permanent) {
    for (size_t n = std::size(effects); n-- > 0;) {
      if (n >= std::size(effects)) continue;  // a handler shortened the list
      const auto& effect = Deref(effects[n]);
      const bool fromMaterials = IsMaterials(effect.Key);
      const int source = fromMaterials ? data.Materials : engine::math::TruncToInt(data.GetBaseStat(effect.Key));
      const int steps = ConvertStatSteps(effect.PctConverted, source, effect.value);
      if (steps == 0) continue;

      int taken = Saturate(static_cast<int64_t>(steps) * effect.value);
      const float fromGain = data.GainMultiplier(effect.Key);
      if (fromGain > 0.f) taken = ConvertToInt(static_cast<float>(taken) / fromGain);
      const int given = Saturate(static_cast<int64_t>(steps) * effect.ToValue);
      const float toGain = data.GainMultiplier(effect.ToStat);
      const int adjusted = toGain > 0.f ? ConvertToInt(static_cast<float>(given) / toGain) : given;

      if (fromMaterials) data.SpendMaterials(taken);
      else if (permanent) data.ReduceStat(effect.Key, taken);
      else data.Bonus.Subtract(effect.Key, taken);

      if (IsMaterials(effect.ToStat)) {
        data.AddMaterials(adjusted);
      } else if (permanent) {
        data.AddStat(effect.ToStat, adjusted);
      } else {
        data.Bonus.Add(effect.ToStat, adjusted);
        Events::RaiseStatChanged(data, effect.ToStat, given);
      }
    }
  }

 private:
  static void LogMissingStat(StatKey key);
  static void LogWrongStatType(StatKey key);
  static void LogEmptyPick();
  static const std::string* Translation(std::string_view term);
  // Replaces every "{index}" in text by the argument (translated when it is a term).
  static void Substitute(std::string& text, int index, std::string_view argument);

  static std::string_view ArgumentText(std::string_view s) { return s; }
  static std::string_view ArgumentText(const std::string& s) { return s; }
  static std::string_view ArgumentText(const char* s) { return s ? std::string_view(s) : std::string_view(); }
  static std::string ArgumentText(StatKey key) { return key.str(); }
  template <typename T>
    requires std::is_arithmetic_v<T>
  static std::string ArgumentText(T value) {
    if constexpr (std::is_same_v<T, bool>) return value ? "True" : "False";
    else return engine::FormatNumber(value);
  }

  static bool IsMaterials(StatKey key) { return key == StatKeys::Materials; }
  static bool IsMaterials(std::string_view key) { return key == StatKeys::Materials.str(); }

  template <typename E>
  static const auto& Deref(const E& e) {
    if constexpr (std::is_pointer_v<E> || requires { e.get(); *e; }) return *e;
    else return e;
  }
  static int Saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
  }
};
