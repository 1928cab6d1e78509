#pragma once
// The ad-network registry: built once per process from the configuration text (one wrapper per
// wrapper-class key, in document order), it loads a first ad from each, reloads after a watched
// ad closes and after every failed load, answers readiness by type and kind, shows by type and
// kind, and carries the wrappers' seven events to the show facade and the listener.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IADManager.h"
#include "engine/core/Event.h"
#include "framework/SingletonComponent.h"

struct AdNetworkEntry {
  IADManager* Manager = nullptr;
};

class ADMgr : public SingletonComponent<ADMgr> {
 public:
  using AdEvent = engine::Event<AdSdkType, std::string_view>;
  static constexpr std::string_view DEFAULT_USER = "UUID";

  AdEvent OnADLoadOk, OnADLoadFail, OnADShow, OnADClose, OnADComplete, OnADClicked, OnADSkiped;
  std::vector<int32_t> loadOrder;

  void Start() override;

  // Builds the registry from the text the first time it succeeds; later calls do nothing.
  void InitSDK(const std::string& text);
  // False for an empty text and for a text that is not a JSON object (logged).
  bool InitSDKByJsonConfig(const std::string& text);
  void LoadADAutoAll();
  void LoadAD(int32_t type, std::string_view user, bool retry);
  void LoadAD(AdSdkType type, std::string_view user, bool retry) { LoadAD(static_cast<int32_t>(type), user, retry); }
  void ADLoad(int32_t type);
  void LoadADMultiply();
  void LoadADBySDKType(int32_t type);

  bool HasCahced(int32_t type, int32_t style);
  bool HasCached(int32_t style);
  bool HasCachedByStyle(int32_t style);
  const AdNetworkEntry* FindEntryByStyle(int32_t type, int32_t style);
  bool ShowADByADType(int32_t type);
  void ShowByStyle(int32_t style);
  void ADForceClose(int32_t type);
  static bool IsConfigAD();
  static bool Inited();

  void TriggerADLoadOk(AdSdkType type, std::string_view message) { OnADLoadOk.Invoke(type, message); }
  void TriggerADLoadFail(AdSdkType type, std::string_view message) { OnADLoadFail.Invoke(type, message); }
  void TriggerADShow(AdSdkType type, std::string_view message) { OnADShow.Invoke(type, message); }
  void TriggerADClose(AdSdkType type, std::string_view message) { OnADClose.Invoke(type, message); }
  void TriggerADComplete(AdSdkType type, std::string_view message) { OnADComplete.Invoke(type, message); }
  void TriggerADClicked(AdSdkType type, std::string_view message) { OnADClicked.Invoke(type, message); }
  void TriggerADSkiped(AdSdkType type, std::string_view message) { OnADSkiped.Invoke(type, message); }

  // The registered wrapper of a type, or null.
  static IADManager* Registered(int32_t type);
  // Process-wide state back to "not configured", as at a fresh start of the game.
  static void ResetRegistry();

 private:
  void OnCompleteReload(AdSdkType type, std::string_view message);
  void OnCloseReload(AdSdkType type, std::string_view message);
  void OnLoadFailReload(AdSdkType type, std::string_view message);
  void RunStyleRequest(int32_t style, bool first);
  // Types whose completed ad waits for its close before the reload.
  std::vector<int32_t> awaitingClose_;
};
