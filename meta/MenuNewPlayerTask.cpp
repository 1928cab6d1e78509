/*
 * Builds and drives a page of day tabs over a mission list, with a score bar and its boxes above.
 * Widgets are made once by Build; after that the refresh methods only recolour, refill or relabel
 * them from SaveManager and MissionData_SO. A day travels from Init or a tab click into
 * SelectedDay, then through SelectDay to the list. A claim travels from a row to OnClaim, which
 * raises UpgradeMissionExp; the page listens to that event while enabled and redraws score and
 * list in answer.
 */
#include "meta/MenuNewPlayerTask.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "data/SaveManager.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UISelectButton.h"
#include "meta/TaskList.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIMissionItem.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

constexpr Color kTabNormal{0.18f, 0.36f, 0.54f, 1.f};
constexpr Color kTabSelected{0.94f, 0.66f, 0.19f, 1.f};
constexpr Color kLock{0.1f, 0.12f, 0.16f, 1.f};
constexpr Color kBarColour{0.08f, 0.1f, 0.14f, 1.f};
constexpr Color kFillColour{1.f, 0.78f, 0.24f, 1.f};
// Below its score, reached and closed, opened.
constexpr std::array<Color, 3> kBoxLooks = {Color{0.4f, 0.42f, 0.46f, 1.f}, Color{0.96f, 0.35f, 0.2f, 1.f},
                                            Color{0.3f, 0.62f, 0.36f, 1.f}};

// The score boxes' left and right ends on the screen, and the bar's.
constexpr float kBarLeft = 0.22f, kBarRight = 0.95f;

}  // namespace

// The static flag lets several callers ask for registration; from the second call on nothing is
// registered again.
void MenuNewPlayerTask::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuNewPlayerTask", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuNewPlayerTask>().MenuID = MenuId::MenuNewPlayerTask;
      });
}

// Each box owns an equal eighth of the bar, however far apart the scores lie, and the score moves
// linearly inside its eighth. If the first two thresholds were 20 and 50, a score of 35 would have
// reached one box: range 30, base 20, so 1/8 + (15/30)/8 = 0.1875.
float MenuNewPlayerTask::ScoreSlider(int score) {
  int reached = 0;
  for (int i = 0; i < kBoxes; ++i)
    if (score >= Scores[static_cast<size_t>(i)]) reached = i + 1;
  float range = 0.f, base = 0.f;
  if (reached == 0) {
    range = static_cast<float>(Scores[0]);
  } else if (reached < kBoxes) {
    range = static_cast<float>(Scores[static_cast<size_t>(reached)] - Scores[static_cast<size_t>(reached - 1)]);
    base = static_cast<float>(Scores[static_cast<size_t>(reached - 1)]);
  } else {
    // With base equal to the score the second term is 0 and the result is exactly 1, so the 100
    // merely keeps the division away from zero.
    range = 100.f;
    base = static_cast<float>(score);
  }
  const float n = static_cast<float>(kBoxes);
  return static_cast<float>(reached) / n + (static_cast<float>(score) - base) / range / n;
}

// The saved flag is read only once the score is reached, so a box below its score looks closed
// whatever is stored. The result is also an index into SpBoxItems.
int MenuNewPlayerTask::BoxLookOf(int box, int score) {
  if (!MissionData_SO::BoxReached(box, score)) return kBelow;
  return SaveManager::GetNewTaskBoxState(box) ? kOpened : kReached;
}

void MenuNewPlayerTask::Setup() {
  UIMenuBase::Setup();
  Build();
}

// Setup, Init, RefreshList and RefreshScore all call this, so whichever runs first finds its
// widgets. Without the built_ guard a second call would add duplicate tabs and boxes to the
// vectors.
void MenuNewPlayerTask::Build() {
  if (built_) return;
  built_ = true;
  // The colours must stay in the order of the BoxLook values, which index them.
  SpBoxItems = kBoxLooks;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  TxtScore = &UIMissionItem::Label(root, "TxtScore", {0.03f, 0.7f}, {0.2f, 0.78f}, 30.f);
  engine::UIImage& bar = UIMissionItem::Panel(root, "SliderScore", {kBarLeft, 0.735f}, {kBarRight, 0.755f}, kBarColour);
  // The fill starts with no width, since both its left and right anchors are 0; RefreshScore
  // stretches it later.
  SliderFill = UIMissionItem::Panel(bar.transform(), "Fill", {0.f, 0.f}, {0.f, 1.f}, kFillColour)
                   .gameObject()
                   .GetComponent<engine::RectTransform>();
  BuildBoxes(root);
  const MissionData_SO* missions = MissionData_SO::Instance();
  // The number of tabs is fixed by the tables present at the first build; without tables there are
  // no tabs.
  BuildTabs(root, missions ? static_cast<int>(missions->NewPlayerMissionConfig.size()) : 0);
  ItemParent = &TaskList::CreateParent(*this, {0.04f, 0.04f}, {0.96f, 0.57f});
}

void MenuNewPlayerTask::BuildBoxes(engine::Transform& root) {
  static const char key = 0;
  for (int i = 0; i < kBoxes; ++i) {
    // A box ends near the point the bar reaches at its score: box 3 gets 0.22 + 0.73 * 4/8 =
    // 0.585, where ScoreSlider returns 4/8. Changing one formula means changing the other.
    const float x = kBarLeft + (kBarRight - kBarLeft) * static_cast<float>(i + 1) / static_cast<float>(kBoxes);
    const std::string name = "Box" + std::to_string(i);
    engine::RectTransform& box = ui::Area(root, name.c_str(), {x - 0.04f, 0.68f}, {x + 0.01f, 0.725f});
    engine::UIImage& image = box.gameObject().AddComponent<engine::UIImage>();
    // The click holds a weak reference and its own copy of i, so it does nothing once the menu is
    // gone and still knows its box after the loop.
    engine::Ref<MenuNewPlayerTask> self(this);
    box.gameObject().AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Lambda(
        this, &key, [self, i] {
          if (self) self->OnClickBoxItem(i);
        }, this);
    // The score under the box, beside it rather than on it.
    UIMissionItem::Label(root, (name + "Score").c_str(), {x - 0.05f, 0.655f}, {x + 0.02f, 0.68f}, 16.f)
        .SetText(std::to_string(Scores[static_cast<size_t>(i)]));
    BoxItems.emplace_back(&image);
  }
}

void MenuNewPlayerTask::BuildTabs(engine::Transform& root, int days) {
  if (days <= 0) return;
  // The tabs share 0.92 of the width: with 7 days each takes about 0.131, less 0.004 on either
  // side, which leaves 0.008 between neighbours.
  const float width = 0.92f / static_cast<float>(days);
  for (int i = 0; i < days; ++i) {
    const float left = 0.04f + width * static_cast<float>(i);
    const std::string name = "Tab" + std::to_string(i);
    engine::RectTransform& tab = ui::Area(root, name.c_str(), {left + 0.004f, 0.59f}, {left + width - 0.004f, 0.645f});
    engine::UIImage& image = tab.gameObject().AddComponent<engine::UIImage>();
    engine::Button& button = tab.gameObject().AddComponent<engine::Button>();
    UISelectButton& select = tab.gameObject().AddComponent<UISelectButton>();
    select.bg = &image;
    // Index 0 is the normal colour and 1 the selected one, matching the states SelectDay passes to
    // SetState.
    select.colorBg = {kTabNormal, kTabSelected};
    // The day in the upper half; a locked day's "Locked" in the lower half, clear of it.
    select.text = &UIMissionItem::Label(tab.transform(), "Text", {0.f, 0.45f}, {1.f, 1.f}, 20.f);
    select.Img = &UIMissionItem::Panel(tab.transform(), "Img", {0.8f, 0.6f}, {0.95f, 0.95f}, kTabSelected);
    engine::Ref<MenuNewPlayerTask> self(this);
    button.onClick() += engine::Event<>::DelegateType::Lambda(this, &select, [self, i] {
      if (self) self->OnClickBtns(i);
    }, this);
    engine::UIImage& lock = UIMissionItem::Panel(tab.transform(), "Lock", {0.f, 0.f}, {1.f, 1.f}, kLock);
    UIMissionItem::Label(lock.transform(), "Text", {0.f, 0.f}, {1.f, 0.45f}, 16.f)
        .SetText(GameUtils::Localize("Txt_Task_Locked"));
    // Both vectors grow together, so index i means the same day in each; Init relies on this.
    Btns.emplace_back(&select);
    LockBtns.emplace_back(&lock.gameObject());
  }
}

// Opens on the newest unlocked day. With 3 days unlocked SelectedDay becomes 2 and the tabs from
// index 3 on are locked; without tables one day counts as unlocked.
void MenuNewPlayerTask::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
  Build();
  const MissionData_SO* missions = MissionData_SO::Instance();
  const int unlocked = missions ? missions->UnlockedDays() : 1;
  SelectedDay = std::max(0, unlocked - 1);
  for (size_t i = 0; i < LockBtns.size(); ++i) {
    const bool locked = static_cast<int>(i) > SelectedDay;
    if (LockBtns[i]) LockBtns[i]->SetActive(locked);
    if (i < Btns.size() && Btns[i]) Btns[i]->SetInteractable(!locked);
  }
  InitDayTabs();
  SelectDay();
  RefreshScore();
}

void MenuNewPlayerTask::InitDayTabs() {
  for (size_t i = 0; i < Btns.size(); ++i) {
    if (!Btns[i]) continue;
    if (Btns[i]->text) Btns[i]->text->SetText(GameUtils::Localize("Txt_Task_Day", static_cast<int>(i) + 1));
    Btns[i]->SetImgVisible(false);
  }
}

// SelectedDay must be set before this runs, because both the tab highlight and the list are taken
// from it.
void MenuNewPlayerTask::SelectDay() {
  for (size_t i = 0; i < Btns.size(); ++i)
    if (Btns[i]) Btns[i]->SetState(static_cast<int>(i) == SelectedDay ? 1 : 0);
  RefreshList(SelectedDay);
}

void MenuNewPlayerTask::OnClickBtns(int tab) {
  if (tab == SelectedDay) return;
  const MissionData_SO* missions = MissionData_SO::Instance();
  // The unlocked count is asked again at the click, so the check does not depend on the
  // interactable state set by Init.
  if (!missions || tab < 0 || tab >= missions->UnlockedDays()) {
    engine::log::Info("new-player tasks: day {} is not open yet", tab + 1);
    return;
  }
  SelectedDay = tab;
  SelectDay();
}

void MenuNewPlayerTask::RefreshList(int day) {
  Build();
  const MissionData_SO* missions = MissionData_SO::Instance();
  // Stands in for the missions when the tables are missing or the day is out of range, so the list
  // is filled with no rows instead of indexing past the table.
  static const std::vector<MissionConfig> kNone;
  const bool known = missions && day >= 0 && day < static_cast<int>(missions->NewPlayerMissionConfig.size());
  engine::Ref<MenuNewPlayerTask> self(this);
  TaskList::Fill(*ItemParent, Items, known ? missions->NewPlayerMissionConfig[static_cast<size_t>(day)].missions : kNone,
                 day, [self](UIMissionItem& row) {
                   if (self) self->OnClaim(row);
                 });
}

void MenuNewPlayerTask::RefreshScore() {
  Build();
  const int score = SaveManager::NewTaskScore.Get();
  TxtScore->SetText(std::to_string(score));
  SliderScore = ScoreSlider(score);
  UIMissionItem::SetFill(*SliderFill, SliderScore);
  RefreshBoxes();
}

// Works out each look from the saved score and flags, so it can be called after a change of
// either. BoxLooks keeps the index that was drawn.
void MenuNewPlayerTask::RefreshBoxes() {
  const int score = SaveManager::NewTaskScore.Get();
  for (int i = 0; i < kBoxes && i < static_cast<int>(BoxItems.size()); ++i) {
    const int look = BoxLookOf(i, score);
    BoxLooks[static_cast<size_t>(i)] = look;
    if (BoxItems[static_cast<size_t>(i)]) BoxItems[static_cast<size_t>(i)]->SetColor(SpBoxItems[static_cast<size_t>(look)]);
  }
}

// OpenScoreBox decides what a click means, and this method only shows the outcome. The range check
// comes first because the preview branch indexes NewPlayerMissionDatas directly.
void MenuNewPlayerTask::OnClickBoxItem(int box) {
  MissionData_SO* missions = MissionData_SO::Instance();
  if (!missions || box < 0 || static_cast<size_t>(box) >= missions->NewPlayerMissionDatas.size()) {
    engine::log::Error("new-player tasks: score box {} has no rewards", box);
    return;
  }
  std::vector<GoodsEntry> granted;
  switch (missions->OpenScoreBox(box, granted)) {
    case MissionData_SO::Box::Opened:
      // The page redraws itself here because the event raised below is not the one it listens to.
      RefreshScore();
      UIMenuGetGoods::Open(GetGoodsMode::GetGoods, std::move(granted));
      EventCenter::Broadcast(MetaEventType::UpgradeMissionProgress);
      return;
    case MissionData_SO::Box::NotReached:
    case MissionData_SO::Box::AlreadyOpened:
      UIMenuGetGoods::Open(GetGoodsMode::SeeGoods, missions->NewPlayerMissionDatas[static_cast<size_t>(box)].ToGoodsEntries());
      return;
    case MissionData_SO::Box::NoSuchBox:
    case MissionData_SO::Box::NotSaved: RefreshScore(); return;
  }
}

void MenuNewPlayerTask::OnEnable() {
  EventCenter::AddListener<MetaEventArg>(
      MetaEventType::UpgradeMissionExp, EventCallback<MetaEventArg>::Bind<&MenuNewPlayerTask::OnMissionExpChanged>(this));
}

void MenuNewPlayerTask::OnDisable() {
  // Removes the same method and object that OnEnable bound. The two must stay paired, or a hidden
  // menu would keep redrawing.
  if (EventCenter::HasListeners(MetaEventType::UpgradeMissionExp))
    EventCenter::RemoveListener<MetaEventArg>(
        MetaEventType::UpgradeMissionExp, EventCallback<MetaEventArg>::Bind<&MenuNewPlayerTask::OnMissionExpChanged>(this));
}

void MenuNewPlayerTask::OnMissionExpChanged(const MetaEventArg&) {
  RefreshScore();
  RefreshList(SelectedDay);
}

void MenuNewPlayerTask::OnClaim(UIMissionItem& row) {
  MissionData_SO* missions = MissionData_SO::Instance();
  const MissionConfig* mission = row.GetMissionConfig();
  if (!missions || !mission) {
    engine::log::Error("new-player tasks: the claimed row shows no mission of the loaded tables; nothing is claimed");
    return;
  }
  const bool claimed = missions->ClaimNewPlayer(*mission) == MissionData_SO::Claim::Claimed;
  // The row is redrawn whether or not the claim succeeded, and before the broadcast, because this
  // menu's own listener refills the list the row belongs to. The row is not touched afterwards.
  row.RefreshUI();
  if (claimed) EventCenter::Broadcast(MetaEventType::UpgradeMissionExp);
}
