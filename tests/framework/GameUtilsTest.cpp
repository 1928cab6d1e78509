/*
 * Tests the GameUtils helpers in groups: stat lookups, random picks, number formatting, screen and
 * calendar checks, translated texts, asset loading and stat conversions. Errors are checked
 * through the engine's running error counter, read before and after a call, and through LogCapture
 * for the message text. Groups that touch global state, such as the time zone, the language table,
 * the camera hook or the list of loaded handles, restore or clear it when done. The conversion
 * tests run the real algorithm against fake run data that writes each change to one ordered log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/services/AssetLoader.h"
#include "engine/services/Localization.h"
#include "framework/GameUtils.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using namespace std::chrono;

// --- stat lookups ---

TEST(GameUtilsStats, GetValueOfAMissingKeyLogsAndGivesZero) {
  StatDictionary stats;
  stats.SetInt(StatKey("stat_armor"), 3);
  LogCapture log;
  // The counter is shared by the whole process and keeps growing, so the test compares differences
  // and not absolute values.
  const auto errors = engine::log::counters().error.load();
  EXPECT_EQ(GameUtils::GetValue(stats, StatKey("stat_luck")), 0);
  EXPECT_TRUE(log.Contains("stat_luck:不存在"));
  EXPECT_EQ(engine::log::counters().error.load(), errors + 1);
  EXPECT_EQ(GameUtils::GetValue(stats, StatKey("stat_armor")), 3);
}

// Separates three outcomes that do not all look different to the caller: a stored object gives a
// pointer, an empty slot gives null silently, and a missing key or a wrong kind gives null with an
// error.
TEST(GameUtilsStats, TableLookupsByKind) {
  const StatKey list("test_effect_list"), slot("test_empty_slot"), scalar("test_scalar"), missing("test_missing");
  StatDictionary stats;
  stats.SetObject(list, std::vector<int>{1, 2});
  stats.SetEmpty(slot);
  stats.SetInt(scalar, 5);
  LogCapture log;
  const auto errors = engine::log::counters().error.load();

  const auto* found = GameUtils::GetTableValue<std::vector<int>>(stats, list);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, (std::vector<int>{1, 2}));
  EXPECT_EQ(GameUtils::GetTableValue<std::vector<int>>(stats, slot), nullptr);  // no message
  EXPECT_EQ(engine::log::counters().error.load(), errors);

  EXPECT_EQ(GameUtils::GetTableValue<std::vector<int>>(stats, missing), nullptr);
  EXPECT_TRUE(log.Contains("test_missing:不存在"));
  // Another type is a programming error: logged, nothing given.
  EXPECT_EQ(GameUtils::GetTableValue<std::vector<float>>(stats, list), nullptr);
  EXPECT_EQ(GameUtils::GetTableValue<std::vector<int>>(stats, scalar), nullptr);
  EXPECT_EQ(GameUtils::GetValue(stats, list), 0);
  // Four errors since the start: the missing key, the list read as floats, the scalar read as a
  // list, and the list read as a number.
  EXPECT_EQ(engine::log::counters().error.load(), errors + 4);

  // Writes go through the pointer.
  GameUtils::GetTableValue<std::vector<int>>(stats, list)->push_back(3);
  // The stored vector has grown from two elements to three, so the lookup gave the stored object
  // and not a copy.
  EXPECT_EQ(stats.FindObject<std::vector<int>>(list)->size(), 3u);
}

// --- random picks ---

TEST(GameUtilsRandom, PicksCoverEveryElementAndOnlyThem) {
  // A fixed seed makes the draws repeat from run to run, so a failure can be reproduced.
  engine::Random::InitState(7);
  const std::vector<int> list{4, 5, 6};
  std::set<int> seen;
  // With three elements, 300 draws make missing one by chance practically impossible.
  for (int i = 0; i < 300; ++i) {
    const int v = GameUtils::GetRandomItem(list);
    ASSERT_TRUE(v >= 4 && v <= 6) << v;
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);  // the last element is reachable

  const std::vector<std::string> names{"a", "b"};
  std::set<std::string> picked;
  for (int i = 0; i < 100; ++i) picked.insert(GameUtils::RandomElement(names));
  EXPECT_EQ(picked.size(), 2u);
  const int array[] = {9};
  EXPECT_EQ(GameUtils::GetRandomElement(std::span<const int>(array)), 9);
  // An empty sequence is a caller error: logged, default value.
  EXPECT_EQ(GameUtils::RandomElement(std::vector<const char*>{}), nullptr);
}

// The range is half open: min can come up, max cannot. Asking for more values than it holds gives
// as many as there are and logs an error, so 5 out of [0, 3) gives 3 values.
TEST(GameUtilsRandom, DistinctRandomInts) {
  engine::Random::InitState(11);
  struct Case {
    int min, max, count;
    size_t size;
    bool error;
  };
  const Case cases[] = {
      {0, 10, 2, 2, false},  // the one caller: two distinct indices
      {0, 3, 3, 3, false},   // the whole range
      {0, 3, 5, 3, true},    // more than the range holds: every value once, not an endless loop
      {5, 5, 1, 0, true},    // an empty range
      {-4, 4, 8, 8, false},
      {0, 10, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ") x" << c.count);
    const auto errors = engine::log::counters().error.load();
    const std::vector<int> v = GameUtils::GetDistinctRandomInts(c.min, c.max, c.count);
    EXPECT_EQ(v.size(), c.size);
    // A set drops duplicates, so equal sizes prove that the values are distinct.
    EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), v.size());
    for (int x : v) EXPECT_TRUE(x >= c.min && x < c.max) << x;
    // Checks whether something was logged, not how many lines.
    EXPECT_EQ(engine::log::counters().error.load() > errors, c.error);
  }
}

// --- numbers and formatting ---

TEST(GameUtilsNumbers, ConvertToIntRoundsHalvesToEven) {
  // A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Rounding halves up would turn
  // 2.5 into 3.
  const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-0.5f, 0}};
  for (auto [in, out] : cases) EXPECT_EQ(GameUtils::ConvertToInt(in), out) << in;
}

TEST(GameUtilsNumbers, RangesAnglesAndDistances) {
  struct Range {
    float value;
    int min, max;
    bool inclusive, expected;
  };
  // The inclusive flag governs both ends together: 5 and 10 are in the range 5 to 10 with it and
  // out without it. A value strictly between them is in either way.
  const Range ranges[] = {{5, 5, 10, false, false}, {5, 5, 10, true, true},   {10, 5, 10, true, true},
                          {10, 5, 10, false, false}, {7.5f, 5, 10, false, true}, {4.9f, 5, 10, true, false}};
  for (const auto& r : ranges)
    EXPECT_EQ(GameUtils::IsInRange(r.value, r.min, r.max, r.inclusive), r.expected) << r.value << " incl " << r.inclusive;

  // Right means strictly between -90 and 90 degrees; straight up and straight down do not count.
  const std::pair<float, bool> angles[] = {{90.f, false}, {-90.f, false}, {89.9f, true}, {-89.9f, true}, {0.f, true}, {180.f, false}};
  for (auto [a, right] : angles) EXPECT_EQ(GameUtils::IsAngleFacingRight(a), right) << a;

  EXPECT_TRUE(GameUtils::IsWithinDistance({0, 0}, {3, 4}, 5.f));  // on the circle
  EXPECT_FALSE(GameUtils::IsWithinDistance({0, 0}, {3, 4}, 4.99f));
}

// The limit counts characters, the minus sign included: -1234 cut to 3 leaves "-12" before the
// suffix. A number that already fits, such as 123 at 3, gets no suffix.
TEST(GameUtilsNumbers, TruncateNumberAndFormatSeconds) {
  EXPECT_EQ(GameUtils::TruncateNumber(123456, 3, "+"), "123+");
  EXPECT_EQ(GameUtils::TruncateNumber(123, 3, "+"), "123");
  EXPECT_EQ(GameUtils::TruncateNumber(-1234, 3, ".."), "-12..");
  EXPECT_EQ(GameUtils::TruncateNumber(5, 0, "+"), "+");

  // Hours do not wrap into days and may take more than two digits: 360000 / 3600 = 100. Negative
  // times show as zero.
  const std::pair<int, const char*> times[] = {
      {0, "00:00:00"}, {3599, "00:59:59"}, {36000, "10:00:00"}, {360000, "100:00:00"}, {3661, "01:01:01"}, {-5, "00:00:00"}};
  for (auto [s, text] : times) EXPECT_EQ(GameUtils::FormatSeconds(s), text) << s;
}

class GameUtilsScreen : public EngineTest {};

TEST_F(GameUtilsScreen, IsOffScreenMapsThroughTheRunCamera) {
  EXPECT_FALSE(GameUtils::IsOffScreen({5000.f, 0.f}));  // no run scene: nothing is off screen
  engine::Camera& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
  // A hook that is set but returns null is a different case from no hook at all; neither puts a
  // point off screen.
  GameUtils::runCamera = [] { return static_cast<const engine::Camera*>(nullptr); };
  EXPECT_FALSE(GameUtils::IsOffScreen({5000.f, 0.f})) << "a run with no camera";
  GameUtils::runCamera = [&camera] { return &camera; };
  const float halfHeight = camera.orthographicSize();
  // An orthographic size is half the view's height; the aspect ratio turns it into half the width.
  const float halfWidth = halfHeight * camera.aspect();
  struct Case {
    engine::Vec2 point;
    bool off;
  };
  const Case cases[] = {{{0.f, 0.f}, false},
                        {{halfWidth, halfHeight}, false},  // the corner is inside
                        {{halfWidth + 1.f, 0.f}, true},
                        {{0.f, -halfHeight - 1.f}, true},
                        {{-halfWidth - 1.f, halfHeight + 1.f}, true}};
  for (const auto& c : cases) EXPECT_EQ(GameUtils::IsOffScreen(c.point), c.off) << c.point.x << ", " << c.point.y;
  // The hook holds a reference to this test's camera, which the engine reset in TearDown destroys,
  // so it must be cleared first.
  GameUtils::runCamera = nullptr;
}

// --- time ---

// Runs with the process in a daylight-saving zone, and restores the zone afterwards.
class DaylightSavingZone : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the pointer from getenv may not survive the setenv below. Left
    // empty when TZ was not set, so that TearDown can remove the variable instead of setting it.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);  // New York rules, UTC-5 in winter, UTC-4 in summer
    // Makes the C library read TZ again; changing the variable alone need not reach its zone data.
    tzset();
  }
  void TearDown() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  // The Unix stamp of a UTC date-time.
  static int64_t Utc(year_month_day date, int hour, int minute) {
    // Pure calendar arithmetic in UTC, so the stamps do not depend on the zone the fixture sets.
    return duration_cast<seconds>((sys_days(date) + hours(hour) + minutes(minute)).time_since_epoch()).count();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(DaylightSavingZone, GetDaysBetweenUsesTheRulesOfEachStampsOwnDate) {
  struct Case {
    const char* name;
    int64_t a, b;
    int days;
  };
  // What counts is local midnights crossed, not spans of 24 hours. In July local time is UTC-4:
  // 04:01 to 03:59 UTC the next day is 00:01 to 23:59 on one local date, nearly 24 hours but 0
  // days. 16:00 to 04:30 UTC is noon to 00:30, only 12.5 hours but 1 day.
  const Case cases[] = {
      // 23:59 and 00:01 summer time on consecutive days (with the 1970 winter offset both would
      // fall on the first day).
      {"23:59 and 00:01 next day", Utc(2023y / 7 / 10, 3, 59), Utc(2023y / 7 / 10, 4, 1), 1},
      {"same local day", Utc(2023y / 7 / 10, 4, 1), Utc(2023y / 7 / 11, 3, 59), 0},
      {"same local day, swapped", Utc(2023y / 7 / 11, 3, 59), Utc(2023y / 7 / 10, 4, 1), 0},
      {"00:30 summer time against noon before", Utc(2023y / 7 / 10, 4, 30), Utc(2023y / 7 / 9, 16, 0), 1},
      {"across the spring change", Utc(2023y / 3 / 11, 17, 0), Utc(2023y / 3 / 13, 3, 30), 1},
      {"winter", Utc(2023y / 1 / 1, 4, 59), Utc(2023y / 1 / 1, 5, 1), 1},
      {"a year", Utc(2023y / 1 / 1, 12, 0), Utc(2024y / 1 / 1, 12, 0), 365},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameUtils::GetDaysBetween(c.a, c.b), c.days) << c.name;
    // The result is a distance, so the order of the stamps must not change it or its sign.
    EXPECT_EQ(GameUtils::GetDaysBetween(c.b, c.a), c.days) << c.name << " (swapped)";
  }
}

TEST(GameUtilsTime, UnixTimes) {
  EXPECT_EQ(GameUtils::ToUnixTimeSeconds(GameUtils::UnixEpoch), 0);
  // A local_time carries no zone; its clock reading is counted as if it were UTC, so it gives the
  // same number as the sys_days value below.
  const local_time<milliseconds> face = local_days(2020y / 1 / 2) + hours(3) + milliseconds(999);
  EXPECT_EQ(GameUtils::ToUnixTimeSeconds(face), 1577934000);  // face value, fraction dropped
  // Half a second before the epoch is -0.5 s: cutting toward zero gives 0, where rounding down
  // would give -1.
  const local_time<milliseconds> before = local_days(1969y / 12 / 31) + hours(23) + minutes(59) + seconds(59) + milliseconds(500);
  EXPECT_EQ(GameUtils::ToUnixTimeSeconds(before), 0);  // toward zero
  EXPECT_EQ(GameUtils::ToUnixTimeSeconds(sys_days(2020y / 1 / 2) + hours(3)), 1577934000);

  const int64_t now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  // Two seconds of slack, because the clock moves on between the two readings.
  EXPECT_LE(std::llabs(GameUtils::GetUnixTimeSeconds() - now), 2);
  EXPECT_LE(std::llabs(GameUtils::GetUnixTimeMilliseconds() / 1000 - now), 2);
}

// --- texts ---

class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Localization::Main().AddLanguage("en", {
                                                       {"Txt_Ratio", "{0}/{1}"},
                                                       {"Txt_Gold", "Gold"},
                                                       {"Txt_Gain", "+{0} {1}"},
                                                       {"Txt_Chain", "{0} and {1}"},
                                                       {"Txt_Twice", "{0}-{0}"},
                                                       {"Txt_Empty", ""},
                                                       {"Txt_Plain", "Hello"},
                                                       {"Txt_OnlyArg", "{0}"},
                                                   });
    // A fatal failure in SetUp skips the test body, so no lookup runs without its language.
    ASSERT_TRUE(engine::Localization::Main().SetCurrentLanguage("en"));
  }
  void TearDown() override { engine::Localization::Main().Clear(); }
};

// Arguments are put in one after the other, each over the whole text so far. With "{1}" and "x",
// "{0} and {1}" first becomes "{1} and {1}" and then "x and x". Arguments without a placeholder
// are ignored, and a missing term or an empty result gives the key.
TEST_F(LocalizeTest, PlaceholdersAreFilledInTurn) {
  EXPECT_EQ(GameUtils::Localize("Txt_Missing", 3, 7), "Txt_Missing");
  EXPECT_EQ(GameUtils::Localize("Txt_Ratio", 3, 7), "3/7");
  EXPECT_EQ(GameUtils::Localize("Txt_Gain", 5, "Txt_Gold"), "+5 Gold");  // an argument that is a term is translated
  EXPECT_EQ(GameUtils::Localize("Txt_Chain", "{1}", "x"), "x and x");    // filled again by the later argument
  EXPECT_EQ(GameUtils::Localize("Txt_Twice", 1), "1-1");
  EXPECT_EQ(GameUtils::Localize("Txt_Plain"), "Hello");
  EXPECT_EQ(GameUtils::Localize("Txt_Plain", 1, 2), "Hello");
  EXPECT_EQ(GameUtils::Localize("Txt_Empty", 1), "Txt_Empty");
  EXPECT_EQ(GameUtils::Localize("Txt_OnlyArg", ""), "Txt_OnlyArg");  // an empty result gives the key
  EXPECT_EQ(GameUtils::Localize("Txt_Ratio", 2.5f, true), "2.5/True");
  EXPECT_EQ(GameUtils::Localize("Txt_Ratio", std::string("a"), StatKey("stat_luck")), "a/stat_luck");
}

// --- assets ---

class GameUtilsAssets : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The list of loaded handles is static, so a handle left by an earlier test would upset the
    // counts here.
    GameUtils::ReleaseAllHandles();
  }
  void TearDown() override {
    // Handles are given back before the engine is reset.
    GameUtils::ReleaseAllHandles();
    EngineTest::TearDown();
  }
  // Frames until the handle is done (the load runs on a worker).
  static bool Finish(const AddressableHandle& h) {
    // Bounded, so a load that never completes fails the caller's check instead of hanging the run.
    // The sleep gives the worker time, and the frame lets the main loop move on.
    for (int i = 0; i < 1000 && !h.isDone(); ++i) {
      std::this_thread::sleep_for(milliseconds(1));
      Frames(1);
    }
    return h.isDone();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the folder exists for as
  // long as handles do.
  TempAssets assets;
};

TEST_F(GameUtilsAssets, LoadFindsTheFileWithOrWithoutItsExtensionAndLogsAMiss) {
  assets.Write("Sounds/hit.wav", "RIFF");
  const auto bytes = GameUtils::Load("Sounds/hit", ".wav", "AudioManager");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 4u);
  // A path that already ends in the extension is found too.
  EXPECT_TRUE(GameUtils::Load("Sounds/hit.wav", ".wav", "").has_value());

  LogCapture log;
  EXPECT_FALSE(GameUtils::Load("Sounds/none", ".wav", "AudioManager").has_value());
  // The message starts with the caller's name, passed as the third argument, and gives the path as
  // it was asked for.
  EXPECT_TRUE(log.Contains("AudioManager资源Load失败!!!，请检查路径：Sounds/none"));
}

TEST_F(GameUtilsAssets, AddressableHandlesAreListedWhenCompleteAndReleased) {
  assets.Write("Menus/Shop.prefab", "shop");
  assets.Write("Menus/Pass.prefab", "pass");
  const AddressableHandle shop = GameUtils::LoadAddressable("Menus/Shop.prefab");
  // Not done on return, even though the file exists, and not listed until it is.
  EXPECT_FALSE(shop.isDone());
  EXPECT_TRUE(GameUtils::LoadedHandles().empty());
  ASSERT_TRUE(Finish(shop));
  ASSERT_EQ(GameUtils::LoadedHandles().size(), 1u);
  EXPECT_EQ(shop.asset().text(), "shop");

  const AddressableHandle pass = GameUtils::LoadAddressable("Menus/Pass.prefab");
  const AddressableHandle missing = GameUtils::LoadAddressable("Menus/None.prefab");
  ASSERT_TRUE(Finish(pass));
  ASSERT_TRUE(Finish(missing));
  // Done does not mean found: a missing file completes with an invalid asset.
  EXPECT_FALSE(missing.asset().valid());
  EXPECT_EQ(GameUtils::LoadedHandles().size(), 3u);  // a completed load is listed, found or not

  GameUtils::ReleaseHandle(shop);
  // Releasing takes out that one handle and leaves the others in order.
  EXPECT_EQ(GameUtils::LoadedHandles(), (std::vector<AddressableHandle>{pass, missing}));
  EXPECT_EQ(engine::AssetLoader::HandleCount("Menus/Shop.prefab"), 0);

  GameUtils::ReleaseAllHandles();
  EXPECT_TRUE(GameUtils::LoadedHandles().empty());
  EXPECT_EQ(engine::AssetLoader::HandleCount("Menus/Pass.prefab"), 0);
}

TEST_F(GameUtilsAssets, AHandleReleasedBeforeItCompletesIsNeverListed) {
  assets.Write("Menus/Shop.prefab", "shop");
  const AddressableHandle shop = GameUtils::LoadAddressable("Menus/Shop.prefab");
  GameUtils::ReleaseHandle(shop);
  // The released load still reports done, but completing must not put it on the list, where it
  // would count as held.
  ASSERT_TRUE(Finish(shop));
  EXPECT_TRUE(GameUtils::LoadedHandles().empty());
  EXPECT_FALSE(shop.asset().valid());
}

// --- stat conversions ---

const StatKey kArmor("stat_armor"), kLuck("stat_luck"), kMaxHp("stat_max_hp"), kHarvesting("stat_harvesting");

// The two overloads let the fakes below take either kind of key and log both as the same text.
std::string KeyText(StatKey k) { return k.str(); }
std::string KeyText(const std::string& k) { return k; }

// Records every write; keys may be StatKeys or texts.
struct FakeRunData {
  // Writes to the owner's log through a pointer, so bonus changes keep their place among the other
  // writes.
  struct Table {
    std::vector<std::string>* log;
    template <typename K>
    void Add(const K& k, int n) { log->push_back("bonus+ " + KeyText(k) + " " + std::to_string(n)); }
    template <typename K>
    void Subtract(const K& k, int n) { log->push_back("bonus- " + KeyText(k) + " " + std::to_string(n)); }
  };
  int Materials = 0;
  std::map<std::string, float> base, gain;  // base: stored value × gain, as the run data gives it
  // Bonus points at this member, so a copy of the whole struct would send its bonus lines to the
  // original's log.
  std::vector<std::string> log;
  Table Bonus{&log};

  // A stat the test did not set reads as 0, since the map's operator[] inserts it.
  template <typename K>
  float GetBaseStat(const K& k) { return base[KeyText(k)]; }
  template <typename K>
  float GainMultiplier(const K& k) {
    // Without an entry the multiplier is 1, which leaves amounts as they are.
    auto it = gain.find(KeyText(k));
    return it == gain.end() ? 1.f : it->second;
  }
  void SpendMaterials(int n) {
    // Materials really change, because later effects work from what is left. The log holds the
    // amount asked for, even where the balance stops at zero.
    Materials = std::max(0, Materials - n);
    log.push_back("spend " + std::to_string(n));
  }
  void AddMaterials(int n) {
    Materials += n;
    log.push_back("materials+ " + std::to_string(n));
  }
  // Only logged: the base value stays, so a later effect on the same stat would still read the old
  // one.
  template <typename K>
  void ReduceStat(const K& k, int n) { log.push_back("reduce " + KeyText(k) + " " + std::to_string(n)); }
  template <typename K>
  void AddStat(const K& k, int n) { log.push_back("add " + KeyText(k) + " " + std::to_string(n)); }
};

struct FakeEvents {
  template <typename K>
  static void RaiseStatChanged(FakeRunData& d, const K& k, int n) { d.log.push_back("event " + KeyText(k) + " " + std::to_string(n)); }
};

// One effect: PctConverted percent of Key is cut into steps of `value`, and each step gives
// ToValue of ToStat.
struct Convert {
  StatKey Key;
  int value;
  StatKey ToStat;
  int ToValue;
  float PctConverted;
};

// 50 % of 100 is 50, which makes 5 steps of 10. 50 gives 2.5 steps, rounded to 2, and 70 gives
// 3.5, rounded to 4. A negative stat converts nothing.
TEST(GameUtilsConvert, StepsUseSinglePrecisionAndRoundHalvesToEven) {
  EXPECT_EQ(GameUtils::ConvertStatSteps(50.f, 100, 10), 5);
  EXPECT_EQ(GameUtils::ConvertStatSteps(50.f, 50, 10), 2);  // 2.5
  EXPECT_EQ(GameUtils::ConvertStatSteps(50.f, 70, 10), 4);  // 3.5
  EXPECT_EQ(GameUtils::ConvertStatSteps(50.f, -70, 10), 0);
  EXPECT_EQ(GameUtils::ConvertStatSteps(50.f, 100, 0), 0);  // no step size: skipped, not endless
}

// With luck 60 at 50 %, 30 is converted in 3 steps of 10, worth 3 x 2 = 6 max hp. A luck gain of
// 1.5 makes the amount taken 30 / 1.5 = 20, and a max hp gain of 0.5 makes the amount given 6 /
// 0.5 = 12. A gain of 0 is not divided by, so 30 and 6 stay.
TEST(GameUtilsConvert, ApplyConvertStatEffects) {
  const StatKey materials = StatKeys::Materials;
  struct Case {
    const char* name;
    std::vector<Convert> effects;
    bool permanent;
    int materials;
    std::map<std::string, float> base, gain;
    std::vector<std::string> expected;
  };
  // Effects run from the last to the first. Of 100 materials the luck effect spends 50; half of
  // the remaining 50 is 25, or 2.5 steps, rounded to 2, so the armor effect spends 20 and gives 2.
  // For one wave with a gain of 2, the bonus table gets 6 / 2 = 3 while the event reports 6.
  // Materials go straight to the balance, even when the change is not permanent.
  const std::vector<Case> cases = {
      {"materials to a stat",
       {{materials, 10, kArmor, 1, 50.f}}, true, 100, {}, {},
       {"spend 50", "add stat_armor 5"}},
      {"gain multipliers divide what is taken and given",
       {{kLuck, 10, kMaxHp, 2, 50.f}}, true, 0, {{"stat_luck", 60.f}}, {{"stat_luck", 1.5f}, {"stat_max_hp", 0.5f}},
       {"reduce stat_luck 20", "add stat_max_hp 12"}},
      {"a gain of -100 leaves the amounts undivided",
       {{kLuck, 10, kMaxHp, 2, 50.f}}, true, 0, {{"stat_luck", 60.f}}, {{"stat_luck", 0.f}, {"stat_max_hp", 0.f}},
       {"reduce stat_luck 30", "add stat_max_hp 6"}},
      {"for the wave only: the bonus table, and the event with the undivided amount",
       {{kLuck, 10, kMaxHp, 2, 50.f}}, false, 0, {{"stat_luck", 60.f}}, {{"stat_max_hp", 2.f}},
       {"bonus- stat_luck 30", "bonus+ stat_max_hp 3", "event stat_max_hp 6"}},
      {"a stat to materials",
       {{kHarvesting, 10, materials, 5, 100.f}}, false, 0, {{"stat_harvesting", 20.9f}}, {},
       {"bonus- stat_harvesting 20", "materials+ 10"}},
      {"last to first, each from what is left",
       {{materials, 10, kArmor, 1, 50.f}, {materials, 10, kLuck, 1, 50.f}}, true, 100, {}, {},
       {"spend 50", "add stat_luck 5", "spend 20", "add stat_armor 2"}},
      {"an effect with no step is skipped and the ones before it still apply",
       {{materials, 10, kArmor, 1, 50.f}, {kLuck, 10, kMaxHp, 1, 50.f}}, true, 100, {{"stat_luck", 0.f}}, {},
       {"spend 50", "add stat_armor 5"}},
      {"a step size of 0 is skipped",
       {{materials, 10, kArmor, 1, 50.f}, {materials, 0, kLuck, 1, 50.f}}, true, 100, {}, {},
       {"spend 50", "add stat_armor 5"}},
      {"an empty list", {}, true, 100, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRunData data;
    data.Materials = c.materials;
    data.base = c.base;
    data.gain = c.gain;
    GameUtils::ApplyConvertStatEffects<FakeEvents>(data, c.effects, c.permanent);
    // Comparing the whole log checks the order of the writes and that there are no others.
    EXPECT_EQ(data.log, c.expected);
  }
}

TEST(GameUtilsConvert, EffectsMayBeHeldByPointerAndKeysByText) {
  struct TextConvert {
    std::string Key;
    int value;
    std::string ToStat;
    int ToValue;
    float PctConverted;
  };
  TextConvert toArmor{"materials", 10, "stat_armor", 1, 100.f};
  TextConvert toMaterials{"stat_luck", 5, "materials", 1, 100.f};
  std::vector<TextConvert*> effects{&toArmor, &toMaterials};
  FakeRunData data;
  data.Materials = 30;
  data.base["stat_luck"] = 10.f;
  GameUtils::ApplyConvertStatEffects<FakeEvents>(data, effects, false);
  EXPECT_EQ(data.log, (std::vector<std::string>{"bonus- stat_luck 10", "materials+ 2", "spend 30", "bonus+ stat_armor 3",
                                                "event stat_armor 3"}));
}

}  // namespace
