/*
 * Draws the season pass menu and turns its clicks into SeasonPass calls. Build creates the widgets
 * once and keeps references to them; Refresh then repaints them from the profile and the pass
 * table, so a successful claim, purchase or conversion ends in a Refresh. Widgets are matched to
 * data by position: the entry k of Levels is the zero-based level k, and its cell r belongs to
 * pass row r. The detail and conversion pages are panels built hidden and switched on and off,
 * with ShownLevel, ConversionMode and ConversionCount holding what they show.
 */
#include "meta/GamePass.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/PaymentService.h"
#include "framework/UIManagers.h"
#include "framework/UISFX.h"
#include "meta/SeasonPass.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

// Upper bound of the conversion count, applied both to the affordable amount and to single steps.
constexpr int kConversionMax = 9999;
constexpr Color kRowBack{0.14f, 0.2f, 0.3f, 1.f};
constexpr Color kBarBack{0.2f, 0.24f, 0.32f, 1.f};
constexpr Color kBar{0.25f, 0.7f, 1.f, 1.f};
constexpr Color kWaiting{1.f, 0.85f, 0.25f, 1.f};
constexpr Color kLock{0.08f, 0.08f, 0.1f, 1.f};
constexpr Color kClaimed{0.2f, 0.8f, 0.35f, 1.f};
constexpr Color kPanel{0.08f, 0.1f, 0.16f, 0.97f};
constexpr Color kGreen{0.15f, 0.68f, 0.38f, 1.f};
constexpr Color kBlue{0.2f, 0.45f, 0.75f, 1.f};
constexpr Color kGrey{0.31f, 0.31f, 0.31f, 1.f};
constexpr Color kRed{0.54f, 0.23f, 0.23f, 1.f};
constexpr Color kDiamond{0.4f, 0.85f, 1.f, 1.f}, kMiddle{0.62f, 0.3f, 0.86f, 1.f}, kHigh{1.f, 0.55f, 0.2f, 1.f};

// The reward icons by kind, drawn as colours until the icon art exists.
Color KindColour(PassRewardKind kind) {
  // Kinds without a case, None among them, fall to a dull colour, so an empty cell still has a
  // visible box.
  switch (kind) {
    case PassRewardKind::ValueKey: return {0.45f, 0.9f, 0.35f, 1.f};
    case PassRewardKind::Weapon: return {0.85f, 0.35f, 0.3f, 1.f};
    case PassRewardKind::Character: return {0.95f, 0.6f, 0.8f, 1.f};
    case PassRewardKind::Prop: return {0.9f, 0.75f, 0.4f, 1.f};
    case PassRewardKind::Diamond: return kDiamond;
    default: return {0.25f, 0.28f, 0.34f, 1.f};
  }
}

using ui::Label;

// Raycasts are off because these boxes are laid over buttons, where they would otherwise take the
// click. The two pages turn them on again for their panels.
engine::UIImage& Box(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, Color colour) {
  engine::UIImage& image = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::UIImage>();
  image.SetColor(colour);
  image.SetRaycastTarget(false);
  return image;
}

// Makes a coloured area with a click handler. Its image stays a raycast target, unlike one from
// Box, so that it can receive the click. A null term leaves the button without a label, for
// callers that add their own content or none. The action receives the menu as an argument and need
// not capture it.
template <typename F>
engine::Button& ButtonAt(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, Color colour,
                         const char* term, GamePass& menu, F action) {
  engine::RectTransform& rt = ui::Area(parent, name, min, max);
  rt.gameObject().AddComponent<engine::UIImage>().SetColor(colour);
  engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
  engine::Ref<GamePass> weak(&menu);
  // The menu is held by a weak reference and tested at each click, so the action does not run on a
  // menu that is gone.
  button.onClick() += engine::Event<>::DelegateType::Lambda(&menu, &button, [weak, action] {
    if (weak) action(*weak.get());
  }, &menu);
  if (term) Label(rt.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 22.f).SetText(GameUtils::Localize(term));
  return button;
}

void Sound() {
  if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(ButtonSfxType::Click);
}

std::string Truncated(int value) { return GameUtils::TruncateNumber(value, 7, "+"); }

// The save manager must exist before this is called, as the instance is not tested. The live state
// is returned, not a copy.
PlayerSave& Profile() { return SaveManager::Instance()->state; }

}  // namespace

void GamePass::RegisterTemplateReaders() {
  // Later calls return at once, so the reader is registered a single time however many callers ask
  // for it.
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "GamePass", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<GamePass>().MenuID = MenuId::MenuPassData;
      });
}

// The widgets are made here, ahead of the first repaint in Init.
void GamePass::Setup() {
  UIMenuBase::Setup();
  Build();
}

void GamePass::Init() {
  UIMenuBase::Init();
  Refresh();
}

void GamePass::OnEnable() {
  UIMenuBase::OnEnable();
  // The flag keeps a repeated enable from adding a second listener. Just the diamond count has an
  // event here; a repaint from it covers all three currencies.
  if (listening_) return;
  listening_ = true;
  EventCenter::AddListener<MetaEventArg>(MetaEventType::ChangeDiamond,
                                         EventCallback<MetaEventArg>::Bind<&GamePass::RefreshDiamondText>(this));
}

void GamePass::OnDisable() {
  // A hidden menu closes its pages.
  CloseInforPage();
  CloseConversionPage();
  // The flag is cleared below even when no listener is left to remove, so the next enable
  // subscribes again.
  if (listening_ && EventCenter::HasListeners(MetaEventType::ChangeDiamond))
    EventCenter::RemoveListener<MetaEventArg>(MetaEventType::ChangeDiamond,
                                              EventCallback<MetaEventArg>::Bind<&GamePass::RefreshDiamondText>(this));
  listening_ = false;
  UIMenuBase::OnDisable();
}

void GamePass::Build() {
  // Runs once: a second pass would add every widget again and append duplicate entries to Levels
  // and the detail lists. Setup, Refresh and ShowConversionPage all call it, so whichever comes
  // first does the work.
  if (built_) return;
  // Without a "Wrapper" child the page is laid out directly on the menu's own transform.
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();

  // Currencies.
  const struct { const char* name; Color colour; float x; engine::Ref<engine::Text>* text; } currencies[] = {
      {"Diamonds", kDiamond, 0.04f, &DiamondText}, {"Middle", kMiddle, 0.36f, &Currency_2}, {"High", kHigh, 0.68f, &Currency_3}};
  // Each entry points at the member that receives its text. For x = 0.04 the colour box spans 0.04
  // to 0.09 and the number 0.10 to 0.34, just short of the next currency at 0.36.
  for (const auto& c : currencies) {
    Box(root, c.name, {c.x, 0.765f}, {c.x + 0.05f, 0.795f}, c.colour);
    engine::Text& t = Label(root, c.name, {c.x + 0.06f, 0.76f}, {c.x + 0.3f, 0.8f}, 24.f);
    t.SetAlignment(engine::TextAnchor::MiddleLeft);
    *c.text = &t;
  }
  Label(root, "FreeHeader", {0.32f, 0.725f}, {0.62f, 0.755f}, 22.f).SetText(GameUtils::Localize("Txt_Pass_Free"));
  Label(root, "AdvancedHeader", {0.66f, 0.725f}, {0.96f, 0.755f}, 22.f).SetText(GameUtils::Localize("Txt_Pass_Advanced"));

  // The levels, one line each, first level at the top.
  const std::vector<const PassData*> rows = SeasonPass::Rows();
  const int n = SeasonPass::LevelCount();
  engine::RectTransform& list = ui::Area(root, "Levels", {0.02f, 0.21f}, {0.98f, 0.72f});
  for (int k = 0; k < n; ++k) {
    // Anchors count from the bottom, so the first level takes the highest band. With n = 10, k = 0
    // spans 0.9 to 1.0 and k = 9 spans 0.0 to 0.1.
    const float top = 1.f - static_cast<float>(k) / static_cast<float>(n);
    const float bottom = 1.f - static_cast<float>(k + 1) / static_cast<float>(n);
    engine::RectTransform& line = ui::Area(list.transform(), "Level", {0.f, bottom}, {1.f, top});
    Box(line.transform(), "Back", {0.f, 0.04f}, {1.f, 0.96f}, kRowBack);
    LevelRow level;
    level.Level = &Label(line.transform(), "Level", {0.01f, 0.45f}, {0.29f, 0.96f}, 20.f);
    // Levels are zero-based in the code and one-based on screen: k = 0 shows "LV.1".
    level.Level->SetText("LV." + std::to_string(k + 1));
    Box(line.transform(), "SliderBack", {0.03f, 0.15f}, {0.27f, 0.4f}, kBarBack);
    engine::UIImage& bar = Box(line.transform(), "SliderImage", {0.03f, 0.15f}, {0.27f, 0.4f}, kBar);
    // As a filled image the bar keeps its full size, and Refresh shows progress through the fill
    // amount alone.
    bar.SetType(engine::UIImage::Type::Filled);
    bar.SetFillMethod(engine::UIImage::FillMethod::Horizontal);
    level.SliderImage = &bar;
    for (size_t p = 0; p < std::min<size_t>(rows.size(), 2); ++p) {  // the free and the advanced column
      // The index is not checked, so both rows used here must hold at least LevelCount entries.
      const PassItemData& item = rows[p]->PassItemDatas[static_cast<size_t>(k)];
      const float x = p == 0 ? 0.31f : 0.65f;
      Cell cell;
      // Both columns pass the same level number, so a click on either cell of a line has the same
      // effect.
      engine::Button& button = ButtonAt(line.transform(), "Cell", {x, 0.08f}, {x + 0.33f, 0.92f}, kRowBack, nullptr, *this,
                                        [k](GamePass& m) { m.OnCellClicked(k); });
      engine::Transform& c = button.transform();
      // Covers the whole cell, while the icon placed over it is inset by 0.04 and 0.1, so the
      // waiting colour shows as a frame around the icon.
      cell.Waiting = &Box(c, "Waiting", {0.f, 0.f}, {1.f, 1.f}, kWaiting).gameObject();
      cell.Icon = &Box(c, "Icon", {0.04f, 0.1f}, {0.96f, 0.9f}, KindColour(item.ItemCardType));
      Label(cell.Icon->transform(), "Name", {0.f, 0.f}, {1.f, 1.f}, 18.f)
          .SetText(item.NameOrKey.empty() ? "" : GameUtils::Localize(item.NameOrKey));
      cell.Limit = &Box(c, "Limit", {0.8f, 0.6f}, {0.96f, 0.9f}, kRed).gameObject();
      // Set once from the table; Refresh does not touch this mark.
      cell.Limit->SetActive(item.IsLimit);
      // Badges in the cell's corner: claimed (green) or locked (dark).
      cell.Claimed = &Box(c, "Claimed", {0.f, 0.f}, {0.22f, 0.5f}, kClaimed).gameObject();
      // Shares its corner with the claimed badge, which works because Refresh shows at most one of
      // the two.
      cell.Lock = &Box(c, "Lock", {0.f, 0.f}, {0.22f, 0.5f}, kLock).gameObject();
      level.cells.push_back(cell);
    }
    Levels.push_back(level);
  }

  ButtonAt(root, "BtnGetAll", {0.04f, 0.115f}, {0.32f, 0.195f}, kGreen, "Txt_Pass_ClaimAll", *this,
           [](GamePass& m) { m.OnGetAllUnlockPassItem(); });
  engine::Button& buy = ButtonAt(root, "HightPassBuyTip", {0.36f, 0.115f}, {0.64f, 0.195f}, kHigh, nullptr, *this,
                                 [](GamePass& m) { m.OnClickUnlockHighPass(); });
  HightPassBuyTip = &buy.gameObject();
  // The label is made apart from the button so that its reference can be kept and Refresh can set
  // the text.
  HighPassPrice = &Label(buy.transform(), "HighPassPrice", {0.f, 0.f}, {1.f, 1.f}, 22.f);
  ButtonAt(root, "BtnConversion", {0.68f, 0.115f}, {0.96f, 0.195f}, kMiddle, "Txt_Pass_Convert", *this,
           [](GamePass& m) { m.ShowConversionPage(SeasonPass::kDiamondsToMiddle); });

  // The detail page: one entry per row.
  engine::UIImage& infor = Box(root, "InforPage", {0.08f, 0.3f}, {0.92f, 0.6f}, kPanel);
  // The open panel takes clicks itself, so they do not reach the cells beneath it.
  infor.SetRaycastTarget(true);
  InforPage = &infor.gameObject();
  for (size_t p = 0; p < std::min<size_t>(rows.size(), 2); ++p) {
    // The entries are stacked without overlap: the first uses 0.95 down to 0.57, the second 0.55
    // down to 0.17.
    const float top = p == 0 ? 0.95f : 0.55f;
    InforNames.emplace_back(&Label(infor.transform(), "Name", {0.05f, top - 0.15f}, {0.8f, top}, 26.f));
    InforTexts.emplace_back(&Label(infor.transform(), "Infor", {0.05f, top - 0.38f}, {0.95f, top - 0.15f}, 22.f));
  }
  ButtonAt(infor.transform(), "Close", {0.82f, 0.82f}, {0.97f, 0.97f}, kRed, "Txt_UI_Close", *this,
           [](GamePass& m) { m.CloseInforPage(); });
  InforPage->SetActive(false);

  // The conversion page.
  engine::UIImage& conv = Box(root, "ConversionPage", {0.08f, 0.25f}, {0.92f, 0.65f}, kPanel);
  conv.SetRaycastTarget(true);
  ConversionPage = &conv.gameObject();
  engine::Transform& cp = conv.transform();
  ButtonAt(cp, "ToMiddle", {0.05f, 0.82f}, {0.45f, 0.95f}, kBlue, "Txt_Pass_ToMiddle", *this,
           [](GamePass& m) { m.ShowConversionPage(SeasonPass::kDiamondsToMiddle); });
  ButtonAt(cp, "ToHigh", {0.5f, 0.82f}, {0.8f, 0.95f}, kBlue, "Txt_Pass_ToHigh", *this,
           [](GamePass& m) { m.ShowConversionPage(SeasonPass::kMiddleToHigh); });
  ButtonAt(cp, "Close", {0.83f, 0.82f}, {0.97f, 0.95f}, kRed, "Txt_UI_Close", *this, [](GamePass& m) { m.CloseConversionPage(); });
  ButtonAt(cp, "Min", {0.05f, 0.5f}, {0.2f, 0.68f}, kGrey, "Txt_Pass_Min", *this, [](GamePass& m) { m.SetSliderValueMinMax(true); });
  ButtonAt(cp, "Down", {0.22f, 0.5f}, {0.35f, 0.68f}, kGrey, nullptr, *this, [](GamePass& m) { m.UpdateSliderValue(false); });
  CountValue = &Label(cp, "CountValue", {0.36f, 0.5f}, {0.64f, 0.68f}, 30.f);
  ButtonAt(cp, "Up", {0.65f, 0.5f}, {0.78f, 0.68f}, kGrey, nullptr, *this, [](GamePass& m) { m.UpdateSliderValue(true); });
  ButtonAt(cp, "Max", {0.8f, 0.5f}, {0.95f, 0.68f}, kGrey, "Txt_Pass_Max", *this, [](GamePass& m) { m.SetSliderValueMinMax(false); });
  NeedValue = &Label(cp, "NeedValue", {0.05f, 0.32f}, {0.95f, 0.46f}, 24.f);
  ConversionTip = &Label(cp, "ConversionTip", {0.05f, 0.22f}, {0.95f, 0.32f}, 20.f);
  ButtonAt(cp, "Confirm", {0.3f, 0.04f}, {0.7f, 0.2f}, kGreen, "Txt_Pass_ConvertConfirm", *this,
           [](GamePass& m) { m.OnClickConversion(); });
  ConversionPage->SetActive(false);
  // Set last, so Built() and the click handlers that test it see a finished page.
  built_ = true;
}

// The references are tested because a diamond event may arrive before the page is built.
void GamePass::RefreshCurrencies() {
  const PlayerSave& p = Profile();
  if (DiamondText) DiamondText->SetText(Truncated(p.DiamondNumber));
  if (Currency_2) Currency_2->SetText(std::to_string(p.MiddleCurrencyNumber));
  if (Currency_3) Currency_3->SetText(std::to_string(p.HighCurrencyNumber));
}

void GamePass::Refresh() {
  Build();
  const PlayerSave& p = Profile();
  RefreshCurrencies();
  if (HightPassBuyTip) HightPassBuyTip->SetActive(!p.HighPassIsUnlock);
  if (HighPassPrice) HighPassPrice->SetText(GameUtils::Localize("Txt_Pass_Buy"));
  const std::vector<const PassData*> rows = SeasonPass::Rows();
  const float next = SeasonPass::NextLevelProgress(p);
  for (size_t k = 0; k < Levels.size(); ++k) {
    const int level = static_cast<int>(k);
    LevelRow& line = Levels[k];
    const bool reached = level + 1 <= p.PassLevel;
    line.SliderImage->SetFillAmount(reached ? 1.f : level == p.PassLevel ? next : 0.f);
    for (size_t r = 0; r < line.cells.size() && r < rows.size(); ++r) {
      Cell& cell = line.cells[r];
      const bool locked = SeasonPass::IsLocked(*rows[r], level, p);
      const bool waiting = SeasonPass::IsWaiting(*rows[r], level, p);
      cell.Lock->SetActive(locked);
      cell.Waiting->SetActive(waiting);
      // UnlockedLevel works as a count of claimed levels: at 2, levels 0 and 1 get the badge. A
      // locked cell keeps its lock instead, even below that count.
      cell.Claimed->SetActive(!locked && level < p.UnlockedLevel);
    }
  }
  // An open conversion page depends on the balances, so its colour and cost are worked out again.
  // The chosen count stays as it was.
  if (ConversionShown()) OnConversionCountChanged();
}

void GamePass::OnCellClicked(int level) {
  if (!built_) return;
  const PlayerSave& p = Profile();
  const std::vector<const PassData*> rows = SeasonPass::Rows();
  // The first row decides for both columns whether a click claims. The tests run left to right, so
  // front() is not reached on an empty table nor IsWaiting with a level out of range.
  if (!rows.empty() && level >= 0 && level < SeasonPass::LevelCount() && SeasonPass::IsWaiting(*rows.front(), level, p) &&
      level >= p.UnlockedLevel) {
    if (SeasonPass::ClaimUpTo(level)) {
      if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(ButtonSfxType::Other);
      CloseInforPage();
      Refresh();
    }
    // A click on a claimable level ends here even when the claim fails, so it never falls through
    // to the detail page.
    return;
  }
  Sound();
  // A second click on the same level closes the page. ShownLevel is not reset on closing, so
  // visibility is tested too; without that, a closed page could not be reopened for the same
  // level.
  if (level == ShownLevel && InforShown()) {
    CloseInforPage();
    return;
  }
  ShowInfor(level);
}

void GamePass::ShowInfor(int level) {
  const std::vector<const PassData*> rows = SeasonPass::Rows();
  if (level < 0 || level >= SeasonPass::LevelCount()) return;
  ShownLevel = level;
  for (size_t r = 0; r < InforNames.size() && r < rows.size(); ++r) {
    const PassItemData& item = rows[r]->PassItemDatas[static_cast<size_t>(level)];
    // A level may have no reward in one row. That row's two texts are hidden, and the other row
    // keeps its place.
    const bool shown = item.ItemCardType != PassRewardKind::None;
    InforNames[r]->gameObject().SetActive(shown);
    InforTexts[r]->gameObject().SetActive(shown);
    if (!shown) continue;
    InforNames[r]->SetText(item.NameOrKey.empty() ? "" : GameUtils::Localize(item.NameOrKey));
    // These two kinds pass the item's amount to the localized text; the others use the text alone.
    const bool withValue = item.ItemCardType == PassRewardKind::ValueKey || item.ItemCardType == PassRewardKind::Diamond;
    InforTexts[r]->SetText(item.Info.empty() ? "" : withValue ? GameUtils::Localize(item.Info, item.Value) : GameUtils::Localize(item.Info));
  }
  InforPage->SetActive(true);
}

void GamePass::CloseInforPage() {
  // OnDisable also calls this, possibly before the page exists, hence the test.
  if (InforPage) InforPage->SetActive(false);
}

void GamePass::OnGetAllUnlockPassItem() {
  Sound();
  if (!built_) return;
  // When nothing was claimed, an open detail page stays open.
  if (SeasonPass::ClaimAll()) {
    CloseInforPage();
    Refresh();
  }
}

void GamePass::OnClickUnlockHighPass() {
  if (Profile().HighPassIsUnlock) return;
  Sound();
  // The payment may be answered after this menu is gone, so the callback holds a reference it can
  // test.
  engine::Ref<GamePass> self = this;
  PaymentService::Pay(
      SeasonPass::kAdvancedPassProduct,
      [self](const PurchaseResult& result) {
        engine::log::Info("购买成功:{}", PurchaseKindName(result.Kind));
        // The purchase is handed over whether or not the menu still exists, and before the
        // repaint, so Refresh reads the result. The returned flag passes SeasonPass's answer back
        // to the payment service.
        const bool taken = SeasonPass::OnPurchaseResult(result);
        if (self) self->Refresh();
        return taken;
      },
      [](const std::string& reason) { engine::log::Info("购买失败 ({})", reason); });
}

void GamePass::ShowConversionPage(int kind) {
  Build();
  // Any kind other than kDiamondsToMiddle is treated as kMiddleToHigh, so the mode is one of the
  // two from here on.
  ConversionMode = kind == SeasonPass::kDiamondsToMiddle ? SeasonPass::kDiamondsToMiddle : SeasonPass::kMiddleToHigh;
  // Starts at the most the player can afford: 35 stays 35, while 12000 becomes 9999. The tabs on
  // the page come through here too, so changing direction resets the count and clears the message.
  ConversionCount = std::min(SeasonPass::AffordableCount(ConversionMode, Profile()), kConversionMax);
  ConversionTip->SetText("");
  ConversionPage->SetActive(true);
  OnConversionCountChanged();
}

void GamePass::CloseConversionPage() {
  if (ConversionPage) ConversionPage->SetActive(false);
}

void GamePass::OnConversionCountChanged() {
  const int ratio = SeasonPass::ConversionRatio(ConversionMode);
  const PlayerSave& p = Profile();
  const int source = ConversionMode == SeasonPass::kDiamondsToMiddle ? p.DiamondNumber : p.MiddleCurrencyNumber;
  CountValue->SetText(std::to_string(ConversionCount));
  // The product is taken in 64 bits so that it cannot overflow. With a ratio of 10, a count of 50
  // needs 500, so a balance of 400 turns the number red. The cost shown below is capped at
  // INT32_MAX before it is narrowed to int.
  CountValue->SetColor(int64_t{ConversionCount} * ratio > source ? Color{1.f, 0.3f, 0.3f, 1.f} : Color::White());
  NeedValue->SetText(GameUtils::Localize(ConversionMode == SeasonPass::kDiamondsToMiddle ? "Txt_Pass_NeedDiamonds" : "Txt_Pass_NeedMiddle",
                                         static_cast<int>(std::min<int64_t>(int64_t{ConversionCount} * ratio, INT32_MAX))));
}

void GamePass::UpdateSliderValue(bool up) {
  // Steps are bounded by 0 and kConversionMax, not by the balance, so a player can step past what
  // is affordable and see the count turn red.
  ConversionCount = std::clamp(ConversionCount + (up ? 1 : -1), 0, kConversionMax);
  OnConversionCountChanged();
}

void GamePass::SetSliderValueMinMax(bool toMin) {
  // The maximum is read from the profile at each press, so it follows a balance that has changed
  // since the page opened.
  ConversionCount = toMin ? 0 : std::min(SeasonPass::AffordableCount(ConversionMode, Profile()), kConversionMax);
  OnConversionCountChanged();
}

void GamePass::OnClickConversion() {
  Sound();
  // A refused conversion leaves the page open with its count and shows the reason line.
  if (!SeasonPass::Convert(ConversionMode, ConversionCount)) {
    ConversionTip->SetText(GameUtils::Localize("Txt_Pass_ConvertShort"));
    return;
  }
  // Clears the message of an earlier refusal; Refresh then updates the currencies and this page's
  // figures.
  ConversionTip->SetText("");
  Refresh();
}
