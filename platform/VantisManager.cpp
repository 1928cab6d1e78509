/*
 * Turns game events into signed form posts for the upload service. Awake makes the manager
 * current, reports the login and starts the repeating online-time report. A record passes through
 * report, which fills in what its kind needs, then Send, which adds missing ids, then Post, which
 * stamps and signs it and hands it to httpRequest. The online-time and video reports each reuse
 * one record, while the user ids and the isopen switch are shared by all managers.
 */
#include "platform/VantisManager.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/motion/Timer.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Md5.h"
#include "framework/MetaClock.h"
#include "platform/ServiceSettings.h"

namespace KestrelSDK {

namespace {

std::string Number(int64_t value) { return fmt::format("{}", value); }

// The text of a JSON value as the service writes it: a string as it stands, anything else in its
// JSON form.
std::string TextOf(const nlohmann::json& value) {
  // Without this case dump would put quotes round a string. As it is, a code sent as 200 and one
  // sent as "200" both give the text 200.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "null";
  return value.dump();
}

}  // namespace

VantisManager::VantisManager()
    : appId(ServiceSettings::UploadAppId()),
      appSecret(ServiceSettings::UploadSecret()),
      baseAddress(ServiceSettings::UploadBase()) {}

void VantisManager::Awake() {
  instance_ = this;
  if (baseAddress.empty())
    engine::log::Info("upload: {} is not set; no report is posted", ServiceSettings::kUploadUrlVariable);
  // Runs before the timer is registered, so the ids are set by the first online-time report.
  Init();
  engine::Timers::Register(
      kOnlineTimeInterval,
      [self = engine::Ref<VantisManager>(this)] {
        // The Ref is tested because a tick may come after the manager is destroyed.
        if (self) self->UpLoadTimeEvent();
      },
      nullptr, true, true, &gameObject());
}

void VantisManager::Update() {
  if (pending_.empty()) return;
  ReportRecord record = std::move(pending_.front());
  pending_.pop_front();
  Send(record, true);
}

void VantisManager::Init() {
  uuidStr = generateUUID();
  openid = uuidStr;
  ReportRecord login;
  login.kind = ReportKind::login;
  // Set explicitly, since report drops a login that has no user id.
  login.userId = uuidStr;
  report(login, true);
  // The online-time record is sent again every interval: it takes the ids it would take at its
  // first sending now, so a report in the middle of a run copies no text.
  if (onlineTimeRecord_.appid.empty()) onlineTimeRecord_.appid = appId;
  if (onlineTimeRecord_.userId.empty()) onlineTimeRecord_.userId = openid;
}

std::string VantisManager::generateUUID() {
  engine::KeyValueStore& store = engine::Store();
  const std::string key = std::string(kUuidKeyPrefix) + appId;
  // A stored id wins, which keeps the user the same from run to run. The key contains appId, so
  // each application id has its own user id.
  if (std::string stored = store.GetString(key, ""); !stored.empty()) return stored;
  const int64_t s = UnixNow();
  // The random part: its own source, so the game's seeded draws are not moved.
  engine::Random random(std::random_device{}());
  int64_t d = s / 1000;
  std::string part = "xx-xxx-yxx-xx";
  for (char& c : part) {
    if (c != 'x' && c != 'y') continue;
    const float u = random.Value();
    // Each letter takes a random draw plus what is left of d, modulo 16. With u = 0.5 and d = 35
    // the sum is 8 + 35 = 43, and 43 % 16 = 11 gives 'B'; d then becomes 2 for the next letter.
    int r = static_cast<int>(static_cast<int64_t>(u * 16.f + static_cast<float>(d)) % 16);
    // The remainder takes the sign of the dividend, so a negative time could give a negative r;
    // the index below must lie in 0 to 15.
    if (r < 0) r += 16;
    d /= 16;
    // Keeps the low two bits and sets the bit of value 8, so this letter is 8, 9, A or B: r = 6
    // gives (6 & 3) | 8 = 10, 'A'.
    if (c == 'y') r = (r & 3) | 8;
    c = "0123456789ABCDEF"[r];
  }
  std::string id = fmt::format("vw_{}_{}_{}", appId, (s / 100000000) % 1000000, part);
  // A failed store is only logged; the new id is still returned and serves for this run.
  if (!store.SetString(key, id)) engine::log::Error("upload: the user id could not be stored; it is made again next time");
  return id;
}

void VantisManager::report(ReportRecord& record, bool immediate) {
  if (!isopen) return;
  switch (record.kind) {
    case ReportKind::login:
      if (record.userId.empty()) return;
      // The login's user becomes the current one, which Send gives to records that have no user id
      // yet.
      openid = record.userId;
      break;
    case ReportKind::load:
      if (record.subKind == 1) {
        uuidStr = generateUUID();
        if (uuidStr.empty()) return;
        // Kept for the matching end record, which works out its length from this moment.
        loadStartTime_ = UnixNow();
        record.userId = uuidStr;
        record.len = 0;
      } else if (record.subKind == 2) {
        if (uuidStr.empty()) return;
        // A start at 1000 and an end at 1012 give 12 seconds; with no start noted the length is 0.
        record.len = loadStartTime_ < 1 ? 0 : UnixNow() - loadStartTime_;
        record.userId = uuidStr;
      } else {
        return;
      }
      break;
    case ReportKind::onlineTime:
    // These kinds need nothing here: their callers have filled them, and Send adds the ids.
    case ReportKind::video: break;
  }
  Send(record, immediate);
}

void VantisManager::Send(ReportRecord& record, bool immediate) {
  if (!isopen) return;
  // The ids are written into the caller's record, so a reused record keeps those of its first
  // sending even if openid changes later.
  if (record.appid.empty()) record.appid = appId;
  if (record.userId.empty()) record.userId = openid;
  if (!immediate && !pending_.empty()) {
    pending_.push_back(record);
    return;
  }
  Post(record);
}

void VantisManager::Post(ReportRecord& record) {
  // Every report carries the moment it is sent, the reused records included.
  record.timestamp = UnixNow();
  // Without an address nothing is posted, so nothing is built or signed either.
  if (baseAddress.empty()) return;
  Fields form = {{"appid", record.appid},          {"userId", record.userId},
                 {"platform", Number(platform)},   {"source", Number(source)},
                 {"node", Number(node)},           {"timestamp", Number(record.timestamp)}};
  // The fields of a kind join the form before the map below is built, so the signature covers them
  // too.
  if (record.kind == ReportKind::onlineTime) form.emplace_back("len", Number(record.len));
  if (record.kind == ReportKind::video) {
    form.emplace_back("name", record.name);
    form.emplace_back("type", Number(record.type));
    form.emplace_back("unitId", record.unitId);
  }
  // The map sorts the fields by name for the signature, while the form keeps its own order. The
  // sign field is added after signing, so it is not part of the signed text.
  const std::map<std::string, std::string> fields(form.begin(), form.end());
  record.sign = getMD5(BuildSignText(fields, "&", appSecret));
  const std::string address = AddressOf(record.kind);
  engine::log::Info("send: {}", address);
  form.emplace_back("sign", record.sign);
  // With no callback the reply is not parsed, so an answer changes neither uuidStr nor openid.
  httpRequest(address, form, nullptr);
}

std::string VantisManager::AddressOf(ReportKind kind) const {
  switch (kind) {
    case ReportKind::onlineTime: return baseAddress + "/online_time";
    case ReportKind::login: return baseAddress + "/login";
    case ReportKind::video: return baseAddress + "/video";
    // A load has no path of its own and goes to the base address.
    case ReportKind::load: break;
  }
  return baseAddress;
}

// The separator follows the last field too, so it also stands before the secret: a=1 and b=2 with
// "&" and the secret S give "a=1&b=2&S".
std::string VantisManager::BuildSignText(const std::map<std::string, std::string>& fields, std::string_view separator,
                                         std::string_view secret) {
  std::string text;
  for (const auto& [key, value] : fields) {
    text += key;
    text += '=';
    text += value;
    text += separator;
  }
  text += secret;
  return text;
}

std::string VantisManager::getMD5(std::string_view text) { return text.empty() ? std::string() : engine::Md5Hex(text); }

void VantisManager::httpRequest(const std::string& address, const Fields& form, ReplyCallback callback) {
  if (!isopen || address.empty()) return;
  // Only https: the address setting takes nothing else, and the transport checks certificates.
  if (!address.starts_with("https://")) {
    engine::log::Error("upload: {} is not an https address; nothing is posted", address);
    return;
  }
  // The handler owns the callback and does not capture the manager, so the answer may arrive after
  // the manager is gone.
  engine::Http().PostForm(address, form, [callback = std::move(callback)](const engine::HttpResponse& response) {
    if (!response.ok()) {
      // A failure without an error text is described by its HTTP status instead.
      engine::log::Warn("upload failed: {}", response.error.empty() ? fmt::format("HTTP {}", response.status)
                                                                    : response.error);
      return;
    }
    if (callback) callback(ParseReply(response.body));
  });
}

void VantisManager::sendAll() {
  const size_t count = pending_.size();
  for (size_t i = 0; i < count && !pending_.empty(); ++i) {
    ReportRecord record = std::move(pending_.front());
    pending_.pop_front();
    Send(record, true);
  }
  pending_.clear();
}

void VantisManager::UpLoadTimeEvent() {
  // The running total since start-up in whole seconds, not the time since the last report; the
  // fraction is cut, so 29.9 gives 29.
  onlineTimeRecord_.len = static_cast<int64_t>(engine::Time::realtimeSinceStartup());
  onlineTimeRecord_.kind = ReportKind::onlineTime;
  report(onlineTimeRecord_, true);
}

void VantisManager::UpLoadVideoEvent(std::string_view name, int32_t type, std::string_view unitId) {
  // The name, step and unit id are overwritten on each call, so nothing of the previous offer is
  // left in the reused record.
  videoRecord_.name = std::string(name);
  videoRecord_.type = type;
  videoRecord_.unitId = std::string(unitId);
  videoRecord_.kind = ReportKind::video;
  report(videoRecord_, true);
}

void VantisManager::ReporterRewardAd(std::string_view name, int32_t type, std::string_view unitId) {
  VantisManager* manager = Instance();
  if (!manager) return;
  manager->UpLoadVideoEvent(name, type, type == 1 || type == 2 ? std::string_view("video") : unitId);
}

int64_t VantisManager::UnixNow() { return MetaClock::Now(); }

std::optional<ReportReply> VantisManager::ParseReply(std::string_view body) {
  engine::log::Info("服务器返回数据 >>> {}", body);
  // The last argument turns exceptions off: a body that is not JSON gives a discarded value, which
  // is no object and so yields no reply.
  const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
  if (!reply.is_object()) return std::nullopt;
  const auto code = reply.find("code");
  if (code == reply.end() || TextOf(*code) != "200") return std::nullopt;
  const auto data = reply.find("data");
  if (data == reply.end()) return std::nullopt;
  const std::string dataText = TextOf(*data);
  // A null, an empty string and the string "null" all count as no data, while an empty object has
  // the text "{}" and passes.
  if (dataText.empty() || dataText == "null") return std::nullopt;
  ReportReply result;
  if (data->is_object()) {
    const auto id = data->find("openid");
    // A missing or null openid leaves the field empty; the reply itself still counts as received.
    if (id != data->end() && !id->is_null()) result.openid = TextOf(*id);
  }
  return result;
}

// The id in the key-value store is not touched, so the next Init finds it again unless the store
// is cleared as well.
void VantisManager::ResetForTests() {
  instance_.reset();
  uuidStr.clear();
  openid.clear();
  isopen = true;
}

}  // namespace KestrelSDK
