#pragma once
// The season pass's rules on the profile: a ladder of N levels (N = the first row's reward count)
// with a free row and an advanced row (GameStoreData.PassData). Every PassMaxEX / N experience is
// one level; level L covers E x (L - 1) up to E x L. Levels 1 to PassLevel are reached (past N
// counts as N), levels 1 to UnlockedLevel are claimed. A claim of level L grants that level's
// free reward, and its advanced reward once the advanced pass is bought; buying it grants the
// advanced rewards of the levels claimed before. Every grant comes from the table, is applied to
// the profile and saved in the same write as the mark that says it was given.
//
// Rows of another length than the first are left out at load (logged); a Character reward names an
// index of the character list, checked when it is granted.
#include <cstdint>
#include <vector>

#include "data/GameStoreData.h"

class PlayerSave;
struct PurchaseResult;

class SeasonPass {
 public:
  // What a reward card that is already unlocked turns into.
  static constexpr int kOwnedCardDiamonds = 20;
  // The advanced pass: the game's product id (the configuration maps it to the store's).
  static constexpr const char* kAdvancedPassProduct = "PD01";
  // The conversion page's kinds: diamonds to the middle currency, the middle to the high one.
  static constexpr int kDiamondsToMiddle = 2;
  static constexpr int kMiddleToHigh = 3;

  // The store data (GameStoreData::Instance), null when it cannot be loaded.
  static const GameStoreData* Store();
  // The rows in use: the first row and every row of its length.
  static std::vector<const PassData*> Rows();
  // N; 0 without rows.
  static int LevelCount();
  // E = PassMaxEX / N; 0 when either is not above 0 (no level can be gained).
  static float ExpPerLevel();

  // One reward's state for the level index k (0-based) of a row.
  static bool IsLocked(const PassData& row, int k, const PlayerSave& p);
  static bool IsWaiting(const PassData& row, int k, const PlayerSave& p);
  // Reached levels not claimed yet (none past N).
  static bool HasClaimable(const PlayerSave& p);
  // The progress within the level after the reached one (0 to 1), for the next cell's bar.
  static float NextLevelProgress(const PlayerSave& p);

  // Claims every unclaimed level from UnlockedLevel up to level index k, in rising order: the
  // rewards (card unlocks too) and the claimed levels in one transaction. Refused (false, nothing
  // changed, logged) when k is not a reached level below N or is claimed already, without rows,
  // or when the claim could not be saved.
  static bool ClaimUpTo(int k);
  // ClaimUpTo the last reached level; false when nothing waits.
  static bool ClaimAll();

  // The store's answer to the advanced pass purchase (the dispatcher hands over only answers for
  // the pass's product). True once the pass is bought and saved (a second delivery grants nothing
  // and is also true). A result of another kind than Consume changes nothing (false, logged). The
  // pass gives no level by itself; the advanced rewards of the claimed levels are granted and the
  // reached levels claimed.
  static bool OnPurchaseResult(const PurchaseResult& result);

  // The conversion page: `count` of the target bought at the configured ratio from the source
  // (kind 2: diamonds to middle, else middle to high). Refused (false, nothing changed, logged)
  // for a count below 1, a ratio of 0 or less, or a source short of count x ratio. Saved; a
  // conversion from diamonds announces ChangeDiamond.
  static bool Convert(int kind, int count);
  // The largest count the source affords at the kind's ratio (0 for a ratio of 0 or less).
  static int AffordableCount(int kind, const PlayerSave& p);
  static int ConversionRatio(int kind);

  // A run's experience: one point per whole second of combat. At the top level (PassLevel >= N)
  // only the experience grows. `booked` false (nothing changed) while the pass is switched off in
  // the configuration or the table has no levels.
  struct Settlement {
    bool booked = false;
    bool isMax = false;
    int startLevel = 0;
    float fillBefore = 0.f;  // progress within the old level
    float fillAfter = 0.f;   // counted from the start of the old level: 2.3 = two levels and 30 %
    int seconds = 0;
  };
  static Settlement Settle(float combatSeconds);
};
