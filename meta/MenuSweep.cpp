/*
 * Runs one sweep at a time, from drawing its rewards to handing them to LobbyRewards::GrantSweep.
 * InitSweepReward starts the sweep and fills Rewards, which ShowRewards lays out as rows of
 * animated cells. The double button changes those same entries after an advert, so the grant pays
 * whatever Rewards holds at that moment. pending_ ties the paths together: collecting, closing and
 * starting another sweep all go through GrantRewards, which does nothing once it is cleared.
 * Advert callbacks can arrive late, so they carry the sweep number they were started for.
 */
#include "meta/MenuSweep.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "ads/AdShowService.h"
#include "data/GameData.h"
#include "data/RandomSource.h"
#include "engine/core/Log.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/ToastKind.h"
#include "framework/UIManagers.h"
#include "run/MenuGameOver.h"
#include "run/RewardCell.h"
#include "run/UIArea.h"

namespace {

using ui::Label;

// The handler is a template argument because Bind takes it at compile time; only the menu pointer
// is passed at run time.
template <auto Action>
engine::GameObject& ButtonAt(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                             engine::Color color, const char* term, MenuSweep& menu) {
  engine::RectTransform& rt = ui::Area(parent, name, min, max);
  rt.gameObject().AddComponent<engine::UIImage>().SetColor(color);
  rt.gameObject().AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Bind<Action>(&menu);
  Label(rt.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 26.f).SetText(GameUtils::Localize(term));
  return rt.gameObject();
}

}  // namespace

void MenuSweep::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuSweep", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuSweep>().MenuID = MenuId::MenuSweep;
      });
}

std::vector<RewardEntry> MenuSweep::SweepRewards(int level, RandomSource& random) {
  // A sweep gives what a full run of the level gives, without the run's bonuses.
  MenuGameOver::Plan plan;
  plan.level = level;
  return MenuGameOver::BuildRewards(plan, random);
}

void MenuSweep::Setup() {
  UIMenuBase::Setup();
  Build();
}

void MenuSweep::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
}

// Reached from Setup and from InitSweepReward, whichever runs first; built_ keeps the second call
// from adding another set of buttons.
void MenuSweep::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  ItemParent = &ui::Area(root, "Items", {0.05f, 0.45f}, {0.95f, 0.7f}).transform();
  TxtDoubelTimes = &Label(root, "TxtDoubelTimes", {0.1f, 0.33f}, {0.9f, 0.4f}, 24.f);
  BtnDouble = &ButtonAt<&MenuSweep::OnClickDouble>(root, "BtnDouble", {0.1f, 0.18f}, {0.46f, 0.29f},
                                                   {0.85f, 0.55f, 0.12f, 1.f}, "Txt_BackpackGameUI_Double", *this);
  BtnGet = &ButtonAt<&MenuSweep::OnClickGet>(root, "BtnGet", {0.54f, 0.18f}, {0.9f, 0.29f}, {0.15f, 0.68f, 0.38f, 1.f},
                                             "Txt_BackpackGameUI_Get", *this);
}

void MenuSweep::InitSweepReward(int difficultyLevel) {
  Build();
  // A sweep replaced before it was collected still reaches the profile.
  GrantRewards();
  // The new number makes callbacks still held by an earlier sweep's advert fail their comparison,
  // so they can neither double these rewards nor clear this sweep's adPending_.
  ++sweep_;
  pending_ = true;
  granted_ = false;
  doubled_ = false;
  adPending_ = false;
  const GameData* data = GameData::Instance();
  Rewards = SweepRewards(difficultyLevel, data ? data->random() : RandomSource::Global());
  // Collecting or doubling hid these buttons, and the menu object may be used for another sweep.
  if (BtnDouble) BtnDouble->SetActive(true);
  if (BtnGet) BtnGet->SetActive(true);
  RefreshDoubleTimes();
  ShowRewards();
}

engine::GameObject& MenuSweep::Cell(size_t index) {
  // An empty slot within the range is filled again in place; an index past the end grows the list
  // first.
  if (index < Cells.size() && Cells[index]) return *Cells[index];
  engine::GameObject& cell = RewardCell::Create(ItemParent ? *ItemParent : transform(), "Item" + std::to_string(index));
  if (index >= Cells.size()) Cells.resize(index + 1);
  Cells[index] = &cell;
  return cell;
}

void MenuSweep::ShowRewards() {
  // Hidden up front so that a sweep with fewer rewards than the last leaves no old cells on
  // screen.
  for (auto& cell : Cells)
    if (cell) cell->SetActive(false);
  // Rows of kCellsPerRow, centred, the first row on top.
  const size_t rows = (Rewards.size() + kCellsPerRow - 1) / kCellsPerRow;
  // With 7 rewards there are (7 + 4) / 5 = 2 rows; reward 6 falls in row 1, column 1, and that row
  // is centred for min(5, 7 - 5) = 2 cells. With no rewards the loop is skipped, so rows - 1 is
  // never computed from zero.
  for (size_t i = 0; i < Rewards.size(); ++i) {
    engine::GameObject& cell = Cell(i);
    const size_t row = i / kCellsPerRow;
    RewardCell::Show(cell, Rewards[i], i % kCellsPerRow, std::min(kCellsPerRow, Rewards.size() - row * kCellsPerRow));
    if (auto* rt = cell.GetComponent<engine::RectTransform>()) {
      // Two rows sit at +0.5 and -0.5 pitch, a single row at 0. Only y is replaced; x stays as
      // RewardCell::Show left it.
      const float y = RewardCell::kPitch * (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row));
      rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
    }
    engine::Transform& t = cell.transform();
    // Doubling can redraw cells that are still popping in; the running tween is finished first so
    // it does not compete with the new one for the scale.
    engine::Tweens::Complete(&t);
    t.SetLocalScale({0.f, 0.f});
    // Cells start one after another: cell 2 waits 0.6 s and then grows for 0.3 s.
    engine::Tweens::Scale(t, 1.f, kCellSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kCellSeconds * static_cast<float>(i))
        .SetUpdate(true);
  }
}

void MenuSweep::RefreshDoubleTimes() {
  if (TxtDoubelTimes)
    TxtDoubelTimes->SetText(GameUtils::Localize("Txt_BackpackGameUI_Remaintime", MenuGameOver::DoubleRewardTimes.Get()));
}

void MenuSweep::OnClickDouble() {
  if (!pending_ || doubled_ || adPending_) return;
  if (MenuGameOver::DoubleRewardTimes.Get() <= 0) {
    if (UIManagers* menus = UIManagers::Instance())
      menus->ShowToast(ToastKind::Tips4, GameUtils::Localize("Txt_BackpackGameUI_DoubleTip"), 3.f);
    return;
  }
  // The callbacks hold a Ref and test it, since the menu may be gone when the advert ends.
  engine::Ref<MenuSweep> self = this;
  const int forSweep = sweep_;
  // Set before ShowAd, because a callback run inside that call would otherwise have its reset
  // overwritten and the button would stay blocked.
  adPending_ = true;
  const bool shown = AdShowService::ShowAd(
      kRewardAdKind,
      [self, forSweep] {
        MenuSweep* menu = self.get();
        if (menu && menu->sweep_ == forSweep) menu->DoubleRewards();
        else engine::log::Warn("sweep: the advert of an earlier sweep finished; nothing changes");
      },
      [self, forSweep] {
        MenuSweep* menu = self.get();
        if (menu && menu->sweep_ == forSweep) menu->adPending_ = false;
      },
      nullptr);
  if (!shown) {
    adPending_ = false;
    engine::log::Info("sweep: no rewarded advert was shown; the rewards stay as they are");
  }
}

void MenuSweep::DoubleRewards() {
  // Cleared ahead of the checks so that no early return leaves the double button blocked.
  adPending_ = false;
  // Collecting is not blocked while an advert is pending, so the rewards may already be granted
  // here.
  if (!pending_ || doubled_) {
    engine::log::Warn("sweep: an advert finished after the rewards were {}; nothing changes", doubled_ ? "doubled" : "granted");
    return;
  }
  // Taken from the stored count when the advert pays out.
  const int left = MenuGameOver::DoubleRewardTimes.Get();
  if (left <= 0) {
    engine::log::Warn("sweep: no doubling is left today; the rewards stay as they are");
    return;
  }
  doubled_ = true;
  MenuGameOver::DoubleRewardTimes.Set(left - 1);
  RefreshDoubleTimes();
  // Amounts change in place, so 120 becomes 240 and the number of cells stays the same.
  for (RewardEntry& e : Rewards) e.Amount *= 2;
  ShowRewards();
  if (BtnDouble) BtnDouble->SetActive(false);
}

bool MenuSweep::GrantRewards() {
  if (!pending_) return false;
  // A refusal leaves pending_ set, so the player can press collect again or closing can retry.
  if (!LobbyRewards::GrantSweep(Rewards, Paid)) return false;
  // Cleared before onGranted runs, so a listener that leads back here cannot grant the same
  // rewards twice.
  pending_ = false;
  granted_ = true;
  if (onGranted) onGranted();
  return true;
}

void MenuSweep::OnClickGet() {
  if (!pending_) {
    engine::log::Debug("sweep: the rewards are granted already");
    return;
  }
  if (!GrantRewards()) return;
  if (BtnGet) BtnGet->SetActive(false);
  if (BtnDouble) BtnDouble->SetActive(false);
  UIResponse_Close();
}

void MenuSweep::Cleanup() {
  // The last attempt for rewards not collected; if it is refused they are dropped, so a later
  // InitSweepReward does not try them again.
  if (pending_ && !GrantRewards()) {
    engine::log::Warn("sweep: the menu closed and its rewards could not be granted");
    pending_ = false;
  }
  UIMenuBase::Cleanup();
}
