/*
 * Lays out a small panel in code and trades watched adverts for tickets, and tickets for runs. The
 * click handlers look after the panel's own state and leave the counting to two static functions,
 * EnterGame and OnTicketAdWatched, which need no popup object. Both write the store keys that
 * LocalPrefs reads, so a Refresh after the write is what brings the new numbers onto the labels.
 */
#include "meta/MixModeTips.h"

#include <fmt/format.h>

#include <string>

#include "ads/AdShowService.h"
#include "data/ClientStaticConfig.h"
#include "data/LocalPrefs.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "meta/UIChoicePage.h"
#include "meta/MenuLayout.h"
#include "run/UIArea.h"

namespace {

using menu_layout::ButtonAt;
using menu_layout::Label;

using engine::Color;

// The keys LocalPrefs reads the tickets and the advert progress from.
constexpr const char* kTicketKey = "MixModeTicket";
constexpr const char* kAdNumKey = "MixModeAdNum";


}  // namespace

// Reached from both Show and Refresh, so the flag keeps a later call from adding a second set of
// labels and buttons.
void MixModeTips::Build() {
  if (built_) return;
  built_ = true;
  if (!gameObject().GetComponent<engine::UIImage>())
    gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.13f, 0.19f, 0.96f});
  engine::Transform& root = transform();
  Label(root, "Title", {0.05f, 0.78f}, {0.95f, 0.95f}, 32.f).SetText(GameUtils::Localize("Txt_MixMode_Title"));
  TxtTicketsNum = &Label(root, "TxtTicketsNum", {0.1f, 0.6f}, {0.9f, 0.75f}, 30.f);
  ButtonAt<&MixModeTips::OnClickEnterGame>(root, "BtnEnter", {0.1f, 0.4f}, {0.9f, 0.56f}, {0.2f, 0.5f, 0.85f, 1.f},
                                           "Txt_MixMode_Enter", *this, 26.f);
  ButtonAt<&MixModeTips::OnClickAd>(root, "BtnAd", {0.1f, 0.22f}, {0.62f, 0.36f}, {0.15f, 0.68f, 0.38f, 1.f},
                                    "Txt_MixMode_Ad", *this, 26.f);
  TxtTicketsAdNum = &Label(root, "TxtTicketsAdNum", {0.64f, 0.22f}, {0.9f, 0.36f}, 26.f);
  ButtonAt<&MixModeTips::OnClickBack>(root, "BtnBack", {0.3f, 0.04f}, {0.7f, 0.17f}, {0.31f, 0.31f, 0.31f, 1.f},
                                      "Txt_Navigation_Back", *this, 26.f);
}

void MixModeTips::Show(UIChoicePage* page) {
  Page = page;
  Build();
  gameObject().SetActive(true);
  Refresh();
}

void MixModeTips::Refresh() {
  Build();
  const LocalPrefs& prefs = LocalPrefs::Instance();
  if (TxtTicketsNum) TxtTicketsNum->SetText(fmt::format("x{}", prefs.GetMixModeTicket()));
  // With 2 adverts counted and a price of 5 the label reads (2/5).
  if (TxtTicketsAdNum)
    TxtTicketsAdNum->SetText(fmt::format("({}/{})", prefs.GetMixModeAdNum(), ClientStaticConfig::Instance().MixModePrice));
}

void MixModeTips::OnClickBack() { gameObject().SetActive(false); }

void MixModeTips::OnClickEnterGame() {
  UIChoicePage* page = Page.get();
  if (!page) {
    engine::log::Error("mixed-run popup: no lobby page; the run does not start");
    return;
  }
  // Without a ticket the panel stays open, which leaves the advert button in reach. EnterGame
  // tests again because it can be called without this handler.
  if (LocalPrefs::Instance().GetMixModeTicket() <= 0) return;
  gameObject().SetActive(false);
  if (!EnterGame(*page)) Refresh();
}

bool MixModeTips::EnterGame(UIChoicePage& page) {
  if (LocalPrefs::Instance().GetMixModeTicket() <= 0) {
    engine::log::Info("mixed-run popup: no ticket; the run does not start");
    return false;
  }
  // The page's own gates decide; a refused start keeps the ticket.
  if (!page.GameStart()) return false;
  // The count is read after the page accepted the start, and the clamp keeps it from going below
  // 0. The run is already under way here, so a failed write is logged and the result stays true.
  const int32_t tickets = LocalPrefs::Instance().GetMixModeTicket();
  if (!engine::Store().SetInt(kTicketKey, tickets > 0 ? tickets - 1 : 0))
    engine::log::Error("mixed-run popup: the spent ticket could not be stored");
  return true;
}

void MixModeTips::OnClickAd() {
  if (adPending_) return;
  if (ClientStaticConfig::Instance().MixModePrice <= 0) {
    engine::log::Error("mixed-run popup: the ticket's advert price {} is not positive; no advert is offered",
                       ClientStaticConfig::Instance().MixModePrice);
    return;
  }
  // Set before the call: if a callback ran inside ShowAd, setting it afterwards would leave the
  // button blocked.
  adPending_ = true;
  // The popup may be destroyed while the advert plays. The grant is static and runs regardless;
  // only the flag and the labels need the object.
  engine::Ref<MixModeTips> self(this);
  const bool shown = AdShowService::ShowAd(
      kRewardAdKind,
      [self] {
        OnTicketAdWatched();
        if (MixModeTips* tips = self.get()) {
          tips->adPending_ = false;
          tips->Refresh();
        }
      },
      [self] {
        if (MixModeTips* tips = self.get()) tips->adPending_ = false;
      },
      nullptr);
  if (!shown) adPending_ = false;
}

bool MixModeTips::OnTicketAdWatched() {
  const int32_t price = ClientStaticConfig::Instance().MixModePrice;
  // With a price of 0 the test below would hold for each advert and give a ticket every time.
  if (price <= 0) {
    engine::log::Error("mixed-run popup: the ticket's advert price {} is not positive; nothing is granted", price);
    return false;
  }
  const LocalPrefs& prefs = LocalPrefs::Instance();
  const int32_t progress = prefs.GetMixModeAdNum() + 1;
  const int32_t tickets = prefs.GetMixModeTicket();
  // At a price of 3, the first two adverts store 1 and 2; the third makes progress 3, so 0 is
  // stored and one ticket added.
  const bool ticket = progress >= price;
  const bool stored = engine::Store().Atomically([&](engine::KeyValueStore::Batch& batch) {
    batch.SetInt(kAdNumKey, ticket ? 0 : progress);
    if (ticket) batch.SetInt(kTicketKey, tickets + 1);
  });
  if (!stored) engine::log::Error("mixed-run popup: the watched advert could not be stored; nothing is granted");
  return stored;
}
