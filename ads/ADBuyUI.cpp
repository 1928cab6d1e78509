#include "ads/ADBuyUI.h"

#include <utility>

#include "engine/core/GameObject.h"

void ADBuyUI::InitADData(int needed, int watched, int usesLeft, int usesTotal, Action onYes, Action onNo) {
  onYes_ = std::move(onYes);
  onNo_ = std::move(onNo);
  UpdateADText(needed, watched, usesLeft, usesTotal);
  gameObject().SetActive(true);
}

void ADBuyUI::UpdateADText(int needed, int watched, int usesLeft, int usesTotal) {
  needed_ = needed;
  watched_ = watched;
  usesLeft_ = usesLeft;
  usesTotal_ = usesTotal;
}

void ADBuyUI::OnClickYes() {
  if (onYes_) {
    Action action = onYes_;  // the action may open the dialog again with new actions
    action();
  }
}

void ADBuyUI::OnClickNo() {
  gameObject().SetActive(false);
  if (onNo_) {
    Action action = std::move(onNo_);
    onNo_ = nullptr;
    action();
  }
}
