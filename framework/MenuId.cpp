/*
 * Maps a menu identifier to its name through a table indexed by the enum value, so the table must
 * keep the enum's order without gaps: MenuToast is 12 and its name stands at index 12.
 */
#include "framework/MenuId.h"

#include <array>

std::string_view MenuIdName(MenuId id) {
  static constexpr std::array<std::string_view, 35> kNames = {
      "MenuUI",           "MenuChoicePage",  "MenuNavigation", "MenuLevelUp",          "MenuSettings",
      "MenuPropLock",     "MenuWeChatRank",  "MenuRealName",   "MenuPassData",         "UIGameReward",
      "UIGamePlayerUI",   "MenuWeapon",      "MenuToast",      "UIWarehouse",          "MenuSelectProp",
      "MenuShop",         "MenuGetGoods",    "MenuPassLevelReward", "MenuPause",       "MenuGame",
      "MenuGameOver",     "MenuNewPlayerTask", "MenuDailyTask", "MenuGift",            "MenuAdTips",
      "MenuPropertyAddition", "MenuDialog",  "MenuSweep",      "MenuEquipBag",         "MenuActivities",
      "MenuActivityUI",   "UIEquipLvUpInfo", "MenuWeaponInfo", "MenuBuyStrength", "MenuCardList",
  };
  if (id == MenuId::None) return "None";
  // Value 35 is past the last entry and gives an empty name, which
  // MenuTemplateReaders::MenuIdFromName uses as the end of its scan.
  const int i = static_cast<int>(id);
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::string_view{};
}
