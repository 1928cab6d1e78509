#pragma once
// The client of the makers' event upload service. It gives the installation a stable user id,
// reports a login when it is created, the online time every 10 s of real time, and the steps of
// the run's rewarded speed-up offer. Every report is one signed form POST over https; nothing in
// the game waits for one or reads its reply. Without an upload address nothing is posted.
//
// The signature is the MD5 of the report's fields sorted by name, each as name=value&, followed
// by the application secret. The secret is never sent and never logged.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace KestrelSDK {

enum class ReportKind : int32_t { onlineTime = 0, load = 1, login = 2, video = 3 };

// One report. Text fields empty and numbers 0 when made.
struct ReportRecord {
  std::string appid;   // filled from the manager's appId when empty
  std::string userId;  // filled from openid when empty
  int64_t len = 0;      // seconds: online time since start-up, or a load's length
  int32_t subKind = 0;  // load only: 1 start, 2 end
  int64_t timestamp = 0;  // Unix seconds, set when the report is sent
  ReportKind kind = ReportKind::onlineTime;
  std::string sign;  // the signature last computed
  std::string name;  // video only: the offer
  int32_t type = 0;  // video only: the offer's step
  std::string unitId;  // video only
};

// The service's parsed reply.
struct ReportReply {
  std::string openid;
};

class VantisManager : public engine::Component {
 public:
  static constexpr const char* kUuidKeyPrefix = "vw_rsck_local_uuid";
  static constexpr float kOnlineTimeInterval = 10.f;
  using Fields = std::vector<std::pair<std::string, std::string>>;
  using ReplyCallback = std::function<void(std::optional<ReportReply>)>;

  // The latest manager made, while it lives.
  static VantisManager* Instance() { return instance_.get(); }

  // The installation's user id and the current one (process-wide).
  static inline std::string uuidStr;
  static inline std::string openid;
  // The reporting switch; nothing in the game turns it off.
  static inline bool isopen = true;

  // Settings (ServiceSettings) taken when the manager is made.
  std::string appId;
  std::string appSecret;
  // The service's address ending in "/v1"; empty: nothing is posted.
  std::string baseAddress;
  int32_t platform = 1, source = 1, node = 1;

  VantisManager();
  // Creation: becomes the instance, Init, and the online-time report every 10 s of real time.
  void Awake() override;
  // One waiting report a frame.
  void Update() override;

  void Init();
  std::string generateUUID();
  void report(ReportRecord& record, bool immediate);
  void Send(ReportRecord& record, bool immediate);
  static std::string BuildSignText(const std::map<std::string, std::string>& fields, std::string_view separator,
                                   std::string_view secret);
  // Lower-case hexadecimal MD5; empty for an empty text.
  static std::string getMD5(std::string_view text);
  void httpRequest(const std::string& address, const Fields& form, ReplyCallback callback);
  void sendAll();
  void UpLoadTimeEvent();
  void UpLoadVideoEvent(std::string_view name, int32_t type, std::string_view unitId);
  // The game's entry: steps 1 and 2 report the unit id "video", the others the one given.
  // Without a live manager nothing happens.
  static void ReporterRewardAd(std::string_view name, int32_t type, std::string_view unitId);
  // Unix seconds now (the meta clock).
  static int64_t UnixNow();
  // The reply of a body: none unless "code" is 200 and "data" holds something.
  static std::optional<ReportReply> ParseReply(std::string_view body);
  // The address a record of that kind goes to.
  std::string AddressOf(ReportKind kind) const;

  const ReportRecord& onlineTimeRecord() const { return onlineTimeRecord_; }
  const ReportRecord& videoRecord() const { return videoRecord_; }
  size_t waiting() const { return pending_.size(); }

  // The process-wide state back to a fresh start, for tests.
  static void ResetForTests();

 private:
  void Post(ReportRecord& record);

  static inline engine::Ref<VantisManager> instance_;
  std::deque<ReportRecord> pending_;
  ReportRecord onlineTimeRecord_;
  ReportRecord videoRecord_;
  int64_t loadStartTime_ = 0;
};

}  // namespace KestrelSDK
