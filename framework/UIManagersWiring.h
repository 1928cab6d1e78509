#pragma once
// The menu manager's links to the data layer (the gold offer's stored level, the currencies, the
// automatic ad's kind). Header-only on purpose: the framework library never calls the data layer
// itself; the executable and the tests that link the data layer include this and install it.
#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "framework/UIManagers.h"

inline void InstallMenuDataLinks() {
  UIManagers::Links& l = UIManagers::links();
  l.getBuyGoldsLevel = [] { return SaveManager::BuyGoldsLevel.Get(); };
  l.setBuyGoldsLevel = [](int32_t level) { SaveManager::BuyGoldsLevel.Set(level); };
  l.updateGolds = [](int32_t golds) { CurrentSettings::Instance()->UpdateGolds(golds); };
  l.autoAdKind = [] { return ClientStaticConfig::Instance().Enable60sAutoAD; };
}
