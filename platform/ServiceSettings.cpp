#include "platform/ServiceSettings.h"

#include <cstdlib>

#include "framework/HttpsSetting.h"

namespace {

std::string Setting(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? value : fallback;
}

}  // namespace

std::string ServiceSettings::UploadBase() {
  std::string host = HttpsSetting(kUploadUrlVariable, "");
  if (host.empty()) return host;
  while (host.ends_with('/')) host.pop_back();
  return host + "/v1";
}

std::string ServiceSettings::UploadAppId() { return Setting(kUploadAppIdVariable, kStandInUploadAppId); }
std::string ServiceSettings::UploadSecret() { return Setting(kUploadSecretVariable, ""); }
std::string ServiceSettings::TalkingDataAppId() { return Setting(kTalkingDataIdVariable, kStandInTalkingDataId); }
std::string ServiceSettings::TalkingDataXiaomiAppId() {
  return Setting(kTalkingDataXiaomiIdVariable, kStandInTalkingDataXiaomiId);
}
std::string ServiceSettings::TalkingDataInviteCode() { return Setting(kTalkingDataInviteVariable, kStandInInviteCode); }
std::string ServiceSettings::UmengAppKey() { return Setting(kUmengKeyVariable, kStandInUmengKey); }

std::string ServiceSettings::TimeSource() {
  const char* value = std::getenv(kTimeSourceVariable);
  if (value && !*value) return {};
  return HttpsSetting(kTimeSourceVariable, kDefaultTimeSource);
}
