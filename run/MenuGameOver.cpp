/*
 * Runs the reward page at the end of a run: it works out the gold and weapon fragments, shows
 * them, can double them for an advert, and grants them once. SetTypeId opens a page by clearing
 * the state of the last one and drawing the rewards into Rewards. The cells show that list,
 * ApplyDouble changes it in place and OnClickGet grants it, so the player gets what the page
 * shows. Because the menu is used for run after run, a page number ties each advert callback to
 * the page that asked for it.
 */
#include "run/MenuGameOver.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>

#include "ads/AdShowService.h"
#include "combat/units/PlayerRunData.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/RandomSource.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "framework/ToastKind.h"
#include "framework/UIManagers.h"
#include "run/GameManager.h"
#include "run/RewardCell.h"
#include "run/UISettlement.h"

namespace {

using json = nlohmann::json;

// ceil(value x percent / 100) for values and percents of 0 and more.
int CeilPercent(int value, int percent) { return (std::max(0, value) * std::max(0, percent) + 99) / 100; }

void ReadMenu(engine::GameObject& object, const json&, const engine::UITemplates::Resolve&) {
  object.AddComponent<MenuGameOver>().MenuID = MenuId::MenuGameOver;
}

// Hands the object or its component to the page above it. The named component has to be on the
// object already, or the part falls through to the error at the end.
void ReadPart(engine::GameObject& object, const json& j, const engine::UITemplates::Resolve&) {
  MenuGameOver* page = object.GetComponentInParent<MenuGameOver>();
  const std::string part = menu_template::StringField(j, "part");
  if (!page) {
    engine::log::Error("reward page part {} (\"{}\") lies outside the reward page", object.name(), part);
    return;
  }
  auto* text = object.GetComponent<engine::Text>();
  auto* button = object.GetComponent<engine::Button>();
  if (part == "title0" || part == "title1") {
    // The position in TitleObjects is the page type that shows the title, as SetTypeId compares
    // the two.
    page->TitleObjects[part == "title0" ? 0 : 1] = &object;
  } else if (part == "maxRecord" && text) {
    page->TxtMaxRecord = text;
  } else if (part == "markup") {
    page->MarkupObj = &object;
  } else if (part == "markupText" && text) {
    page->TxtMarkupPrecent = text;
  } else if (part == "doubleButton" && button) {
    page->BtnDouble = &object;
    button->onClick() += engine::Event<>::DelegateType::Bind<&MenuGameOver::OnClickDouble>(page);
  } else if (part == "doubleTimes" && text) {
    page->TxtDoubelTimes = text;
  } else if (part == "getButton" && button) {
    page->BtnGet = &object;
    button->onClick() += engine::Event<>::DelegateType::Bind<&MenuGameOver::OnClickGet>(page);
  } else if (part == "items") {
    page->ItemParent = &object.transform();
  } else {
    engine::log::Error("reward page part {}: unknown part \"{}\", or it lacks its Button or Text", object.name(), part);
  }
}

}  // namespace

void MenuGameOver::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("MenuGameOver", &ReadMenu);
  engine::UITemplates::RegisterComponent("MenuGameOverPart", &ReadPart);
}

// Works only from the plan and the random source and touches no page state. Gold comes first in
// the result, followed by one entry per drawn weapon with its fragments counted together.
std::vector<RewardEntry> MenuGameOver::BuildRewards(const Plan& plan, RandomSource& random) {
  std::vector<RewardEntry> out;
  const int level = plan.level;
  const int d = (level - 1) / 2;
  int gold = 100 + 10 * d;
  // At level 11 d is 5, so gold is 100 + 50 = 150; a bonus of 20 percent adds 30 and makes 180.
  // The bonus is added before the wave ratio below, so a scaled reward scales the bonus too.
  if (plan.bonusPercent >= 1) gold += CeilPercent(gold, plan.bonusPercent);
  struct Pair {
    int rarity;
    int count;
  };
  Pair pairs[3] = {{3, 0}, {2, 0}, {1, 7}};
  pairs[0].count += (level - 1) / 10;
  // Range leaves out its upper bound, so this adds 0 or 1. At level 1 the division gives -1 and
  // the count ends at -1 or 0; both mean no fragments, since the draw loop does not run and
  // CeilPercent raises negatives to 0.
  pairs[1].count += (level - 3) / 2 + random.Range(0, 2);
  pairs[2].count += d + random.Range(0, 3);
  if (plan.type != kFullReward) {
    // A best wave of 7 out of 20 gives 35 percent: 150 gold becomes 53 and 12 fragments become 5,
    // both rounded up. Rounding up keeps at least 1 of anything that was not 0, as long as the
    // ratio is not 0. Without a wave count the ratio is 0 and nothing is left.
    const int ratio = plan.maxWave > 0 ? plan.bestWave * 100 / plan.maxWave : 0;
    gold = CeilPercent(gold, ratio);
    for (Pair& p : pairs) p.count = CeilPercent(p.count, ratio);
  }
  if (gold >= 1) out.push_back({RewardKind::Golds, 0, gold, {}, 1});

  const GameData* data = GameData::Instance();
  if (!data) {
    engine::log::Error("reward page: no game database; the run's weapon fragments cannot be drawn");
    // The gold needs no database, so it is still returned.
    return out;
  }
  // The search for an equal name starts here, behind the gold entry, so fragments are merged with
  // fragments only.
  const size_t firstFragment = out.size();
  for (const Pair& p : pairs) {
    const std::vector<WeaponCard*> weapons = data->GetWeaponsOfRarity(p.rarity, true);
    // A rarity without weapons loses its draws; going on would index an empty list.
    if (weapons.empty()) continue;
    for (int i = 0; i < p.count; ++i) {
      const WeaponCard* w = weapons[static_cast<size_t>(random.Range(0, static_cast<int>(weapons.size())))];
      auto it = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(firstFragment), out.end(),
                             [&](const RewardEntry& e) { return e.Name == w->ItemName; });
      // A weapon drawn again raises the amount of its entry, so three draws of one weapon fill one
      // cell showing 3.
      if (it != out.end()) ++it->Amount;
      else out.push_back({RewardKind::WeaponDebris, 0, 1, w->ItemName, w->Rarity});
    }
  }
  return out;
}

// Grants first and deletes the run's saved data after it, even when the profile could not be
// written. The result tells only whether that write succeeded; the reward is granted in either
// case.
bool MenuGameOver::ClaimRunReward(std::span<const RewardEntry> rewards) {
  const bool saved = reward::GrantRewards(rewards);
  if (!saved) engine::log::Error("reward page: the run's reward is granted but the profile could not be written yet");
  // The run cannot be resumed (and its reward claimed) again.
  SaveManager::Instance()->DeleteGameData();
  return saved;
}

// Has to run for each finished run, as it is what makes the page claimable again. The flags are
// cleared before InitReward, which reads them to decide whether the double button shows.
void MenuGameOver::SetTypeId(int type) {
  if (type != kFullReward && type != kScaledReward) {
    engine::log::Error("reward page: unknown page type {}; the full reward is shown", type);
    type = kFullReward;
  }
  TypeId = type;
  // A new page: the menu outlives the run scene, so the last run's claim and double are done with
  // (and an advert of the last page that reports late finds another page).
  ++page_;
  claimed_ = doubled_ = adPending_ = false;
  // OnClickGet hid this button on the last page, so it has to be shown again.
  if (BtnGet) BtnGet->SetActive(true);
  for (size_t i = 0; i < TitleObjects.size(); ++i)
    if (TitleObjects[i]) TitleObjects[i]->SetActive(static_cast<int>(i) == type);
  if (TxtMaxRecord) {
    // The record line belongs to the scaled reward, whose size depends on the stored best wave.
    TxtMaxRecord->gameObject().SetActive(type != kFullReward);
    if (type != kFullReward) {
      const int level = PlayerRunData::Difficulty ? PlayerRunData::Difficulty->Level() : 0;
      TxtMaxRecord->SetText(GameUtils::Localize("Txt_BackpackGameUI_Highest", LocalPrefs::Instance().GetDifficultyMaxLevel(level)));
    }
  }
  InitReward();
  // The run's experience goes to the pass once, as the page of its end opens.
  UISettlement::Attach(transform()).ScoreSettle(GameManager::GameCombatTime);
}

void MenuGameOver::InitReward() {
  Rewards.clear();
  if (BtnDouble) BtnDouble->SetActive(!doubled_ && !claimed_);
  RefreshDoubleTimes();
  const Plan plan = RunPlan(TypeId);
  const int bonus = plan.bonusPercent;
  if (MarkupObj) MarkupObj->SetActive(bonus > 0);
  if (bonus >= 1 && TxtMarkupPrecent) TxtMarkupPrecent->SetText(fmt::format("+{}%", bonus));

  GameData* data = GameData::Instance();
  // Draws from the database's own random source when there is one. Each call draws anew, so
  // calling this again on an open page would change the rewards shown and undo a double.
  Rewards = BuildRewards(plan, data ? data->random() : RandomSource::Global());
  ShowRewards();
}

MenuGameOver::Plan MenuGameOver::RunPlan(int type) {
  Plan plan;
  const PlayerRunData* mine = PlayerRunData::Mine();
  // The fraction is dropped: a stat of 12.9 counts as 12 percent, and one below 1 gives no bonus.
  plan.bonusPercent = mine ? engine::math::TruncToInt(mine->GetStat(std::string_view("reward_money"))) : 0;
  plan.type = type;
  if (const DifficultyCard* difficulty = PlayerRunData::Difficulty) {
    plan.level = difficulty->Level();
    plan.maxWave = difficulty->MaxWave;
    // This is the best stored for the difficulty, which is not necessarily the wave this run
    // reached.
    plan.bestWave = LocalPrefs::Instance().GetDifficultyMaxLevel(plan.level);
  } else {
    engine::log::Error("reward page: the run has no difficulty; the reward of level 1 is given");
  }
  return plan;
}

engine::GameObject& MenuGameOver::Cell(size_t index) {
  // Cells are kept from page to page and reused by index. One whose object was destroyed is
  // created again in the same place.
  if (index < ItemViews.size() && ItemViews[index]) return *ItemViews[index];
  engine::GameObject& cell = RewardCell::Create(ItemParent ? *ItemParent : transform(), fmt::format("Item{}", index));
  if (index >= ItemViews.size()) ItemViews.resize(index + 1);
  ItemViews[index] = &cell;
  return cell;
}

void MenuGameOver::ShowRewards() {
  // Hides the cells of the last showing first: with 6 cells from before and 4 rewards now, the
  // last two would otherwise keep showing old rewards.
  for (auto& view : ItemViews)
    if (view) view->SetActive(false);
  for (size_t i = 0; i < Rewards.size(); ++i) RewardCell::Show(Cell(i), Rewards[i], i, Rewards.size());
}

void MenuGameOver::RefreshDoubleTimes() {
  if (TxtDoubelTimes) TxtDoubelTimes->SetText(GameUtils::Localize("Txt_BackpackGameUI_Remaintime", DoubleRewardTimes.Get()));
}

void MenuGameOver::OnClickGet() {
  if (claimed_) {
    engine::log::Debug("reward page: the reward is claimed already");
    return;
  }
  // Set before the grant, so another click, or an advert that finishes from here on, finds the
  // reward claimed and changes nothing.
  claimed_ = true;
  ClaimRunReward(Rewards);
  if (BtnGet) BtnGet->SetActive(false);
  if (BtnDouble) BtnDouble->SetActive(false);
  LeaveToLobby();
}

void MenuGameOver::LeaveToLobby() {
  // A handler set by the owner replaces the normal scene load altogether.
  if (leaveToLobby) {
    leaveToLobby();
  } else if (SceneMgr* scenes = SceneMgr::Instance()) {
    scenes->LoadLevel(StartupScenes::kMenuScene);
  } else {
    engine::log::Warn("reward page: no scene manager; the lobby cannot be loaded");
  }
}

void MenuGameOver::OnClickDouble() {
  // One advert at a time and one double per page. While an advert is pending the reward can still
  // be claimed, which is why ApplyDouble checks again.
  if (claimed_ || doubled_ || adPending_) return;
  if (DoubleRewardTimes.Get() <= 0) {
    if (UIManagers* menus = UIManagers::Instance())
      menus->ShowToast(ToastKind::Tips4, GameUtils::Localize("Txt_BackpackGameUI_DoubleTip"), 3.f);
    return;
  }
  engine::Ref<MenuGameOver> self = this;
  // The Ref alone is not enough: the menu survives into the next run, so a late advert would find
  // it alive and double the wrong reward.
  const int forPage = page_;
  // Set before the call, so a callback that runs inside ShowAd has the last word; set afterwards,
  // it would block the button for the rest of the page.
  adPending_ = true;
  const bool shown = AdShowService::ShowAd(
      kRewardAdKind,
      [self, forPage] {
        MenuGameOver* page = self.get();
        if (page && page->page_ == forPage) page->ApplyDouble();
        else engine::log::Warn("reward page: an advert of an earlier page finished; nothing changes");
      },
      [self, forPage] {
        MenuGameOver* page = self.get();
        // A failed advert frees the button for another try and does not use up a double.
        if (page && page->page_ == forPage) page->adPending_ = false;
      },
      nullptr);
  // When no advert was started there may be no callback to wait for, so the pending mark is taken
  // back here.
  if (!shown) {
    adPending_ = false;
    engine::log::Info("reward page: no rewarded advert was shown; the reward stays as it is");
  }
}

void MenuGameOver::ApplyDouble() {
  adPending_ = false;
  if (claimed_ || doubled_) {
    engine::log::Warn("reward page: an advert finished after the reward was {}; nothing changes",
                      claimed_ ? "claimed" : "doubled");
    return;
  }
  doubled_ = true;
  // A double is used up only now that the advert has paid, and the count is kept from going below
  // 0.
  DoubleRewardTimes.Set(std::max(0, DoubleRewardTimes.Get() - 1));
  RefreshDoubleTimes();
  // Gold and fragments are doubled alike in the list that OnClickGet grants: 180 gold becomes 360
  // on the page and in the claim.
  for (RewardEntry& e : Rewards) e.Amount *= 2;
  ShowRewards();
  if (BtnDouble) BtnDouble->SetActive(false);
}
