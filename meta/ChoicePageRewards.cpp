/*
 * Adds the reward side of the lobby page: round rewards, sweeps, task buttons, the sidebar reward
 * and gift offers. Create attaches the component and Build makes its widgets in code; the Refresh
 * methods then set their texts, colours and visibility from LobbyRewards, the saves and the hooks.
 * Clicks go to handlers that test the current state again before they claim or open anything, and
 * refresh what they changed. Adverts, menus and sidebar queries answer through callbacks, which
 * hold a weak reference because the page may be gone by then.
 */
#include "meta/ChoicePageRewards.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "ads/AdShowService.h"
#include "data/ClientStaticConfig.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/RandomSource.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "framework/ToastKind.h"
#include "framework/UIManagers.h"
#include "meta/MenuSweep.h"
#include "meta/MetaWidgets.h"
#include "meta/UIChoicePage.h"
#include "meta/UIMenuGift.h"
#include "meta/UIShowGetGoods.h"
#include "run/RewardCell.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

// The round-reward backgrounds by state (not reached, claimable, claimed).
constexpr Color kStateColors[] = {{0.36f, 0.4f, 0.47f, 1.f}, {0.9f, 0.66f, 0.15f, 1.f}, {0.2f, 0.45f, 0.28f, 1.f}};
// The reward icons by code: gold, diamonds, stamina, fragments of rarity 1 and 2.
// The icons of the round rewards' codes: gold, diamonds, stamina, fragments of rarity 1 and 2.
constexpr RewardKind kRewardIcons[] = {RewardKind::Golds, RewardKind::Diamond, RewardKind::Strength,
                                       RewardKind::WeaponDebris, RewardKind::WeaponDebris};
constexpr Color kGiftButton{0.16f, 0.18f, 0.24f, 0.92f};
constexpr Color kRedPoint{0.9f, 0.16f, 0.16f, 1.f};
// Five buttons fill a column; the sixth would start at the bottom edge and lie below it.
constexpr float kGiftButtonHeight = 0.2f;  // of its column

using ui::Label;

// A mark over the top right corner of its parent. It takes no raycasts, so a press on the corner
// still reaches the button underneath, and it stays hidden until a refresh shows it.
engine::GameObject& RedPoint(engine::Transform& parent) {
  engine::RectTransform& rt = ui::Area(parent, "RedPoint", {0.78f, 0.78f}, {1.f, 1.f});
  engine::UIImage& image = rt.gameObject().AddComponent<engine::UIImage>();
  image.SetColor(kRedPoint);
  image.SetRaycastTarget(false);
  rt.gameObject().SetActive(false);
  return rt.gameObject();
}

// Adds a click action to an object, giving it a Button if it has none. The action receives the
// owner through a weak reference and is skipped once the owner is gone, so actions need not
// capture it themselves.
template <typename F>
void OnClick(engine::GameObject& object, ChoicePageRewards& owner, F&& action) {
  engine::Button* button = object.GetComponent<engine::Button>();
  if (!button) button = &object.AddComponent<engine::Button>();
  engine::Ref<ChoicePageRewards> weak(&owner);
  button->onClick() += engine::Event<>::DelegateType::Lambda(
      &owner, &object, [weak, action = std::forward<F>(action)] {
        if (ChoicePageRewards* self = weak.get()) action(*self);
      },
      &owner);
}

// Returns an object that carries both an image and a Button; the round rewards rely on that image
// to show their state.
engine::GameObject& ButtonAt(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, Color color) {
  engine::RectTransform& rt = ui::Area(parent, name, min, max);
  rt.gameObject().AddComponent<engine::UIImage>().SetColor(color);
  rt.gameObject().AddComponent<engine::Button>();
  return rt.gameObject();
}

// Accepts an empty reference, so refreshes can run for widgets that were not built.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void ChoicePageRewards::RegisterTemplateReaders() { MenuSweep::RegisterTemplateReaders(); }

ChoicePageRewards& ChoicePageRewards::Create(UIChoicePage& page) {
  ChoicePageRewards& rewards = page.gameObject().AddComponent<ChoicePageRewards>();
  // Must be set before Build, which returns without making anything when it has no page.
  rewards.page_ = &page;
  rewards.Build();
  return rewards;
}

void ChoicePageRewards::Build() {
  UIChoicePage* page = page_.get();
  if (!page) return;
  engine::Transform* wrapperFound = page->transform().Find("Wrapper");
  // Templates without these containers still work: the widgets then go straight onto the page, or
  // the stage's widgets onto the wrapper.
  engine::Transform& wrapper = wrapperFound ? *wrapperFound : page->transform();
  engine::Transform* stageFound = wrapper.Find("Stage");
  engine::Transform& stage = stageFound ? *stageFound : wrapper;

  // The round rewards.
  engine::RectTransform& row = ui::Area(stage, "RoundRewards", {0.2f, 0.01f}, {0.8f, 0.12f});
  for (int i = 0; i < LobbyRewards::kRewards; ++i) {
    const std::string name = "BtnPassRound" + std::to_string(i);
    // Buttons are 0.28 wide with a gap of 0.06: the first spans 0.02 to 0.30 and the second starts
    // at 0.36.
    const float left = 0.02f + 0.34f * static_cast<float>(i);
    engine::GameObject& button = ButtonAt(row.transform(), name.c_str(), {left, 0.f}, {left + 0.28f, 1.f}, kStateColors[0]);
    BtnPassRound.emplace_back(button.GetComponent<engine::UIImage>());
    TxtPassRound.emplace_back(&metaui::ShrinkToFit(Label(button.transform(), "TxtPassRound", {0.f, 0.f}, {1.f, 1.f}, 20.f)));
    OnClick(button, *this, [i](ChoicePageRewards& self) { self.OnClickRoundReward(i); });
  }
  // Both anchors are the same point, so the size comes from the size delta alone. The pivot at the
  // bottom centre makes the box extend upwards from that point.
  engine::RectTransform& tips = ui::Area(stage, "RewardTips", {0.5f, 0.2f}, {0.5f, 0.2f});
  tips.SetSizeDelta({300.f, 90.f});
  tips.SetPivot({0.5f, 0.f});
  tips.gameObject().AddComponent<engine::UIImage>().SetColor({0.08f, 0.1f, 0.14f, 0.95f});
  engine::RectTransform& slots = ui::Area(tips.transform(), "Reward", {0.f, 0.f}, {1.f, 1.f});
  for (int k = 0; k < 3; ++k) {
    const std::string name = "reward" + std::to_string(k);
    const float left = 0.02f + 0.33f * static_cast<float>(k);
    engine::RectTransform& slot = ui::Area(slots.transform(), name.c_str(), {left, 0.05f}, {left + 0.3f, 0.95f});
    // The names icon and num are looked up again when the tips are filled, so they must match
    // there.
    engine::RectTransform& icon = ui::Area(slot.transform(), "icon", {0.2f, 0.4f}, {0.8f, 1.f});
    icon.gameObject().AddComponent<engine::UIImage>().SetRaycastTarget(false);
    Label(slot.transform(), "num", {0.f, 0.f}, {1.f, 0.4f}, 18.f);
    tipSlots_[k] = &slot.gameObject();
  }
  RewardTips = &tips.gameObject();
  RewardTips->SetActive(false);

  // The level arrows' red points.
  if (page->LevelBtns[0]) LeftRedPoint = &RedPoint(page->LevelBtns[0]->transform());
  if (page->LevelBtns[1]) RightRedPoint = &RedPoint(page->LevelBtns[1]->transform());

  // The sweep button's advert mark and free-sweep count.
  if (engine::GameObject* sweep = page->SweepButton.get()) {
    engine::RectTransform& ad = ui::Area(sweep->transform(), "SweepAD", {0.6f, 0.6f}, {1.f, 1.f});
    ad.gameObject().AddComponent<engine::UIImage>().SetColor({0.95f, 0.55f, 0.1f, 1.f});
    metaui::ShrinkToFit(Label(ad.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 16.f), 10.f)
      .SetText(GameUtils::Localize("Txt_ChoicePage_SweepAd"));
    SweepAD = &ad.gameObject();
    // The count lies below the button, outside its area, and shares the button with the advert
    // mark. RefreshFreeSweeps shows one or the other.
    SweepCount = &Label(sweep->transform(), "SweepCount", {-0.2f, -0.45f}, {1.2f, 0.f}, 18.f);
    OnClick(*sweep, *this, [](ChoicePageRewards& self) { self.OnClickSweep(); });
  } else {
    engine::log::Warn("lobby page: the template has no sweep button; sweeps cannot be started");
  }

  // The task buttons.
  engine::GameObject& newPlayer = ButtonAt(wrapper, "BtnNewPlayerTask", {0.905f, 0.64f}, {0.995f, 0.74f}, {0.3f, 0.45f, 0.75f, 1.f});
  metaui::ShrinkToFit(Label(newPlayer.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 16.f), 10.f)
      .SetText(GameUtils::Localize("Txt_ChoicePage_NewPlayerTask"));
  NewPlayerTaskRedPoint = &RedPoint(newPlayer.transform());
  OnClick(newPlayer, *this, [](ChoicePageRewards& self) { self.OnClickNewPlayerTask(); });
  engine::GameObject& daily = ButtonAt(wrapper, "BtnDailyTask", {0.905f, 0.52f}, {0.995f, 0.62f}, {0.3f, 0.45f, 0.75f, 1.f});
  metaui::ShrinkToFit(Label(daily.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 16.f), 10.f)
      .SetText(GameUtils::Localize("Txt_ChoicePage_DailyTask"));
  DailyTaskRedPoint = &RedPoint(daily.transform());
  OnClick(daily, *this, [](ChoicePageRewards& self) { self.OnClickDailyTask(); });
  engine::GameObject& pass = ButtonAt(wrapper, "BtnPass", {0.005f, 0.52f}, {0.095f, 0.62f}, {0.85f, 0.65f, 0.2f, 1.f});
  Label(pass.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 16.f).SetText(GameUtils::Localize("Txt_Lobby_Pass"));
  OnClick(pass, *this, [](ChoicePageRewards& self) { self.OnClickPass(); });
  BtnPass = &pass;

  // The sidebar entry and its panel.
  engine::GameObject& entry = ButtonAt(wrapper, "BtnDYSidebar", {0.005f, 0.64f}, {0.095f, 0.74f}, {0.95f, 0.45f, 0.3f, 1.f});
  metaui::ShrinkToFit(Label(entry.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 16.f), 10.f)
      .SetText(GameUtils::Localize("Txt_ChoicePage_Sidebar"));
  OnClick(entry, *this, [](ChoicePageRewards& self) { Show(self.DYSidebarPanel, true); });
  BtnDYSidebar = &entry;
  engine::RectTransform& panel = ui::Area(wrapper, "DYSidebarPanel", {0.15f, 0.35f}, {0.85f, 0.65f});
  panel.gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.13f, 0.19f, 1.f});
  Label(panel.transform(), "Text", {0.05f, 0.55f}, {0.95f, 0.95f}, 24.f)
      .SetText(GameUtils::Localize("Txt_TowerGameUI_ObtainGold", LobbyRewards::kSidebarGold));
  // This button and the claim button below occupy the same area; OnSidebarChecked shows at most
  // one of them, depending on the reward's state.
  engine::GameObject& go = ButtonAt(panel.transform(), "DYSidebarPanelBtn1", {0.1f, 0.1f}, {0.6f, 0.4f}, {0.3f, 0.45f, 0.75f, 1.f});
  Label(go.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 22.f).SetText(GameUtils::Localize("Txt_ChoicePage_GoSidebar"));
  OnClick(go, *this, [](ChoicePageRewards& self) { self.OnClickGotoDYSidebar(); });
  DYSidebarPanelBtn1 = &go;
  engine::GameObject& claim = ButtonAt(panel.transform(), "DYSidebarPanelBtn2", {0.1f, 0.1f}, {0.6f, 0.4f}, {0.15f, 0.68f, 0.38f, 1.f});
  Label(claim.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 22.f).SetText(GameUtils::Localize("Txt_BackpackGameUI_Get"));
  OnClick(claim, *this, [](ChoicePageRewards& self) { self.OnClickGetDYReward(); });
  DYSidebarPanelBtn2 = &claim;
  engine::GameObject& close = ButtonAt(panel.transform(), "Close", {0.65f, 0.1f}, {0.9f, 0.4f}, {0.54f, 0.23f, 0.23f, 1.f});
  Label(close.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 22.f).SetText(GameUtils::Localize("Txt_UI_Close"));
  OnClick(close, *this, [](ChoicePageRewards& self) { Show(self.DYSidebarPanel, false); });
  DYSidebarPanel = &panel.gameObject();
  DYSidebarPanel->SetActive(false);
  // The callback captures nothing of this component and only passes the result to LobbyRewards.
  // OnDestroy takes it off again.
  if (sidebar.setLaunchCallback) sidebar.setLaunchCallback([](bool launched) { LobbyRewards::OnSidebarLaunch(launched); });
  // Comes after the entry, the panel and its buttons are stored, because their visibility is set
  // from here.
  RefreshSidebar();

  // The gift offer columns.
  LeftBtns = &ui::Area(wrapper, "LeftBtns", {0.005f, 0.22f}, {0.095f, 0.5f}).transform();
  RightBtns = &ui::Area(wrapper, "RightBtns", {0.905f, 0.22f}, {0.995f, 0.5f}).transform();
}

// The flag keeps a repeated enable from registering the handlers twice, which would run them twice
// for one event.
void ChoicePageRewards::OnEnable() {
  if (listening_) return;
  listening_ = true;
  EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeMissionProgress,
                                         EventCallback<MetaEventArg>::Bind<&ChoicePageRewards::OnMissionEvent>(this));
  EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeDailyTask,
                                         EventCallback<MetaEventArg>::Bind<&ChoicePageRewards::OnDailyEvent>(this));
  EventCenter::AddListener<MetaEventArg>(MetaEventType::RefreshGift,
                                         EventCallback<MetaEventArg>::Bind<&ChoicePageRewards::OnGiftsChanged>(this));
}

// The bindings must name the same methods as in OnEnable for the listeners to be found. A listener
// added there has to be removed here as well.
void ChoicePageRewards::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::UpgradeMissionProgress,
                                            EventCallback<MetaEventArg>::Bind<&ChoicePageRewards::OnMissionEvent>(this));
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::UpgradeDailyTask,
                                            EventCallback<MetaEventArg>::Bind<&ChoicePageRewards::OnDailyEvent>(this));
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::RefreshGift,
                                            EventCallback<MetaEventArg>::Bind<&ChoicePageRewards::OnGiftsChanged>(this));
}

void ChoicePageRewards::OnDestroy() {
  if (sidebar.setLaunchCallback) sidebar.setLaunchCallback(nullptr);
  engine::Component::OnDestroy();
}

// Gives -1 when there is no page or no selected difficulty; callers treat a negative level as
// nothing to show.
int ChoicePageRewards::ShownLevel() const {
  const UIChoicePage* page = page_.get();
  return page && page->SelectedDifficulty ? page->SelectedDifficulty->Level() : -1;
}

void ChoicePageRewards::Refresh() {
  OnDifficultyShown();
  RefreshDailyTaskRedPoint();
  RefreshNewPlayerTaskRedPoint();
  RebuildGiftButtons();
}

// Covers the parts that depend on the selected level, without rebuilding the task marks or the
// gift buttons.
void ChoicePageRewards::OnDifficultyShown() {
  RefreshRoundRewards();
  ChangeRedPoint();
  RefreshFreeSweeps();
}

// --- round rewards ---

void ChoicePageRewards::RefreshRoundRewards() {
  // Open tips describe a reward of the level shown before, so they close first.
  HideTips();
  const int level = ShownLevel();
  // The second bound matters when Build made no buttons: the list is then shorter than the number
  // of rewards.
  for (int i = 0; i < LobbyRewards::kRewards && static_cast<size_t>(i) < TxtPassRound.size(); ++i) {
    if (!TxtPassRound[static_cast<size_t>(i)]) continue;
    // Wave 0 stands for a reward that does not exist, and its text is left empty.
    const int wave = level >= 0 ? LobbyRewards::WaveOf(level, i) : 0;
    TxtPassRound[static_cast<size_t>(i)]->SetText(wave >= 1 ? GameUtils::Localize("Txt_BackpackGameUI_Wave", wave) : "");
  }
  RefreshRoundRewardStates();
}

// Updates the stored states first and colours the buttons from them afterwards. A reward without a
// wave of at least 1 hides its button instead.
void ChoicePageRewards::RefreshRoundRewardStates() {
  const int level = ShownLevel();
  if (level >= 0) LobbyRewards::RefreshStates(level);
  for (int i = 0; i < LobbyRewards::kRewards && static_cast<size_t>(i) < BtnPassRound.size(); ++i) {
    engine::UIImage* image = BtnPassRound[static_cast<size_t>(i)].get();
    if (!image) continue;
    const bool exists = level >= 0 && LobbyRewards::WaveOf(level, i) >= 1;
    image->gameObject().SetActive(exists);
    // The state is used directly as an index into the three colours, so the order of the colours
    // must follow the state values.
    if (exists) image->SetColor(kStateColors[LobbyRewards::StateOf(level, i)]);
  }
}

void ChoicePageRewards::ChangeRedPoint() {
  const UIChoicePage* page = page_.get();
  // The arrows are asked for by the page's difficulty index, while the rewards above use the
  // card's level. Without a page both marks are switched off.
  const LobbyRewards::Arrows arrows = page ? LobbyRewards::ArrowRedPoints(page->DifficultyIndex) : LobbyRewards::Arrows{};
  Show(LeftRedPoint, arrows.left);
  Show(RightRedPoint, arrows.right);
}

void ChoicePageRewards::OnClickRoundReward(int index) {
  const int level = ShownLevel();
  if (level < 0 || index < 0 || index >= LobbyRewards::kRewards) return;
  // The state is worked out again at the click, so the outcome does not depend on a colour drawn
  // earlier.
  LobbyRewards::RefreshStates(level);
  const int state = LobbyRewards::StateOf(level, index);
  if (state == LobbyRewards::kLocked) {
    // A reward not reached yet shows its contents instead of being claimed.
    const std::vector<LobbyRewards::Pair> pairs = LobbyRewards::Contents(index, level);
    ShowRoundRewardTips(index, pairs);
    return;
  }
  if (state == LobbyRewards::kClaimed) return;
  const GameData* data = GameData::Instance();
  std::optional<std::vector<RewardEntry>> granted =
      LobbyRewards::Claim(level, index, data ? data->random() : RandomSource::Global());
  // An empty result means that nothing was granted, so no window opens. The states and arrows are
  // refreshed either way.
  if (granted) UIShowGetGoods::OpenReceived(std::move(*granted));
  RefreshRoundRewardStates();
  ChangeRedPoint();
}

void ChoicePageRewards::ShowRoundRewardTips(int index, std::span<const LobbyRewards::Pair> pairs) {
  if (!RewardTips || index < 0 || static_cast<size_t>(index) >= BtnPassRound.size() || !BtnPassRound[static_cast<size_t>(index)])
    return;
  // Over the pressed button, 30 units above its top.
  auto* tips = RewardTips->GetComponent<engine::RectTransform>();
  auto* button = BtnPassRound[static_cast<size_t>(index)]->gameObject().GetComponent<engine::RectTransform>();
  if (tips && button) {
    // The box moves under the pressed button, so its anchors are set anew relative to that button:
    // the middle of its top edge.
    tips->transform().SetParent(&button->transform(), false);
    tips->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    tips->SetAnchoredPosition({0.f, 30.f});
  }
  for (size_t k = 0; k < 3; ++k) {
    engine::GameObject* slot = tipSlots_[k].get();
    if (!slot) continue;
    // Slots without a pair are hidden, which also clears those left over from a reward with more
    // contents. With two pairs the third slot goes dark; pairs past the third are not shown.
    slot->SetActive(k < pairs.size());
    if (k >= pairs.size()) continue;
    const LobbyRewards::Pair& pair = pairs[k];
    if (engine::Transform* icon = slot->transform().Find("icon"))
      if (auto* image = icon->gameObject().GetComponent<engine::UIImage>()) {
        // The code is clamped before it indexes the icons, so -1 would show the gold icon. Codes 3
        // and 4 share the fragment icon.
        image->SetSprite(RewardCell::IconOf(kRewardIcons[std::clamp(pair.code, 0, RoundRewardTable::kCodes - 1)]));
        image->SetColor(Color::White());
      }
    if (engine::Transform* num = slot->transform().Find("num"))
      if (auto* text = num->gameObject().GetComponent<engine::Text>()) text->SetText(fmt::format("x{}", pair.amount));
  }
  RewardTips->SetActive(true);
  TipsIndex = index;
}

void ChoicePageRewards::HideTips() {
  if (RewardTips) RewardTips->SetActive(false);
  TipsIndex = -1;
}

// --- sweeps ---

void ChoicePageRewards::OnClickSweep() {
  const UIChoicePage* page = page_.get();
  const DifficultyCard* card = page ? page->SelectedDifficulty : nullptr;
  // The level must be unlocked and its best stored wave must reach the last wave: with 20 waves, a
  // record of 19 is refused.
  if (!card || card->IsLock() || LocalPrefs::Instance().GetDifficultyMaxLevel(card->Level()) < card->MaxWave) {
    engine::log::Info("sweep: the shown level is not cleared; it cannot be swept");
    return;
  }
  // While an advert is pending, further clicks are ignored, so one advert cannot be asked for
  // twice.
  if (sweepAdPending_) return;
  if (!LobbyRewards::CanSweep()) return;
  const int level = card->Level();
  // A free sweep opens the menu at once, without an advert.
  if (LobbyRewards::NextSweepPaid() == LobbyRewards::SweepPaid::FreeSweep) {
    OpenSweep(LobbyRewards::SweepPaid::FreeSweep, level);
    return;
  }
  engine::Ref<ChoicePageRewards> self(this);
  // Set before the advert is requested: a callback that ran during the call would clear the flag,
  // and setting it afterwards would block later sweeps.
  sweepAdPending_ = true;
  // The level is captured by value, so the sweep is for the level shown at the click even if
  // another is selected while the advert runs.
  const bool shown = AdShowService::ShowAd(
      kRewardAdKind,
      [self, level] {
        if (ChoicePageRewards* rewards = self.get()) {
          rewards->sweepAdPending_ = false;
          rewards->RefreshFreeSweeps();
          rewards->OpenSweep(LobbyRewards::SweepPaid::Advert, level);
        }
      },
      [self] {
        if (ChoicePageRewards* rewards = self.get()) rewards->sweepAdPending_ = false;
      },
      nullptr);
  // No advert was shown, so the flag is cleared here instead of waiting for a callback.
  if (!shown) {
    sweepAdPending_ = false;
    engine::log::Info("sweep: no rewarded advert was shown; no sweep");
  }
}

void ChoicePageRewards::OpenSweep(LobbyRewards::SweepPaid paid, int level) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("sweep: no menu manager; the sweep menu cannot open");
    return;
  }
  engine::Ref<ChoicePageRewards> self(this);
  menus->AddOverlayMenu<MenuSweep>(MenuId::MenuSweep, [self, paid, level](MenuSweep* menu) {
    if (!menu) return;
    // How the sweep is paid and the grant callback are set before InitSweepReward, so they are in
    // place for whatever it does.
    menu->Paid = paid;
    menu->onGranted = [self] {
      // The count of free sweeps is refreshed when the menu reports the grant, not when it opens.
      if (ChoicePageRewards* rewards = self.get()) rewards->RefreshFreeSweeps();
    };
    menu->InitSweepReward(level);
  });
}

// Shows how the next sweep is paid: with 2 left the count appears and the advert mark is hidden,
// with 0 it is the other way round.
void ChoicePageRewards::RefreshFreeSweeps() {
  const int left = LobbyRewards::FreeSweepsLeft();
  Show(SweepAD, left <= 0);
  if (SweepCount) {
    SweepCount->gameObject().SetActive(left > 0);
    if (left > 0) SweepCount->SetText(GameUtils::Localize("Txt_BackpackGameUI_Remaintime5", left));
  }
}

// --- tasks ---

void ChoicePageRewards::OnClickDailyTask() {
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuDailyTask);
  // The advert gets no callbacks, so the menu opened above does not depend on whether it is shown
  // or finished.
  AdShowService::ShowAd(ClientStaticConfig::Instance().EnableDailyButtonAD, nullptr, nullptr, nullptr);
}

// Works as the daily task button does, with its own menu and advert setting.
void ChoicePageRewards::OnClickNewPlayerTask() {
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuNewPlayerTask);
  AdShowService::ShowAd(ClientStaticConfig::Instance().EnableSevendaysButtonAD, nullptr, nullptr, nullptr);
}

void ChoicePageRewards::OnClickPass() {
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuPassData);
}

// The hook may be unset; the mark then stays off. The same holds for the new player tasks below.
void ChoicePageRewards::RefreshDailyTaskRedPoint() { Show(DailyTaskRedPoint, dailyTaskClaimable && dailyTaskClaimable()); }

void ChoicePageRewards::RefreshNewPlayerTaskRedPoint() {
  Show(NewPlayerTaskRedPoint, newPlayerTaskClaimable && newPlayerTaskClaimable());
}

// --- the sidebar reward ---

void ChoicePageRewards::RefreshSidebar() {
  // The entry stays hidden until the check answers, which may be later than this call.
  Show(BtnDYSidebar, false);
  if (!sidebar.check) {
    // Without a check the platform counts as having no sidebar, and the same path hides the entry
    // and the panel.
    OnSidebarChecked(false);
    return;
  }
  engine::Ref<ChoicePageRewards> self(this);
  sidebar.check([self](bool exists) {
    if (ChoicePageRewards* rewards = self.get()) rewards->OnSidebarChecked(exists);
  });
}

// Moves the reward from nothing to claimable when the game was launched from the sidebar. Only the
// first state is advanced, so a later launch does not reopen a reward already claimed.
void ChoicePageRewards::OnSidebarChecked(bool exists) {
  if (exists && sidebar.launchedFromSidebar && sidebar.launchedFromSidebar()) {
    engine::log::Info("用户通过侧边栏入口启动场景, 获得奖励50金币");
    if (LobbyRewards::SidebarReward.Get() == LobbyRewards::kSidebarNothing)
      LobbyRewards::SidebarReward.Set(LobbyRewards::kSidebarClaimable);
  }
  const int state = LobbyRewards::SidebarReward.Get();
  // The entry disappears for good once the reward is claimed, even where the sidebar exists.
  Show(BtnDYSidebar, exists && state < LobbyRewards::kSidebarClaimed);
  if (!exists) Show(DYSidebarPanel, false);
  Show(DYSidebarPanelBtn1, state == LobbyRewards::kSidebarNothing);
  Show(DYSidebarPanelBtn2, state == LobbyRewards::kSidebarClaimable);
}

void ChoicePageRewards::OnClickGotoDYSidebar() {
  if (!sidebar.navigate) {
    engine::log::Warn("lobby page: this build has no sidebar to open");
    return;
  }
  engine::Ref<ChoicePageRewards> self(this);
  sidebar.navigate([self](bool opened) {
    // Only a sidebar that really opened leads to a new check; otherwise the panel stays as it is.
    if (ChoicePageRewards* rewards = self.get(); rewards && opened) rewards->RefreshSidebar();
  });
}

void ChoicePageRewards::OnClickGetDYReward() {
  // The claim decides whether the reward is due; when it refuses, neither the toast nor the panel
  // changes.
  if (!LobbyRewards::ClaimSidebarReward()) return;
  if (UIManagers* menus = UIManagers::Instance())
    menus->ShowToast(ToastKind::Tips4, GameUtils::Localize("Txt_TowerGameUI_ObtainGold", LobbyRewards::kSidebarGold), 3.f);
  Show(BtnDYSidebar, false);
  Show(DYSidebarPanel, false);
}

// --- gift offers ---

void ChoicePageRewards::RebuildGiftButtons() {
  // The old buttons are destroyed immediately, so they do not share the columns with the new ones,
  // which reuse their names.
  for (auto& button : GiftButtons)
    if (button) engine::DestroyImmediate(button.get());
  GiftButtons.clear();
  SaveManager* saves = SaveManager::Instance();
  if (!saves || !LeftBtns || !RightBtns) return;
  // Expired offers are dropped before the list is copied, so none of them gets a button.
  saves->RemoveExpireGiftData();
  const std::vector<GiftData> offers = saves->state.GiftDatas;
  size_t inColumn[2] = {0, 0};
  for (size_t i = 0; i < offers.size(); ++i) {
    const GiftConfig* config = SaveManager::GetGiftConfig(offers[i].Id);
    if (!config) {
      engine::log::Warn("lobby page: the kept gift {} has no configuration; no button", offers[i].Id);
      continue;
    }
    // The column follows the offer's place in the list, skipped offers included: if the second of
    // three has no configuration, the first and third both go left and the right column is empty.
    const size_t column = i % 2;  // even offers on the left, odd on the right
    engine::Transform& parent = column == 1 ? *RightBtns : *LeftBtns;
    // Counts only buttons really placed, so a skipped offer leaves no hole. The third in a column
    // has its top at 0.6 and its bottom at 0.42, leaving a gap of 0.02.
    const float top = 1.f - kGiftButtonHeight * static_cast<float>(inColumn[column]++);
    const std::string name = "BtnGift" + std::to_string(i);
    engine::GameObject& button = ButtonAt(parent, name.c_str(), {0.f, top - kGiftButtonHeight + 0.02f}, {1.f, top}, kGiftButton);
    // The offer's icon above its name.
    engine::UIImage& icon = ui::Area(button.transform(), "Icon", {0.2f, 0.34f}, {0.8f, 0.98f}).gameObject().AddComponent<engine::UIImage>();
    icon.SetSprite(UIMenuGift::IconOf(config->IconIndex));
    icon.SetRaycastTarget(false);
    engine::Text& caption = Label(button.transform(), "Text", {0.f, 0.f}, {1.f, 0.34f}, 16.f);
    caption.SetText(GameUtils::Localize(config->Name));
    caption.SetColor(Color::White());
    // The click keeps its own copy of the offer, because the local list ends with this method and
    // the saved one may change.
    const GiftData offer = offers[i];
    OnClick(button, *this, [offer](ChoicePageRewards& self) { self.OpenGiftOffer(offer); });
    GiftButtons.emplace_back(&button);
  }
}

// Opens the gift menu for one offer and waits for its result. The buttons are rebuilt only after
// an accepted offer.
void ChoicePageRewards::OpenGiftOffer(const GiftData& offer) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) return;
  engine::Ref<ChoicePageRewards> self(this);
  menus->AddOverlayMenu<UIMenuGift>(MenuId::MenuGift, [self, offer](UIMenuGift* menu) {
    if (!menu) return;
    menu->SetTypeId(offer, [self, offer](int result, const GiftConfig&) {
      // Only the result 1 grants the gift; other results leave the offer in place.
      if (result != 1) return;
      // Called before the page is looked up, so an accepted gift is granted even if the page has
      // gone in the meantime.
      ClaimGiftOffer(offer);
      if (ChoicePageRewards* rewards = self.get()) rewards->RebuildGiftButtons();
    });
  });
}

// Grants a kept offer once: it has to be found in the saved list, is marked expired there, and
// only then are its goods added.
void ChoicePageRewards::ClaimGiftOffer(const GiftData& offer) {
  SaveManager* saves = SaveManager::Instance();
  const GiftConfig* config = SaveManager::GetGiftConfig(offer.Id);
  if (!saves || !config) {
    engine::log::Error("lobby page: the gift {} cannot be granted (no saves or no configuration)", offer.Id);
    return;
  }
  // The whole offer is compared, not just its id. A second acceptance finds nothing and returns
  // without granting.
  auto it = std::find(saves->state.GiftDatas.begin(), saves->state.GiftDatas.end(), offer);
  if (it == saves->state.GiftDatas.end()) {
    engine::log::Warn("lobby page: the gift {} is no longer kept; it is not granted again", offer.Id);
    return;
  }
  // Taken out in memory first, so the grant's own save carries both: a stopped game neither
  // loses the goods nor keeps the offer to be accepted again.
  it->ExpireTime = 0;
  saves->AddGiftGoods(*config, offer.Value);
  // Removes the entry whose time was set to 0 above, so the rebuild that follows makes no button
  // for it.
  saves->RemoveExpireGiftData();
}
