#pragma once
// The implementation behind AdShowService: the throttles of the kinds, the walk down a kind's
// order list (a network that is not ready is asked to load and the next one is tried; the first
// that shows ends the walk), the one pending request and its callbacks, the counting of watched
// rewarded ads and one analytics event per ad event.
//
// A request handed to a network belongs to that network's type: only that type's events end it.
// It ends in exactly one callback: its completion grants once; a close, a skip followed by a
// close, or a failure before it completed runs the failure callback once. A refused request runs
// nothing and leaves the pending one in place.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ads/AdShowService.h"
#include "ads/AdTypes.h"

class AdShowFacade {
 public:
  using Action = AdShowService::Action;
  // What the facade needs of the layers above: the count of a watched rewarded ad
  // (RunEvents::CountRewardWatch).
  struct Links {
    std::function<void()> countRewardWatch;
  };
  static Links& links();

  // Behind the entry, with the throttles' clocks starting now.
  static void Install();
  // Subscribes the handlers to the ad manager's events, once per process.
  static void Init();

  static bool ShowAd(int kind, Action completed, Action failed, Action shown);
  static bool CanShow(int kind);
  static void SetDone(int flag);
  // Unix seconds followed by min to max - 1 random letters.
  static std::string MakeRandomId(int min, int max);

  static bool IsRewardType(AdSdkType type);
  static bool IsBannerType(AdSdkType type);
  static bool IsInterstitialType(AdSdkType type);
  // "ev_" + category + the type's name + "_" + action; none for the GAD types and the types of no category.
  static std::string EventName(AdSdkType type, std::string_view action);
  static void ReportEvent(AdSdkType type, std::string_view action);

  static void OnAdComplete(AdSdkType type, std::string_view message);
  static void OnAdClose(AdSdkType type, std::string_view message);
  static void OnAdClicked(AdSdkType type, std::string_view message);
  static void OnAdSkipped(AdSdkType type, std::string_view message);
  static void OnAdShown(AdSdkType type, std::string_view message);
  static void OnAdLoadFailed(AdSdkType type, std::string_view message);
  static void OnAdLoaded(AdSdkType type, std::string_view message);

  // The type that owns the pending request; None when there is none.
  static AdSdkType PendingOwner();
  // A rewarded request is with its network and has not ended yet.
  static bool RewardPending() { return IsRewardType(PendingOwner()); }
  // The facade's state back to its start, as at Install (tests).
  static void ResetForTests();
};
