/*
 * Decides whether a daily gift is offered and shows it in a popup. RollDaily gives the caller a
 * configuration or null, and the caller passes the configuration to Open, whose callback grants
 * the goods.
 */
#include "meta/GiftOffer.h"

#include "data/GameData.h"
#include "data/RandomSource.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "framework/UIManagers.h"
#include "meta/UIMenuGift.h"

const GiftConfig* GiftOffer::RollDaily(const IntPref& dayFlag, int giftId) {
  if (dayFlag.Get() != 0) return nullptr;
  const GiftConfig* gift = SaveManager::GetGiftConfig(giftId);
  if (!gift) {
    engine::log::Warn("No gift offer {} in the configuration; nothing is offered", giftId);
    return nullptr;
  }
  const GameData* data = GameData::Instance();
  if (!data) {
    engine::log::Error("gift offer {}: no game database to draw from; nothing is offered", giftId);
    return nullptr;
  }
  // A lost draw leaves the flag unset, so a later call can draw again.
  if (data->random().Range(0, 100) > gift->Rate) return nullptr;
  // Set after every check has passed, so a missing gift or database does not use up the day.
  dayFlag.Set(1);
  return gift;
}

void GiftOffer::Open(const GiftConfig& config, int value) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("gift offer {}: no menu manager; nothing is shown", config.Id);
    return;
  }
  // Configuration and value are captured by copy, so the callback does not depend on the caller's
  // reference.
  menus->AddOverlayMenu<UIMenuGift>(MenuId::MenuGift, [config, value](UIMenuGift* menu) {
    if (!menu) return;
    menu->SetTypeId(config, [value](int result, const GiftConfig& shown) {
      // Any result other than 1 grants nothing.
      if (result != 1) return;
      const GiftConfig* accepted = SaveManager::GetGiftConfig(shown.Id);
      if (!accepted) {
        engine::log::Warn("gift offer {}: the configuration is gone; nothing is granted", shown.Id);
        return;
      }
      if (SaveManager* saves = SaveManager::Instance()) saves->AddGiftGoods(*accepted, value);
    }, value);
  });
}
