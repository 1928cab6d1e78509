#pragma once
// The lobby's navigation bar (MenuNavigation), an overlay over the lobby: four tabs (store, lobby,
// equipment bag, activities) that push their menus, with red points on the first three; the
// stamina, diamond and gold counters kept up to date from the currency events, each with a short
// gain effect; the stamina countdown; the stamina, settings, store, rebuild and start buttons.
// The highlighted tab follows the page shown under the bar: when a page is closed, the tab of the
// page below it (the lobby's, in the end) is highlighted again.
#include <array>
#include <cstdint>
#include <functional>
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
  // The rebuild costs this much gold and opens the rebuild tutorial.
  static constexpr int32_t kRebuildGolds = 25000;
  // A gain effect shows this long after the last gain (real time).
  static constexpr float kEffectSeconds = 3.f;
  // Where the store's content is scrolled to by the gold and the diamond counters.
  static constexpr float kShopGoldsPos = 1000.f, kShopTopPos = 0.f;
  enum RedPoint : size_t { kShopRedPoint = 0, kBattleRedPoint = 1, kBagRedPoint = 2, kRedPointCount = 3 };
  enum Effect : size_t { kGoldEffect = 0, kGemEffect = 1, kStrengthEffect = 2, kEffectCount = 3 };

  engine::Text* TxtStrength = nullptr;
  engine::Text* TxtDiamond = nullptr;
  engine::Text* TxtGolds = nullptr;
  engine::Text* TxtStrengthCD = nullptr;
  // Tab buttons in tab order: index i is tab i + 1.
  std::vector<UISelectButton*> MenuBtns;
  // By RedPoint; an entry the template lacks stays null.
  std::array<engine::GameObject*, kRedPointCount> RedPoints{};
  // By Effect: GetGoldEffect, GetGemEffect, GetStrengthEffect.
  std::array<engine::GameObject*, kEffectCount> GainEffects{};
  engine::GameObject* BtsParent = nullptr;
  engine::GameObject* BtnBack = nullptr;
  // The bar's Start and Rebuild buttons: shown while the lobby page is the page on top, hidden over
  // every other page (they would cover its controls).
  std::vector<engine::GameObject*> LobbyBtns;
  // The tab last chosen (0 before the first choice).
  int CurrentTab = 0;

  // Installed by the store: scrolls the store's content to a position (MenuShop::SetContentPos).
  // Unset: the store opens where it was.
  static inline std::function<void(UIMenuBase& shop, float posH)> setShopContentPos;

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
  // The store tab, its content scrolled to `posH`.
  void OpenShopAt(float posH);
  void OnClickGoldsAd() { OpenShopAt(kShopGoldsPos); }
  void OnClickAd() { OpenShopAt(kShopTopPos); }
  void OnClickStrength();
  void OnClickSetting();
  void OnClickBack();
  void OnClickGameStart() { GameStart(); }
  // kRebuildGolds gold for the rebuild tutorial; without them a tip and nothing spent.
  void OnClickRebuild();

  // The run launched from the bar: the lobby page's own start, with all its gates (level lock,
  // weapons deployed, stamina). Whether the start went ahead.
  bool GameStart();

  // The three counters from the profile.
  void RefreshCurrencies();
  // Shop: a free gold or gem box of the store not taken today. Lobby: a round reward of an open
  // difficulty ready to claim. Bag: a tier-1 weapon whose next upgrade the gold and its fragments pay.
  void ChangeShopRedPoint();
  void ChangeBattleRedPoint();
  void ChangeBagRedPoint();
  void RefreshRedPoints();
  static bool ShopRedPointShown();
  static bool BattleRedPointShown();
  static bool BagRedPointShown();

  // Shows the effect and hides it kEffectSeconds later; a gain while it shows starts that again.
  void PlayGainEffect(Effect effect);
  bool EffectShown(Effect effect) const;

 private:
  void OnDiamondChanged(const MetaEventArg& argument);
  void OnGoldChanged(const MetaEventArg& argument);
  void OnStrengthChanged(const MetaEventArg& argument);
  void ShowTabs(bool tabs);
  void ShowStrength();
  void HideEffects();
  // Highlights the tab of the page at the top of the menu stack once that page changes, and shows
  // the lobby's buttons over the lobby page only.
  void FollowShownPage();

  int32_t shownCountdown_ = -1;
  std::array<float, kEffectCount> effectLeft_{};
  engine::Ref<UIMenuBase> shownTop_;
  static inline engine::Ref<Navigation> ins_;
};
