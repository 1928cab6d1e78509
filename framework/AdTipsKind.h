#pragma once
// The panels of the ad tips menu: what the player is offered for watching an ad.
enum class AdTipsKind : int {
  Speed2 = 0,
  Speed4 = 1,
  NotSliver = 2,
  UseSkill = 3,
  Pass = 4,
  Call = 5,
  Login = 6,
  Box = 7,
  Gold = 8,
  LoseGold = 9,
};

inline constexpr int kAdTipsKindCount = 10;
