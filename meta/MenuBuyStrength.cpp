/*
 * Shows the two stamina refills and runs them through StrengthPurchase, whose result decides the
 * toast. Build lays out the panel once, and Refresh reads both remaining counts into the labels. A
 * purchase is settled within the click, while the advert path spans several calls: OnClickADFree
 * checks the count, shows the advert and leaves the grant to OnAdWatched. The pending flag and
 * OnAdWatched are static, so that path does not depend on one menu object.
 */
#include "meta/MenuBuyStrength.h"

#include <nlohmann/json.hpp>

#include "ads/AdShowService.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/ToastKind.h"
#include "framework/UIManagers.h"
#include "meta/StrengthPurchase.h"
#include "meta/MenuLayout.h"
#include "run/UIArea.h"

namespace {

using menu_layout::ButtonAt;
using menu_layout::Label;

using engine::Color;


void Toast(const char* term) {
  if (UIManagers* menus = UIManagers::Instance())
    menus->ShowToast(ToastKind::Tips4, GameUtils::Localize(term), MenuBuyStrength::kToastSeconds);
}

// Turns a refusal into its toast. The term for NoneLeft comes from the caller, because used-up
// purchases and used-up advert refills have different texts; Granted shows nothing.
void ToastRefused(StrengthRefill result, const char* noneLeft) {
  switch (result) {
    case StrengthRefill::NoneLeft: Toast(noneLeft); break;
    case StrengthRefill::TooFewDiamonds: Toast("Txt_BackpackGameUI_DiamondTip2"); break;
    case StrengthRefill::NotSaved: Toast("Txt_BuyStrength_NotSaved"); break;
    case StrengthRefill::Granted: break;
  }
}

}  // namespace

void MenuBuyStrength::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuBuyStrength", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuBuyStrength>().MenuID = MenuId::MenuBuyStrength;
      });
}

void MenuBuyStrength::Setup() {
  UIMenuBase::Setup();
  Build();
}

void MenuBuyStrength::Init() {
  UIMenuBase::Init();
  // An advert that never reported back does not block the button of a menu opened again.
  adPending_ = false;
  PlayOpenAnimation();
  Refresh();
}

void MenuBuyStrength::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  engine::RectTransform& panel = ui::Area(root, "Panel", {0.08f, 0.3f}, {0.92f, 0.76f});
  panel.gameObject().AddComponent<engine::UIImage>().SetColor({0.16f, 0.21f, 0.3f, 1.f});
  Label(panel.transform(), "BuyText", {0.05f, 0.76f}, {0.95f, 0.92f}, 28.f)
      .SetText(GameUtils::Localize("Txt_BuyStrength_BuyOffer", StrengthPurchase::kDiamondPrice, StrengthPurchase::kPoints));
  BtnBuy = &ButtonAt<&MenuBuyStrength::OnClickBuy>(panel.transform(), "BtnBuy", {0.2f, 0.58f}, {0.8f, 0.74f},
                                                   {0.2f, 0.5f, 0.85f, 1.f}, "Txt_BuyStrength_Buy", *this, 26.f);
  TxtRemainingBuyTimes = &Label(panel.transform(), "TxtRemainingBuyTimes", {0.05f, 0.48f}, {0.95f, 0.57f}, 22.f);
  Label(panel.transform(), "FreeText", {0.05f, 0.34f}, {0.95f, 0.46f}, 28.f)
      .SetText(GameUtils::Localize("Txt_BuyStrength_AdOffer", StrengthPurchase::kPoints));
  BtnADFree = &ButtonAt<&MenuBuyStrength::OnClickADFree>(panel.transform(), "BtnADFree", {0.2f, 0.16f}, {0.8f, 0.32f},
                                                         {0.15f, 0.68f, 0.38f, 1.f}, "Txt_BuyStrength_Watch", *this, 26.f);
  TxtRemainingFreeTimes = &Label(panel.transform(), "TxtRemainingFreeTimes", {0.05f, 0.04f}, {0.95f, 0.14f}, 22.f);
}

void MenuBuyStrength::Refresh() {
  Build();
  BuyTimes = StrengthPurchase::BuysLeft();
  FreeTimes = StrengthPurchase::AdRefillsLeft();
  if (TxtRemainingBuyTimes) TxtRemainingBuyTimes->SetText(GameUtils::Localize("Txt_BackpackGameUI_Remaintime3", BuyTimes));
  if (TxtRemainingFreeTimes)
    TxtRemainingFreeTimes->SetText(GameUtils::Localize("Txt_BackpackGameUI_Remaintime5", FreeTimes));
}

void MenuBuyStrength::OnClickBuy() {
  // The refresh follows refusals too, so the labels match the stored counts after any result.
  ToastRefused(StrengthPurchase::Buy(), "Txt_BackpackGameUI_BuyTip1");
  Refresh();
}

void MenuBuyStrength::OnClickADFree() {
  // Checked before the advert, so the player does not watch one that can no longer earn a refill;
  // GrantAdRefill still reports its own result afterwards.
  if (StrengthPurchase::AdRefillsLeft() <= 0) {
    Toast("Txt_BackpackGameUI_FreeTip1");
    Refresh();
    return;
  }
  // One advert at a time: a second press while one shows asks for no second refill.
  if (adPending_) return;
  // Set before ShowAd, not after it: should a callback run inside the call, it clears the flag,
  // and setting it later would leave the button blocked until the menu is opened again.
  adPending_ = true;
  const bool shown = AdShowService::ShowAd(
      kRewardAdKind,
      [] {
        adPending_ = false;
        OnAdWatched();
      },
      [] { adPending_ = false; }, nullptr);
  // With no advert shown the flag is cleared here, since no callback can be counted on to do it.
  if (!shown) {
    adPending_ = false;
    engine::log::Info("stamina purchase: no advert could be shown; no refill");
  }
}

void MenuBuyStrength::OnAdWatched() {
  ToastRefused(StrengthPurchase::GrantAdRefill(), "Txt_BackpackGameUI_FreeTip1");
  UIManagers* menus = UIManagers::Instance();
  // The refill is granted first and the menu looked up afterwards, so a menu that is gone costs
  // only the label update.
  if (MenuBuyStrength* menu = menus ? menus->GetMenu<MenuBuyStrength>(MenuId::MenuBuyStrength) : nullptr) menu->Refresh();
}
