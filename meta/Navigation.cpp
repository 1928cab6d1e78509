#include "meta/Navigation.h"

#include <fmt/format.h>

#include <string>

#include "data/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/UIManagers.h"
#include "framework/UISelectButton.h"

namespace {

constexpr MetaEventType kCurrencyEvents[] = {MetaEventType::ChangeDiamond, MetaEventType::ChangeGolds,
                                             MetaEventType::ChangeStrength};
constexpr int kNormal = 0, kSelected = 1;

void Show(engine::Text* text, int32_t value) {
  if (text) text->SetText(std::to_string(value));
}

}  // namespace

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
  for (MetaEventType type : kCurrencyEvents)
    EventCenter::AddListener<MetaEventArg>(type, EventCallback<MetaEventArg>::Bind<&Navigation::OnCurrencyChanged>(this));
}

void Navigation::OnDisable() {
  for (MetaEventType type : kCurrencyEvents)
    if (EventCenter::HasListeners(type))
      EventCenter::RemoveListener<MetaEventArg>(type, EventCallback<MetaEventArg>::Bind<&Navigation::OnCurrencyChanged>(this));
}

void Navigation::Init() {
  UIMenuBase::Init();
  RefreshCurrencies();
  OnClickBtns(kLobbyTab);
}

void Navigation::RefreshCurrencies() {
  const PlayerSave& save = SaveManager::Instance()->state;
  Show(TxtStrength, save.StrengthNumber);
  Show(TxtDiamond, save.DiamondNumber);
  Show(TxtGolds, save.GoldsNumber);
  if (TxtStrengthCD) TxtStrengthCD->gameObject().SetActive(save.StrengthNumber < kStrengthCountdownBelow);
}

void Navigation::OnCurrencyChanged(const MetaEventArg&) { RefreshCurrencies(); }

void Navigation::Update() {
  FollowShownPage();
  if (!TxtStrengthCD) return;
  const int32_t seconds = SaveManager::Instance()->StrengthCD;
  if (seconds < 1 || seconds == shownCountdown_) return;
  shownCountdown_ = seconds;
  TxtStrengthCD->SetText(fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
}

void Navigation::OnClickBtns(int tab) {
  if (tab == CurrentTab) return;
  CurrentTab = tab;
  if (const MenuId menu = TabMenu(tab); menu != MenuId::None)
    if (UIManagers* menus = UIManagers::Instance()) menus->PushMenu<UIMenuBase>(menu);
  ShowTabs(tab != kInActivityTab);
}

void Navigation::FollowShownPage() {
  UIManagers* menus = UIManagers::Instance();
  UIMenuBase* top = menus ? menus->GetTopMenu() : nullptr;
  if (top == shownTop_.get()) return;
  shownTop_ = top;
  if (!top) return;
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
  if (BtsParent) BtsParent->SetActive(tabs);
  if (BtnBack) BtnBack->SetActive(!tabs);
  if (!tabs) return;
  for (size_t i = 0; i < MenuBtns.size(); ++i)
    if (MenuBtns[i]) MenuBtns[i]->SetState(CurrentTab == static_cast<int>(i) + 1 ? kSelected : kNormal);
}

void Navigation::OnClickStrength() {
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuBuyStrength);
}

void Navigation::OnClickSetting() {
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuSettings);
}

void Navigation::OnClickBack() { OnClickBtns(kActivitiesTab); }
