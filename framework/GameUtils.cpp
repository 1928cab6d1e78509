/*
 * Backs the static helpers: lookups that log a problem and return a default, plain formatting and
 * date arithmetic, and the bookkeeping of addressable assets. That bookkeeping rests on one list,
 * shared by LoadAddressable, the two release methods and LoadedHandles. A handle enters the list
 * when its load completes, not when it is requested. The list has no lock, so completions and
 * releases must run on the same thread.
 */
#include "framework/GameUtils.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/services/Assets.h"
#include "engine/services/Localization.h"
#include "engine/render/Camera.h"

namespace {

std::vector<AddressableHandle>& Handles() {
  static std::vector<AddressableHandle> handles;
  return handles;
}

void AppendTwoDigits(std::string& out, int64_t part) {
  if (part < 10) out += '0';
  out += std::to_string(part);
}

// Days from 1970-01-01 to the local date of the stamp, by the zone's rules on that date.
int64_t LocalDayNumber(int64_t stamp) {
  const std::time_t t = static_cast<std::time_t>(stamp);
  std::tm local{};
  if (!localtime_r(&t, &local)) {
    engine::log::Error("GameUtils: no local date for the stamp {}; using UTC", stamp);
    if (!gmtime_r(&t, &local)) return stamp / 86400;
  }
  // tm counts years from 1900 and months from 0, so the fields 124, 1 and 29 become 2024-02-29.
  const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                         std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                         std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  return std::chrono::sys_days(date).time_since_epoch().count();
}

}  // namespace

// --- stat lookups ---

int GameUtils::GetValue(const StatDictionary& stats, StatKey key) {
  if (const int* value = stats.FindInt(key)) return *value;
  // FindInt gives null both for a missing key and for a value of another type; Contains tells the
  // two apart for the log.
  if (!stats.Contains(key)) LogMissingStat(key);
  else LogWrongStatType(key);
  return 0;
}

void GameUtils::LogMissingStat(StatKey key) { LOG_ERROR_LIMITED("{}:不存在", key.str()); }

void GameUtils::LogWrongStatType(StatKey key) {
  LOG_ERROR_LIMITED("stat '{}' does not hold a value of the type asked for", key.str());
}

void GameUtils::LogEmptyPick() { LOG_ERROR_LIMITED("GameUtils: random pick from an empty sequence"); }

// --- random picks ---

std::vector<int> GameUtils::GetDistinctRandomInts(int min, int max, int count) {
  // Widened to 64 bits because max - min can overflow an int, for instance with a negative min and
  // a large max. An empty or reversed range has span 0.
  const int64_t span = max > min ? static_cast<int64_t>(max) - min : 0;
  if (count < 0) count = 0;
  if (count > span) {
    engine::log::Error("GetDistinctRandomInts: {} distinct values asked of [{}, {}), which holds {}", count, min, max, span);
    count = static_cast<int>(span);
  }
  std::vector<int> values;
  values.reserve(static_cast<size_t>(count));
  auto& random = engine::Random::Global();
  // Draws again on a duplicate. The loop can end only because count was cut to the span: five
  // values asked of [1, 4) become three, which are 1, 2 and 3 in some order.
  while (static_cast<int>(values.size()) < count) {
    const int v = random.Range(min, max);
    if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
  }
  return values;
}

// --- assets ---

std::optional<std::vector<uint8_t>> GameUtils::Load(std::string_view path, std::string_view extension,
                                                   std::string_view context) {
  if (engine::Assets::Exists(path)) return engine::Assets::LoadBytes(path);
  std::string withExtension(path);
  withExtension += extension;
  // An empty extension would only repeat the first lookup, so it is skipped.
  if (!extension.empty() && engine::Assets::Exists(withExtension)) return engine::Assets::LoadBytes(withExtension);
  engine::log::Error("{}资源Load失败!!!，请检查路径：{}", context, path);
  return std::nullopt;
}

AddressableHandle GameUtils::LoadAddressable(std::string_view address) {
  auto state = std::make_shared<AddressableHandle::State>();
  state->address = std::string(address);
  // The callback and the returned handle share one state, which is how the caller sees the load
  // finish and how an early release reaches the callback.
  engine::AssetLoader::LoadAsync(address, [state](engine::AssetHandle asset) {
    state->done = true;
    if (state->released) return;  // released before it completed: never listed
    // Stored before the handle is listed, so a listed handle already has its asset.
    state->asset = std::move(asset);
    Handles().push_back(AddressableHandle(state));
  });
  return AddressableHandle(std::move(state));
}

void GameUtils::ReleaseHandle(const AddressableHandle& handle) {
  if (!handle.valid()) return;
  auto& handles = Handles();
  if (auto it = std::find(handles.begin(), handles.end(), handle); it != handles.end()) handles.erase(it);
  // Set even when the handle is not in the list: for a load still under way, this flag makes the
  // callback drop the result.
  handle.state_->released = true;
  handle.state_->asset.Release();
}

void GameUtils::ReleaseAllHandles() {
  auto& handles = Handles();
  std::vector<AddressableHandle> all;
  // Swapping empties the shared list before the first release, so a change to it during the loop
  // cannot disturb the iteration. Loads still under way are not listed and are left alone; they
  // join the list when they complete.
  all.swap(handles);
  for (const auto& h : all) {
    h.state_->released = true;
    h.state_->asset.Release();
  }
}

const std::vector<AddressableHandle>& GameUtils::LoadedHandles() { return Handles(); }

// --- geometry ---

bool GameUtils::IsOffScreen(engine::Vec2 world) {
  const engine::Camera* camera = runCamera ? runCamera() : nullptr;
  if (!camera) {
    LOG_WARN_LIMITED("IsOffScreen: no run camera");
    return false;
  }
  const engine::Vec2 v = camera->WorldToViewportPoint(world);
  // Points exactly on the viewport's edge, at 0 or 1, count as on screen.
  return v.x < 0.f || v.x > 1.f || v.y < 0.f || v.y > 1.f;
}

// --- formatting ---

std::string GameUtils::TruncateNumber(int value, int maxLength, std::string_view suffix) {
  std::string text = std::to_string(value);
  const size_t limit = maxLength > 0 ? static_cast<size_t>(maxLength) : 0;
  if (text.size() > limit) {
    // The limit covers the digits and a minus sign but not the suffix: 12345 with limit 3 and
    // suffix "+" gives "123+". A limit of 0 or below leaves the suffix alone.
    text.resize(limit);
    text += suffix;
  }
  return text;
}

// Negative input counts as 0. 3725 gives "01:02:05" and 360000 gives "100:00:00".
std::string GameUtils::FormatSeconds(int seconds) {
  const int64_t s = seconds > 0 ? seconds : 0;
  std::string out;
  AppendTwoDigits(out, s / 3600);
  out += ':';
  AppendTwoDigits(out, s % 3600 / 60);
  out += ':';
  AppendTwoDigits(out, s % 60);
  return out;
}

// --- time ---

int64_t GameUtils::GetUnixTimeSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t GameUtils::GetUnixTimeMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int GameUtils::GetDaysBetween(int64_t a, int64_t b) {
  // Counts calendar dates, not spans of 24 hours: 23:59 and 00:01 the next day are two minutes
  // apart but give 1.
  return static_cast<int>(std::llabs(LocalDayNumber(a) - LocalDayNumber(b)));
}

// --- texts ---

const std::string* GameUtils::Translation(std::string_view term) {
  const std::string* text = engine::Localization::Main().Find(term);
  // An empty translation counts as none, so Localize falls back to the key and Substitute to the
  // raw argument.
  return text && !text->empty() ? text : nullptr;
}

void GameUtils::Substitute(std::string& text, int index, std::string_view argument) {
  std::string token(1, '{');
  token += std::to_string(index);
  token += '}';
  if (text.find(token) == std::string::npos) return;
  const std::string* translated = Translation(argument);
  const std::string_view with = translated ? std::string_view(*translated) : argument;
  // The search resumes behind the inserted text, so an argument that itself contains the token is
  // not expanded again and the loop ends.
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
    text.replace(at, token.size(), with);
}

// --- stat conversions ---

int GameUtils::ConvertStatSteps(float pctConverted, int source, int perStep) {
  // Guards the division below.
  if (perStep <= 0) {
    LOG_WARN_LIMITED("stat conversion with {} units per step skipped", perStep);
    return 0;
  }
  // 50 percent of a source of 30 at 4 per step is 15 / 4 = 3.75, which rounds to 4 steps. A
  // negative source would give negative steps, which the max turns into 0.
  const float steps = pctConverted * 0.01f * static_cast<float>(source) / static_cast<float>(perStep);
  return std::max(0, ConvertToInt(steps));
}
