/*
 * Keeps the lobby's bar in step with the save and with the page on top. Currency events rewrite
 * the labels and start gain effects, while Update polls for what has no event here: the top menu,
 * the effect timers and the strength countdown. CurrentTab ties the tab code together: a click
 * sets it and pushes the page, and FollowShownPage corrects it when the top page changed by
 * another route.
 */
#include "meta/Navigation.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <variant>

#include "ads/AdShowService.h"
#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/PrefKey.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/GameUtils.h"
#include "framework/TeachDialogType.h"
#include "framework/ToastKind.h"
#include "framework/UIManagers.h"
#include "framework/UISelectButton.h"
#include "meta/LobbyRewards.h"
#include "meta/UIChoicePage.h"
#include "meta/WeaponUpgrade.h"

namespace {

constexpr int kNormal = 0, kSelected = 1;
// The lobby page's round rewards per difficulty, and the state of one ready to claim.
constexpr const char* kRebuildTip = "Txt_TowerGameUI_RecTip";
constexpr float kRebuildTipSeconds = 3.f;

// Both overloads accept null, so a widget that is not bound is skipped and callers need no test of
// their own.
void Show(engine::Text* text, int32_t value) {
  if (text) text->SetText(std::to_string(value));
}

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}


}  // namespace

// A tab without a page here gives None, and OnClickBtns then pushes nothing but still updates the
// bar.
MenuId Navigation::TabMenu(int tab) {
  switch (tab) {
    case kStoreTab: return MenuId::MenuShop;
    case kLobbyTab: return MenuId::MenuChoicePage;
    case kBagTab: return MenuId::MenuEquipBag;
    case kActivitiesTab: return MenuId::MenuActivities;
    default: return MenuId::None;
  }
}

void Navigation::Awake() { ins_ = this; }

void Navigation::OnEnable() {
  EventCenter::AddListener<MetaEventArg>(MetaEventType::ChangeDiamond,
                                         EventCallback<MetaEventArg>::Bind<&Navigation::OnDiamondChanged>(this));
  EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeRedPoint,
                                         EventCallback<MetaEventArg>::Bind<&Navigation::OnDiamondChanged>(this));
  EventCenter::AddListener<MetaEventArg>(MetaEventType::ChangeGolds,
                                         EventCallback<MetaEventArg>::Bind<&Navigation::OnGoldChanged>(this));
  EventCenter::AddListener<MetaEventArg>(MetaEventType::ChangeStrength,
                                         EventCallback<MetaEventArg>::Bind<&Navigation::OnStrengthChanged>(this));
}

void Navigation::OnDisable() {
  // The pairs below must mirror those in OnEnable; one left out would keep calling into a disabled
  // bar. An event type with no listeners left is skipped.
  const auto remove = [this](MetaEventType type, EventCallback<MetaEventArg> callback) {
    if (EventCenter::HasListeners(type)) EventCenter::RemoveListener<MetaEventArg>(type, callback);
  };
  remove(MetaEventType::ChangeDiamond, EventCallback<MetaEventArg>::Bind<&Navigation::OnDiamondChanged>(this));
  remove(MetaEventType::UpgradeRedPoint, EventCallback<MetaEventArg>::Bind<&Navigation::OnDiamondChanged>(this));
  remove(MetaEventType::ChangeGolds, EventCallback<MetaEventArg>::Bind<&Navigation::OnGoldChanged>(this));
  remove(MetaEventType::ChangeStrength, EventCallback<MetaEventArg>::Bind<&Navigation::OnStrengthChanged>(this));
}

void Navigation::Init() {
  UIMenuBase::Init();
  RefreshCurrencies();
  HideEffects();
  // Goes through the normal click path, which does nothing when CurrentTab already holds the lobby
  // tab.
  OnClickBtns(kLobbyTab);
  RefreshRedPoints();
}

void Navigation::RefreshCurrencies() {
  const PlayerSave& save = SaveManager::Instance()->state;
  Show(TxtDiamond, save.DiamondNumber);
  Show(TxtGolds, save.GoldsNumber);
  ShowStrength();
}

void Navigation::ShowStrength() {
  const int32_t points = SaveManager::Instance()->state.StrengthNumber;
  Show(TxtStrength, points);
  // Only the visibility is decided here; Update writes the countdown's text.
  if (TxtStrengthCD) TxtStrengthCD->gameObject().SetActive(points < kStrengthCountdownBelow);
}

void Navigation::OnDiamondChanged(const MetaEventArg& argument) {
  Show(TxtDiamond, SaveManager::Instance()->state.DiamondNumber);
  // The event's value only decides the effect, while the label is taken from the save. A delta of
  // -50, or an argument that is not an int, changes the label without an effect.
  if (const int* delta = std::get_if<int>(&argument); delta && *delta >= 1) PlayGainEffect(kGemEffect);
}

void Navigation::OnGoldChanged(const MetaEventArg& argument) {
  Show(TxtGolds, SaveManager::Instance()->state.GoldsNumber);
  if (const int* delta = std::get_if<int>(&argument); delta && *delta > 0) PlayGainEffect(kGoldEffect);
  // Upgrade costs are partly gold, so any change of gold can turn the bag's red point on or off.
  ChangeBagRedPoint();
}

void Navigation::OnStrengthChanged(const MetaEventArg& argument) {
  ShowStrength();
  // This event carries a bool for "gained" instead of an amount, so an int argument would play
  // nothing.
  if (const bool* gained = std::get_if<bool>(&argument); gained && *gained) PlayGainEffect(kStrengthEffect);
}

// A second gain while the effect is showing restarts its time; the times do not add up.
void Navigation::PlayGainEffect(Effect effect) {
  Show(GainEffects[effect], true);
  effectLeft_[effect] = kEffectSeconds;
}

bool Navigation::EffectShown(Effect effect) const { return GainEffects[effect] && GainEffects[effect]->activeSelf(); }

void Navigation::HideEffects() {
  for (size_t i = 0; i < kEffectCount; ++i) {
    effectLeft_[i] = 0.f;
    Show(GainEffects[i], false);
  }
}

void Navigation::Update() {
  FollowShownPage();
  // Unscaled time lets the effects run out even while the game's time scale is 0.
  const float step = engine::Time::unscaledDeltaTime();
  for (size_t i = 0; i < kEffectCount; ++i) {
    // A timer at 0 or below is idle, so the object is hidden once, in the frame where its time
    // runs out.
    if (effectLeft_[i] <= 0.f) continue;
    effectLeft_[i] -= step;
    if (effectLeft_[i] <= 0.f) Show(GainEffects[i], false);
  }
  if (!TxtStrengthCD) return;
  const int32_t seconds = SaveManager::Instance()->StrengthCD;
  // The text is formatted only when the second changes. Below 1 the last text stays. 125 seconds
  // gives 02:05, and minutes are not split into hours, so 3600 gives 60:00.
  if (seconds < 1 || seconds == shownCountdown_) return;
  shownCountdown_ = seconds;
  TxtStrengthCD->SetText(fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
}

void Navigation::OnClickBtns(int tab) {
  if (tab == CurrentTab) return;
  // Set before the push, so that FollowShownPage finds the tab already matching when the new page
  // comes to the top.
  CurrentTab = tab;
  if (const MenuId menu = TabMenu(tab); menu != MenuId::None)
    if (UIManagers* menus = UIManagers::Instance()) menus->PushMenu<UIMenuBase>(menu);
  ShowTabs(tab != kInActivityTab);
}

// Unlike OnClickBtns this has no test for the current tab, so it also moves the shop to the
// position when the shop tab is already selected. Without the setShopContentPos hook the shop is
// still pushed, at whatever position it has.
void Navigation::OpenShopAt(float posH) {
  CurrentTab = kStoreTab;
  if (UIManagers* menus = UIManagers::Instance()) {
    menus->PushMenu<UIMenuBase>(MenuId::MenuShop, [posH](UIMenuBase* shop) {
      if (shop && setShopContentPos) setShopContentPos(*shop, posH);
    });
  }
  ShowTabs(true);
}

void Navigation::FollowShownPage() {
  UIManagers* menus = UIManagers::Instance();
  UIMenuBase* top = menus ? menus->GetTopMenu() : nullptr;
  // Called every frame, but the work below is done only when the top menu has changed.
  if (top == shownTop_.get()) return;
  shownTop_ = top;
  for (engine::GameObject* button : LobbyBtns) Show(button, top && top->MenuID == MenuId::MenuChoicePage);
  if (!top) return;
  // The loop needs the tab constants from kStoreTab to kActivitiesTab to be consecutive. A top
  // menu that belongs to no tab leaves CurrentTab and the bar as they are.
  for (int tab = kStoreTab; tab <= kActivitiesTab; ++tab) {
    if (TabMenu(tab) != top->MenuID) continue;
    if (tab != CurrentTab) {
      CurrentTab = tab;
      ShowTabs(true);
    }
    return;
  }
}

void Navigation::ShowTabs(bool tabs) {
  Show(BtsParent, tabs);
  Show(BtnBack, !tabs);
  if (!tabs) return;
  // Tabs count from 1 and buttons from 0: button 0 is selected when CurrentTab is 1. While the
  // tabs are hidden the button states are left alone, and they are set again when the tabs return.
  for (size_t i = 0; i < MenuBtns.size(); ++i)
    if (MenuBtns[i]) MenuBtns[i]->SetState(CurrentTab == static_cast<int>(i) + 1 ? kSelected : kNormal);
}

void Navigation::OnClickStrength() {
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuBuyStrength);
}

void Navigation::OnClickSetting() {
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuSettings);
  // No callbacks are passed: the settings menu is requested first and does not depend on how the
  // advert ends.
  AdShowService::ShowAd(ClientStaticConfig::Instance().EnableSettingButtonAD, nullptr, nullptr, nullptr);
}

void Navigation::OnClickBack() { OnClickBtns(kActivitiesTab); }

void Navigation::OnClickRebuild() {
  UIManagers* menus = UIManagers::Instance();
  // Holding exactly kRebuildGolds is enough. The test comes before the charge, so a player who is
  // short sees the tip and pays nothing.
  if (SaveManager::Instance()->state.GoldsNumber < kRebuildGolds) {
    if (menus) menus->CreateToast(ToastKind::Tips2, GameUtils::Localize(kRebuildTip), kRebuildTipSeconds);
    return;
  }
  CurrentSettings::Instance()->UpdateGolds(-kRebuildGolds);
  if (menus) menus->ShowTeach(TeachDialogType::ReBuild, 0);
}

// Only finds the lobby page and passes its answer on, so false means either no page or a start the
// page refused.
bool Navigation::GameStart() {
  UIManagers* menus = UIManagers::Instance();
  UIChoicePage* page = menus ? menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage) : nullptr;
  if (!page) {
    engine::log::Error("navigation bar: no lobby page; the run does not start");
    return false;
  }
  return page->GameStart();
}

bool Navigation::ShopRedPointShown() {
  // A missing key reads as 0, which counts as not taken; one untaken free offer is enough to show
  // the point.
  return prefs::GetInt("GoldFree_IsGet", 0) == 0 || prefs::GetInt("GemFree_IsGet", 0) == 0;
}

bool Navigation::BattleRedPointShown() { return LobbyRewards::AnyClaimable(); }

bool Navigation::BagRedPointShown() {
  const GameData* db = GameData::Instance();
  if (!db) return false;
  const SaveManager& saves = *SaveManager::Instance();
  for (const WeaponCard* weapon : db->GetWeaponsOfTier(1, true)) {
    if (!weapon) continue;
    // No cost means there is no next upgrade to pay for, so the weapon is passed over. Gold and
    // fragments must both suffice for the same weapon: at a cost of 500 gold and 10 fragments,
    // holding 500 and 9 does not count.
    const std::optional<WeaponUpgrade::Cost> cost = WeaponUpgrade::NextCost(*weapon);
    if (cost && saves.state.GoldsNumber >= cost->gold &&
        saves.GetWeaponDebrisCountByName(weapon->ItemName) >= cost->fragments)
      return true;
  }
  return false;
}

void Navigation::ChangeShopRedPoint() { Show(RedPoints[kShopRedPoint], ShopRedPointShown()); }
void Navigation::ChangeBattleRedPoint() { Show(RedPoints[kBattleRedPoint], BattleRedPointShown()); }
void Navigation::ChangeBagRedPoint() { Show(RedPoints[kBagRedPoint], BagRedPointShown()); }

void Navigation::RefreshRedPoints() {
  ChangeShopRedPoint();
  ChangeBattleRedPoint();
  ChangeBagRedPoint();
}
