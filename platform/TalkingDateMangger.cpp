/*
 * Records the SDK's start for the kept host only and passes both profile calls to
 * TalkingDataSDKHost's shared functions, so Register and login here send the same sample profile
 * as that host.
 */
#include "platform/TalkingDateMangger.h"

#include <fmt/format.h>

#include "platform/AnalyticsSink.h"
#include "platform/ServiceSettings.h"
#include "platform/TalkingDataSDKHost.h"

TalkingDateMangger::TalkingDateMangger()
    : appId(ServiceSettings::TalkingDataXiaomiAppId()), invitationCode(ServiceSettings::TalkingDataInviteCode()) {}

void TalkingDateMangger::Start() {
  if (ins() != this) return;
  AnalyticsSink::RecordCall(fmt::format("TalkingData.Init {} XiaoMi Init", appId));
}

void TalkingDateMangger::Login() { TalkingDataSDKHost::LoginSampleProfile(); }

void TalkingDateMangger::ZhuChe() { TalkingDataSDKHost::RegisterSampleProfile(invitationCode); }
