#pragma once
// The contract through which the ad manager and the show facade drive an ad wrapper.
#include <string>

#include "ads/AdTypes.h"

class IADManager {
 public:
  virtual ~IADManager() = default;
  virtual void SetAPPKEY(const std::string& text) = 0;
  virtual void SetPOSID(const std::string& text) = 0;
  virtual AdStyle ADStyle() const = 0;
  virtual AdSdkType SDKType() const = 0;
  // Binds the network's SDK.
  virtual void InitSDK() = 0;
  // Requests an ad for `user`; `retry` for a load that answers a failed one.
  virtual void ADLoad(const std::string& user, bool retry) = 0;
  // Whether the show was handed to the SDK.
  virtual bool ADShow() = 0;
  // Closes a showing ad (banners).
  virtual void ADClose() = 0;
  // An ad is loaded and ready.
  virtual bool HasCached() = 0;
  // Whether the network reports the close of an ad it showed (the reload after a completion
  // waits for it).
  virtual bool ReportsClose() const { return true; }
  // The wrapper's scene object is alive.
  virtual bool Alive() const = 0;
};
