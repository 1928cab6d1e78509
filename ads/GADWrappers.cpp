/*
 * Drives the Google ad formats behind the common load and show interface and turns the SDK's
 * callbacks into ad manager events. ADLoad picks its path by format at compile time: full-screen
 * ads go through LoadFullScreen and get their handlers from Subscribe, the banner view is created
 * when first shown, and TryShowNative fills widgets from a native ad. The flags isCached, loading_
 * and onScreen_ decide whether a load or show goes ahead. Callbacks hold an engine::Ref and test
 * it before use, since the wrapper may be gone when they run.
 */
#include "ads/GADWrappers.h"

#include "ads/ADMgr.h"
#include "ads/ADMgrListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace {
using Format = GoogleAd::Format;
// App open expiry times are both stamped and compared with this clock, so the two stay on one
// scale.
double Now() { return engine::Time::realtimeSinceStartup(); }

// The log texts of the three full-screen formats.
struct FullScreenTexts {
  std::string_view loadFailed, loaded, openFailed;
  bool errorLevel;
};
// Explicit instantiation compiles the full-screen methods for the banner and native classes as
// well, so this is evaluated for their formats too. The default case gives them a value, which the
// constexpr uses need in order to compile.
constexpr FullScreenTexts Texts(Format format) {
  switch (format) {
    case Format::Rewarded:
      return {"Rewarded ad failed to load an ad with error : ", "Rewarded ad loaded with response : ",
              "Rewarded ad failed to open full screen content with error : ", false};
    case Format::Interstitial:
      return {"InterstitialAd ad failed to load an ad with error : ", "InterstitialAd ad loaded with response : ",
              "InterstitialAd ad failed to open full screen content with error : ", false};
    default:
      return {"app open ad failed to load an ad with error : ", "App open ad loaded with response : ",
              "App open ad failed to open full screen content with error : ", true};
  }
}
}  // namespace

template <typename T>
void GADWrapper<T>::OnADShow() {
  this->DebugLine("OnADShow");
  if (ADMgr* m = ADMgr::Instance()) m->TriggerADShow(T::kTraits.type, "ADVIDEO_SHOW");
}

// Relies on OnADComplete having run earlier for the same ad. The close event precedes the reward
// request, and the flag is cleared so that one completion leads to one request.
template <typename T>
void GADWrapper<T>::OnADClose() {
  this->DebugLine("OnADClose");
  if (ADMgr* m = ADMgr::Instance()) m->TriggerADClose(T::kTraits.type, "ADVIDEO_CLOSE");
  if (this->m_IsCompleted) {
    ADMgrListener::RequestReward(T::kTraits.type);
    this->m_IsCompleted = false;
  }
}

// For a rewarded ad this runs from the reward callback given to Show, not from the close; the flag
// carries the result over to OnADClose.
template <typename T>
void GADWrapper<T>::OnADComplete() {
  this->DebugLine("OnADComplete");
  if (ADMgr* m = ADMgr::Instance()) m->TriggerADComplete(T::kTraits.type, "ADVideoComplete");
  this->m_IsCompleted = true;
}

// A skipped video was not watched to its end: the skip event, and no completion.
template <typename T>
void GADWrapper<T>::OnADVideoSkiped() {
  this->DebugLine("OnADVideoSkiped");
  if (ADMgr* m = ADMgr::Instance()) m->TriggerADSkiped(T::kTraits.type, "ADVideoSkip");
}

template <typename T>
void GADWrapper<T>::OnADClicked() {
  this->DebugLine("OnADClicked");
}

// isCached is set before the manager is told, so a listener that checks HasCached during the event
// already finds the ad ready.
template <typename T>
void GADWrapper<T>::OnADLoadOk() {
  isCached = true;
  if (T::kTraits.loadOkEvent)
    if (ADMgr* m = ADMgr::Instance()) m->TriggerADLoadOk(T::kTraits.type, "ADVIDEO_LOAD_SUCCESS");
  this->DebugLine("OnADLoadOk");
}

template <typename T>
void GADWrapper<T>::OnADLoadFail(const std::string& message) {
  if (ADMgr* m = ADMgr::Instance(); m && this->reportLoadFail) {
    // The banner's report joins the fixed text and the SDK's message; other formats report the
    // fixed text alone, and their message reaches the debug log below.
    if (T::kTraits.format == Format::Banner) m->TriggerADLoadFail(T::kTraits.type, fmt::format("{}{}", T::kTraits.loadFailText, message));
    else m->TriggerADLoadFail(T::kTraits.type, T::kTraits.loadFailText);
  }
  if (this->isDebug) engine::log::Info("{}", message);
}

// Destroy releases the SDK's side before the pointer is let go. isCached is not touched, so a
// caller that drops a cached ad has to clear it itself.
template <typename T>
void GADWrapper<T>::DropAd() {
  if (ad) ad->Destroy();
  ad.reset();
}

template <typename T>
void GADWrapper<T>::OnDestroy() {
  DropAd();
  CADManager<T>::OnDestroy();
}

template <typename T>
bool GADWrapper<T>::HasCached() {
  if (T::kTraits.format != Format::AppOpen || !ad) return isCached;
  return Now() < expireTime || isCached;
}

// The base step runs first and may use up the retry budget, in which case nothing is loaded. It
// also counts calls that LoadFullScreen then turns away.
template <typename T>
void GADWrapper<T>::ADLoad(const std::string& user, bool retry) {
  CADManager<T>::ADLoad(user, retry);
  if (!this->CanLoad()) return;
  constexpr Format format = T::kTraits.format;
  if constexpr (format == Format::Banner) {
    isCached = true;  // the banner loads when it is shown
  } else if constexpr (format == Format::Native) {
    // The old ad is marked as gone and destroyed before the request, so a failed load leaves no
    // native ad behind.
    isCached = false;
    DropAd();
    engine::log::Info("OnNativeAdLoaded  Loaded ID:{}", this->posId);
    engine::Ref<T> self(static_cast<T*>(this));
    StandInGoogleAds::Load(format, this->posId, [self](std::shared_ptr<GoogleAd> loaded, const GoogleAdError* error) {
      T* wrapper = self.get();
      if (!wrapper) return;
      if (error) {
        engine::log::Info("OnNativeAdLoaded  Loaded Fail!!");
        wrapper->OnADLoadFail(error->message);
        return;
      }
      engine::log::Info("OnNativeAdLoaded  Loaded Ok!!");
      // The ad is stored before OnADLoadOk, because that call marks it as cached and tells
      // listeners that it can be used.
      wrapper->ad = std::move(loaded);
      wrapper->OnADLoadOk();
    });
  } else {
    LoadFullScreen();
  }
}

// One load at a time, and none that would destroy the ad on screen: a load asked for then is the
// one the close starts.
template <typename T>
void GADWrapper<T>::LoadFullScreen() {
  if (loading_ || onScreen_) return;
  isCached = false;
  DropAd();
  // Raised before the request, so that even a callback arriving inside Load finds it set and its
  // clearing is not overwritten.
  loading_ = true;
  engine::Ref<T> self(static_cast<T*>(this));
  StandInGoogleAds::Load(T::kTraits.format, this->posId, [self](std::shared_ptr<GoogleAd> loaded, const GoogleAdError* error) {
    T* wrapper = self.get();
    if (!wrapper) return;
    // Cleared before the result is handled; otherwise a listener that answers the failure with a
    // new ADLoad would be turned away at the top of LoadFullScreen.
    wrapper->loading_ = false;
    constexpr FullScreenTexts texts = Texts(T::kTraits.format);
    // A callback with neither an error nor an ad is treated as a failure too, with the text "no
    // ad".
    if (error || !loaded) {
      const std::string message = error ? error->message : std::string("no ad");
      if (texts.errorLevel) engine::log::Error("{}{}", texts.loadFailed, message);
      else engine::log::Info("{}{}", texts.loadFailed, message);
      wrapper->OnADLoadFail(message);
      return;
    }
    wrapper->ad = std::move(loaded);
    if constexpr (T::kTraits.format == Format::AppOpen) {
      wrapper->OnADLoadOk();
      wrapper->expireTime = Now() + kAppOpenLifetimeSeconds;
      engine::log::Info("{}{} expires at {:.0f}", texts.loaded, wrapper->ad->ResponseInfo(), wrapper->expireTime);
    } else {
      engine::log::Info("{}{}", texts.loaded, wrapper->ad->ResponseInfo());
      wrapper->OnADLoadOk();
    }
    // The handlers belong to the ad object, not to the wrapper, so each newly loaded ad has to be
    // subscribed again.
    wrapper->Subscribe(*wrapper->ad);
  });
}

// A listener told of the close or failure may already have started a load, and the test keeps a
// second one from following it. Passing false for retry puts the budget back to retryMax, so this
// reload does not count as a retry.
template <typename T>
void GADWrapper<T>::ReloadItself() {
  if (!loading_ && !isCached) ADLoad(std::string(), false);
}

// An app open ad logs its opening, closing and clicks without telling the manager, while the other
// full-screen formats go through the OnAD methods. A failure to open is reported for all of them.
template <typename T>
void GADWrapper<T>::Subscribe(GoogleAd& loaded) {
  engine::Ref<T> self(static_cast<T*>(this));
  constexpr bool appOpen = T::kTraits.format == Format::AppOpen;
  loaded.onOpened = [self] {
    if (T* w = self.get()) {
      if (appOpen) engine::log::Info("App open ad full screen content opened.");
      else w->OnADShow();
    }
  };
  loaded.onClosed = [self] {
    T* w = self.get();
    if (!w) return;
    // Has to be cleared before the close event and the reload, since LoadFullScreen refuses to
    // work while an ad is on screen.
    w->onScreen_ = false;
    if (appOpen) engine::log::Info("App open ad full screen content closed.");
    else w->OnADClose();
    w->ReloadItself();
  };
  // The advert never came: a failure for whoever waits for it, then a fresh load.
  loaded.onFailedToOpen = [self](const GoogleAdError& error) {
    T* w = self.get();
    if (!w) return;
    // The ad did not open, so the mark set by ADShow is taken back first; without this the reload
    // below would be refused.
    w->onScreen_ = false;
    constexpr FullScreenTexts texts = Texts(T::kTraits.format);
    if (texts.errorLevel) engine::log::Error("{}{}", texts.openFailed, error.message);
    else engine::log::Info("{}{}", texts.openFailed, error.message);
    w->OnADLoadFail(error.message);
    w->ReloadItself();
  };
  loaded.onClicked = [self] {
    if (T* w = self.get()) {
      if (appOpen) engine::log::Info("App open ad was clicked.");
      else w->OnADClicked();
    }
  };
  if (appOpen) {
    // These two handlers only log and do not touch the wrapper, so they need no reference to it.
    loaded.onImpression = [] { engine::log::Info("App open ad recorded an impression."); };
    loaded.onPaid = [](int64_t value, const std::string& currency) {
      engine::log::Info("App open ad paid {} {}.", value, currency);
    };
  }
}

template <typename T>
bool GADWrapper<T>::ADShow() {
  constexpr Format format = T::kTraits.format;
  if constexpr (format == Format::Banner) {
    // The cast compiles only for the banner class; the `if constexpr` discards it for the other
    // formats.
    GADBanner& banner = static_cast<GADBanner&>(*this);
    if (!ad) banner.CreateBannerView();
    // The view is created once and reused, but every show requests an ad again. True means that
    // the request was made; the outcome comes through onLoaded or onLoadFailed.
    ad->LoadAd();
    return true;
  } else {
    if (!isCached) return false;
    isCached = false;
    if constexpr (format == Format::Native) return true;
    if (ad && ad->CanShowAd()) {
      // Set before Show, so that a load asked for while the ad opens cannot destroy it. onClosed
      // or onFailedToOpen clears it.
      onScreen_ = true;
      if constexpr (format == Format::Rewarded) {
        engine::Ref<T> self(static_cast<T*>(this));
        ad->Show([self](const GoogleReward& reward) {
          engine::log::Info("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, reward.amount);
          if (T* w = self.get()) w->OnADComplete();
        });
      } else {
        ad->Show();
      }
    }
    return true;
  }
}

// The template bodies are in this .cpp, so a new wrapper class needs its own line here to link.
template class GADWrapper<GADReward>;
template class GADWrapper<GADInterstitial>;
template class GADWrapper<GADSplash>;
template class GADWrapper<GADBanner>;
template class GADWrapper<GADNative>;

// Replaces an existing view, destroying it first, and attaches the handlers before anything is
// requested. It does not load an ad: the caller follows it with LoadAd, as ADShow does.
void GADBanner::CreateBannerView() {
  engine::log::Info("Creating banner view");
  if (ad) {
    engine::log::Info("Destroying banner view.");
    DropAd();
  }
  ad = StandInGoogleAds::CreateBannerView(posId);
  engine::Ref<GADBanner> self(this);
  ad->onLoaded = [self] {
    if (GADBanner* w = self.get()) w->OnADLoadOk();
  };
  ad->onLoadFailed = [self](const GoogleAdError& error) {
    // The code and message are joined without a separator: code 3 with "no fill" becomes "3no
    // fill", and OnADLoadFail puts the fixed text in front of that for the manager.
    if (GADBanner* w = self.get()) w->OnADLoadFail(fmt::format("{}{}", error.code, error.message));
  };
  ad->onPaid = [](int64_t value, const std::string& currency) {
    engine::log::Info("Banner view paid {} {}.", value, currency);
  };
  ad->onImpression = [self] {
    engine::log::Info("Banner view recorded an impression.");
    if (GADBanner* w = self.get()) w->OnADLoadOk();
  };
  ad->onClicked = [self] {
    engine::log::Info("Banner view was clicked.");
    if (GADBanner* w = self.get()) w->OnADClicked();
  };
  ad->onOpened = [self] {
    engine::log::Info("Banner view full screen content opened.");
    if (GADBanner* w = self.get()) w->OnADShow();
  };
  ad->onClosed = [self] {
    engine::log::Info("Banner view full screen content closed.");
    if (GADBanner* w = self.get()) w->OnADLoadFail("");
  };
}

// Places a loaded native ad once: the flag is spent on entry, so a second call answers false until
// another load succeeds. ADShow spends the same flag. Any widget may be null, and its content is
// then left out.
bool GADNative::TryShowNative(engine::UIImage* icon, engine::UIImage* mainImage, engine::UIImage* adChoices,
                              engine::Text* headline, engine::Text* advertiser, engine::Text* callToAction) {
  if (!isCached) return false;
  isCached = false;
  if (!ad) return false;
  // Builds a sprite over the full texture, so a 64 by 32 logo gets the rectangle 0, 0, 64, 32. The
  // texture is dereferenced here, so the caller has to test it first.
  const auto whole = [](const std::shared_ptr<engine::Texture>& texture) {
    return engine::Sprite::Create(texture,
                                  engine::Rect{0.f, 0.f, static_cast<float>(texture->width()),
                                               static_cast<float>(texture->height())},
                                  {0.f, 0.f});
  };
  if (icon && ad->icon) icon->SetSprite(engine::Sprite::FromTexture(ad->icon));
  if (adChoices && ad->adChoicesLogo) adChoices->SetSprite(whole(ad->adChoicesLogo));
  if (headline) headline->SetText(ad->headline);
  if (advertiser) advertiser->SetText(ad->advertiser);
  if (callToAction) callToAction->SetText(ad->callToAction);
  // An ad may bring several images; the first one is used, and the widget keeps its sprite when
  // there are none.
  if (mainImage && !ad->images.empty()) mainImage->SetSprite(engine::Sprite::FromTexture(ad->images.front()));
  const auto object = [](engine::Component* widget) -> const engine::GameObject* {
    return widget ? &widget->gameObject() : nullptr;
  };
  // Registration ties each asset to the scene object that displays it. A missing widget is passed
  // as a null object, while the adChoices entry is left out altogether when the ad has no such
  // logo.
  ad->Register("image", object(mainImage));
  ad->Register("icon", object(icon));
  if (ad->adChoicesLogo) ad->Register("adChoices", object(adChoices));
  ad->Register("headline", object(headline));
  ad->Register("callToAction", object(callToAction));
  ad->Register("advertiser", object(advertiser));
  return true;
}
