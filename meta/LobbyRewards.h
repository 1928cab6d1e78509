#pragma once
// The rules of the lobby page's smaller rewards: the three round rewards of each difficulty level
// and the sweep's cost. The page and the sweep menu call these; each grant re-checks its rule when
// it is called.
//
// Round rewards: reward i of a level unlocks once the best wave reached there is at least its wave
// (RoundRewardTable); its state key "Level<L>_Reward<i>_State" moves 0 (not reached) -> 1
// (claimable) -> 2 (claimed), and becomes 2 only once the reward is granted and saved.
//
// Sweeps: 5 stamina (refused at 4 or less) and one of the day's free sweeps ("FreeSweep", read as 5
// when absent, everywhere; set back to 5 by the daily reset), or a rewarded advert once none is left. Nothing is spent when the
// sweep starts: the stamina and the free sweep are taken from their stored values when the sweep's
// rewards are granted, so a refused or skipped advert costs nothing.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/PrefKey.h"
#include "data/RewardEntry.h"
#include "data/SaveManager.h"
#include "meta/RoundRewardTable.h"

class RandomSource;

class LobbyRewards {
 public:
  static constexpr int kRewards = RoundRewardTable::kRewards;
  static constexpr int kLocked = 0, kClaimable = 1, kClaimed = 2;
  static constexpr int kSweepStamina = 5;
  static constexpr IntPref FreeSweep = SaveManager::FreeSweep;  // renewed by the daily reset
  using Pair = RoundRewardTable::Pair;

  // --- round rewards (level: a difficulty card's Level) ---

  static std::string StateKey(int level, int index);
  static int StateOf(int level, int index);
  // The wave that unlocks the reward; 0 when the level has none (no table, or no row for it).
  static int WaveOf(int level, int index);
  // Stores 1 for each reward of the level still at 0 whose wave the best wave has reached.
  static void RefreshStates(int level);
  // The contents of reward `index` on `level`: the table's pairs with the level's growth added.
  static std::vector<Pair> Contents(int index, int level);
  // The reward lines of the pairs: gold, diamonds and stamina as one line each; a fragment code
  // draws `amount` unlocked weapons of its rarity, one line per weapon drawn (first drawn first),
  // none when no weapon of that rarity is unlocked.
  static std::vector<RewardEntry> Entries(std::span<const Pair> pairs, RandomSource& random);
  // Claims a claimable reward: grants its lines, and once they are saved stores state 2. The
  // lines granted, or nothing when the reward is not claimable (not reached, or claimed already).
  static std::optional<std::vector<RewardEntry>> Claim(int level, int index, RandomSource& random);
  static bool HasClaimable(int level);
  // Whether an open difficulty (index 0 to the top unlocked one) has a claimable reward.
  static bool AnyClaimable();
  // The level arrows' red points on the page showing difficulty `shownIndex`: a claimable reward
  // at a lower index, at a higher open index.
  struct Arrows {
    bool left = false;
    bool right = false;
  };
  static Arrows ArrowRedPoints(int shownIndex);
  // Heard after every claim (the navigation bar's lobby-tab red point follows AnyClaimable).
  static inline std::function<void()> onRoundRewardClaimed;

  // --- sweeps ---

  enum class SweepPaid { FreeSweep, Advert };
  static int FreeSweepsLeft() { return FreeSweep.Get(); }
  // How the next sweep is paid for: a free sweep while one is left today, else an advert.
  static SweepPaid NextSweepPaid() { return FreeSweepsLeft() >= 1 ? SweepPaid::FreeSweep : SweepPaid::Advert; }
  // Whether the stamina allows a sweep; when not, the low-stamina toast and the purchase offer.
  static bool CanSweep();
  // Grants the sweep's rewards and takes its cost: the stamina, and a free sweep when it was paid
  // with one. Refused (nothing granted or spent) when the stamina is short or, for a free sweep,
  // none is left today. Whether the rewards were granted (their save failing is logged).
  static bool GrantSweep(std::span<const RewardEntry> rewards, SweepPaid paid);

  // --- the short-video platform's sidebar reward ---

  static constexpr int kSidebarNothing = 0, kSidebarClaimable = 1, kSidebarClaimed = 2;
  static constexpr int kSidebarGold = 50;
  static constexpr IntPref SidebarReward{"DY_SideBarReward", kSidebarNothing};
  // The platform reports a launch: a launch from the sidebar makes the reward claimable once.
  static void OnSidebarLaunch(bool launched);
  // Grants the 50 gold of a claimable sidebar reward, then marks it claimed; whether it granted.
  static bool ClaimSidebarReward();
};
