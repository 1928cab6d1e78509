#pragma once
// TalkingData's host of the Xiaomi build: the same keep-first rule as TalkingDataSDKHost, its own
// application id and the channel "XiaoMi". Not placed in this build.
#include <string>

#include "framework/SingletonBehavior.h"

class TalkingDateMangger : public SingletonBehavior<TalkingDateMangger> {
 public:
  static TalkingDateMangger* ins() { return instance_.get(); }

  TalkingDateMangger();
  void Start() override;
  void Login();
  // Registers the sample profile.
  void ZhuChe();

  std::string appId;
  std::string invitationCode;
};
