/*
 * Keeps the wave rewards of the difficulty levels, and pays out the sweep and the sidebar reward.
 * A wave reward's state is stored in prefs under its level and index: RefreshStates moves it from
 * locked to claimable once the best wave is high enough, and Claim grants the contents and moves
 * it to claimed. Contents works out the amounts and Entries turns them into concrete items,
 * drawing weapons at random. The red point queries read the same states, and they also leave out
 * claims from this session that could not be saved.
 */
#include "meta/LobbyRewards.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

#include "data/CurrentSettings.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/RandomSource.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"

namespace {

// Codes below this are plain rewards, and from here on a code stands for weapon fragments of
// rarity code - 2: code 3 is rarity 1, code 5 is rarity 3.
constexpr int kFirstFragmentCode = 3;

// Rewards granted in this session whose save failed: they are in the profile in memory (and reach
// the store with its next save), so they are not granted a second time.
std::set<std::pair<int, int>>& UnsavedClaims() {
  // Holds {level, index} pairs in memory only, so it starts empty with each run of the program.
  static std::set<std::pair<int, int>> claims;
  return claims;
}

// The difficulty cards from index 0 to the top unlocked one.
std::vector<const DifficultyCard*> OpenDifficulties() {
  std::vector<const DifficultyCard*> out;
  const GameData* db = GameData::Instance();
  if (!db || db->AllDifficulty.empty()) return out;
  // The top index is capped at the last card: with 5 cards and a top of 7, the loop ends at 4. A
  // negative top gives an empty list.
  const int top = std::min(db->GetTopUnlockedDifficulty(), static_cast<int>(db->AllDifficulty.size()) - 1);
  for (int i = 0; i <= top; ++i) out.push_back(db->AllDifficulty[static_cast<size_t>(i)]);
  return out;
}

}  // namespace

// The text is the storage key, for example "Level3_Reward1_State". If its form changes, states
// stored earlier are no longer found and read as locked.
std::string LobbyRewards::StateKey(int level, int index) { return fmt::format("Level{}_Reward{}_State", level, index); }

// A missing entry counts as locked. A value outside the known range also reads as locked; it is
// not rewritten here, but RefreshStates may replace it.
int LobbyRewards::StateOf(int level, int index) {
  const int state = prefs::GetInt(StateKey(level, index), kLocked);
  if (state < kLocked || state > kClaimed) {
    engine::log::Warn("round reward {} of level {}: the stored state {} is unknown; read as {}", index, level, state, kLocked);
    return kLocked;
  }
  return state;
}

int LobbyRewards::WaveOf(int level, int index) {
  const RoundRewardTable* table = RoundRewardTable::Instance();
  return table ? table->WaveOf(level, index) : 0;
}

// Moves rewards only from locked to claimable, so a claimed one is never reopened. With a best
// wave of 12, a reward for wave 10 opens and one for wave 15 stays locked. The test wave >= 1
// keeps out the 0 that WaveOf returns without a table, which any best wave would satisfy.
void LobbyRewards::RefreshStates(int level) {
  const int best = LocalPrefs::Instance().GetDifficultyMaxLevel(level);
  for (int i = 0; i < kRewards; ++i) {
    const int wave = WaveOf(level, i);
    if (wave >= 1 && best >= wave && StateOf(level, i) == kLocked) prefs::SetInt(StateKey(level, i), kClaimable);
  }
}

std::vector<LobbyRewards::Pair> LobbyRewards::Contents(int index, int level) {
  const RoundRewardTable* table = RoundRewardTable::Instance();
  if (!table || index < 0 || index >= kRewards) return {};
  // A copy, so the growth added below does not pile up in the shared table.
  std::vector<Pair> pairs = table->RoundRewardItems[static_cast<size_t>(index)];
  // The growth of each reward with the level, by the position of the pair.
  const int L = std::max(level, 0);
  // The integer division makes some amounts grow in steps of ten levels. At level 25 the rows add
  // 5000; then 10000 and 20; then 200, 125 and 25.
  const int growth[kRewards][3] = {
      {200 * L, 0, 0},
      {400 * L, (L / 10) * 10, 0},
      {(L / 10) * 100, 5 * L, L},
  };
  // Both bounds are needed: a short list uses only its own columns, and pairs after the third keep
  // the table's amount.
  for (size_t k = 0; k < pairs.size() && k < 3; ++k) pairs[k].amount += growth[index][k];
  return pairs;
}

// Turns coded pairs into rewards that can be granted. Plain codes give one entry each. Fragment
// codes are drawn one fragment at a time, so the result differs between calls and the caller must
// grant and show the same returned list.
std::vector<RewardEntry> LobbyRewards::Entries(std::span<const Pair> pairs, RandomSource& random) {
  std::vector<RewardEntry> out;
  const GameData* db = GameData::Instance();
  for (const Pair& pair : pairs) {
    if (pair.code < kFirstFragmentCode) {
      out.push_back({static_cast<RewardKind>(pair.code + 1), 0, pair.amount, {}, 1});
      continue;
    }
    const int rarity = pair.code - (kFirstFragmentCode - 1);
    const std::vector<WeaponCard*> weapons = db ? db->GetWeaponsOfRarity(rarity, true) : std::vector<WeaponCard*>{};
    if (weapons.empty()) {
      engine::log::Info("round reward: no unlocked weapon of rarity {}; its {} fragments are left out", rarity, pair.amount);
      continue;
    }
    // Marks where this pair's entries begin. Repeated draws of a weapon are merged from here on
    // only: five fragments may end as one entry of 3 and one of 2, while entries of earlier pairs
    // stay untouched.
    const size_t first = out.size();
    for (int i = 0; i < pair.amount; ++i) {
      const WeaponCard* w = weapons[static_cast<size_t>(random.Range(0, static_cast<int32_t>(weapons.size())))];
      auto it = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                             [&](const RewardEntry& e) { return e.Name == w->ItemName; });
      if (it != out.end()) ++it->Amount;
      else out.push_back({RewardKind::WeaponDebris, 0, 1, w->ItemName, rarity});
    }
  }
  return out;
}

// Returns the granted entries, or nullopt when the reward is refused or the profile could not be
// saved. The states are refreshed first, so a wave reached just now can be claimed at once.
std::optional<std::vector<RewardEntry>> LobbyRewards::Claim(int level, int index, RandomSource& random) {
  if (index < 0 || index >= kRewards) {
    engine::log::Error("round reward: there is no reward {}", index);
    return std::nullopt;
  }
  RefreshStates(level);
  // The stored state alone is not enough: after a failed save it still says claimable, and the
  // session's set is what stops a second grant.
  if (StateOf(level, index) != kClaimable || UnsavedClaims().contains({level, index})) {
    engine::log::Debug("round reward {} of level {} is not claimable", index, level);
    return std::nullopt;
  }
  const std::vector<Pair> pairs = Contents(index, level);
  std::vector<RewardEntry> entries = Entries(pairs, random);
  if (!reward::GrantRewards(entries)) {
    engine::log::Error("round reward {} of level {}: the profile could not be saved; the reward stays unclaimed on disk",
                       index, level);
    UnsavedClaims().insert({level, index});
    return std::nullopt;
  }
  // The rewards are already saved at this point, so a failure to store the state does not fail the
  // claim; it is remembered for this session instead.
  if (!prefs::SetInt(StateKey(level, index), kClaimed)) {
    UnsavedClaims().insert({level, index});
  }
  // Called after the claim is recorded, so a listener that asks HasClaimable no longer counts this
  // reward.
  if (onRoundRewardClaimed) onRoundRewardClaimed();
  return entries;
}

// Reads the states as stored, without refreshing them. A newly reached wave counts only once
// RefreshStates has run for that level.
bool LobbyRewards::HasClaimable(int level) {
  for (int i = 0; i < kRewards; ++i)
    if (StateOf(level, i) == kClaimable && !UnsavedClaims().contains({level, i})) return true;
  return false;
}

bool LobbyRewards::AnyClaimable() {
  for (const DifficultyCard* card : OpenDifficulties())
    if (card && HasClaimable(card->Level())) return true;
  return false;
}

// Compares positions in the list of open difficulties, not level numbers. With index 2 shown and
// rewards waiting at 0 and 4, both arrows are marked; a reward at 2 itself marks neither.
LobbyRewards::Arrows LobbyRewards::ArrowRedPoints(int shownIndex) {
  Arrows out;
  const std::vector<const DifficultyCard*> open = OpenDifficulties();
  for (size_t i = 0; i < open.size(); ++i) {
    if (static_cast<int>(i) == shownIndex || !open[i] || !HasClaimable(open[i]->Level())) continue;
    if (static_cast<int>(i) < shownIndex) out.left = true;
    else out.right = true;
  }
  return out;
}

bool LobbyRewards::CanSweep() {
  CurrentSettings* settings = CurrentSettings::Instance();
  if (!settings) {
    engine::log::Error("sweep: no settings; the sweep cannot be paid");
    return false;
  }
  return settings->CheckStrength(kSweepStamina);
}

// Every refusal comes before the grant, so false means that nothing was given or taken. A free
// sweep uses up one of the day's count and still costs the stamina.
bool LobbyRewards::GrantSweep(std::span<const RewardEntry> rewards, SweepPaid paid) {
  CurrentSettings* settings = CurrentSettings::Instance();
  if (!settings || !SaveManager::Instance()) {
    engine::log::Error("sweep: no settings or saves; the sweep's rewards are not granted");
    return false;
  }
  if (paid == SweepPaid::FreeSweep && FreeSweep.Get() < 1) {
    engine::log::Warn("sweep: no free sweep is left today; the sweep's rewards are not granted");
    return false;
  }
  if (!settings->CheckStrength(kSweepStamina)) return false;
  // Granted first: a game stopped between the two saves keeps the rewards rather than losing
  // the stamina it paid for them.
  if (!reward::GrantRewards(rewards)) engine::log::Error("sweep: the profile could not be saved after the grant");
  settings->UpdateStrength(-kSweepStamina, false);
  if (paid == SweepPaid::FreeSweep) FreeSweep.Set(std::max(0, FreeSweep.Get() - 1));
  return true;
}

// Only the first step is taken here: a reward that is already claimable or claimed keeps its state
// on later launches.
void LobbyRewards::OnSidebarLaunch(bool launched) {
  engine::log::Info("用户通过侧边栏入口场景启动");
  if (launched && SidebarReward.Get() == kSidebarNothing) SidebarReward.Set(kSidebarClaimable);
}

// Pays only from the claimable state and then leaves it, so a second call returns false and adds
// no gold.
bool LobbyRewards::ClaimSidebarReward() {
  CurrentSettings* settings = CurrentSettings::Instance();
  if (SidebarReward.Get() != kSidebarClaimable || !settings) return false;
  settings->UpdateGolds(kSidebarGold);
  SidebarReward.Set(kSidebarClaimed);
  return true;
}
