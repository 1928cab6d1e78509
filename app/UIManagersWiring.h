#pragma once
// The menu manager's links to the layers above it (the gold offer's stored level, the currencies,
// the automatic ad's kind, the ad show entry). Header-only, so that the tests that link those
// layers install the same links as the game.
#include "ads/AdShowService.h"
#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "framework/UIManagers.h"

// The menus show their ads through the ad module's one entry.
inline void InstallMenuAdLink() {
  UIManagers::links().showAd = [](int kind, UIManagers::Action completed, UIManagers::Action failed,
                                  UIManagers::Action shown) {
    return AdShowService::ShowAd(kind, std::move(completed), std::move(failed), std::move(shown));
  };
}

inline void InstallMenuDataLinks() {
  UIManagers::Links& l = UIManagers::links();
  l.getBuyGoldsLevel = [] { return SaveManager::BuyGoldsLevel.Get(); };
  l.setBuyGoldsLevel = [](int32_t level) { SaveManager::BuyGoldsLevel.Set(level); };
  l.updateGolds = [](int32_t golds) { CurrentSettings::Instance()->UpdateGolds(golds); };
  l.autoAdKind = [] { return ClientStaticConfig::Instance().Enable60sAutoAD; };
  InstallMenuAdLink();
}
