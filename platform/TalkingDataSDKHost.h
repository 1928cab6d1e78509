#pragma once
// TalkingData's host of the TapTap build: the first host made starts the SDK with the channel
// "Tap" and survives scene changes; a later one removes itself. The channel dispatcher's event
// reports go through SendEvent. The sample profile of Register and Login is the SDK's own example,
// kept as the game sends it; no code of the game calls either.
#include <string>
#include <string_view>

#include "framework/SingletonBehavior.h"

class TalkingDataSDKHost : public SingletonBehavior<TalkingDataSDKHost> {
 public:
  static constexpr const char* kProfileId = "user01";

  // The host kept, or null; it is never made on demand.
  static TalkingDataSDKHost* ins() { return instance_.get(); }

  TalkingDataSDKHost();
  // The SDK's start-up (the kept host only).
  void Start() override;

  void Register();
  void Login();
  // One TalkingData event with one parameter, key → value.
  static void SendEvent(std::string_view eventId, std::string_view key, std::string_view value);

  // The profile calls both TalkingData hosts make.
  static void RegisterSampleProfile(const std::string& invitationCode);
  static void LoginSampleProfile();

  std::string appId;
  std::string invitationCode;
};
