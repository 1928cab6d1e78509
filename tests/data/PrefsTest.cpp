/*
 * Checks how small player values survive in the key-value store: lists of numbers guarded by a
 * digest, and plain preferences such as the player's name, progress and identity number. The tests
 * write through one layer and read through the other, so they pin the stored key names and text as
 * well as the returned values. Several put text straight into the store to imitate contents the
 * setters would not produce. Age is derived from the stored identity number, and permission to
 * play from that age, the date, the hour and the configured protection days.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "data/CheckedPrefs.h"
#include "data/ClientStaticConfig.h"
#include "data/LocalPrefs.h"
#include "engine/services/KeyValueStore.h"
#include "tests/data/SaveTestSupport.h"

namespace {

using namespace std::chrono;
using savetest::SaveTest;

using PrefsTest = SaveTest;

// Dates are passed in rather than taken from the clock, so birthdays and protection days can be
// tested on fixed days.
constexpr year_month_day Date(int y, unsigned m, unsigned d) { return year_month_day{year(y), month(m), day(d)}; }

TEST_F(PrefsTest, CheckedListsStoreTextAndUpperCaseDigest) {
  EXPECT_TRUE(CheckedPrefs::SetIntArray("Teach", {3, 0, 12}));
  EXPECT_EQ(engine::Store().GetString("Teach"), "3|0|12");
  // MD5("3|0|12"), upper-case hexadecimal.
  EXPECT_EQ(engine::Store().GetString("TeachMD5"), CheckedPrefs::Digest("3|0|12"));
  // The check above compares Digest with itself; this known MD5 value pins the algorithm and the
  // upper case.
  EXPECT_EQ(CheckedPrefs::Digest("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(CheckedPrefs::GetIntArray("Teach"), (std::vector<int32_t>{3, 0, 12}));
  EXPECT_TRUE(CheckedPrefs::HasKey("Teach"));

  EXPECT_TRUE(CheckedPrefs::SetIntArray("Neg", {-7}));
  EXPECT_EQ(CheckedPrefs::GetIntArray("Neg"), (std::vector<int32_t>{-7}));

  // An empty list is refused with false and what was stored before stays, so this call cannot be
  // used to clear a key.
  EXPECT_FALSE(CheckedPrefs::SetIntArray("Teach", {}));
  EXPECT_EQ(engine::Store().GetString("Teach"), "3|0|12");
  EXPECT_FALSE(CheckedPrefs::SetIntArray("Empty", {}));
  EXPECT_FALSE(CheckedPrefs::HasKey("Empty"));
  EXPECT_FALSE(CheckedPrefs::HasKey("EmptyMD5"));
  // An absent key reads as an empty list, whereas a list that is present but fails its check reads
  // as {0}. Callers can tell the two apart.
  EXPECT_TRUE(CheckedPrefs::GetIntArray("Empty").empty());
}

TEST_F(PrefsTest, AListThatFailsItsGuardReadsAsZero) {
  // Text and digest source are separate so that they can disagree. A matching digest is not
  // enough: the text must also parse completely, so "3|x|12" gives {0} and not {3}, and
  // 99999999999 is rejected for exceeding the int32_t maximum of 2147483647.
  struct Case {
    const char* name;
    const char* text;
    const char* digestOf;  // null: no digest key
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"match", "3|0|12", "3|0|12", {3, 0, 12}},
      {"edited text", "3|1|12", "3|0|12", {0}},
      {"missing digest", "3|0|12", nullptr, {0}},
      {"garbage with its digest", "3|x|12", "3|x|12", {0}},
      {"trailing bar with its digest", "3|", "3|", {0}},
      {"empty text with its digest", "", "", {0}},
      {"number out of range with its digest", "99999999999", "99999999999", {0}},
      {"binary with its digest", "\x01\x02|\xff", "\x01\x02|\xff", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the digest of "3|0|12" left by the "edited text" case would still be there for
    // "missing digest", whose text it matches, and the list would read as {3, 0, 12}.
    engine::Store().DeleteAll();
    engine::Store().SetString("K", c.text);
    if (c.digestOf) engine::Store().SetString("KMD5", CheckedPrefs::Digest(c.digestOf));
    EXPECT_EQ(CheckedPrefs::GetIntArray("K"), c.expected);
  }
  // The digest is compared exactly: a lower-case one does not match.
  engine::Store().SetString("K", "5");
  std::string lower = CheckedPrefs::Digest("5");
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  engine::Store().SetString("KMD5", lower);
  EXPECT_EQ(CheckedPrefs::GetIntArray("K"), (std::vector<int32_t>{0}));
}

TEST_F(PrefsTest, AListAndItsDigestAreWrittenTogether) {
  savetest::FaultyStore& store = UseFaultyStore();
  ASSERT_TRUE(CheckedPrefs::SetIntArray("Teach", {1, 2}));
  // The digest write fails: neither key may change, or the list would read as [0] from now on.
  store.writes = 0;
  // Storing a list takes two writes. With the count back at 0, number 2 falls on the second write
  // of the next call, when the first has already been accepted.
  store.failWriteNumber = 2;
  EXPECT_FALSE(CheckedPrefs::SetIntArray("Teach", {3, 4}));
  EXPECT_EQ(CheckedPrefs::GetIntArray("Teach"), (std::vector<int32_t>{1, 2}));
  // Number 0 matches no write, so the same call now succeeds and shows that the failure left
  // nothing behind that blocks a retry.
  store.failWriteNumber = 0;
  EXPECT_TRUE(CheckedPrefs::SetIntArray("Teach", {3, 4}));
  EXPECT_EQ(CheckedPrefs::GetIntArray("Teach"), (std::vector<int32_t>{3, 4}));
}

TEST_F(PrefsTest, AFreshStoreGivesTheDefaults) {
  const LocalPrefs& prefs = LocalPrefs::Instance();
  EXPECT_EQ(prefs.GetPlayerName(), "");
  EXPECT_EQ(prefs.GetCurCharacterId(), 1001);
  EXPECT_EQ(prefs.GetMixModeTicket(), 1);
  EXPECT_EQ(prefs.GetMixModeAdNum(), 0);
  EXPECT_EQ(prefs.GetDifficultyMaxLevel(0), 0);
  EXPECT_EQ(prefs.GetDifficultyMaxLevel(4), 0);
  EXPECT_FALSE(prefs.IsNewPlayer());
  EXPECT_FALSE(prefs.IsRealNameVerified());

  prefs.SetDifficultyMaxLevel(3, 17);
  // The level number is part of the key, so each difficulty has its own entry.
  EXPECT_EQ(engine::Store().GetInt("DifficultyMaxLevel_3", 0), 17);
  prefs.SetNewPlayer(2);
  EXPECT_FALSE(prefs.IsNewPlayer());  // only exactly 1
  prefs.SetNewPlayer(1);
  EXPECT_TRUE(prefs.IsNewPlayer());
  prefs.SetRealName(3);
  EXPECT_TRUE(prefs.IsRealNameVerified());
  prefs.SetPlayerName("小明");
  EXPECT_EQ(prefs.GetPlayerName(), "小明");
}

TEST_F(PrefsTest, OnlyTheBirthDateOfAnIdentityNumberIsKept) {
  const LocalPrefs& prefs = LocalPrefs::Instance();
  prefs.SetIdentityCard("11010519900321345X");
  EXPECT_EQ(engine::Store().GetString("IdentityCard"), "******19900321****");
  EXPECT_EQ(prefs.GetIdentityCard(), "******19900321****");
  // The first six characters and everything from the fifteenth on are masked, while positions 7 to
  // 14, the birth date, stay. Ten characters therefore keep their last four, and five characters
  // are masked entirely.
  EXPECT_EQ(LocalPrefs::MaskIdentityNumber("1101051990"), "******1990");
  EXPECT_EQ(LocalPrefs::MaskIdentityNumber("12345"), "*****");
  EXPECT_EQ(LocalPrefs::MaskIdentityNumber(""), "");
  // The age still reads from what is kept.
  EXPECT_EQ(prefs.GetAge(Date(2008, 3, 21)), 18);
}

// The birth date is the eight digits after the first six: 110105200003213456 gives 21 March 2000,
// so the age is 17 on 20 March 2018 and 18 a day later. Someone born on 29 February turns a year
// older on 1 March in a common year. A number without a valid date gives age 0 instead of an
// error.
TEST_F(PrefsTest, AgeCountsWholeYearsFromTheBirthDate) {
  const LocalPrefs& prefs = LocalPrefs::Instance();
  struct Case {
    const char* number;
    year_month_day on;
    int32_t age;
  };
  const Case cases[] = {
      {"110105200003213456", Date(2018, 3, 20), 17},
      {"110105200003213456", Date(2018, 3, 21), 18},
      {"110105200003213456", Date(2018, 2, 28), 17},
      {"110105200003213456", Date(2018, 4, 1), 18},
      {"110105200002293456", Date(2018, 2, 28), 17},  // born on 29 February
      {"110105200002293456", Date(2018, 3, 1), 18},
      {"", Date(2018, 3, 21), 0},
      {"1101052000032", Date(2018, 3, 21), 0},           // too short for a date
      {"110105200013213456", Date(2018, 3, 21), 0},      // month 13
      {"110105200102293456", Date(2018, 3, 21), 0},      // 29 February 2001
      {"1101052000-3213456", Date(2018, 3, 21), 0},      // not digits
      {"110105000003213456", Date(2018, 3, 21), 0},      // year 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Written directly to the store, because SetIdentityCard would mask the number first. GetAge
    // has to read the store on every call for the loop to work.
    engine::Store().SetString("IdentityCard", c.number);
    EXPECT_EQ(prefs.GetAge(c.on), c.age);
  }
}

// Under 18, play needs both a listed day and hour 20, so 19 and 21 are refused even on 1 May. From
// 18 on neither matters: the player born on 21 March 2002 is refused at 10 on 20 March 2020 and
// allowed at 10 the next day.
TEST_F(PrefsTest, MinorsPlayOnlyAtEightOnAProtectionDay) {
  ClientStaticConfig config;
  // Protection days are written as month-day without a year, so an entry applies every year.
  config.ChildrenProtectionDay = {"05-01", "12-31"};
  ClientStaticConfig::SetInstance(config);
  const LocalPrefs& prefs = LocalPrefs::Instance();
  struct Case {
    const char* number;
    year_month_day on;
    int hour;
    bool allowed;
  };
  const Case cases[] = {
      {"110105201005013456", Date(2020, 5, 1), 20, true},
      {"110105201005013456", Date(2020, 5, 1), 19, false},
      {"110105201005013456", Date(2020, 5, 1), 21, false},
      {"110105201005013456", Date(2020, 5, 2), 20, false},
      {"110105201005013456", Date(2020, 12, 31), 20, true},
      {"", Date(2020, 5, 1), 20, true},   // no number: age 0, the day still counts
      {"", Date(2020, 5, 3), 20, false},
      {"110105200203213456", Date(2020, 3, 20), 10, false},  // 17
      {"110105200203213456", Date(2020, 3, 21), 10, true},   // 18
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " at " + std::to_string(c.hour));
    engine::Store().SetString("IdentityCard", c.number);
    EXPECT_EQ(prefs.CanPlayAt(c.on, c.hour), c.allowed);
  }
}

}  // namespace
