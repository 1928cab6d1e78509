/*
 * Shows one gift at a time in a popup whose widgets are built once in code. Both SetTypeId
 * overloads copy the offer into the same fields and end in Refresh, which resets the view and
 * gives the offer a new number. Accepting runs through a rewarded advert whose callbacks carry
 * that number, so a report for an earlier offer is dropped. An accepted offer reports 1 from
 * OnAdComplete; declining or keeping it for later reports 0 from UIResponse_Close.
 */
#include "meta/UIMenuGift.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <utility>

#include "ads/AdShowService.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "framework/EventCenter.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "meta/MenuLayout.h"
#include "run/UIArea.h"

namespace {

using menu_layout::ButtonAt;
using menu_layout::Label;

using engine::Color;

}  // namespace

void UIMenuGift::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "UIMenuGift", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<UIMenuGift>().MenuID = MenuId::MenuGift;
      });
}

void UIMenuGift::Present(const GiftConfig& gift, std::function<void(int)> result) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("gift popup: no menu manager; gift {} is not offered", gift.Id);
    return;
  }
  // The gift and the callback are captured by value, so the lambda does not depend on this call's
  // arguments still existing when the menu is handed over. The inner lambda drops the config,
  // because the presenter's callback takes only the result number.
  menus->AddOverlayMenu<UIMenuGift>(MenuId::MenuGift, [gift, result = std::move(result)](UIMenuGift* menu) {
    if (!menu) return;
    menu->SetTypeId(gift, [result](int r, const GiftConfig&) {
      if (result) result(r);
    }, 0);
  });
}

std::shared_ptr<const engine::Sprite> UIMenuGift::IconOf(int index) {
  // Valid indices are 0 to 3; both -1 and 4 log the warning and end up at icon 0, so the array is
  // never read out of range.
  if (index < 0 || index >= kIconCount) {
    engine::log::Warn("gift offer: icon index {} is outside the {} icons; the first is shown", index, kIconCount);
    index = 0;
  }
  return engine::SpriteLibrary::Get(kIconSprites[index]);
}

void UIMenuGift::Setup() {
  UIMenuBase::Setup();
  Build();
}

void UIMenuGift::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
}

void UIMenuGift::Build() {
  // Setup and Refresh both call Build. The flag makes the second call do nothing, so an offer can
  // be set before or after Setup without creating the widgets twice.
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  // Without a "Wrapper" child the widgets go directly under the menu's own transform. The title is
  // the one text taken from the template rather than created here, so it may stay null and Refresh
  // tests it.
  engine::Transform& root = wrapper ? *wrapper : transform();
  if (engine::Transform* title = root.Find("Title")) TxtTitle = title->gameObject().GetComponent<engine::Text>();
  engine::RectTransform& context = ui::Area(root, "GiftContext", {0.05f, 0.15f}, {0.95f, 0.78f});
  GiftContext = &context.gameObject();
  engine::RectTransform& icon = ui::Area(context.transform(), "Icon", {0.35f, 0.55f}, {0.65f, 0.9f});
  Icon = &icon.gameObject().AddComponent<engine::UIImage>();
  Icons.clear();
  for (int i = 0; i < kIconCount; ++i) Icons.push_back(IconOf(i));
  TxtName = &Label(context.transform(), "TxtName", {0.05f, 0.38f}, {0.95f, 0.52f}, 26.f);
  TxtTime = &Label(context.transform(), "TxtTime", {0.05f, 0.28f}, {0.95f, 0.37f}, 24.f);
  ButtonAt<&UIMenuGift::OnClickBuy>(context.transform(), "BtnBuy", {0.1f, 0.05f}, {0.48f, 0.2f}, {0.15f, 0.68f, 0.38f, 1.f},
                                    "Txt_Gift_Watch", *this, 24.f);
  ButtonAt<&UIMenuGift::OnClickCancelBuy>(context.transform(), "BtnCancel", {0.52f, 0.05f}, {0.9f, 0.2f},
                                          {0.31f, 0.31f, 0.31f, 1.f}, "Txt_Gift_Later", *this, 24.f);
  engine::RectTransform& sure = ui::Area(root, "SureOk", {0.1f, 0.3f}, {0.9f, 0.6f});
  sure.gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.13f, 0.19f, 1.f});
  Label(sure.transform(), "Text", {0.05f, 0.5f}, {0.95f, 0.95f}, 24.f).SetText(GameUtils::Localize("Txt_Gift_Sure"));
  ButtonAt<&UIMenuGift::OnClickCloseSure>(sure.transform(), "BtnBack", {0.1f, 0.08f}, {0.48f, 0.4f},
                                          {0.15f, 0.68f, 0.38f, 1.f}, "Txt_Gift_Back", *this, 24.f);
  // Confirming the refusal goes straight to the close handler, which reports 0 because Accepted is
  // still false.
  ButtonAt<&UIMenuGift::UIResponse_Close>(sure.transform(), "BtnSure", {0.52f, 0.08f}, {0.9f, 0.4f},
                                          {0.54f, 0.23f, 0.23f, 1.f}, "Txt_Gift_Decline", *this, 24.f);
  SureOk = &sure.gameObject();
  SureOk->SetActive(false);
}

void UIMenuGift::SetTypeId(const GiftConfig& config, Result result, int value) {
  Config = config;
  // An empty Data marks the offer as fresh: Lapsed() is then false, and OnClickCancelBuy knows the
  // gift still has to be stored.
  Data.reset();
  OnResult = std::move(result);
  // LimitTime is in hours, and -1 means the gift cannot be kept, which gives 0 seconds and no
  // countdown. A limit of 24 gives 86400. The product is taken in 64 bits because an int would
  // overflow above 596523 hours.
  RemainingSeconds = config.LimitTime == -1 ? 0.0 : static_cast<double>(int64_t{config.LimitTime} * 3600);
  Value = value;
  Refresh();
}

bool UIMenuGift::SetTypeId(const GiftData& kept, Result result) {
  const GiftConfig* config = SaveManager::GetGiftConfig(kept.Id);
  // The configuration is looked up before any field changes, so a failed call leaves the current
  // offer as it was and does not store or call the new callback.
  if (!config) {
    engine::log::Error("gift popup: the kept gift {} has no configuration any more", kept.Id);
    return false;
  }
  Config = *config;
  Data = kept;
  OnResult = std::move(result);
  // With an expiry of 1000 and a clock of 940, 60 seconds remain. A gift already past its expiry
  // gets 0 instead of a negative time, so no countdown is shown; Lapsed() is what refuses it.
  const int64_t left = kept.ExpireTime - SaveManager::Now();
  RemainingSeconds = left > 0 ? static_cast<double>(left) : 0.0;
  Value = kept.Value;
  Refresh();
  return true;
}

void UIMenuGift::Refresh() {
  Build();
  // A new number cuts off the advert callbacks of the previous offer, which compare against the
  // number they captured. That is why adPending_ can be cleared below even if an earlier advert is
  // still running.
  ++offer_;
  Accepted = false;
  adPending_ = false;
  GiftContext->SetActive(true);
  SureOk->SetActive(false);
  if (TxtTitle) TxtTitle->SetText(GameUtils::Localize(Config.Name));
  if (TxtName) TxtName->SetText(GameUtils::Localize(Config.Context));
  if (Icon) {
    const bool known = Config.IconIndex >= 0 && Config.IconIndex < static_cast<int>(Icons.size());
    // Icons holds the sprites loaded in Build. An unknown index goes through IconOf, which logs it
    // and returns the first icon.
    Icon->SetSprite(known ? Icons[static_cast<size_t>(Config.IconIndex)] : IconOf(Config.IconIndex));
    Icon->SetColor(engine::Color::White());
  }
  // ShowTime skips a second it has already shown. Since -1 matches no real count, the new offer's
  // time is written even when it equals the last one. The text is emptied first because ShowTime
  // returns early when no time is left.
  shownSeconds_ = -1;
  if (TxtTime) TxtTime->SetText("");
  ShowTime();
}

void UIMenuGift::ShowTime() {
  if (RemainingSeconds <= 0.0) return;
  // The fraction is cut off, so 59.9 shows as 59. The text is rebuilt only when the whole second
  // changes, not on each frame.
  const int whole = static_cast<int>(RemainingSeconds);
  if (whole == shownSeconds_) return;
  shownSeconds_ = whole;
  if (TxtTime) TxtTime->SetText(GameUtils::FormatSeconds(whole));
}

void UIMenuGift::Update() {
  if (RemainingSeconds <= 0.0) return;
  // Unscaled time keeps the countdown running while the game's time scale is 0. The value is for
  // display: whether a kept gift can still be accepted is decided by its ExpireTime against the
  // clock.
  RemainingSeconds -= engine::Time::unscaledDeltaTime();
  if (RemainingSeconds < 0.0) RemainingSeconds = 0.0;
  ShowTime();
}

// A fresh offer has no Data and so does not lapse, even if its countdown reaches 0. A kept gift
// counts as lapsed from the exact second of its expiry.
bool UIMenuGift::Lapsed() const { return Data && Data->ExpireTime <= SaveManager::Now(); }

void UIMenuGift::OnClickBuy() {
  // Ignores further clicks while an advert is pending or after acceptance, so one offer cannot
  // start two adverts.
  if (Accepted || adPending_) return;
  if (Lapsed()) {
    engine::log::Info("gift popup: the kept gift {} has lapsed; it cannot be accepted", Config.Id);
    if (UIManagers* menus = UIManagers::Instance())
      menus->ShowToast(ToastKind::Tips4, GameUtils::Localize("Txt_Gift_Expired"), 3.f);
    return;
  }
  // The popup may be gone or show another gift by the time the advert reports. The callbacks
  // therefore hold a reference they test for null, and the offer number as it was at the click.
  engine::Ref<UIMenuGift> self = this;
  const int forOffer = offer_;
  // Set before the call, so that a callback running inside ShowAd can clear it and is not
  // overwritten afterwards.
  adPending_ = true;
  const bool shown = AdShowService::ShowAd(
      kRewardAdKind,
      [self, forOffer] {
        UIMenuGift* menu = self.get();
        if (menu && menu->offer_ == forOffer) menu->OnAdComplete();
        else engine::log::Warn("gift popup: the advert of an earlier offer finished; nothing is granted");
      },
      [self, forOffer] {
        UIMenuGift* menu = self.get();
        if (menu && menu->offer_ == forOffer) menu->adPending_ = false;
      },
      nullptr);
  // No advert started, so the button is released for another try.
  if (!shown) adPending_ = false;
}

void UIMenuGift::OnAdComplete() {
  adPending_ = false;
  if (Accepted) return;
  // Checked again because time passes while the advert plays: a gift valid at the click may have
  // expired by now. The popup then stays open with nothing granted.
  if (Lapsed()) {
    engine::log::Warn("gift popup: the advert finished after the kept gift {} lapsed; nothing is granted", Config.Id);
    return;
  }
  // Set before the callback runs. If the callback closes the popup itself, UIResponse_Close sees
  // the acceptance and does not report 0 after the 1.
  Accepted = true;
  if (OnResult) OnResult(1, Config);
  UIMenuBase::UIResponse_Close();
}

void UIMenuGift::OnClickCancelBuy() {
  // A gift that cannot be kept would be lost, so the confirmation panel replaces the offer and
  // nothing is reported yet.
  if (Config.LimitTime == -1) {
    GiftContext->SetActive(false);
    SureOk->SetActive(true);
    return;
  }
  // Only a fresh offer is stored and announced. A kept gift is already in the save, and adding it
  // again would duplicate it.
  if (!Data) {
    SaveManager::Instance()->AddGiftData(Config, Value);
    EventCenter::Broadcast(MetaEventType::RefreshGift);
  }
  UIResponse_Close();
}

void UIMenuGift::OnClickCloseSure() {
  GiftContext->SetActive(true);
  SureOk->SetActive(false);
}

// Declining and keeping for later both end here with 0. The callback runs after the base class has
// closed the menu.
void UIMenuGift::UIResponse_Close() {
  UIMenuBase::UIResponse_Close();
  if (!Accepted && OnResult) OnResult(0, Config);
}
