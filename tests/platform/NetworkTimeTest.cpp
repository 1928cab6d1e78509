// The network time: the Date header, the meta clock it sets, the daily reset run again on it,
// the stamina earned while the game was closed, the offers a failed check closes and gives back,
// and the offline notice.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "PlatformFixture.h"
#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "framework/InitGame.h"
#include "framework/MetaClock.h"
#include "framework/StartupHooks.h"
#include "platform/NetCheck.h"
#include "platform/NetworkTime.h"
#include "platform/ServiceSettings.h"
#include "tests/framework/DyingStore.h"

namespace {

// Noon leaves twelve hours on either side, so the offsets of minutes or one hour used below stay
// on the same day and 86400 seconds land on the next.
constexpr int64_t kNoon = 1'800'014'400;          // 2027-01-15 12:00:00 UTC, a Friday
constexpr int64_t kChristmas = 1'798'203'600;     // 2026-12-25 13:00:00 UTC
constexpr const char* kSource = "https://time.test/";
// The values stand in the order of SaveManager::kDailyCounters, because Counters() reads them by
// index; a counter added or moved there has to be added or moved here.
constexpr std::array<int32_t, 11> kResetValues = {5, 0, 0, 10, 10, 1, 1, 20, 3, 5, 10};

// Writes a time as an HTTP Date header does, in UTC whatever TZ says: kNoon becomes "Fri, 15 Jan
// 2027 12:00:00 GMT".
std::string HttpDate(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

// The header's name is a parameter so that a test can vary its case; the answer itself is a 200
// with a small body.
engine::HttpResponse WithDate(std::string name, std::string value) {
  engine::HttpHeaders headers;
  headers.Add(std::move(name), std::move(value));
  return engine::HttpResponse::Answer(200, "<html></html>", headers);
}

class NetworkTimeTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    const char* tz = std::getenv("TZ");
    // Whether TZ was set is kept apart from its text, because an empty TZ and a missing one are
    // different. The text is copied before setenv, which may invalidate the pointer from getenv.
    hadTz_ = tz != nullptr;
    if (tz) savedTz_ = tz;
    // Under UTC the local calendar day is the UTC day, so the day changes in these tests do not
    // depend on the machine; tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    NetworkTime::ResetForTests();
    transport = std::make_shared<engine::FakeHttpTransport>();
    engine::SetHttpTransport(transport);
    // The clock reads `now` at each call, so a test moves the local time by assigning to it. The
    // lambda holds the fixture's pointer, which is why TearDown clears it.
    MetaClock::source = [this] { return now; };
    // The hooks join the start-up code to the real save data. The reset writes into a batch it is
    // given, so its counters can be stored together with the stamp.
    StartupHooks::GetDailyRefresh = [] { return SaveManager::DailyRefresh.Get(); };
    StartupHooks::WriteDailyReset = [](engine::KeyValueStore::Batch& batch, int32_t day) {
      SaveManager::WriteDailyReset(batch, day);
    };
    engine::Time::Reset();
  }
  void TearDown() override {
    // The objects go first, while the hooks, the clock and the transport they may use on their way
    // out are still there.
    engine::MainLoop::ResetForTests();
    NetworkTime::ResetForTests();
    NetCheck::reachable = nullptr;
    StartupHooks::Reset();
    InitGame::ResetFirstEntry();
    MetaClock::source = nullptr;
    unsetenv(ServiceSettings::kTimeSourceVariable);
    engine::SetHttpTransport(nullptr);
    if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    PlatformTest::TearDown();
  }

  static std::array<int32_t, 11> Counters() {
    std::array<int32_t, 11> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = SaveManager::kDailyCounters[i].Get();
    return values;
  }
  // The order is free sweeps, free gold taken, free gems taken, stamina purchases. Closed is {0,
  // 1, 1, 0}: the first and last are counts left, the middle two are marks where 1 means already
  // taken.
  static std::array<int32_t, 4> Offers() {
    return {SaveManager::FreeSweep.Get(), SaveManager::GoldFree_IsGet.Get(), SaveManager::GemFree_IsGet.Get(),
            SaveManager::BuyStrengthTimes.Get()};
  }
  static void SetOffers(std::array<int32_t, 4> values) {
    SaveManager::FreeSweep.Set(values[0]);
    SaveManager::GoldFree_IsGet.Set(values[1]);
    SaveManager::GemFree_IsGet.Set(values[2]);
    SaveManager::BuyStrengthTimes.Set(values[3]);
  }
  // A start whose check got the network time `at` (the process's state fresh).
  static void OnlineStart(int64_t at) {
    // Only the process state is cleared; the store stays, so calling this twice plays two starts
    // of one installation. A failed ASSERT leaves this function alone, and the test goes on after
    // it.
    NetworkTime::ResetForTests();
    ASSERT_EQ(NetworkTime::Read(WithDate("Date", HttpDate(at))), NetworkTime::Outcome::Network);
    NetworkTime::Apply(NetworkTime::Outcome::Network);
  }
  static void OfflineStart() {
    NetworkTime::ResetForTests();
    ASSERT_EQ(NetworkTime::Read(engine::HttpResponse::Failure(engine::NetworkFailure::HostNotFound, "no host")),
              NetworkTime::Outcome::Failed);
    // A failed check is applied like a successful one; applying it is what closes the offers.
    NetworkTime::Apply(NetworkTime::Outcome::Failed);
  }
  // A reference into the loaded state: writing to it changes memory only, until a save stores it.
  static int32_t& Stamina() { return SaveManager::Instance()->state.StrengthNumber; }

  int64_t now = kNoon;
  std::shared_ptr<engine::FakeHttpTransport> transport;

 private:
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(NetworkTimeTest, TheDateHeader) {
  using O = NetworkTime::Outcome;
  struct Case { const char* what; engine::HttpResponse response; O outcome; std::optional<int64_t> seconds; };
  // 21:00 at +0800 is 13:00 UTC, so the first four rows all give kChristmas. That day is a Friday,
  // so "Sat" makes the whole header unreadable. An answer without a usable date is NoDate, while
  // no answer or a 503 is Failed, even though the 503 carries a good date.
  const Case cases[] = {
      {"GMT", WithDate("Date", "Fri, 25 Dec 2026 13:00:00 GMT"), O::Network, kChristmas},
      {"a lower-case header name", WithDate("date", "Fri, 25 Dec 2026 13:00:00 GMT"), O::Network, kChristmas},
      {"+0800", WithDate("Date", "Fri, 25 Dec 2026 21:00:00 +0800"), O::Network, kChristmas},
      {"+08:00 after GMT", WithDate("Date", "Fri, 25 Dec 2026 21:00:00 GMT+08:00"), O::Network, kChristmas},
      {"a wrong day name", WithDate("Date", "Sat, 25 Dec 2026 13:00:00 GMT"), O::NoDate, std::nullopt},
      {"no zone", WithDate("Date", "Fri, 25 Dec 2026 13:00:00"), O::NoDate, std::nullopt},
      {"no such day", WithDate("Date", "Thu, 31 Feb 2026 13:00:00 GMT"), O::NoDate, std::nullopt},
      {"missing", engine::HttpResponse::Answer(200, "", {}), O::NoDate, std::nullopt},
      {"empty", WithDate("Date", ""), O::NoDate, std::nullopt},
      {"no answer", engine::HttpResponse::Failure(engine::NetworkFailure::Timeout, "timed out"), O::Failed, std::nullopt},
      {"an HTTP error", engine::HttpResponse::Answer(503, "", WithDate("Date", HttpDate(kNoon)).headers), O::Failed,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a time read in an earlier row would still be set in a row that must have none.
    NetworkTime::ResetForTests();
    EXPECT_EQ(NetworkTime::Read(c.response), c.outcome);
    EXPECT_EQ(MetaClock::HasNetworkTime(), c.seconds.has_value());
    // The timestamp stays 0 when no time was read, so 0 means none.
    EXPECT_EQ(NetworkTime::networkTimestampSeconds, c.seconds.value_or(0));
    if (c.seconds) {
      EXPECT_EQ(MetaClock::Now(), *c.seconds);
    }
  }
  // The log gathers over all rows, so both texts are looked for after the loop: one for a date
  // that cannot be read, one for a missing header.
  EXPECT_TRUE(Logged("时间转换错误..."));
  EXPECT_TRUE(Logged("没有获取到key为DATE对应的Value值..."));
}

TEST_F(NetworkTimeTest, TheDailyResetRunsAgainOnTheNetworkDate) {
  // First start: nothing stored; the reset runs and stamps FreeTime.
  OnlineStart(kNoon);
  EXPECT_EQ(Counters(), kResetValues);
  EXPECT_EQ(SaveManager::FreeTime.Get(), kNoon);
  // The same day: what was used stays used.
  SaveManager::FreeSweep.Set(2);
  // 13:00 on the same day: neither the counters nor the stamp may move, so FreeTime keeps the time
  // of the day's first reset.
  OnlineStart(kNoon + 3600);
  EXPECT_EQ(SaveManager::FreeSweep.Get(), 2);
  EXPECT_EQ(SaveManager::FreeTime.Get(), kNoon);
  // The next day: refilled.
  OnlineStart(kNoon + 86400);
  EXPECT_EQ(Counters(), kResetValues);
  EXPECT_EQ(SaveManager::FreeTime.Get(), kNoon + 86400);

  // The lobby's first entry reset on the local clock (a day behind); the network says a day later.
  now = kNoon + 2 * 86400;
  // The lobby's reset runs before the network answers. One sweep count is then changed, so the
  // full set of values below can only come from a second reset, stamped with the network's time.
  InitGame::DailyResetNow();
  SaveManager::FreeSweep.Set(1);
  OnlineStart(kNoon + 3 * 86400);
  EXPECT_EQ(Counters(), kResetValues);
  EXPECT_EQ(SaveManager::FreeTime.Get(), kNoon + 3 * 86400);
}

TEST_F(NetworkTimeTest, TheResetAndItsStampAreOneTransaction) {
  auto store = std::make_unique<DyingStore>();
  // The reference is taken before the store is moved away; the engine then owns it, and the test
  // still reaches its counter.
  DyingStore& dying = *store;
  engine::SetStore(std::move(store));
  SaveManager::FreeSweep.Set(0);
  SaveManager::DoubleRewardTimes.Set(1);
  // The store takes three more writes and then fails; -1 lifts the limit again. Without a
  // transaction the first three values would stay behind.
  dying.writesLeft = 3;  // fewer than the reset needs
  OnlineStart(kNoon);
  dying.writesLeft = -1;
  EXPECT_EQ(SaveManager::FreeSweep.Get(), 0);
  EXPECT_EQ(SaveManager::DoubleRewardTimes.Get(), 1);
  // FreeTime is still 0, so the failed day does not count as reset; a stamp stored without its
  // counters would cost the player the day's refill.
  EXPECT_EQ(SaveManager::FreeTime.Get(), 0);
  // The next start does it whole.
  OnlineStart(kNoon);
  // Nothing had been stamped, so the next start resets everything.
  EXPECT_EQ(Counters(), kResetValues);
}

TEST_F(NetworkTimeTest, StaminaEarnedWhileClosed) {
  struct Case { const char* what; std::optional<int64_t> exit; int32_t before, after; int64_t exitAfter; };
  // Each full 20 minutes since the exit gives 1 stamina, up to 30. After 65 minutes that is 3,
  // from 10 to 13, and the exit time moves on by the 60 minutes used, leaving 5 for later. No
  // stored exit time fills up to 30. At 30 or above nothing is added or taken away, and the exit
  // time moves to now, so time spent full earns nothing.
  const Case cases[] = {
      {"first start", std::nullopt, 10, 30, kNoon},
      {"19 minutes", kNoon - 19 * 60, 10, 10, kNoon - 19 * 60},
      {"20 minutes", kNoon - 20 * 60, 10, 11, kNoon},
      {"65 minutes: the remainder counts later", kNoon - 65 * 60, 10, 13, kNoon - 5 * 60},
      {"a clock ahead at the exit", kNoon + 25 * 60, 10, 10, kNoon},
      {"at 30", kNoon - 120 * 60, 30, 30, kNoon},
      {"above the cap", kNoon - 120 * 60, 34, 34, kNoon},
      {"ten days", kNoon - 10 * 86400, 0, 30, kNoon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The key is deleted first, because the row without an exit time must not find the one the row
    // before it left.
    engine::Store().DeleteKey(SaveManager::GameExitTime.key);
    if (c.exit) SaveManager::GameExitTime.Set(*c.exit);
    Stamina() = c.before;
    NetworkTime::CreditOfflineStamina();
    EXPECT_EQ(Stamina(), c.after);
    EXPECT_EQ(SaveManager::GameExitTime.Get(), c.exitAfter);
  }
  // A process killed after a credit: the next start counts only the time since.
  SaveManager::GameExitTime.Set(kNoon - 65 * 60);
  Stamina() = 10;
  // Three are credited and 5 minutes remain. At ten past, 15 minutes have gathered and nothing is
  // due; at a quarter past it is 20, which gives one more. Counting from the original exit each
  // time would credit the first hour again.
  OnlineStart(kNoon);
  EXPECT_EQ(Stamina(), 13);
  OnlineStart(kNoon + 10 * 60);
  EXPECT_EQ(Stamina(), 13);
  OnlineStart(kNoon + 15 * 60);
  EXPECT_EQ(Stamina(), 14) << "the five minutes left over and the fifteen since";
  // The credit and the moved exit time are stored together.
  SaveManager::Instance()->Save();
  // The last credit used up its 20 minutes exactly, so the exit time is that start's own time with
  // no remainder.
  EXPECT_EQ(SaveManager::GameExitTime.Get(), kNoon + 15 * 60);
}

TEST_F(NetworkTimeTest, ACreditAndItsExitTimeAreOneTransaction) {
  auto store = std::make_unique<DyingStore>();
  DyingStore& dying = *store;
  engine::SetStore(std::move(store));
  SaveManager& saves = *SaveManager::Instance();
  // The new store is empty, so the state is loaded from it and saved with a stamina of 10 to give
  // the failed credit something to fall back to.
  saves.Load();
  saves.state.StrengthNumber = 10;
  ASSERT_TRUE(saves.Save());
  SaveManager::GameExitTime.Set(kNoon - 65 * 60);
  // With 0 no write gets through at all, so the credit fails as a whole.
  dying.writesLeft = 0;
  NetworkTime::CreditOfflineStamina();
  dying.writesLeft = -1;
  // Loading again drops what is in memory and shows what was stored. Stamina without the moved
  // exit time would be credited twice, and the moved time without the stamina would lose it.
  saves.Load();
  EXPECT_EQ(saves.state.StrengthNumber, 10);
  EXPECT_EQ(SaveManager::GameExitTime.Get(), kNoon - 65 * 60);
  // The next start credits it once.
  NetworkTime::CreditOfflineStamina();
  // 13 and not 16: the 65 minutes are credited once, although the credit was tried twice.
  saves.Load();
  EXPECT_EQ(saves.state.StrengthNumber, 13);
}

TEST_F(NetworkTimeTest, AStartWithoutNetworkClosesTheOffersUntilOneWithNetworkTheSameDay) {
  OnlineStart(kNoon);
  // The values are chosen to show a true restore: the sweeps and purchases are partly used, the
  // gold is still free and the gems are already taken.
  SetOffers({3, 0, 1, 2});
  const int32_t stamina = Stamina();
  OfflineStart();
  EXPECT_EQ(Offers(), (std::array<int32_t, 4>{0, 1, 1, 0}));
  EXPECT_EQ(Stamina(), stamina) << "no stamina without network time";
  // A second start without network keeps what the first one held.
  OfflineStart();
  // The second start finds the offers already closed. If it held those values in turn, the start
  // with network below would give back {0, 1, 1, 0}.
  EXPECT_EQ(Offers(), (std::array<int32_t, 4>{0, 1, 1, 0}));
  OnlineStart(kNoon + 600);
  EXPECT_EQ(Offers(), (std::array<int32_t, 4>{3, 0, 1, 2}));
  // The held values are removed once given back, so they cannot be restored a second time.
  EXPECT_FALSE(engine::Store().HasKey(NetworkTime::kHeldOffersKey));

  // Closed one day, online the next: the day's reset refills them.
  OfflineStart();
  // On a new day the reset wins over the held values, which are dropped rather than laid over the
  // refill.
  OnlineStart(kNoon + 86400);
  EXPECT_EQ(Counters(), kResetValues);
  EXPECT_FALSE(engine::Store().HasKey(NetworkTime::kHeldOffersKey));
}

TEST_F(NetworkTimeTest, TheCheckAsksOnceAndAppliesOnceTheLobbyHasOpened) {
  // The variable and the prepared answer have to be there before the component is made, which asks
  // on its own.
  setenv(ServiceSettings::kTimeSourceVariable, kSource, 1);
  transport->SetResponse(kSource, WithDate("Date", HttpDate(kNoon + 86400)));
  // Forty minutes before the network's time: two full 20-minute steps, so 20 becomes 22 once the
  // result is applied.
  SaveManager::GameExitTime.Set(kNoon + 86400 - 40 * 60);
  Stamina() = 20;
  engine::GameObject::Create(NetworkTime::kObjectName).AddComponent<NetworkTime>();
  engine::GameObject::Create(NetworkTime::kObjectName).AddComponent<NetworkTime>();
  Frames(3);
  // Two components were made, yet only one request goes out.
  ASSERT_EQ(transport->requests().size(), 1u);
  EXPECT_EQ(transport->requests()[0].method, engine::HttpMethod::Get);
  EXPECT_EQ(NetworkTime::settled(), NetworkTime::Outcome::Network);
  // The local clock still says kNoon, so this value can only be the network's.
  EXPECT_EQ(MetaClock::Now(), kNoon + 86400);
  EXPECT_FALSE(NetworkTime::applied()) << "the lobby has not opened yet";
  EXPECT_EQ(Stamina(), 20);

  // The lobby's start is what lets the result be applied; until then the time is known, but
  // stamina and offers stay as they are.
  engine::GameObject::Create("InitGame").AddComponent<InitGame>();
  Frames(2);
  EXPECT_TRUE(NetworkTime::applied());
  EXPECT_EQ(Stamina(), 22);
  EXPECT_EQ(SaveManager::FreeTime.Get(), kNoon + 86400);
  // The exit time is written when the game quits.
  engine::Time::state().unscaledTime += 300.0;
  engine::SceneManager::Shutdown();
  EXPECT_EQ(SaveManager::GameExitTime.Get(), kNoon + 86400 + 300);
  EXPECT_TRUE(Logged("游戏退出，记录时间戳！！！"));
}

TEST_F(NetworkTimeTest, AnEmptyTimeSourceTurnsTheCheckOff) {
  // A variable that is set but empty switches the check off; one that is not set at all gives the
  // default source, as the end of this test shows.
  setenv(ServiceSettings::kTimeSourceVariable, "", 1);
  EXPECT_EQ(ServiceSettings::TimeSource(), "");
  SetOffers({3, 0, 0, 2});
  engine::GameObject::Create(NetworkTime::kObjectName).AddComponent<NetworkTime>();
  engine::GameObject::Create("InitGame").AddComponent<InitGame>();
  Frames(3);
  EXPECT_TRUE(transport->requests().empty());
  EXPECT_EQ(NetworkTime::settled(), NetworkTime::Outcome::Off);
  EXPECT_TRUE(NetworkTime::applied());
  EXPECT_FALSE(MetaClock::HasNetworkTime());
  // This only rules out the closed pattern; it does not hold the offers to the values set above.
  EXPECT_NE(Offers(), (std::array<int32_t, 4>{0, 1, 1, 0})) << "nothing closed";
  EXPECT_TRUE(Logged("ARENA_TIME_SOURCE is empty; the local clock is used"));
  unsetenv(ServiceSettings::kTimeSourceVariable);
  EXPECT_EQ(ServiceSettings::TimeSource(), ServiceSettings::kDefaultTimeSource);
  EXPECT_TRUE(ServiceSettings::TimeSource().starts_with("https://"));
}

TEST_F(NetworkTimeTest, TheOfflineNoticeBlinksWhileThereIsNoNetwork) {
  engine::GameObject& object = engine::RectTransform::Create("NetCheck").gameObject();
  engine::CanvasGroup& canvas = object.AddComponent<engine::CanvasGroup>();
  canvas.SetAlpha(0.f);
  engine::GameObject& back = engine::RectTransform::Create("Back", &object.transform()).gameObject();
  engine::UIImage& image = back.AddComponent<engine::UIImage>();
  NetCheck& check = object.AddComponent<NetCheck>();
  // The component switches its object off when it is added, so the fields can be filled in before
  // it first runs.
  check.m_Canvas = &canvas;
  check.m_Back = &image;
  EXPECT_FALSE(object.activeSelf()) << "off when made";

  bool online = false;
  // The check reads the flag by reference at each call, so the test goes online by changing
  // `online`.
  NetCheck::reachable = [&online] { return online; };
  object.SetActive(true);
  Frames(1);
  EXPECT_TRUE(check.offline());
  EXPECT_EQ(canvas.alpha(), 1.f);
  EXPECT_TRUE(canvas.blocksRaycasts());
  // The blink runs on the image, not on the canvas group, whose alpha stays at 1 throughout.
  EXPECT_TRUE(engine::Tweens::IsTweening(&image));
  // Twice down and up in 0.6 s, and it ends as it began.
  Frames(45);
  EXPECT_FALSE(engine::Tweens::IsTweening(&image));
  EXPECT_FLOAT_EQ(image.color().a, 1.f);
  EXPECT_EQ(canvas.alpha(), 1.f) << "still offline: shown, no second blink";

  online = true;
  Frames(1);
  EXPECT_FALSE(check.offline());
  EXPECT_EQ(canvas.alpha(), 0.f);
  // A hidden notice must stop taking the touches meant for what lies under it.
  EXPECT_FALSE(canvas.blocksRaycasts());
}

}  // namespace
