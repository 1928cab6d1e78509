#pragma once
// The settings of the reporting and time services, read from the environment. None holds an id
// or key that reaches a real account: a build that reports sets the values it was issued.
//   ARENA_UPLOAD_URL               the event upload service, without its "/v1" (https; empty: no uploads)
//   ARENA_UPLOAD_APP_ID            the upload service's application id
//   ARENA_UPLOAD_APP_SECRET        the upload service's application secret (signs; never sent or logged)
//   ARENA_TALKINGDATA_APP_ID       TalkingData's application id (the TapTap host)
//   ARENA_TALKINGDATA_XIAOMI_ID    TalkingData's application id of the Xiaomi host
//   ARENA_TALKINGDATA_INVITE_CODE  the invitation code of TalkingData's sample profile
//   ARENA_UMENG_APP_KEY            Umeng's application key
//   ARENA_TIME_SOURCE              the page whose Date header gives the time (https); set and empty:
//                                  no time check, the local clock
#include <string>

class ServiceSettings {
 public:
  static constexpr const char* kUploadUrlVariable = "ARENA_UPLOAD_URL";
  static constexpr const char* kUploadAppIdVariable = "ARENA_UPLOAD_APP_ID";
  static constexpr const char* kUploadSecretVariable = "ARENA_UPLOAD_APP_SECRET";
  static constexpr const char* kTalkingDataIdVariable = "ARENA_TALKINGDATA_APP_ID";
  static constexpr const char* kTalkingDataXiaomiIdVariable = "ARENA_TALKINGDATA_XIAOMI_ID";
  static constexpr const char* kTalkingDataInviteVariable = "ARENA_TALKINGDATA_INVITE_CODE";
  static constexpr const char* kUmengKeyVariable = "ARENA_UMENG_APP_KEY";
  static constexpr const char* kTimeSourceVariable = "ARENA_TIME_SOURCE";

  static constexpr const char* kStandInUploadAppId = "standin0000000appid0";
  static constexpr const char* kStandInTalkingDataId = "00000000000000000000000000000000";
  static constexpr const char* kStandInTalkingDataXiaomiId = "11111111111111111111111111111111";
  static constexpr const char* kStandInInviteCode = "000000";
  static constexpr const char* kStandInUmengKey = "000000000000000000000000";
  static constexpr const char* kDefaultTimeSource = "https://www.wikipedia.org/";

  // The upload service's base address, ending in "/v1"; empty when none is set.
  static std::string UploadBase();
  static std::string UploadAppId();
  // Empty unless set.
  static std::string UploadSecret();
  static std::string TalkingDataAppId();
  static std::string TalkingDataXiaomiAppId();
  static std::string TalkingDataInviteCode();
  static std::string UmengAppKey();
  // Empty: the time check is off.
  static std::string TimeSource();
};
