#pragma once
// The two stamina refills of the lobby: kPoints for kDiamondPrice diamonds, at most
// SaveManager::BuyStrengthTimes a day, and kPoints for a watched rewarded advert, at most
// SaveManager::FreeStrengthTimes a day. Both may take the stamina past its regeneration cap.
//
// Each call reads the day's counter from the store and the diamonds from the profile as they are
// at that moment, and writes the profile and the lowered counter in one transaction, so a game
// killed at any point has either the whole refill (points, diamonds and counter) or none of it.
// Only then are the changes announced ("ChangeDiamond", "ChangeStrength" with true).
#include <cstdint>

enum class StrengthRefill { Granted, NoneLeft, TooFewDiamonds, NotSaved };

class StrengthPurchase {
 public:
  static constexpr int32_t kDiamondPrice = 150;
  static constexpr int32_t kPoints = 15;

  static int32_t BuysLeft();
  static int32_t AdRefillsLeft();

  // The diamond purchase.
  static StrengthRefill Buy();
  // The refill of an advert that was watched to the end.
  static StrengthRefill GrantAdRefill();
};
