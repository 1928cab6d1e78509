#pragma once
// The stamina purchase (overlay MenuBuyStrength): StrengthPurchase's two refills, with the
// purchases and advert refills left today. Opened from the navigation bar's stamina counter and by
// the settings whenever a stamina charge is refused. Laid out in code under its template's root
// (assets/UI/MenuBuyStrength.json: the root's "MenuBuyStrength" component, the backdrop, a
// "Wrapper" with the title and the close button).
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/UIMenuBase.h"

class MenuBuyStrength : public UIMenuBase {
 public:
  static constexpr int kRewardAdKind = 3;
  static constexpr float kToastSeconds = 3.f;

  static void RegisterTemplateReaders();

  engine::Ref<engine::Text> TxtRemainingBuyTimes;
  engine::Ref<engine::Text> TxtRemainingFreeTimes;
  engine::Ref<engine::GameObject> BtnBuy;
  engine::Ref<engine::GameObject> BtnADFree;
  // The counters as last shown; the refills read the stored ones again.
  int32_t BuyTimes = 0;
  int32_t FreeTimes = 0;

  void Setup() override;
  void Init() override;

  void Refresh();
  void OnClickBuy();
  void OnClickADFree();
  // The advert was watched to the end: the refill, granted whether or not the menu is still open.
  static void OnAdWatched();

 private:
  void Build();
  bool built_ = false;
  static inline bool adPending_ = false;
};
