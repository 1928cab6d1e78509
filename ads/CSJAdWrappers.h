#pragma once
// The six wrappers of the Pangle network ("CSJ"), all through the bridge class
// "com.qvx.csjsdk.CSJAdBridge": rewarded video, full-screen video, banner, interstitial, the newer
// interstitial and native. One template holds what they share; each class gives its codes, its
// bridge calls and the names of the callbacks the bridge sends it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ads/ADMgr.h"
#include "ads/AdSettings.h"
#include "ads/CADManager.h"

struct CSJTraits {
  AdSdkType type;
  AdStyle style;
  const AdSetting* appName;
  const AdSetting* slot;
  std::string_view load;
  bool loadWithTwo, loadWithUser;
  std::string_view show;
  bool showWithEmptyText;
  enum class Answer { Bool, BoolLogged, AlwaysTrue } answer;
  std::string_view cached;
  // Before a failed readiness query's message; empty: the object's name and "[HasCachedAll] error: ".
  std::string_view cachedError;
  std::string_view close;  // empty: no close call
  // Runs the base show step first, and logs a failed load or show under the object's name.
  bool guarded;
  bool requestsReward;
  std::string_view loadFailMessage;  // empty: the bridge's own message
  std::string_view showMessage, completeMessage;
  bool loadOkEvent;
};

template <typename T>
class CSJAdWrapper : public CADManager<T> {
 public:
  static constexpr std::string_view kBridgeClass = "com.qvx.csjsdk.CSJAdBridge";
  std::string appKey = AdSettings::kCSJAppKey.Value();
  std::optional<engine::AndroidJavaClass> bridge;

  CSJAdWrapper() { this->posId = T::kTraits.slot->Value(); }

  AdStyle ADStyle() const override { return T::kTraits.style; }
  AdSdkType SDKType() const override { return T::kTraits.type; }
  void SetAPPKEY(const std::string& text) override { appKey = text; }
  void SetPOSID(const std::string& text) override { this->posId = text; }
  void InitSDK() override { Bind(); }
  void ADLoad(const std::string& user, bool retry) override;
  bool ADShow() override;
  void ADClose() override;
  bool HasCached() override { return HasCachedAll(); }
  bool HasCachedAll() override;

 protected:
  // The common binding; false only when the activity could not be reached at all.
  bool Bind();
  ADMgr* Manager() const { return ADMgr::Instance(); }
  const std::string& Name() const { return this->gameObject().name(); }

  void LoadOk() {
    if (T::kTraits.loadOkEvent)
      if (ADMgr* m = Manager()) m->TriggerADLoadOk(T::kTraits.type, "ADVIDEO_LOAD_SUCCESS");
  }
  void LoadFail(const std::string& message) {
    if (ADMgr* m = Manager(); m && this->reportLoadFail)
      m->TriggerADLoadFail(T::kTraits.type, T::kTraits.loadFailMessage.empty() ? std::string_view(message)
                                                                               : T::kTraits.loadFailMessage);
  }
  void Shown() {
    if (ADMgr* m = Manager()) m->TriggerADShow(T::kTraits.type, T::kTraits.showMessage);
  }
  void Completed() {
    if (ADMgr* m = Manager()) m->TriggerADComplete(T::kTraits.type, T::kTraits.completeMessage);
    this->m_IsCompleted = true;
  }
  // A skipped ad was not watched to its end: the skip event, and no completion.
  void Skipped() {
    if (ADMgr* m = Manager()) m->TriggerADSkiped(T::kTraits.type, "ADVideoSkip");
  }
  void Closed();
  void Clicked() {}
};

class CSJRewardADMgr : public CSJAdWrapper<CSJRewardADMgr> {
 public:
  static constexpr std::string_view kPermissionKey = "CSJSDK";
  static const CSJTraits kTraits;
  static std::span<const AdCallback<CSJRewardADMgr>> Callbacks();
  void InitSDK() override;
  // Asks the bridge for the permissions; whether the request reached it.
  bool RequestPermission();
};

class CSJFullscreenADMgr : public CSJAdWrapper<CSJFullscreenADMgr> {
 public:
  static const CSJTraits kTraits;
  static std::span<const AdCallback<CSJFullscreenADMgr>> Callbacks();
};

class CSJBannerADMgr : public CSJAdWrapper<CSJBannerADMgr> {
 public:
  static const CSJTraits kTraits;
  static std::span<const AdCallback<CSJBannerADMgr>> Callbacks();
  void BannerLoadFail(const std::string& message);
};

class CSJInterstitialADMgr : public CSJAdWrapper<CSJInterstitialADMgr> {
 public:
  static const CSJTraits kTraits;
  static std::span<const AdCallback<CSJInterstitialADMgr>> Callbacks();
};

class CSJNewInterstitialADMgr : public CSJAdWrapper<CSJNewInterstitialADMgr> {
 public:
  static const CSJTraits kTraits;
  static std::span<const AdCallback<CSJNewInterstitialADMgr>> Callbacks();
};

class CSJNativeADMgr : public CSJAdWrapper<CSJNativeADMgr> {
 public:
  static const CSJTraits kTraits;
  static std::span<const AdCallback<CSJNativeADMgr>> Callbacks();
  void NativeLoadFail(const std::string& message);
};

extern template class CSJAdWrapper<CSJRewardADMgr>;
extern template class CSJAdWrapper<CSJFullscreenADMgr>;
extern template class CSJAdWrapper<CSJBannerADMgr>;
extern template class CSJAdWrapper<CSJInterstitialADMgr>;
extern template class CSJAdWrapper<CSJNewInterstitialADMgr>;
extern template class CSJAdWrapper<CSJNativeADMgr>;
