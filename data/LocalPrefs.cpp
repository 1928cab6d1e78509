/*
 * Keeps small per-device player values in the key-value store and decides from the stored identity
 * number whether play is open. The getters and setters go to the store each time, so the object
 * holds no copy that could go stale. An identity number is masked before it is written, and the
 * age check later reads the birth date from that masked text. CanPlayNow turns the game clock into
 * a local date and hour and leaves the decision to CanPlayAt, which uses GetAge.
 */
#include "data/LocalPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "data/ClientStaticConfig.h"
#include "data/PrefKey.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NumberText.h"
#include "framework/MetaClock.h"

namespace {

constexpr IntPref kCurCharacterId{"CurCharacterId", 1001};
constexpr IntPref kMixModeTicket{"MixModeTicket", 1};
constexpr IntPref kMixModeAdNum{"MixModeAdNum", 0};
constexpr IntPref kNewDifficulty{"NewDifficulty", 0};
constexpr IntPref kNewPlayer{"NewPlayer", 0};
constexpr IntPref kRealName{"RealName", 0};
constexpr const char* kPlayerName = "PlayerName";
constexpr const char* kIdentityCard = "IdentityCard";

// Each difficulty has a key of its own: level 3 is stored under "DifficultyMaxLevel_3". A changed
// prefix would leave the stored progress unread.
std::string DifficultyKey(int32_t level) { return "DifficultyMaxLevel_" + std::to_string(level); }

void SetText(const char* key, std::string_view value) {
  // A failed write is only logged. The setters return nothing, so their callers do not learn of
  // it.
  if (!engine::Store().SetString(key, value)) engine::log::Error("Writing the key {} failed; its previous value is kept", key);
}

bool ReadDigits(std::string_view text, int32_t& out) {
  // The digit test turns away signs, spaces and mask stars before parsing. It passes an empty
  // text, which is then left to ParseNumber.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) && engine::ParseNumber(text, out);
}

// The birth date of an identity number, when its characters 6..13 are a real date.
bool BirthDate(std::string_view number, std::chrono::year_month_day& out) {
  // Must come before the substr calls, which throw when their start lies past the end of the text.
  if (number.size() < LocalPrefs::kBirthDateFirst + LocalPrefs::kBirthDateLength) return false;
  int32_t y = 0, m = 0, d = 0;
  if (!ReadDigits(number.substr(6, 4), y) || !ReadDigits(number.substr(10, 2), m) || !ReadDigits(number.substr(12, 2), d)) return false;
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                         std::chrono::day(static_cast<unsigned>(d))};
  // ok() turns down dates such as 30 February, but accepts year 0, hence the separate test. `out`
  // is written only after both pass.
  if (y < 1 || !date.ok()) return false;
  out = date;
  return true;
}

}  // namespace

LocalPrefs& LocalPrefs::Instance() {
  static LocalPrefs instance;
  return instance;
}

std::string LocalPrefs::GetPlayerName() const { return engine::Store().GetString(kPlayerName); }
void LocalPrefs::SetPlayerName(std::string_view name) const { SetText(kPlayerName, name); }
int32_t LocalPrefs::GetCurCharacterId() const { return kCurCharacterId.Get(); }
void LocalPrefs::SetCurCharacterId(int32_t cardNumber) const { kCurCharacterId.Set(cardNumber); }
int32_t LocalPrefs::GetMixModeTicket() const { return kMixModeTicket.Get(); }
void LocalPrefs::SetMixModeTicket(int32_t tickets) const { kMixModeTicket.Set(tickets); }
int32_t LocalPrefs::GetMixModeAdNum() const { return kMixModeAdNum.Get(); }
void LocalPrefs::SetMixModeAdNum(int32_t views) const { kMixModeAdNum.Set(views); }
int32_t LocalPrefs::GetDifficultyMaxLevel(int32_t level) const { return prefs::GetInt(DifficultyKey(level), 0); }
void LocalPrefs::SetDifficultyMaxLevel(int32_t level, int32_t wave) const { prefs::SetInt(DifficultyKey(level), wave); }
void LocalPrefs::SetNewDifficulty(int32_t value) const { kNewDifficulty.Set(value); }
// Only the value 1 means a new player, whereas the real-name check below accepts any positive
// value.
bool LocalPrefs::IsNewPlayer() const { return kNewPlayer.Get() == 1; }
void LocalPrefs::SetNewPlayer(int32_t value) const { kNewPlayer.Set(value); }
bool LocalPrefs::IsRealNameVerified() const { return kRealName.Get() > 0; }
void LocalPrefs::SetRealName(int32_t value) const { kRealName.Set(value); }
std::string LocalPrefs::GetIdentityCard() const { return engine::Store().GetString(kIdentityCard); }
// Only the masked form reaches the store, so GetIdentityCard cannot give back the full number.
void LocalPrefs::SetIdentityCard(std::string_view number) const { SetText(kIdentityCard, MaskIdentityNumber(number)); }

// Keeps the length and the birth date and stars out the rest: 18 characters become six stars, the
// eight date characters and four stars. The date has to stay in place, because BirthDate finds it
// by position. A shorter number is copied only up to its end.
std::string LocalPrefs::MaskIdentityNumber(std::string_view number) {
  std::string masked(number.size(), '*');
  for (size_t i = kBirthDateFirst; i < kBirthDateFirst + kBirthDateLength && i < number.size(); ++i) masked[i] = number[i];
  return masked;
}

int32_t LocalPrefs::GetAge(std::chrono::year_month_day date) const {
  std::chrono::year_month_day birth{};
  // With no readable birth date the age is 0, so CanPlayAt treats the player as a minor.
  if (!BirthDate(GetIdentityCard(), birth)) return 0;
  int32_t age = static_cast<int32_t>(date.year()) - static_cast<int32_t>(birth.year());
  // Takes a year off until the birthday is reached: a year difference of 18 gives 17 up to the day
  // before it, and 18 from the day itself.
  if (date.month() < birth.month() || (date.month() == birth.month() && date.day() < birth.day())) --age;
  return age;
}

bool LocalPrefs::CanPlayAt(std::chrono::year_month_day date, int32_t hour) const {
  // Players of 18 and over pass at once. Others need both a listed day and the hour from 20:00 to
  // 20:59.
  if (GetAge(date) > 17) return true;
  // Padded to two digits to match the text of the listed days: month 1, day 2 gives "01-02".
  const std::string today = fmt::format("{:02}-{:02}", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  const auto& days = ClientStaticConfig::Instance().ChildrenProtectionDay;
  return hour == 20 && std::find(days.begin(), days.end(), today) != days.end();
}

// The meta-game's clock, not the device's: moving the device's clock does not open play.
bool LocalPrefs::CanPlayNow() const {
  const std::time_t now = static_cast<std::time_t>(MetaClock::Now());
  std::tm local{};
  // Fills a local struct, not the shared one localtime uses. The time zone is still the device's.
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, hence the two offsets.
  const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                         std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                         std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  return CanPlayAt(date, local.tm_hour);
}
