#pragma once
// The lobby's navigation bar (MenuNavigation), an overlay over the lobby: four tabs (store, lobby,
// equipment bag, activities) that push their menus, the stamina, diamond and gold counters kept up
// to date from the currency events, the stamina countdown, and the stamina and settings buttons.
// The highlighted tab follows the page shown under the bar: when a page is closed, the tab of the
// page below it (the lobby's, in the end) is highlighted again.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "framework/EventCenter.h"
#include "framework/MenuId.h"
#include "framework/UIMenuBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class UISelectButton;

class Navigation : public UIMenuBase {
 public:
  static constexpr int kStoreTab = 1, kLobbyTab = 2, kBagTab = 3, kActivitiesTab = 4, kInActivityTab = 5;
  // Stamina below this shows the countdown to the next point.
  static constexpr int32_t kStrengthCountdownBelow = 30;

  engine::Text* TxtStrength = nullptr;
  engine::Text* TxtDiamond = nullptr;
  engine::Text* TxtGolds = nullptr;
  engine::Text* TxtStrengthCD = nullptr;
  // Tab buttons in tab order: index i is tab i + 1.
  std::vector<UISelectButton*> MenuBtns;
  engine::GameObject* BtsParent = nullptr;
  engine::GameObject* BtnBack = nullptr;
  // The tab last chosen (0 before the first choice).
  int CurrentTab = 0;

  // The bar while one exists.
  static Navigation* ins() { return ins_.get(); }
  // The menu a tab pushes; None for a tab without one.
  static MenuId TabMenu(int tab);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Init() override;

  void OnClickBtns(int tab);
  void OnClickStrength();
  void OnClickSetting();
  void OnClickBack();

  // The three counters from the profile.
  void RefreshCurrencies();

 private:
  void OnCurrencyChanged(const MetaEventArg& argument);
  void ShowTabs(bool tabs);
  // Highlights the tab of the page at the top of the menu stack once that page changes.
  void FollowShownPage();

  int32_t shownCountdown_ = -1;
  engine::Ref<UIMenuBase> shownTop_;
  static inline engine::Ref<Navigation> ins_;
};
