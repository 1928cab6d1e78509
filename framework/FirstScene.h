#pragma once
// The configuration scene's script. On its first frame it sets the frame rate to 60 and, when an
// address is set, asks the remote configuration; when that fails (no answer within the start-up
// deadline, an HTTP error, or an answer that is not a configuration document) it takes the
// built-in text asset "config" one second of real time later. Without an address the built-in
// text is taken at once and nothing is fetched. The text is then handed, one frame apart, to the
// configuration record, the ad manager and the payment dispatcher; the start-up is marked finished
// and the lobby scene "Menu" is loaded.
//
// The address of the remote configuration is the environment variable ARENA_CONFIG_URL when it
// holds an https address. The request verifies the server's certificate and is given up after
// ARENA_CONFIG_TIMEOUT_MS milliseconds (kDefaultConfigTimeout), connection and answer together.
#include <chrono>
#include <string>

#include "engine/core/Component.h"

class FirstScene : public engine::Component {
 public:
  static constexpr const char* kConfigUrlVariable = "ARENA_CONFIG_URL";
  static constexpr const char* kConfigTimeoutVariable = "ARENA_CONFIG_TIMEOUT_MS";
  static constexpr std::chrono::milliseconds kDefaultConfigTimeout{3000};
  static constexpr const char* kBuiltInConfig = "config";
  static constexpr const char* kNextScene = "Menu";
  static constexpr float kFallbackWait = 1.f;

  // The address set; empty when none is (nothing is fetched then).
  static std::string ConfigUrl();
  // Whether the address is asked at all. Off, the built-in text is taken at once whatever is set
  // (the piloted runs turn it off: what they play follows from their seed alone).
  static inline bool askRemoteConfig = true;
  // How long the start-up waits for the remote configuration.
  static std::chrono::milliseconds ConfigTimeout();
  // The built-in configuration text; "{}" (the record's own values, logged) when it is missing or
  // is not a configuration document.
  static std::string BuiltInConfig();

  void Start() override;

 private:
  engine::Routine WaitWebRequest(std::string url);
  engine::Routine ApplyConfigRoutine(std::string text);
};
