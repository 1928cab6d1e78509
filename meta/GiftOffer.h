#pragma once
// The once-a-day gift offers of the character and equipment menus: a draw against the gift's Rate,
// the day's flag set when the offer goes ahead, and the gift popup whose acceptance grants the
// gift's goods with the offer's value.
#include "data/ClientStaticConfig.h"
#include "data/PrefKey.h"

class GiftOffer {
 public:
  // The offer of gift `giftId` when `dayFlag` is not set and a draw from 0 to 99 is not above the
  // gift's Rate: the flag is set and the configuration returned. Otherwise null and the flag is
  // left as it was (a gift the configuration does not hold is logged).
  static const GiftConfig* RollDaily(const IntPref& dayFlag, int giftId);
  // Opens the gift popup with the offer; when it is accepted the gift's goods are granted with
  // `value` (the configuration looked up again, as it may have changed while the popup was open).
  static void Open(const GiftConfig& config, int value);
};
