#pragma once
// The choices of the prop box and level-up menu, as the run sees them. Two queues of the run
// service feed it: the props won from boxes (each shown alone, taken or dropped) and the levels
// the character has gained (for each, three items rolled for that level: one is taken, or after
// a rewarded advert the three are rerolled or all three taken). Boxes come first. The run is
// paused from the opening until both queues are empty.
//
// A level gained while the choice is open (or being opened) only joins the queue: the choice on
// show stays as it is and the new level is offered after it. The menu shows this model; the pilot
// and the tests drive it directly.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "data/ShopItem.h"

class CardBase;
class PlayerRunData;
class PropCard;

class PropChoice {
 public:
  static constexpr int kChoiceCount = 3;
  // The price of a reroll or of taking all three: one rewarded advert of this kind.
  static constexpr int kRewardedAd = 3;
  // The item that gives the starting weapon once more.
  static constexpr int kStartingWeaponCopy = 100171;
  static constexpr int kFullWeaponsMission = 104;
  static constexpr int kCharacterUpMission = 1003;

  enum class View { Closed, Box, Level };

  // What the choice asks of the screens and services around it; each is optional.
  struct Links {
    // The view changed (the menu shows it; Closed: the menu closes).
    std::function<void(View)> shown;
    // GameManager.GamePause.
    std::function<void(bool)> pause;
    // The local player's stats recomputed (PlayerController.UpdatePlayerStats).
    std::function<void()> updatePlayerStats;
    std::function<void()> playBuySound;
    // Reports of the stat missions after a choice (MissionData_SO.ReportStatMissions).
    std::function<void()> reportStatMissions;
  };

  PropChoice(std::vector<PropCard*>& boxes, std::vector<int>& levels) : boxes_(boxes), levels_(levels) {}

  Links links;

  // Pauses the run and shows the first view; while open it does nothing (a level that arrives
  // waits in the queue). False when both queues are empty (nothing is paused then).
  bool Open();
  bool IsOpen() const { return view_ != View::Closed; }
  View view() const { return view_; }
  // The box shown (null outside the box view).
  PropCard* CurrentBox() const;
  // The level whose choice is shown (0 outside the level view).
  int CurrentLevel() const;
  const std::vector<ShopItem>& Choices() const { return choices_; }

  // Box view: the box's prop is taken / dropped (an unopened box is refunded at the next wave).
  bool TakeBox();
  bool DropBox();
  // Level view: the choice at that index is taken and the level is done.
  bool Choose(size_t index);
  // Level view, after the advert: three new choices for the same level; all three taken for one
  // level.
  bool Reroll();
  bool TakeAll();
  // The buttons: the rewarded advert first; the choices change only when it completes.
  // False when no advert is shown (none available, or one is already running).
  bool RequestReroll();
  bool RequestTakeAll();
  bool AdPending() const { return adPending_; }

  // Gives a card to the local run (a prop, a level-up card or a weapon).
  static void TakeCard(CardBase* card, PlayerRunData& run, const Links& links);

 private:
  void ShowNext();
  void RollChoices();
  // The advert first; on its completion `paid` runs, when the same level is still on show.
  bool RequestAdvert(bool (PropChoice::*paid)());
  void AfterChoice();
  void Close();
  static void ReportMissions(const Links& links);

  std::vector<PropCard*>& boxes_;
  std::vector<int>& levels_;
  std::vector<ShopItem> choices_;
  View view_ = View::Closed;
  // An advert is running: its completion acts once, for the level it was asked for.
  bool adPending_ = false;
  // Lets an advert completion that arrives after this model is gone do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
