/*
 * Turns the Date header of one web answer into the game's clock and settles what depends on it.
 * Start sends the request, Read stores the outcome in a static when the answer arrives, and Update
 * applies that outcome once, after the first lobby entry. Apply runs the daily reset and then
 * credits stamina or closes or reopens the day's offers. The progress flags are static, so they
 * belong to the process and not to the object.
 */
#include "platform/NetworkTime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <vector>

#include <fmt/format.h>

#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "data/StrengthCountdown.h"
#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NumberText.h"
#include "framework/EventCenter.h"
#include "framework/InitGame.h"
#include "framework/MetaClock.h"
#include "platform/ServiceSettings.h"

namespace {

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Demands exactly `count` digits, because from_chars alone would also take a minus sign or stop
// early at a stray letter. On failure `out` keeps its old value.
template <typename T>
bool Digits(std::string_view text, size_t count, T& out) {
  if (text.size() != count || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return true;
}

// "+0800", "-0530", "+08:00": seconds east of UTC.
bool Offset(std::string_view text, int64_t& seconds) {
  // "+08:00" becomes "+08" and "00", joined to "+0800". The joined text has five characters, so
  // the call nests only once.
  if (text.size() == 6 && text[3] == ':') {
    const std::string joined = fmt::format("{}{}", text.substr(0, 3), text.substr(4));
    return Offset(joined, seconds);
  }
  int hours = 0, minutes = 0;
  if (text.size() != 5 || (text[0] != '+' && text[0] != '-') || !Digits(text.substr(1, 2), 2, hours) ||
      !Digits(text.substr(3, 2), 2, minutes) || hours > 14 || minutes > 59)
    return false;
  // "-0530" gives (5 * 3600 + 30 * 60) * -1 = -19800.
  seconds = (hours * 3600 + minutes * 60) * (text[0] == '-' ? -1 : 1);
  return true;
}

// "ddd, dd MMM yyyy HH:mm:ss <zone>": Unix seconds, or the reason it is not a date.
std::optional<int64_t> ParseExact(std::string_view text, bool gmt, std::string& why) {
  // ddd, dd MMM yyyy HH:mm:ss = 25 characters, then a space and the zone.
  if (text.size() < 27 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
      text[19] != ':' || text[22] != ':' || text[25] != ' ') {
    why = fmt::format("\"{}\" is not of the form ddd, dd MMM yyyy HH:mm:ss zone", text);
    return std::nullopt;
  }
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  const auto monthName =
      std::find_if(kMonths.begin(), kMonths.end(), [&](std::string_view m) { return SameLetters(m, text.substr(8, 3)); });
  const auto dayName =
      std::find_if(kDays.begin(), kDays.end(), [&](std::string_view d) { return SameLetters(d, text.substr(0, 3)); });
  if (monthName == kMonths.end() || dayName == kDays.end() || !Digits(text.substr(5, 2), 2, day) ||
      !Digits(text.substr(12, 4), 4, year) || !Digits(text.substr(17, 2), 2, hour) ||
      !Digits(text.substr(20, 2), 2, minute) || !Digits(text.substr(23, 2), 2, second) || hour > 23 || minute > 59 ||
      second > 59) {
    why = fmt::format("\"{}\" holds no valid day, month or time", text);
    return std::nullopt;
  }
  // The length check above guarantees at least one character here, and that the fixed positions
  // read before it exist.
  const std::string_view zone = text.substr(26);
  int64_t offset = 0;
  if (gmt ? zone != "GMT" : !Offset(zone, offset)) {
    why = fmt::format("\"{}\" has an unknown time zone \"{}\"", text, zone);
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{year},
                                        std::chrono::month{static_cast<unsigned>(monthName - kMonths.begin() + 1)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  // Must come before the conversion to sys_days, which would quietly turn the 30th of February
  // into a day in March.
  if (!date.ok()) {
    why = fmt::format("\"{}\" names a day that does not exist", text);
    return std::nullopt;
  }
  const std::chrono::sys_days days{date};
  // c_encoding counts from Sunday = 0, the order of kDays, so the index can be compared directly.
  if (std::chrono::weekday{days}.c_encoding() != static_cast<unsigned>(dayName - kDays.begin())) {
    why = fmt::format("\"{}\": the day name does not match the date", text);
    return std::nullopt;
  }
  // Local time minus its offset is UTC: 08:00:00 at +0800 is 28800 - 28800 = 0 seconds into the
  // same UTC day.
  return days.time_since_epoch().count() * int64_t{86400} + hour * 3600 + minute * 60 + second - offset;
}

// `what` must not be empty: an empty text is found again at the same place and the loop would
// never end.
std::string Replaced(std::string_view text, std::string_view what) {
  std::string out(text);
  for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at)) out.erase(at, what.size());
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

NetworkTime::NetworkTime() : timeSource(ServiceSettings::TimeSource()) {}

// Reads two forms. A text with "+0" loses its "GMT", so the tail "GMT+0800" becomes "+0800" and is
// read as an offset; otherwise "GMT" must itself be the zone. A text with neither is refused
// without being parsed.
std::optional<int64_t> NetworkTime::ParseDate(std::string_view text) {
  std::string value(text);
  bool gmt = false, format = false;
  if (value.find("+0") != std::string::npos) {
    value = Replaced(value, "GMT");
    // The zone may be left with the space that stood before "GMT".
    while (!value.empty() && value.back() == ' ') value.pop_back();
    format = true;
  }
  if (Upper(value).find("GMT") != std::string::npos) {
    gmt = true;
    format = true;
  }
  std::string why;
  std::optional<int64_t> parsed;
  if (format) parsed = ParseExact(value, gmt, why);
  else why = fmt::format("\"{}\" is in no date format the game reads", text);
  if (!parsed) {
    engine::log::Error("{}", why);
    engine::log::Error("时间转换错误...");
  }
  return parsed;
}

void NetworkTime::Start() {
  // Only the registered instance asks, and asked_ outlives it, so an object made later in the same
  // process sends no second request.
  if (instance_.get() != this || asked_) return;
  asked_ = true;
  if (timeSource.empty() || !askTimeSource) {
    if (askTimeSource)
      engine::log::Info("network time: {} is empty; the local clock is used", ServiceSettings::kTimeSourceVariable);
    settled_ = Outcome::Off;
    return;
  }
  engine::HttpOptions options;
  options.timeout = kTimeout;
  // The callback captures nothing and writes only statics, so it does not matter whether this
  // object still exists when the answer comes.
  engine::Http().Get(timeSource, [](const engine::HttpResponse& response) { settled_ = Read(response); }, options);
}

void NetworkTime::Update() {
  // The answer may come before or after the lobby opens; whichever is later lets this through.
  if (applied_ || settled_ == Outcome::None || InitGame::firstEntry()) return;
  applied_ = true;
  Apply(settled_);
}

void NetworkTime::OnDestroy() {
  // Another object of this type being destroyed must not overwrite the stored exit time.
  if (instance_.get() == this) WriteExitTime();
}

NetworkTime::Outcome NetworkTime::Read(const engine::HttpResponse& response) {
  if (!response.ok()) {
    engine::log::Warn("network time: no answer from the time source ({})",
                      response.error.empty() ? fmt::format("HTTP {}", response.status) : response.error);
    return Outcome::Failed;
  }
  const std::string* date = response.headers.Find("DATE");
  if (!date || date->empty()) {
    engine::log::Error("没有获取到key为DATE对应的Value值...");
    return Outcome::NoDate;
  }
  const std::optional<int64_t> seconds = ParseDate(*date);
  if (!seconds) return Outcome::NoDate;
  networkTimestampSeconds = *seconds;
  // The clock changes as soon as the answer is read, not when it is applied, so everything in
  // Apply already works with network time.
  MetaClock::SetNetworkTime(*seconds);
  return Outcome::Network;
}

void NetworkTime::Apply(Outcome outcome) {
  // Runs before the offers are touched: after them, a new day's reset would refill what
  // CloseOffers had just shut. The values it holds back are therefore those left by the reset.
  InitGame::DailyResetNow();
  switch (outcome) {
    case Outcome::Network:
      ReopenOffers();
      CreditOfflineStamina();
      break;
    case Outcome::Off: CreditOfflineStamina(); break;
    case Outcome::Failed: CloseOffers(); break;
    // The source answered without a usable date, so offers stay as they are and no stamina is
    // credited.
    case Outcome::NoDate:
    case Outcome::None: break;
  }
}

void NetworkTime::CreditOfflineStamina() {
  SaveManager* saves = SaveManager::Instance();
  const int64_t now = MetaClock::Now();
  const int64_t exit = SaveManager::GameExitTime.Get();
  const int64_t away = now - exit;
  const int64_t points = away > 0 ? away / kSecondsPerPoint : 0;
  engine::log::Info("游戏进入，计算累积体力值：{}", points);
  // A clock that was ahead at the last exit credits nothing; the absence starts now. So does full
  // stamina: time spent at the cap earns nothing later.
  if (away < 0 || saves->state.StrengthNumber >= CurrentSettings::kStrengthCap) {
    if (!SaveManager::GameExitTime.Set(now)) engine::log::Error("network time: the exit time could not be stored");
    return;
  }
  // Less than one point: the exit time stays put, so the seconds gone by are not thrown away here.
  if (points == 0) return;
  // Away for 3000 seconds: 3000 / 1200 = 2 points, and the exit time moves on by 2400, leaving 600
  // seconds towards the next point.
  const int64_t movedOn = exit + points * kSecondsPerPoint;
  int32_t& stamina = saves->state.StrengthNumber;
  const int32_t before = stamina;
  // Added and capped in 64 bits before the cast, so a very long absence cannot overflow the 32-bit
  // number.
  stamina = static_cast<int32_t>(std::min<int64_t>(int64_t{stamina} + points, CurrentSettings::kStrengthCap));
  // The points and the moved exit time in one transaction: a process killed in between neither
  // loses the credit nor gets it twice.
  if (!saves->SaveWith([movedOn](engine::KeyValueStore::Batch& batch) {
        batch.SetString(SaveManager::GameExitTime.key, engine::FormatNumber(movedOn));
      })) {
    // `stamina` refers to the live profile, so a failed save must take the points back; the early
    // return also keeps the change from being announced.
    stamina = before;
    return;
  }
  EventCenter::Broadcast(MetaEventType::ChangeStrength, MetaEventArg{false});
  StrengthCountdown::Keep(*saves);
}

void NetworkTime::CloseOffers() {
  engine::KeyValueStore& store = engine::Store();
  const int32_t today = MetaClock::TodayStamp();
  const std::string held = store.GetString(kHeldOffersKey, "");
  // If a first start held 3,0,0,2, the store now reads 0,1,1,0. Holding again on the same day
  // would replace the real values with the closed ones.
  const bool heldToday = held.starts_with(fmt::format("{}:", today));
  const bool stored = store.Atomically([&](engine::KeyValueStore::Batch& batch) {
    // A second start without network on the same day keeps what the first one held.
    if (!heldToday)
      batch.SetString(kHeldOffersKey, fmt::format("{}:{},{},{},{}", today, SaveManager::FreeSweep.Get(),
                                                  SaveManager::GoldFree_IsGet.Get(), SaveManager::GemFree_IsGet.Get(),
                                                  SaveManager::BuyStrengthTimes.Get()));
    // Closed means no sweeps and no purchases left (0), but gold and gems already taken (1).
    batch.SetInt(SaveManager::FreeSweep.key, 0);
    batch.SetInt(SaveManager::GoldFree_IsGet.key, 1);
    batch.SetInt(SaveManager::GemFree_IsGet.key, 1);
    batch.SetInt(SaveManager::BuyStrengthTimes.key, 0);
  });
  if (!stored) engine::log::Error("network time: the closed offers could not be stored");
}

void NetworkTime::ReopenOffers() {
  engine::KeyValueStore& store = engine::Store();
  const std::string held = store.GetString(kHeldOffersKey, "");
  if (held.empty()) return;
  const std::string prefix = fmt::format("{}:", MetaClock::TodayStamp());
  std::vector<int32_t> values;
  bool readable = held.starts_with(prefix);
  for (std::string_view rest = std::string_view(held).substr(prefix.size()); readable;) {
    // The last value has no comma after it: find gives npos, substr takes the whole rest, and the
    // equal sizes below end the loop.
    const std::string_view part = rest.substr(0, rest.find(','));
    int32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number must fill its part, so an empty part or "3x" makes the whole text unreadable.
    readable = error == std::errc() && end == part.data() + part.size();
    values.push_back(value);
    if (part.size() == rest.size()) break;
    rest.remove_prefix(part.size() + 1);
  }
  // All four values or none: a short or long list restores nothing.
  readable = readable && values.size() == 4;
  // Held on another day: the day's reset has refilled them since.
  const bool stored = store.Atomically([&](engine::KeyValueStore::Batch& batch) {
    if (readable) {
      batch.SetInt(SaveManager::FreeSweep.key, values[0]);
      batch.SetInt(SaveManager::GoldFree_IsGet.key, values[1]);
      batch.SetInt(SaveManager::GemFree_IsGet.key, values[2]);
      batch.SetInt(SaveManager::BuyStrengthTimes.key, values[3]);
    }
    // Deleted in the same transaction as the values are restored, so they cannot be given back
    // twice. A text from another day or an unreadable one is just dropped.
    batch.DeleteKey(kHeldOffersKey);
  });
  if (!stored) engine::log::Error("network time: the held offers could not be given back");
}

void NetworkTime::WriteExitTime() {
  engine::log::Info("游戏退出，记录时间戳！！！");
  if (!SaveManager::GameExitTime.Set(MetaClock::Now())) engine::log::Error("network time: the exit time could not be stored");
}

// askTimeSource keeps its value; a test that changed it must set it back.
void NetworkTime::ResetForTests() {
  instance_.reset();
  networkTimestampSeconds = 0;
  asked_ = false;
  settled_ = Outcome::None;
  applied_ = false;
  MetaClock::ForgetNetworkTime();
}
