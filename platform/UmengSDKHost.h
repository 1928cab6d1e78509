#pragma once
// Umeng's host: starts the SDK once per host with the channel "App_Android" and its log output
// off, survives scene changes, and reports "scene_Splash" when it starts. A later host replaces
// the earlier one and starts the SDK again. Its static operations do nothing until a host has
// started the SDK.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UmengSDKHost : public engine::Component {
 public:
  static constexpr const char* kObjectName = "UmengSDKHost";

  static UmengSDKHost* ins() { return ins_.get(); }
  // A host exists and has started the SDK.
  static bool Ready() { return ins() && ins()->hasRun(); }

  UmengSDKHost();
  void Awake() override;
  void Start() override;
  void Run();
  bool hasRun() const { return hasRun_; }

  static void Event(std::string_view name, std::string_view label);
  static void Event(std::string_view name);
  static void StartLevel(std::string_view level);
  static void FinishLevel(std::string_view level);
  static void FailLevel(std::string_view level);
  static void UseItem(std::string_view item, int32_t amount, double price);
  static void SetUserLevel(int32_t level);
  static void RecordCdKeyFirst();
  static void RecordCdKeyMulti();
  static void StartLevel(int32_t) {}
  static void EndLevel(int32_t) {}

  std::string appKey;

 private:
  static void SetPlayerLevel(int32_t level);
  static void Level(const char* call, std::string_view level);

  static inline engine::Ref<UmengSDKHost> ins_;
  bool hasRun_ = false;
};
