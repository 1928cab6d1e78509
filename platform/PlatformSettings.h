#pragma once
// The channel services' settings, read from the environment. Each has a stand-in value that
// reaches no real service; a build for a channel sets the ids that channel issued.
//   ARENA_TAPTAP_CLIENT_ID   TapTap's client id: 18 letters and digits
//   ARENA_HYKB_GAME_ID       HYKB's game id: five digits
//   ARENA_SHARE_IMAGE_URL    the picture of a share card (https)
//   ARENA_FEEDBACK_URL       the feedback service, without its path (https)
#include <string>

class PlatformSettings {
 public:
  static constexpr const char* kTaptapClientIdVariable = "ARENA_TAPTAP_CLIENT_ID";
  static constexpr const char* kHykbGameIdVariable = "ARENA_HYKB_GAME_ID";
  static constexpr const char* kShareImageVariable = "ARENA_SHARE_IMAGE_URL";
  static constexpr const char* kFeedbackVariable = "ARENA_FEEDBACK_URL";

  static constexpr const char* kStandInTaptapClientId = "standin00clientid0";
  static constexpr const char* kStandInHykbGameId = "00000";
  static constexpr const char* kStandInShareImage = "https://images.arena-game.invalid/share.png";
  static constexpr const char* kStandInFeedback = "https://feedback.arena-game.invalid";

  static std::string TaptapClientId();
  static std::string HykbGameId();
  static std::string ShareImageLink();
  // The feedback service's address up to and including "/FeedBack?".
  static std::string FeedbackAddress();
};
