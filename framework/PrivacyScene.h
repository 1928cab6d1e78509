#pragma once
// The first scene's script: on the first start it keeps the player on the privacy consent screen
// until they agree; once agreed (the key "Privary" is 1) every start passes straight through to the
// next scene (build index 1). Disagreeing quits without storing anything; the agreement link
// opens the user agreement page in the browser and leaves the screen as it is.
//
// The agreement page's address is the environment variable ARENA_AGREEMENT_URL when it holds an
// https address, else kDefaultAgreementUrl; nothing but an https address is handed to the browser.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine { class GameObject; }

class PrivacyScene : public engine::Component {
 public:
  static constexpr const char* kAgreedKey = "Privary";
  static constexpr int kNextScene = 1;
  static constexpr const char* kAgreementUrlVariable = "ARENA_AGREEMENT_URL";
  static constexpr const char* kDefaultAgreementUrl = "https://www.arena.example/agreement.html";

  // Whether agreeing, or having agreed before, moves on to the next scene.
  bool AutoSwitchScene = true;
  // The consent screen, hidden when the scene is passed through.
  engine::GameObject* Page = nullptr;

  static bool Agreed();
  static std::string AgreementAddress();
  // Opens an address in the browser; tests replace it. Without it, the desktop's handler.
  static inline std::function<bool(const std::string& url)> openUrl;

  void Awake() override;

  void AgreePrivacy();
  void DisagreePrivacy();
  void AgreementURL();

  // The next scene has been asked for.
  bool leaving() const { return leaving_; }

 private:
  void LoadNext();
  bool leaving_ = false;
};
