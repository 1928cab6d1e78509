/*
 * Builds a list row in code and keeps it filled from a stored config. Create makes the background,
 * button, icon and labels; ItemSetData then copies the config, takes the click callback, writes
 * the texts and starts the countdown. OnEnable repeats the texts and the countdown from that copy,
 * so a row hidden and shown again needs no new data. Update advances the countdown frame by frame.
 */
#include "meta/UIActivityItem.h"

#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "framework/UISFX.h"
#include "run/UIArea.h"

namespace {
constexpr engine::Color kBg{0.18f, 0.36f, 0.55f, 1.f}, kGreyBg{0.3f, 0.3f, 0.3f, 1.f};
constexpr engine::Color kIcon{0.96f, 0.66f, 0.19f, 1.f}, kGreyIcon{0.45f, 0.45f, 0.45f, 1.f};

engine::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, float size,
                    engine::TextAnchor anchor) {
  engine::Text& text = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(engine::Color::White());
  text.SetAlignment(anchor);
  // Labels let the pointer through, so a press on the text still reaches the button on the row's
  // root.
  text.SetRaycastTarget(false);
  return text;
}
}  // namespace

UIActivityItem& UIActivityItem::Create(engine::Transform& parent) {
  engine::RectTransform& rt = engine::RectTransform::Create("UIActivityItem", &parent);
  // Anchored to both ends of the parent's top edge: a width delta of 0 means the parent's full
  // width, while 180 is the row's own height.
  rt.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  rt.SetSizeDelta({0.f, 180.f});
  rt.SetAnchoredPosition({0.f, -100.f});
  UIActivityItem& item = rt.gameObject().AddComponent<UIActivityItem>();
  engine::UIImage& bg = rt.gameObject().AddComponent<engine::UIImage>();
  bg.SetColor(kBg);
  item.ImgBg = &bg;
  rt.gameObject().AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Bind<&UIActivityItem::OnClickGo>(&item);
  engine::UIImage& icon = ui::Area(rt.transform(), "ImgIcon", {0.03f, 0.12f}, {0.25f, 0.88f}).gameObject().AddComponent<engine::UIImage>();
  icon.SetColor(kIcon);
  icon.SetRaycastTarget(false);
  item.ImgIcon = &icon;
  item.TxtItemName = &Label(rt.transform(), "TxtItemName", {0.3f, 0.55f}, {0.97f, 0.9f}, 30.f, engine::TextAnchor::MiddleLeft);
  item.countdown.text = &Label(rt.transform(), "TxtCountDown", {0.3f, 0.12f}, {0.65f, 0.5f}, 26.f, engine::TextAnchor::MiddleLeft);
  item.TxtDayTimes = &Label(rt.transform(), "TxtDayTimes", {0.65f, 0.12f}, {0.97f, 0.5f}, 26.f, engine::TextAnchor::MiddleRight);
  return item;
}

void UIActivityItem::ItemSetData(const ActivityConfig& config, Callback callback, bool greyed) {
  gameObject().SetActive(true);
  if (ImgIcon) ImgIcon->gameObject().SetActive(true);
  propertyBase = config;
  ClickCallback = std::move(callback);
  InitData(propertyBase);
  countdown.Start();
  // Greying changes these two colours and nothing else: a greyed row still answers clicks through
  // its callback.
  if (ImgBg) ImgBg->SetColor(greyed ? kGreyBg : kBg);
  if (ImgIcon) ImgIcon->SetColor(greyed ? kGreyIcon : kIcon);
}

void UIActivityItem::InitData(const std::optional<ActivityConfig>& config) {
  // The config is empty until the first ItemSetData, and OnEnable may come before that.
  if (!config) return;
  if (TxtItemName) TxtItemName->SetText(GameUtils::Localize(config->Name));
  if (TxtDayTimes) TxtDayTimes->SetText(GameUtils::Localize("Txt_Activity_TimesLeft", config->TimesLeft()));
}

void UIActivityItem::OnClickGo() {
  if (ClickCallback) ClickCallback(*this);
  if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(ButtonSfxType::Click);
}

void UIActivityItem::OnEnable() {
  InitData(propertyBase);
  countdown.Start();
}

// Unscaled time keeps the countdown at real speed when the game's time scale is changed or zero.
void UIActivityItem::Update() { countdown.CountdownTick(engine::Time::unscaledDeltaTime()); }
