#pragma once
// The dialog that asks the player to watch adverts to obtain something (a revive): it shows the
// adverts watched out of those needed and the uses left out of the uses per run. Yes runs its
// action and keeps the dialog open; no hides the dialog, then runs its action. The dialog is shown
// while its object is active.
#include <functional>

#include "engine/core/Component.h"

class ADBuyUI : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Shows the dialog with the four numbers and the two actions.
  void InitADData(int needed, int watched, int usesLeft, int usesTotal, Action onYes, Action onNo);
  // Refreshes the two texts.
  void UpdateADText(int needed, int watched, int usesLeft, int usesTotal);

  // The buttons.
  void OnClickYes();
  void OnClickNo();

  int Needed() const { return needed_; }
  int Watched() const { return watched_; }
  int UsesLeft() const { return usesLeft_; }
  int UsesTotal() const { return usesTotal_; }

 private:
  int needed_ = 0, watched_ = 0, usesLeft_ = 0, usesTotal_ = 0;
  Action onYes_, onNo_;
};
