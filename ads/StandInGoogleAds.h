#pragma once
// An in-process stand-in for the Google Mobile Ads plug-in, for builds without it: its
// initialisation, the loads of rewarded, interstitial, app-open and native ads for an ad unit, the
// banner view, and the ads' events. It follows the script of the installed stand-in network (fill,
// latency, length, what the viewer does) and is driven by the same object each frame, so every
// answer and event comes on the main thread in a later frame, never inside the call that caused it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

struct GoogleAdError {
  int32_t code = 0;
  std::string message;
};

struct GoogleReward {
  std::string type;
  double amount = 0.0;
};

// One ad of the plug-in: a loaded full-screen or native ad, or a banner view.
class GoogleAd : public std::enable_shared_from_this<GoogleAd> {
 public:
  enum class Format { Rewarded, Interstitial, AppOpen, Banner, Native };
  GoogleAd(Format format, std::string unitId) : format(format), unitId(std::move(unitId)) {}

  const Format format;
  const std::string unitId;
  // The ad's events (full screen: opened, closed, failed to open, clicked, impression, paid; the
  // banner view also loaded and failed to load).
  std::function<void()> onOpened, onClosed, onClicked, onImpression, onLoaded;
  std::function<void(const GoogleAdError&)> onFailedToOpen, onLoadFailed;
  std::function<void(int64_t value, const std::string& currency)> onPaid;

  // The native ad's assets; the ad-choices logo may be missing.
  std::shared_ptr<engine::Texture> icon, adChoicesLogo;
  std::vector<std::shared_ptr<engine::Texture>> images;
  std::string headline, callToAction, advertiser;
  // The widgets' objects registered with the native ad, as "asset:object name".
  std::vector<std::string> registered;

  bool CanShowAd() const;
  // Full-screen ads; the rewarded one calls `onReward` when the viewer earned it.
  void Show(std::function<void(const GoogleReward&)> onReward = {});
  // The banner view: loads a new request into the view, which shows what it gets.
  void LoadAd();
  void Destroy();
  bool Destroyed() const { return destroyed_; }
  bool OnScreen() const { return onScreen_; }
  std::string ResponseInfo() const;
  void Register(std::string_view asset, const engine::GameObject* object);

 private:
  friend class StandInGoogleAds;
  bool destroyed_ = false, shown_ = false, onScreen_ = false;
  double endsAt_ = 0.0, skipAt_ = 0.0;
  std::function<void(const GoogleReward&)> onReward_;
};

class StandInGoogleAds {
 public:
  using Loaded = std::function<void(std::shared_ptr<GoogleAd> ad, const GoogleAdError* error)>;

  // The plug-in's initialisation: `done` runs in a later frame with the adapters' status text.
  // The channel dispatcher calls it once at start-up.
  static void Initialize(std::function<void(const std::string& status)> done);
  static bool Initialized();
  // Loads an ad of a full-screen or native format for the ad unit; `done` runs once, later.
  static void Load(GoogleAd::Format format, const std::string& unitId, Loaded done);
  // A banner view for the ad unit, at the top of the screen; it loads on `LoadAd`.
  static std::shared_ptr<GoogleAd> CreateBannerView(const std::string& unitId);

  // A full-screen ad is on screen, its seconds left, and the close button.
  static bool Showing();
  static double SecondsLeft();
  static void CloseShowing();
  // Runs from the stand-in network's driver each frame with the real time.
  static void Tick(double now);
  static void Reset();

  // Tests: native ads come with an ad-choices logo; the viewer opens and closes the banner's
  // full-screen content; the ad units of the loads, in call order.
  static inline bool nativeAdChoices = true;
  static void OpenBannerContent();
  static void CloseBannerContent();
  static std::vector<std::string>& Loads();
};
