#include "run/UIGameReward.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "ads/AdShowService.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"

namespace {

using json = nlohmann::json;

constexpr float kCursorStartY = -5.f;

float FloatField(const json& j, const char* key, float fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

void ReadMenu(engine::GameObject& object, const json& j, const engine::UITemplates::Resolve&) {
  UIGameReward& page = object.AddComponent<UIGameReward>();
  page.MenuID = MenuId::UIGameReward;
  page.CursorSpeed = FloatField(j, "cursorSpeed", page.CursorSpeed);
  page.NoThanksDelayShowTime = FloatField(j, "noThanksDelay", page.NoThanksDelayShowTime);
}

template <auto Action>
void Bind(engine::GameObject& object, UIGameReward& page) {
  auto* button = object.GetComponent<engine::Button>();
  if (!button) {
    engine::log::Error("lottery part {}: a button part needs its Button listed first", object.name());
    return;
  }
  button->onClick() += engine::Event<>::DelegateType::Bind<Action>(&page);
}

void ReadPart(engine::GameObject& object, const json& j, const engine::UITemplates::Resolve&) {
  UIGameReward* page = object.GetComponentInParent<UIGameReward>();
  const std::string part = menu_template::StringField(j, "part");
  if (!page) {
    engine::log::Error("lottery part {} (\"{}\") lies outside the lottery page", object.name(), part);
    return;
  }
  auto* text = object.GetComponent<engine::Text>();
  auto* image = object.GetComponent<engine::UIImage>();
  if (part == "slider") page->Slider = &object;
  else if (part == "sliderFill" && image) page->SliderImage = image;
  else if (part == "lottery") page->Lottery = &object;
  else if (part == "cursor") page->Cursor = object.GetComponent<engine::RectTransform>();
  else if (part == "rewardText" && text) page->RewardText = text;
  else if (part == "rewardAddText" && text) page->RewardAddText = text;
  else if (part == "tip") page->Tip = &object;
  else if (part == "tipValue" && text) page->TipDiamondValue = text;
  else if (part == "noThanks") {
    page->NoThanks = &object;
    Bind<&UIGameReward::OnClickNoThanks>(object, *page);
  } else if (part == "lookAd") {
    Bind<&UIGameReward::LookAD>(object, *page);
  } else if (part == "lotteryButton") {
    Bind<&UIGameReward::ShowLottery>(object, *page);
  } else {
    engine::log::Error("lottery part {}: unknown part \"{}\", or it lacks its Image or Text", object.name(), part);
  }
}

}  // namespace

void UIGameReward::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("UIGameReward", &ReadMenu);
  engine::UITemplates::RegisterComponent("UIGameRewardPart", &ReadPart);
}

int UIGameReward::ZoneMultiplier(float x) {
  const float d = std::fabs(x);
  if (d < ZoneLimits[3]) return 5;
  if (d < ZoneLimits[2]) return 4;
  if (d < ZoneLimits[1]) return 3;
  if (d < ZoneLimits[0]) return 2;
  return 0;
}

void UIGameReward::Init() {
  UIMenuBase::Init();
  if (Slider) Slider->SetActive(false);
  if (Lottery) Lottery->SetActive(false);
  if (Tip) Tip->SetActive(false);
  if (NoThanks) NoThanks->SetActive(false);
  lotteryOpen_ = cursorRunning_ = adPending_ = false;
  noThanksIn_ = closeIn_ = -1.f;
  if (SliderImage) SliderImage->SetFillAmount(Fill());
}

float UIGameReward::Fill() const {
  const float fill = static_cast<float>(SaveManager::Instance()->state.DiamondCollect) / CollectTarget;
  return fill < 1.f ? fill : 1.f;
}

void UIGameReward::UpdateSlider(int collected) {
  if (collected < 0) {
    engine::log::Error("lottery: {} diamonds collected is negative; ignored", collected);
    return;
  }
  SaveManager& saves = *SaveManager::Instance();
  saves.state.DiamondCollect += collected;
  saves.Save();
  if (Slider) Slider->SetActive(true);
  if (SliderImage) SliderImage->SetFillAmount(Fill());
}

void UIGameReward::SetCursorX(float x) {
  cursorX_ = x;
  if (Cursor) Cursor->SetAnchoredPosition({x, kCursorStartY});
}

void UIGameReward::ShowAmount(engine::Text* text, int amount) {
  if (text) text->SetText(fmt::format("X{}", amount));
}

void UIGameReward::ShowLottery() {
  if (lotteryOpen_) return;
  if (Tip) Tip->SetActive(false);
  if (Fill() < 1.f) {
    Continue();
    return;
  }
  lotteryOpen_ = true;
  ++lottery_;
  Claimed = false;
  adPending_ = false;
  RewardAmount = SaveManager::Instance()->state.DiamondCollect;
  ShowAmount(RewardText.get(), RewardAmount);
  if (Lottery) Lottery->SetActive(true);
  SetCursorX(-ZoneLimits[0]);
  sweep_ = 0.f;
  shownAdd_ = -1;
  cursorRunning_ = true;
  noThanksIn_ = NoThanksDelayShowTime;
}

void UIGameReward::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  if (noThanksIn_ >= 0.f) {
    noThanksIn_ -= dt;
    if (noThanksIn_ < 0.f && NoThanks) NoThanks->SetActive(true);
  }
  if (cursorRunning_) {
    const float period = CursorSpeed > 0.f ? CursorSpeed : 1.f;
    sweep_ = std::fmod(sweep_ + dt, 2.f * period);
    const float t = sweep_ < period ? sweep_ / period : 2.f - sweep_ / period;
    SetCursorX(-ZoneLimits[0] + 2.f * ZoneLimits[0] * t);
    const int add = ZoneMultiplier(cursorX_) * SaveManager::Instance()->state.DiamondCollect;
    if (add != shownAdd_) {
      shownAdd_ = add;
      ShowAmount(RewardAddText.get(), add);
    }
  }
  if (closeIn_ >= 0.f) {
    closeIn_ -= dt;
    if (closeIn_ < 0.f) CloseLottery();
  }
}

void UIGameReward::StopCursor() {
  if (!cursorRunning_) return;
  cursorRunning_ = false;
  RewardAmount = ZoneMultiplier(cursorX_) * SaveManager::Instance()->state.DiamondCollect;
}

void UIGameReward::LookAD() {
  if (Claimed || !lotteryOpen_ || adPending_) return;
  StopCursor();
  // The amount under the stopped cursor, again after an advert that failed.
  RewardAmount = ZoneMultiplier(cursorX_) * SaveManager::Instance()->state.DiamondCollect;
  ShowAmount(RewardAddText.get(), RewardAmount);
  adPending_ = true;
  engine::Ref<UIGameReward> self = this;
  const int forLottery = lottery_;
  // The multiplier is the advert's: without it the plain amount is what the no-thanks button takes.
  auto takeBack = [self, forLottery] {
    UIGameReward* page = self.get();
    if (!page || page->Claimed || page->lottery_ != forLottery) return;
    page->adPending_ = false;
    page->RewardAmount = SaveManager::Instance()->state.DiamondCollect;
  };
  const bool shown = AdShowService::ShowAd(
      kRewardAdKind,
      [self, forLottery] {
        UIGameReward* page = self.get();
        if (!page || page->lottery_ != forLottery) return;  // an earlier lottery's advert
        page->adPending_ = false;
        page->GetReward(true);
      },
      takeBack, nullptr);
  if (!shown) {
    engine::log::Info("lottery: no rewarded advert was shown; the plain amount stays on offer");
    takeBack();
  }
}

void UIGameReward::GetReward(bool withAdvert) {
  if (Claimed || !lotteryOpen_) return;
  if (!withAdvert && adPending_) {
    // The advert did not report back: the plain amount, and its late report changes nothing.
    adPending_ = false;
  }
  if (!withAdvert) RewardAmount = SaveManager::Instance()->state.DiamondCollect;
  Claimed = true;
  cursorRunning_ = false;
  SaveManager& saves = *SaveManager::Instance();
  saves.state.DiamondNumber += RewardAmount;
  saves.state.DiamondCollect = 0;
  if (!saves.Save()) engine::log::Error("lottery: {} diamonds are added but the profile could not be written yet", RewardAmount);
  if (SliderImage) SliderImage->SetFillAmount(0.f);
  if (withAdvert) {
    ShowAmount(TipDiamondValue.get(), RewardAmount);
    if (Tip) Tip->SetActive(true);
    closeIn_ = kTipSeconds;
  } else {
    CloseLottery();
  }
}

void UIGameReward::CloseLottery() {
  closeIn_ = -1.f;
  noThanksIn_ = -1.f;
  lotteryOpen_ = false;
  if (Lottery) Lottery->SetActive(false);
  if (NoThanks) NoThanks->SetActive(false);
  Continue();
}

void UIGameReward::Continue() {
  if (Slider) Slider->SetActive(false);
  if (continueRun) continueRun();
  else engine::log::Warn("lottery: nothing takes the run on after the lottery");
}
