/*
 * Runs the pause menu's choices as a small state machine over two queues that it references but
 * does not own. Open pauses and calls ShowNext, which picks the view from the front of the queues;
 * taking or dropping removes that front entry and calls ShowNext again, until Close resumes the
 * run. The entry on show stays in its queue until it is dealt with, so the front element
 * identifies it. Rerolling and taking everything go through an advert, whose completion is matched
 * to the level it was requested for.
 */
#include "run/PropChoice.h"

#include <utility>

#include "ads/AdShowService.h"
#include "combat/arena/PlayerBody.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/RunStatCatalog.h"
#include "data/CardBase.h"
#include "data/ItemService.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "framework/StartupHooks.h"

namespace {

const engine::Name kGainMaxHp{"gain_stat_max_hp"};
const engine::Name kGetSilver{"stat_get_silver"};

void Call(const std::function<void()>& fn) {
  if (fn) fn();
}

void ReportMission(int kind) {
  if (StartupHooks::ReportMission) StartupHooks::ReportMission(kind, 1, 0, 0);
}

}  // namespace

bool PropChoice::Open() {
  if (IsOpen()) return true;  // the level that just arrived waits behind the one on show
  if (boxes_.empty() && levels_.empty()) return false;
  // Must come before ShowNext, which may find nothing to offer and close at once; its unpause then
  // has to be the later call.
  if (links.pause) links.pause(true);
  ShowNext();
  return true;
}

PropCard* PropChoice::CurrentBox() const { return view_ == View::Box && !boxes_.empty() ? boxes_.front() : nullptr; }

// The queue is checked as well as the view, because it belongs to someone else and can change
// while the view is open.
int PropChoice::CurrentLevel() const { return view_ == View::Level && !levels_.empty() ? levels_.front() : 0; }

void PropChoice::ShowNext() {
  choices_.clear();
  if (!boxes_.empty()) {
    view_ = View::Box;
  } else if (levels_.empty()) {
    Close();
    return;
  } else {
    view_ = View::Level;
    RollChoices();
    // With levels 4 and 5 queued and no choice for 4, level 4 is removed and the recursive call
    // rolls for 5; if that fails too, the next call finds both queues empty and closes.
    if (choices_.empty()) {
      // Nothing to offer for this level (logged): it is dropped so the run does not stay paused.
      levels_.erase(levels_.begin());
      ShowNext();
      return;
    }
  }
  if (links.shown) links.shown(view_);
}

// Needs a non-empty level queue, since it reads the front unchecked. It replaces the choices but
// leaves the queue alone, so the same level can be rolled again.
void PropChoice::RollChoices() {
  choices_.clear();
  ItemService* items = ItemService::Instance();
  if (!items) {
    engine::log::Error("prop choice: no item service to roll the choices of level {}", levels_.front());
    return;
  }
  choices_ = items->RollPropChoice(levels_.front(), kChoiceCount);
  // Cardless entries are removed, so fewer than kChoiceCount choices can remain and indexes count
  // only those kept.
  std::erase_if(choices_, [](const ShopItem& item) { return item.Card == nullptr; });
  if (choices_.empty()) engine::log::Error("prop choice: level {} rolled no choice", levels_.front());
}

void PropChoice::Close() {
  // Set before the callbacks run, so a listener that asks IsOpen already gets false.
  view_ = View::Closed;
  adPending_ = false;
  if (links.shown) links.shown(view_);
  if (links.pause) links.pause(false);
}

bool PropChoice::TakeBox() {
  PropCard* box = CurrentBox();
  if (!box) return false;
  if (PlayerRunData* run = PlayerRunData::Mine()) run->AddItem(box);
  else engine::log::Error("prop choice: no local run to take the box prop {} into", box->ItemName);
  // The box leaves the queue even when there was no local run to take it; otherwise the same box
  // would be shown again.
  boxes_.erase(boxes_.begin());
  ShowNext();
  ReportMissions(links);
  return true;
}

bool PropChoice::DropBox() {
  if (!CurrentBox()) return false;
  boxes_.erase(boxes_.begin());
  ShowNext();
  return true;
}

bool PropChoice::Choose(size_t index) {
  if (view_ != View::Level || index >= choices_.size()) {
    engine::log::Warn("prop choice: choice {} is not on show", index);
    return false;
  }
  // Copied out first, because clearing the choices destroys the entry that holds the pointer.
  CardBase* card = choices_[index].Card;
  Call(links.playBuySound);
  choices_.clear();
  if (PlayerRunData* run = PlayerRunData::Mine()) TakeCard(card, *run, links);
  AfterChoice();
  return true;
}

bool PropChoice::TakeAll() {
  if (view_ != View::Level || choices_.empty()) return false;
  if (PlayerRunData* run = PlayerRunData::Mine())
    for (const ShopItem& choice : choices_) TakeCard(choice.Card, *run, links);
  Call(links.playBuySound);
  // Cleared only after the loop has walked the list. AfterChoice then removes one level, however
  // many cards were taken.
  choices_.clear();
  AfterChoice();
  return true;
}

void PropChoice::AfterChoice() {
  // Raised once per choice, after the cards are in the run and before the next level is rolled, so
  // listeners see the finished result.
  if (PlayerRunData* run = PlayerRunData::Mine()) RunEvents::RaiseStatChanged(*run, StatKey(), 0);
  if (!levels_.empty()) levels_.erase(levels_.begin());
  ShowNext();
  ReportMissions(links);
}

bool PropChoice::Reroll() {
  if (view_ != View::Level) return false;
  RollChoices();
  if (links.shown) links.shown(view_);
  return true;
}

bool PropChoice::RequestReroll() { return RequestAdvert(&PropChoice::Reroll); }

bool PropChoice::RequestTakeAll() { return RequestAdvert(&PropChoice::TakeAll); }

bool PropChoice::RequestAdvert(bool (PropChoice::*paid)()) {
  if (view_ != View::Level || adPending_) return false;
  // Remembered so that a completion arriving when another level is on show changes nothing: asked
  // for at level 5, it is ignored at level 6.
  const int level = CurrentLevel();
  std::weak_ptr<int> alive = alive_;
  adPending_ = AdShowService::ShowAd(
      kRewardedAd,
      [this, alive, level, paid] {
        // The captured weak pointer is tested first, since reading adPending_ would already touch
        // a destroyed object. The flag is cleared before the paid action, so a second completion
        // stops here.
        if (alive.expired() || !adPending_) return;
        adPending_ = false;
        if (CurrentLevel() == level) (this->*paid)();
      },
      [this, alive] {
        if (!alive.expired()) adPending_ = false;
      },
      nullptr);
  return adPending_;
}

void PropChoice::ReportMissions(const Links& links) {
  ReportMission(kCharacterUpMission);
  Call(links.reportStatMissions);
}

void PropChoice::TakeCard(CardBase* card, PlayerRunData& run, const Links& links) {
  if (!card) {
    engine::log::Error("prop choice: no card to take");
    return;
  }
  if (PropCard* prop = card->AsProp()) {
    if (prop->CardNumber == kStartingWeaponCopy) {
      if (!run.StartingWeapon) {
        engine::log::Error("prop choice: {} copies the starting weapon, but the run has none", prop->ItemName);
        return;
      }
      run.AddWeapon(run.StartingWeapon, false);
      // Compared after the weapon is added, so the mission is reported when this copy brings the
      // count exactly to the slot number.
      if (static_cast<int64_t>(run.Weapons.size()) == run.GetInt(RunStats::WeaponSlot)) ReportMission(kFullWeaponsMission);
      return;
    }
    Unit* body = PlayerBody::Local();
    // Both values are read before the item is added, as the health correction below needs the old
    // maximum.
    const int maxBefore = body ? body->MaxStats.health : 0;
    const int currentBefore = body ? body->CurrentStats.health : 0;
    bool gainsMaxHp = false;
    bool rebuildsWeapons = false;
    for (const EffectDef& def : prop->Effects) {
      if (def.IsA(EffectKind::LevelUpEffect)) rebuildsWeapons = true;
      if (def.IsA(EffectKind::WeaponEffect) && def.Key == kGainMaxHp) rebuildsWeapons = gainsMaxHp = true;
    }
    // The weapon effects are taken off before the item goes in and put back afterwards, so they
    // are applied with the item already present. Both calls depend on the same flag and must stay
    // paired.
    if (rebuildsWeapons) run.UnapplyAllWeaponEffects();
    run.AddItem(prop);
    if (rebuildsWeapons) run.ApplyAllWeaponEffects();
    if (gainsMaxHp && body) {
      Call(links.updatePlayerStats);
      const int maxNow = body->MaxStats.health;
      // Current health moves by as much as the maximum: 40 of 100 with a new maximum of 120
      // becomes 60 of 120. The stats update above has to come first, or the difference would be
      // taken from the old maximum.
      body->CurrentStats.health = currentBefore + (maxNow - maxBefore);
      if (body->OnHealthUpdate.Count() > 0)
        body->OnHealthUpdate(static_cast<float>(body->CurrentStats.health), static_cast<float>(maxNow));
    }
    for (const EffectDef& def : prop->Effects)
      if (def.Key == kGetSilver) run.AddSilver(static_cast<float>(def.value));
    return;
  }
  if (card->kind() == CardKind::LevelUp) {
    run.AddUpgrade(card);
    return;
  }
  if (WeaponCard* weapon = card->AsWeapon()) {
    // The slot question is asked separately for melee and ranged weapons. A refused weapon is only
    // logged, and the level still counts as used, because the callers go on to AfterChoice
    // regardless.
    if (run.HasFreeWeaponSlot(!weapon->IsRangedWeapon())) run.AddWeapon(weapon, false);
    else engine::log::Info("prop choice: no free slot for the weapon {}; not taken", weapon->ItemName);
    return;
  }
  engine::log::Error("prop choice: {} is no item, level-up card or weapon; not taken", card->ItemName);
}
