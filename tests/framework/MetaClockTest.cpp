#include "framework/MetaClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/Time.h"

namespace {

// Local time in these tests is UTC, so midnights fall on whole days of Unix time.
class MetaClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) savedTz_ = tz;
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
    MetaClock::source = [this] { return now; };
  }
  void TearDown() override {
    MetaClock::source = nullptr;
    MetaClock::ForgetNetworkTime();
    if (hadTz_) setenv("TZ", savedTz_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }
  static constexpr int64_t kNoon20270115 = 1'800'014'400;  // 2027-01-15 12:00:00 UTC
  int64_t now = kNoon20270115;

 private:
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(MetaClockTest, TodayIsTheLocalDateOfTheSource) {
  EXPECT_EQ(MetaClock::TodayStamp(), 20270115);
  now += 12 * 3600;  // midnight exactly
  EXPECT_EQ(MetaClock::TodayStamp(), 20270116);
}

TEST_F(MetaClockTest, NewDayRule) {
  struct Case { const char* what; int32_t stored; bool newDay; };
  const Case cases[] = {
      {"same day", 20270115, false},
      {"the day before", 20270114, true},
      {"same day number a month earlier", 20261215, true},
      {"a stamp later than today (clock moved back)", 20270120, false},
      {"nothing stored yet", 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(MetaClock::IsNewDay(c.stored), c.newDay) << c.what;
}

TEST_F(MetaClockTest, NetworkTimeRunsOnTheEnginesRealClockWhateverTheDeviceClockDoes) {
  engine::Time::Reset();
  // The network says it is already the next day.
  MetaClock::SetNetworkTime(now + 86400);
  EXPECT_EQ(MetaClock::TodayStamp(), 20270116);
  // The device clock is moved back a week, then a month ahead: the game's time does not follow.
  now -= 7 * 86400;
  EXPECT_EQ(MetaClock::Now(), kNoon20270115 + 86400);
  now += 37 * 86400;
  EXPECT_EQ(MetaClock::Now(), kNoon20270115 + 86400);
  // Real time that passes does, in whole seconds.
  engine::Time::state().unscaledTime += 90.6;
  EXPECT_EQ(MetaClock::Now(), kNoon20270115 + 86400 + 90);
  EXPECT_TRUE(MetaClock::HasNetworkTime());
  MetaClock::ForgetNetworkTime();
  EXPECT_EQ(MetaClock::Now(), now);
  engine::Time::Reset();
}

TEST_F(MetaClockTest, SecondsToMidnightRecomputesAfterMidnight) {
  EXPECT_EQ(MetaClock::SecondsToMidnight(), 12 * 3600);
  now += 12 * 3600 - 1;
  EXPECT_EQ(MetaClock::SecondsToMidnight(), 1);
  now += 1;  // at midnight the next one is a whole day away
  EXPECT_EQ(MetaClock::SecondsToMidnight(), 86400);
}

}  // namespace
