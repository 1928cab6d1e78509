#pragma once
// The one clock of the meta-game: every daily reset, daily limit and countdown between runs reads
// it. It reads the local system clock until the platform services hand it a network time; from
// then on it keeps the network time's offset to the local clock, so moving the device's clock does
// not move the game's day. Tests replace the source.
//
// The new-day rule: a day stamp (yyyymmdd of the local date) names a new day when today's stamp is
// later. A clock moved back is not a new day, so daily counters are not refilled twice; the stored
// stamp stays until its day has passed.
#include <chrono>
#include <cstdint>
#include <functional>

class MetaClock {
 public:
  // Unix seconds of the local clock; tests replace it. Empty: the system clock.
  static inline std::function<int64_t()> source;

  // Unix seconds now: the local source, or once a network time is known, that time plus the
  // engine's real seconds elapsed since it was set.
  static int64_t Now();
  // The platform's network time (Unix seconds), read now.
  static void SetNetworkTime(int64_t networkNow);
  static bool HasNetworkTime() { return hasNetwork_; }
  static void ForgetNetworkTime();

  // Local calendar date of a moment, and today's.
  static std::chrono::year_month_day LocalDate(int64_t unixSeconds);
  static std::chrono::year_month_day Today();
  // yyyymmdd.
  static int32_t DayStamp(std::chrono::year_month_day date);
  static int32_t TodayStamp();
  static bool IsNewDay(int32_t storedStamp, int32_t todayStamp) { return todayStamp > storedStamp; }
  static bool IsNewDay(int32_t storedStamp) { return IsNewDay(storedStamp, TodayStamp()); }

  // Seconds from `unixSeconds` to the next local midnight (1 to 86400, longer or shorter on a
  // daylight-saving day), and from now. Countdowns show GameUtils::FormatSeconds of it.
  static int64_t SecondsToMidnight(int64_t unixSeconds);
  static int64_t SecondsToMidnight();

 private:
  static int64_t LocalNow();
  static inline bool hasNetwork_ = false;
  static inline int64_t networkAtSet_ = 0;
  static inline double realAtSet_ = 0.0;
};
