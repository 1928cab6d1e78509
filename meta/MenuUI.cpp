/*
 * Lays out the main menu, keeps the day's advert count and takes the player to the lobby in the
 * chosen mode. Each start button stores the mode in MatchSettings first; the single start then
 * enters the lobby directly, while the other two start a countdown that Update runs down before it
 * enters. matchingLeft_ is the state behind this: while it is above zero, the start buttons ignore
 * clicks and Init keeps the matching panel on screen. The advert count lives in the key-value
 * store, and both the counter text and Advertisement::NOAD are worked out from it.
 */
#include "meta/MenuUI.h"

#include <charconv>
#include <string>

#include "ads/AdShowService.h"
#include "ads/Advertisement.h"
#include "combat/units/RunEvents.h"
#include "data/ClientStaticConfig.h"
#include "data/LocalPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "framework/MetaClock.h"
#include "framework/UIManagers.h"
#include "platform/AnalyticsLog.h"
#include "platform/RealName.h"
#include "platform/UIFeedBack.h"
#include "run/PlayerManager.h"
#include "meta/MenuLayout.h"
#include "run/UIArea.h"

namespace {

using menu_layout::ButtonAt;
using menu_layout::Label;

using engine::Color;

constexpr Color kPanel{0.16f, 0.21f, 0.3f, 1.f};


// An unset reference is ignored, so callers need not test whether the object exists.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The stored day as yyyymmdd; 0 (a day long past) when it is absent or not such a number.
int32_t StoredDay() {
  const std::string text = engine::Store().GetString(MenuUI::kLastDayKey, "");
  int32_t day = 0;
  const char* end = text.data() + text.size();
  // The number must reach the end of the text: "12x" stops at the x and gives 0. A number too
  // large for int32_t also gives 0, as from_chars then leaves day unchanged.
  if (text.empty() || std::from_chars(text.data(), end, day).ptr != end) return 0;
  return day;
}

}  // namespace

void MenuUI::Setup() {
  UIMenuBase::Setup();
  Build();
}

void MenuUI::Build() {
  // Setup and Init both call Build; without the flag each Init would add another set of buttons.
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();

  engine::RectTransform& ad = ui::Area(root, "ADProgressObject", {0.2f, 0.72f}, {0.8f, 0.78f});
  ad.gameObject().AddComponent<engine::UIImage>().SetColor(kPanel);
  Label(ad.transform(), "Label", {0.f, 0.f}, {0.65f, 1.f}, 24.f).SetText(GameUtils::Localize("Txt_MenuUI_AdProgress"));
  // Left without text here; RefreshAdProgress writes the count.
  ADProgress = &Label(ad.transform(), "ADProgress", {0.65f, 0.f}, {1.f, 1.f}, 26.f);
  ADProgressObject = &ad.gameObject();

  engine::RectTransform& buttons = ui::Area(root, "Btns", {0.2f, 0.32f}, {0.8f, 0.66f});
  Btns = &buttons.gameObject();
  // The order has to match kSingleMode, kLiveMode and kNetworkMode, because Init passes the
  // position to IsModeOpen. Index 1, for example, shows or hides the Live button.
  ModeBtns = {&ButtonAt<&MenuUI::OnClickStartGame>(buttons.transform(), "BtnSingle", {0.f, 0.7f}, {1.f, 1.f},
                                                    {0.2f, 0.5f, 0.85f, 1.f}, "Txt_MenuUI_Single", *this, 30.f),
              &ButtonAt<&MenuUI::OnClickStartLiveGame>(buttons.transform(), "BtnLive", {0.f, 0.35f}, {1.f, 0.65f},
                                                       {0.72f, 0.33f, 0.2f, 1.f}, "Txt_MenuUI_Live", *this, 30.f),
              &ButtonAt<&MenuUI::OnClickStartNetWorkGame>(buttons.transform(), "BtnNetwork", {0.f, 0.f}, {1.f, 0.3f},
                                                          {0.15f, 0.62f, 0.38f, 1.f}, "Txt_MenuUI_Network", *this, 30.f)};

  engine::RectTransform& matching = ui::Area(root, "Matching", {0.1f, 0.42f}, {0.9f, 0.56f});
  matching.gameObject().AddComponent<engine::UIImage>().SetColor(kPanel);
  // Only the text is kept. Init and StartMatching reach the panel as its parent, so the text must
  // remain a direct child of the panel.
  TxtMatching = &Label(matching.transform(), "TxtMatching", {0.f, 0.f}, {1.f, 1.f}, 32.f);
  matching.gameObject().SetActive(false);

  const Color small{0.23f, 0.29f, 0.38f, 1.f};
  ButtonAt<&MenuUI::OnClickSetting>(root, "BtnSetting", {0.04f, 0.08f}, {0.26f, 0.15f}, small, "Txt_Navigation_Settings",
                                    *this, 22.f);
  ButtonAt<&MenuUI::OnClickOpenFeedBackPanel>(root, "BtnFeedback", {0.28f, 0.08f}, {0.5f, 0.15f}, small,
                                              "Txt_MenuUI_Feedback", *this, 22.f);
  RankBtn = &ButtonAt<&MenuUI::OnClickOpenRankPanel>(root, "RankBtn", {0.52f, 0.08f}, {0.74f, 0.15f}, small,
                                                     "Txt_MenuUI_Rank", *this, 22.f);
  ButtonAt<&MenuUI::OnClickPropLock>(root, "BtnPropLock", {0.76f, 0.08f}, {0.98f, 0.15f}, small, "Txt_MenuUI_PropLock",
                                     *this, 22.f);

  engine::RectTransform& feedback = ui::Area(root, "Feedback", {0.08f, 0.25f}, {0.92f, 0.7f});
  feedback.gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.13f, 0.19f, 1.f});
  UIFeedBack::Create(feedback.transform());
  Feedback = &feedback.gameObject();
  Feedback->SetActive(false);
}

void MenuUI::Init() {
  UIMenuBase::Init();
  Build();
  const ClientStaticConfig& config = ClientStaticConfig::Instance();
  Show(ADProgressObject, !config.MIPaySwitch);
  // The reset comes before the refresh, or the first opening on a new day would show the count of
  // the day before.
  ResetDailyAdProgress();
  RefreshAdProgress();
  for (size_t i = 0; i < ModeBtns.size(); ++i) Show(ModeBtns[i], config.IsModeOpen(i));
  // A matching under way goes on to the lobby; its panel stays until then.
  const bool matching = Matching();
  Show(Btns, !matching);
  if (TxtMatching) TxtMatching->transform().parent()->gameObject().SetActive(matching);
  PlayerManager::InitMyPlayer();
  RealName::OpenIfNeeded();
}

void MenuUI::OnEnable() {
  // Guards against a second subscription, with which one watched advert would call the handler
  // twice.
  if (subscribed_) return;
  RunEvents::RewardWatched += engine::Event<>::DelegateType::Bind<&MenuUI::OnRewardWatched>(this);
  subscribed_ = true;
}

void MenuUI::OnDisable() {
  if (!subscribed_) return;
  // The binding names the same method and object as in OnEnable, which is how the event finds the
  // entry to remove.
  RunEvents::RewardWatched -= engine::Event<>::DelegateType::Bind<&MenuUI::OnRewardWatched>(this);
  subscribed_ = false;
}

void MenuUI::OnDestroy() {
  // Drops the subscription if it is still there, so that the event does not keep a binding to a
  // destroyed menu.
  OnDisable();
  UIMenuBase::OnDestroy();
}

void MenuUI::ResetDailyAdProgress() {
  engine::KeyValueStore& store = engine::Store();
  const int32_t today = MetaClock::TodayStamp();
  if (MetaClock::IsNewDay(StoredDay(), today)) {
    // The day and the count are written together. If only the day were stored, the old count would
    // pass for today's; when the write fails, the old day stays and the next call tries again.
    const bool stored = store.Atomically([&](engine::KeyValueStore::Batch& batch) {
      batch.SetString(kLastDayKey, std::to_string(today));
      batch.SetInt(kWatchRewardProgressKey, 0);
    });
    if (!stored) engine::log::Error("main menu: the day's advert count could not be reset; it is tried again next time");
  }
  // With a limit of 5, a count of 4 leaves the switch off and 5 turns it on. The switch is set on
  // each call, also when the day has not changed.
  Advertisement::NOAD = store.GetInt(kWatchRewardProgressKey, 0) >= ClientStaticConfig::Instance().PauseADNumber;
}

void MenuUI::RefreshAdProgress() {
  if (!ADProgress) return;
  // Three adverts watched with a limit of 5 read "3/5".
  ADProgress->SetText(std::to_string(engine::Store().GetInt(kWatchRewardProgressKey, 0)) + "/" +
                      std::to_string(ClientStaticConfig::Instance().PauseADNumber));
}

void MenuUI::OnClickStartGame() {
  if (Matching()) return;
  // The mode is set before the lobby opens, since the lobby works from it.
  MatchSettings::Set(GameMode::Single, false, false);
  AnalyticsLog::LogEvent("GameClick", GameModeName(GameMode::Single));
  EnterLobby(true);
}

void MenuUI::OnClickStartLiveGame() {
  if (Matching()) return;
  MatchSettings::Set(GameMode::Live, true, true);
  AnalyticsLog::LogEvent("GameClick", GameModeName(GameMode::Live));
  StartMatching();
}

void MenuUI::OnClickStartNetWorkGame() {
  if (Matching()) return;
  MatchSettings::Set(GameMode::Cooperation, false, false);
  AnalyticsLog::LogEvent("GameClick", GameModeName(GameMode::Cooperation));
  StartMatching();
}

// Draws the length of the wait and swaps the mode buttons for the matching panel. From here on
// Matching() is true and Update does the rest.
void MenuUI::StartMatching() {
  matchingSeconds_ = engine::Random::Global().Range(kMatchingMinSeconds, kMatchingMaxSeconds);
  matchingLeft_ = matchingSeconds_;
  Show(Btns, false);
  if (TxtMatching) TxtMatching->transform().parent()->gameObject().SetActive(true);
  // No elapsed time equals -1, so the call below writes the text even if the last wait had also
  // stopped at 0.
  shownElapsed_ = -1;
  ShowMatching(0);
}

void MenuUI::ShowMatching(int elapsed) {
  // Update calls this in each frame of the wait; the text is localised and set only when the whole
  // second changes.
  if (elapsed == shownElapsed_) return;
  shownElapsed_ = elapsed;
  if (TxtMatching) TxtMatching->SetText(GameUtils::Localize("Txt_GameUI_Matching", elapsed));
}

void MenuUI::Update() {
  if (!Matching()) return;
  // Real time: the matching ends even while the game's clock is paused.
  matchingLeft_ -= engine::Time::unscaledDeltaTime();
  if (matchingLeft_ > 0.0) {
    // The cast cuts off the fraction: with 5.0 s drawn and 3.4 s left, 1.6 s have passed and the
    // text shows 1.
    ShowMatching(static_cast<int>(matchingSeconds_ - matchingLeft_));
    return;
  }
  OnMatchingDone();
}

void MenuUI::OnMatchingDone() {
  // The last frame can take the value below zero, so it is set to exactly 0. The buttons and the
  // panel stay as they are until the next Init puts them back.
  matchingLeft_ = 0.0;
  // The lobby page opens its match lobby for the mode.
  EnterLobby(false);
}

void MenuUI::EnterLobby(bool withBar) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("main menu: no menu manager; the lobby cannot open");
    return;
  }
  // The page is pushed first, and the bar is then laid over it.
  menus->PushMenu<UIMenuBase>(MenuId::MenuChoicePage);
  if (withBar && ClientStaticConfig::Instance().OpenLevelUp) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuNavigation);
}

void MenuUI::OnClickSetting() {
  // The settings open before the advert is asked for, and the advert gets no callbacks, so the
  // menu does not depend on how the advert ends.
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuSettings);
  AdShowService::ShowAd(ClientStaticConfig::Instance().EnableSettingButtonAD, nullptr, nullptr, nullptr);
}

void MenuUI::OnClickOpenFeedBackPanel() { Show(Feedback, true); }

void MenuUI::OnClickCloseFeedBackPanel() { Show(Feedback, false); }

void MenuUI::OnClickOpenRankPanel() {
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuWeChatRank);
}

void MenuUI::OnClickPropLock() {
  // Pushed as a page, unlike the settings and the ranking, which are overlays.
  if (UIManagers* menus = UIManagers::Instance()) menus->PushMenu<UIMenuBase>(MenuId::MenuPropLock);
}
