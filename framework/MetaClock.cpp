/*
 * Supplies the time and local date by which days are judged. Now uses the network time once
 * SetNetworkTime has been called and LocalNow until then; Today, TodayStamp and SecondsToMidnight
 * build on Now.
 */
#include "framework/MetaClock.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/GameUtils.h"

namespace {

std::tm LocalTm(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) {
    engine::log::Error("MetaClock: no local time for {}; using UTC", unixSeconds);
    gmtime_r(&t, &local);
  }
  return local;
}

}  // namespace

int64_t MetaClock::LocalNow() { return source ? source() : GameUtils::GetUnixTimeSeconds(); }

int64_t MetaClock::Now() {
  if (!hasNetwork_) return LocalNow();
  // The engine's real clock never runs back; after an engine reset it starts from 0 again.
  const double elapsed = std::max(0.0, engine::Time::realtimeSinceStartup() - realAtSet_);
  // Network time 1000 set at real time 5.0 reads 1002 at 7.9, since the fraction is dropped.
  return networkAtSet_ + static_cast<int64_t>(elapsed);
}

void MetaClock::SetNetworkTime(int64_t networkNow) {
  networkAtSet_ = networkNow;
  realAtSet_ = engine::Time::realtimeSinceStartup();
  hasNetwork_ = true;
}

void MetaClock::ForgetNetworkTime() {
  networkAtSet_ = 0;
  realAtSet_ = 0.0;
  hasNetwork_ = false;
}

std::chrono::year_month_day MetaClock::LocalDate(int64_t unixSeconds) {
  const std::tm local = LocalTm(unixSeconds);
  // The tm fields count years from 1900 and months from 0, hence the two corrections.
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::chrono::year_month_day MetaClock::Today() { return LocalDate(Now()); }

// 7 March 2024 becomes 20240307; later dates give larger stamps, so stamps compare like dates.
int32_t MetaClock::DayStamp(std::chrono::year_month_day d) {
  return static_cast<int32_t>(d.year()) * 10000 + static_cast<int32_t>(static_cast<unsigned>(d.month())) * 100 +
         static_cast<int32_t>(static_cast<unsigned>(d.day()));
}

int32_t MetaClock::TodayStamp() { return DayStamp(Today()); }

int64_t MetaClock::SecondsToMidnight(int64_t unixSeconds) {
  std::tm next = LocalTm(unixSeconds);
  // mktime normalises the fields, so 32 January becomes 1 February; with tm_isdst at -1 it works
  // out daylight saving itself, and a day of 23 or 25 hours comes out right.
  next.tm_mday += 1;
  next.tm_hour = next.tm_min = next.tm_sec = 0;
  next.tm_isdst = -1;
  const std::time_t midnight = mktime(&next);
  // If mktime fails, the count runs to UTC midnight: 100000 gives 86400 - 13600 = 72800. The inner
  // + 86400 keeps the remainder positive for times before 1970.
  if (midnight == static_cast<std::time_t>(-1)) return 86400 - (unixSeconds % 86400 + 86400) % 86400;
  return static_cast<int64_t>(midnight) - unixSeconds;
}

int64_t MetaClock::SecondsToMidnight() { return SecondsToMidnight(Now()); }
