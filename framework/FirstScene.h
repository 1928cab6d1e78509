#pragma once
// The configuration scene's script. On its first frame it sets the frame rate to 60 and asks the
// remote configuration; when that fails (no answer, an HTTP error, or an answer that is not a
// configuration document) it takes the built-in text asset "config" one second of real time later.
// The text is then handed, one frame apart, to the configuration record, the ad manager and the
// payment dispatcher; the start-up is marked finished and the lobby scene "Menu" is loaded.
//
// The address of the remote configuration is the environment variable ARENA_CONFIG_URL when it
// holds an https address, else kDefaultConfigUrl. The request verifies the server's certificate.
#include <string>

#include "engine/core/Component.h"

class FirstScene : public engine::Component {
 public:
  static constexpr const char* kConfigUrlVariable = "ARENA_CONFIG_URL";
  static constexpr const char* kDefaultConfigUrl = "https://static.arena.example/googleconfigbackpack.json";
  static constexpr const char* kBuiltInConfig = "config";
  static constexpr const char* kNextScene = "Menu";
  static constexpr float kFallbackWait = 1.f;

  static std::string ConfigUrl();
  // The built-in configuration text; "{}" (the record's own values, logged) when it is missing or
  // is not a configuration document.
  static std::string BuiltInConfig();

  void Start() override;

 private:
  engine::Routine WaitWebRequest(std::string url);
  engine::Routine ApplyConfigRoutine(std::string text);
};
