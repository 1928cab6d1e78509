#pragma once
// The one entry for showing an ad of a kind (1 banner, 2 full screen, 3 rewarded, 4 interstitial,
// 5 splash, 6 native) with completion, failure and show actions. The ad module installs the
// implementation at start-up; until then no ad is shown and no action runs.
#include <functional>
#include <utility>

class AdShowService {
 public:
  using Action = std::function<void()>;
  using Implementation = std::function<bool(int kind, Action completed, Action failed, Action shown)>;

  // Whether an ad of that kind is being shown; false for any other kind.
  static bool ShowAd(int kind, Action completed, Action failed, Action shown) {
    if (kind < 1 || kind > 6 || !implementation()) return false;
    return implementation()(kind, std::move(completed), std::move(failed), std::move(shown));
  }
  static void Install(Implementation impl) { implementation() = std::move(impl); }
  static bool Installed() { return static_cast<bool>(implementation()); }

 private:
  static Implementation& implementation() {
    static Implementation impl;
    return impl;
  }
};
