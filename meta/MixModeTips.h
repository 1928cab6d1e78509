#pragma once
// The mixed-run popup, a panel of the lobby page's template: a run started from the lobby for one
// ticket ("MixModeTicket", 1 when absent), and a ticket for every ClientStaticConfig::MixModePrice
// rewarded adverts watched ("MixModeAdNum" counts toward the next). The ticket is spent only once
// the lobby page has accepted the start: a start refused (level locked, weapons, stamina) keeps
// it. Its object is hidden until Show; enter and back hide it again. Lays itself out in code on its
// first Show.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/core/Component.h"

class UIChoicePage;

class MixModeTips : public engine::Component {
 public:
  static constexpr int kRewardAdKind = 3;

  engine::Ref<engine::Text> TxtTicketsNum;
  engine::Ref<engine::Text> TxtTicketsAdNum;
  // The lobby page that showed the popup.
  engine::Ref<UIChoicePage> Page;

  void Show(UIChoicePage* page);
  void Refresh();
  void OnClickBack();
  void OnClickEnterGame();
  void OnClickAd();

  // The model: a ticket spent on a start `page` accepted; false (nothing spent) without a ticket
  // or when the page refuses the start.
  static bool EnterGame(UIChoicePage& page);
  // One advert watched: its progress stored, a ticket once it reaches the price (progress back to
  // 0), both in one transaction. A price of 0 or less grants nothing (logged).
  static bool OnTicketAdWatched();

 private:
  void Build();
  bool built_ = false;
  bool adPending_ = false;
};
