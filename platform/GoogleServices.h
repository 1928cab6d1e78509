#pragma once
// The Google services the Google channel starts: Firebase's dependency check and the Google
// Mobile Ads plug-in's initialisation. Each answers in a later frame on the main thread.
//
// The ads plug-in belongs to the ad layer: app/ installs `initializeMobileAds` with its
// initialisation. Without it, a stand-in completes the initialisation in a later frame.
// Firebase is played by a stand-in whose answer tests script.
#include <functional>

class GoogleServices {
 public:
  // Firebase's DependencyStatus: 0 available, anything else a failure.
  static constexpr int kAvailable = 0;

  static void CheckAndFixDependencies(std::function<void(int status)> done);
  static void InitializeMobileAds(std::function<void()> done);

  // Installed by app/: the ad plug-in's initialisation, calling `done` when it completes.
  static inline std::function<void(std::function<void()> done)> initializeMobileAds;
  // The status the stand-in dependency check answers.
  static inline int dependencyStatus = kAvailable;
};
