#include "platform/TalkingDataSDKHost.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "platform/AnalyticsSink.h"
#include "platform/ServiceSettings.h"

namespace {

// Name, account type WEIXIN (6), gender MALE (1), age 18 and the ten sample properties.
constexpr const char* kSampleProfile =
    "name01 6 1 18 property1 2 3.14 property4 property5 0.618 property7 property8 9.8 property10";

}  // namespace

TalkingDataSDKHost::TalkingDataSDKHost()
    : appId(ServiceSettings::TalkingDataAppId()), invitationCode(ServiceSettings::TalkingDataInviteCode()) {}

void TalkingDataSDKHost::Start() {
  if (ins() != this) return;
  engine::log::Info("TalkingData Init=====================");
  AnalyticsSink::RecordCall(fmt::format("TalkingData.Init {} Tap Init", appId));
}

void TalkingDataSDKHost::Register() { RegisterSampleProfile(invitationCode); }

void TalkingDataSDKHost::Login() { LoginSampleProfile(); }

void TalkingDataSDKHost::SendEvent(std::string_view eventId, std::string_view key, std::string_view value) {
  engine::log::Info("TalkingData SendEvent id:{}", eventId);
  AnalyticsSink::LogTalkingDataEvent(std::string(eventId), {{std::string(key), std::string(value)}});
}

void TalkingDataSDKHost::RegisterSampleProfile(const std::string& code) {
  AnalyticsSink::RecordCall(fmt::format("TalkingData.Register {} {} {}", kProfileId, kSampleProfile, code));
}

void TalkingDataSDKHost::LoginSampleProfile() {
  AnalyticsSink::RecordCall(fmt::format("TalkingData.Login {} {}", kProfileId, kSampleProfile));
}
