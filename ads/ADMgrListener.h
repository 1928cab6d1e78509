#pragma once
// The ad manager's companion: logs every ad event, tells the event centre when a banner shows or
// closes, runs the second pass of a show-by-kind request one second later, and paces the queue of
// reward requests (one leaves every 0.7 s of real time; nothing grants from it).
#include <deque>
#include <functional>
#include <string_view>

#include "ads/AdTypes.h"
#include "framework/SingletonComponent.h"

class ADMgrListener : public SingletonComponent<ADMgrListener> {
 public:
  std::deque<AdSdkType> rewardQueue;
  double rewardQueueTime = 0.0;
  static inline double styleRequestTime = 0.0;
  static inline std::function<void(bool)> pendingStyleRequest;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Register(std::function<void(bool)> request);
  static void Clear();
  // From the close callbacks of the wrappers that request rewards.
  static void RequestReward(AdSdkType type);
  static bool IsBannerType(AdSdkType type);

  void OnADClicked(AdSdkType type, std::string_view message);
  void OnADClose(AdSdkType type, std::string_view message);
  void OnADComplete(AdSdkType type, std::string_view message);
  void OnADLoadFail(AdSdkType type, std::string_view message);
  void OnADLoadOk(AdSdkType type, std::string_view message);
  void OnADShow(AdSdkType type, std::string_view message);
  void OnADSkiped(AdSdkType type, std::string_view message);

 private:
  bool subscribed_ = false;
  void Subscribe(bool add);
};
