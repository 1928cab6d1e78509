#pragma once
// Menu identifiers. The name of a value followed by ".prefab" is the address of the menu's
// template ("MenuToast" -> "MenuToast.prefab").
#include <string_view>

enum class MenuId : int {
  None = -1,
  MenuUI = 0,
  MenuChoicePage = 1,
  MenuNavigation = 2,
  MenuLevelUp = 3,
  MenuSettings = 4,
  MenuPropLock = 5,
  MenuWeChatRank = 6,
  MenuRealName = 7,
  MenuPassData = 8,
  UIGameReward = 9,
  UIGamePlayerUI = 10,
  MenuWeapon = 11,
  MenuToast = 12,
  UIWarehouse = 13,
  MenuSelectProp = 14,
  MenuShop = 15,
  MenuGetGoods = 16,
  MenuPassLevelReward = 17,
  MenuPause = 18,
  MenuGame = 19,
  MenuGameOver = 20,
  MenuNewPlayerTask = 21,
  MenuDailyTask = 22,
  MenuGift = 23,
  MenuAdTips = 24,
  MenuPropertyAddition = 25,
  MenuDialog = 26,
  MenuSweep = 27,
  MenuEquipBag = 28,
  MenuActivities = 29,
  MenuActivityUI = 30,
  UIEquipLvUpInfo = 31,
  MenuWeaponInfo = 32,
  MenuBuyStrength = 33,
  MenuCardList = 34,
};

// The value's name ("MenuToast", "None"); empty for a value outside the list.
std::string_view MenuIdName(MenuId id);
