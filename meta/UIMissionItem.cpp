/*
 * Builds a mission row in code and fills it from a mission's configuration. Create makes the row
 * hidden; Init must follow to fill and show it. The row keeps the mission's id instead of a
 * pointer, so RefreshUI looks the mission up again and runs Init with the same day and callback.
 * Claiming is left to that callback. Label, Panel and SetFill are static so that other task menus
 * can use them too.
 */
#include "meta/UIMissionItem.h"

#include <fmt/format.h>

#include <utility>

#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/GameUtils.h"
#include "meta/MetaWidgets.h"
#include "meta/MissionData_SO.h"
#include "meta/UIShowItemBase.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

constexpr Color kRowColour{0.16f, 0.22f, 0.31f, 1.f};
constexpr Color kBarColour{0.08f, 0.1f, 0.14f, 1.f};
constexpr Color kFillColour{0.3f, 0.78f, 0.4f, 1.f};
constexpr Color kClaimColour{0.95f, 0.66f, 0.19f, 1.f};
constexpr Color kScoreColour{1.f, 0.85f, 0.35f, 1.f};

// The name of the card a kind-101 or kind-102 mission names, or empty (logged) when none has it.
std::string NamedCard(const MissionConfig& config) {
  const GameData* data = GameData::Instance();
  // NeedValue is matched against a different field for each kind: the card number for characters,
  // the level for difficulties. A ClearChapter mission with NeedValue 3 takes the name of the
  // first difficulty card whose level is 3.
  if (data && config.MissionName == MissionKind::UseCharacter) {
    for (const CharacterCard* card : data->AllCharacter)
      if (card && card->CardNumber == config.NeedValue) return GameUtils::Localize(card->ItemName);
  } else if (data && config.MissionName == MissionKind::ClearChapter) {
    for (const DifficultyCard* card : data->AllDifficulty)
      if (card && card->Level() == config.NeedValue) return GameUtils::Localize(card->ItemName);
  }
  // Also reached when GameData is not loaded. The empty result makes Describe fall back to the
  // plain text.
  engine::log::Warn("mission {}: {} names no {} card; the plain description is shown", config.missionID,
                    config.NeedValue, config.MissionName == MissionKind::UseCharacter ? "character" : "difficulty");
  return {};
}

}  // namespace

engine::Text& UIMissionItem::Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                                   float size) {
  engine::Text& text = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(Color::White());
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  // The text must not take pointer hits, since labels lie on top of buttons such as the claim
  // button.
  text.SetRaycastTarget(false);
  // A long task description or translation gets smaller rather than cut off.
  metaui::ShrinkToFit(text, 12.f);
  return text;
}

engine::UIImage& UIMissionItem::Panel(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                                      Color color) {
  engine::UIImage& image = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::UIImage>();
  image.SetColor(color);
  return image;
}

void UIMissionItem::SetFill(engine::RectTransform& fill, float value) {
  // The fill is stretched between anchors relative to the bar: 0.4 puts its right edge at 40% of
  // the bar's width. Clamping keeps progress beyond the target, such as 7 of 5, from drawing past
  // the bar's end.
  fill.SetAnchors({0.f, 0.f}, {std::clamp(value, 0.f, 1.f), 1.f});
  // With no extra size, the edges lie exactly on the anchors at any bar width.
  fill.SetSizeDelta({0.f, 0.f});
}

UIMissionItem& UIMissionItem::Create(engine::Transform& parent, std::string name) {
  engine::RectTransform& root = engine::RectTransform::Create(std::move(name), &parent);
  root.gameObject().AddComponent<engine::UIImage>().SetColor(kRowColour);
  UIMissionItem& row = root.gameObject().AddComponent<UIMissionItem>();
  engine::Transform& t = root.transform();
  row.TxtScore = &Label(t, "TxtScore", {0.01f, 0.1f}, {0.13f, 0.9f}, 24.f);
  row.TxtScore->SetColor(kScoreColour);
  row.TxtDesc = &Label(t, "TxtDesc", {0.14f, 0.45f}, {0.66f, 0.95f}, 20.f);
  row.TxtDesc->SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::UIImage& bar = Panel(t, "Slider", {0.14f, 0.15f}, {0.52f, 0.38f}, kBarColour);
  // Starts with zero width; Init sets the real right edge through SetFill.
  engine::UIImage& fill = Panel(bar.transform(), "Fill", {0.f, 0.f}, {0.f, 1.f}, kFillColour);
  row.SliderFill = fill.gameObject().GetComponent<engine::RectTransform>();
  row.TxtProgress = &Label(t, "TxtProgress", {0.53f, 0.1f}, {0.66f, 0.42f}, 18.f);
  UIShowItemBase& diamond = UIShowItemBase::Create(t, "Diamond");
  // The cell comes with its own layout, so its anchors, size and position are replaced to fit it
  // into the row between the progress count and the claim button.
  if (auto* rt = diamond.gameObject().GetComponent<engine::RectTransform>()) {
    rt->SetAnchors({0.67f, 0.08f}, {0.79f, 0.92f});
    rt->SetSizeDelta({0.f, 0.f});
    rt->SetAnchoredPosition({0.f, 0.f});
  }
  row.Diamond = &diamond;
  engine::RectTransform& get = ui::Area(t, "BtnGet", {0.81f, 0.2f}, {0.99f, 0.8f});
  get.gameObject().AddComponent<engine::UIImage>().SetColor(kClaimColour);
  // The handler is bound to the row's address. The button is a child of the row's own object.
  get.gameObject().AddComponent<engine::Button>().onClick() +=
      engine::Event<>::DelegateType::Bind<&UIMissionItem::OnClickItem>(&row);
  Label(get.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 22.f).SetText(GameUtils::Localize("Txt_Task_Claim"));
  row.BtnGet = &get.gameObject();
  // Occupies the same area as the claim button. Init sets the visibility of both, so a mission
  // still in progress shows neither.
  engine::Text& got = Label(t, "GetObj", {0.81f, 0.2f}, {0.99f, 0.8f}, 22.f);
  got.SetText(GameUtils::Localize("Txt_Task_Claimed"));
  got.SetColor({0.6f, 0.66f, 0.72f, 1.f});
  row.GetObj = &got.gameObject();
  root.gameObject().SetActive(false);
  return row;
}

float UIMissionItem::Progress(int current, int target) {
  // Avoids a division by zero: a target of 0 counts as complete. Otherwise 3 of 4 gives 0.75; the
  // casts are needed because integer division would give 0.
  if (target <= 0) return 1.f;
  return static_cast<float>(current) / static_cast<float>(target);
}

std::string UIMissionItem::Describe(const MissionConfig& config) {
  const MissionData_SO* missions = MissionData_SO::Instance();
  const MissionData* kind = missions ? missions->GetMissionData(config.MissionName) : nullptr;
  // Without a description entry, or without the loaded mission asset, the row shows the kind's
  // name so that it is not blank.
  if (!kind) {
    engine::log::Warn("mission {}: kind {} has no description", config.missionID, static_cast<int>(config.MissionName));
    return std::string(MissionKindName(config.MissionName));
  }
  if (config.MissionName == MissionKind::UseCharacter || config.MissionName == MissionKind::ClearChapter) {
    const std::string card = NamedCard(config);
    if (!card.empty()) {
      // The two texts take different arguments: the character text gets the target count and then
      // the card's name, the chapter text gets the name alone. If no card was found, control falls
      // through to the general form with both numbers.
      return config.MissionName == MissionKind::UseCharacter ? GameUtils::Localize(kind->description, config.Value, card)
                                                             : GameUtils::Localize(kind->description, card);
    }
  }
  return GameUtils::Localize(kind->description, config.Value, config.NeedValue);
}

const MissionConfig* UIMissionItem::GetMissionConfig() const {
  // Looked up by id on each call, so the result belongs to the asset loaded now. Callers must
  // handle null, as RefreshUI does.
  const MissionData_SO* missions = MissionData_SO::Instance();
  return missions ? missions->Find(missionId_) : nullptr;
}

void UIMissionItem::Init(int day, const MissionConfig& config, Callback callback) {
  gameObject().SetActive(true);
  // The day and the id are what RefreshUI and the claim callback later use to identify the
  // mission, so they are stored along with the callback before the widgets are filled.
  day_ = day;
  missionId_ = config.missionID;
  ClaimCallback = std::move(callback);
  TxtScore->SetText(fmt::format("X{}", config.Exp));
  TxtDesc->SetText(Describe(config));
  const int current = config.CurValue();
  Slider = Progress(current, config.Value);
  SetFill(*SliderFill, Slider);
  TxtProgress->SetText(std::to_string(current) + "/" + std::to_string(config.Value));
  Diamond->SetData(RewardKind::Diamond, config.Diamond, nullptr);
  // SetData has just written the currency's name with the amount. This replaces it with the short
  // form, such as "x20", so it has to come after that call.
  if (Diamond->ItemName) Diamond->ItemName->SetText(fmt::format("x{}", config.Diamond));
  BtnGet->SetActive(config.Claimable());
  GetObj->SetActive(config.IsGet());
}

void UIMissionItem::RefreshUI() {
  // Init takes the callback by value, so it moves from a copy and the stored ClaimCallback
  // survives being passed to its own row.
  if (const MissionConfig* config = GetMissionConfig()) Init(day_, *config, ClaimCallback);
  else gameObject().SetActive(false);
}

void UIMissionItem::OnClickItem() {
  // The row passes itself, so the callback can read GetDay() and GetMissionConfig(). Nothing on
  // the row changes here; its look follows with the next Init or RefreshUI.
  if (ClaimCallback) ClaimCallback(*this);
}
