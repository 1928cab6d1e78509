/*
 * Runs the season pass on the player's profile: claiming level rewards, delivering the advanced
 * pass, converting currencies and booking a run's seconds as experience. Claims and the purchase
 * first collect a list of reward items and hand it to Commit, which grants them and moves the
 * marks in one transaction, then announces the diamonds. Convert and Settle change the profile
 * directly and save it afterwards. PassLevel is the level reached, UnlockedLevel the number of
 * levels claimed, while the level arguments and loops count from 0.
 */
#include "meta/SeasonPass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "data/GrantTransaction.h"
#include "data/CharacterCard.h"
#include "data/ClientStaticConfig.h"
#include "data/GameData.h"
#include "data/PropCard.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "framework/EventCenter.h"
#include "framework/PaymentService.h"

namespace {

// The rewards of one claim, gathered before anything is written.
struct Grants {
  // Kept in 64 bits so that adding up many rewards cannot wrap; GrantAll narrows the final total.
  int64_t diamonds = 0;
  std::vector<std::string> unlocked;  // cards unlocked by this claim (not stored yet)
};

// Saturates instead of wrapping: 2147483647 plus 50 stays 2147483647.
int32_t Clamped(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A card reward: unlocked when still locked (its key written with the claim), else the owned-card
// diamonds.
void GrantCard(engine::KeyValueStore::Batch& batch, CardBase* card, const char* what, int value, Grants& out,
               const CharacterCard* character) {
  if (!card) {
    engine::log::Error("pass: no {} card for reward value {}; nothing is granted", what, value);
    return;
  }
  // The lock key written for an earlier item is still only in the batch, so IsLock() alone would
  // not notice it. When one claim holds the same card twice, the first unlocks it and the second
  // pays the owned-card diamonds.
  const bool unlockedHere = std::find(out.unlocked.begin(), out.unlocked.end(), card->ItemName) != out.unlocked.end();
  if (unlockedHere || !card->IsLock()) {
    out.diamonds += SeasonPass::kOwnedCardDiamonds;
    return;
  }
  SaveManager::UpdateLockState(batch, card->ItemName, 1);
  out.unlocked.push_back(card->ItemName);
  // A character unlocked here gets its first weapon's piece, as every unlocked character has.
  if (character) GrantTransaction::ActiveCharacter(batch, *character);
}

// A card reward (its lock key into the claim's transaction); other kinds give nothing here.
void GrantCardReward(engine::KeyValueStore::Batch& batch, const PassItemData& item, Grants& out) {
  // Without GameData the lookups below give a null card, which GrantCard logs and skips.
  GameData* db = GameData::Instance();
  switch (item.ItemCardType) {
    case PassRewardKind::Weapon:
      return GrantCard(batch, db ? db->FindWeapon(item.Value) : nullptr, "weapon", item.Value, out, nullptr);
    case PassRewardKind::Prop:
      return GrantCard(batch, db ? db->FindProp(item.Value) : nullptr, "prop", item.Value, out, nullptr);
    case PassRewardKind::Character: {
      CharacterCard* character = nullptr;
      if (db && item.Value >= 0 && static_cast<size_t>(item.Value) < db->AllCharacter.size())
        character = db->AllCharacter[static_cast<size_t>(item.Value)];
      else
        engine::log::Error("pass: character index {} is outside the {} characters", item.Value,
                           db ? db->AllCharacter.size() : 0);
      return GrantCard(batch, character, "character", item.Value, out, character);
    }
    default:
      return;
  }
}

// A profile reward (a profile value, diamonds) into the profile in memory; the caller saves.
void GrantProfileReward(const PassItemData& item, PlayerSave& p, Grants& out) {
  switch (item.ItemCardType) {
    case PassRewardKind::ValueKey:
      if (item.NameOrKey.empty()) {
        engine::log::Error("pass: a profile value reward names no value; nothing is granted");
        return;
      }
      // This value goes into the profile at once, whereas diamonds are only summed in `out` and
      // added a single time by GrantAll.
      p.AddPassDatavalueItem(item.NameOrKey, item.Value);
      return;
    case PassRewardKind::Diamond:
      if (item.Value <= 0) {
        engine::log::Error("pass: a diamond reward of {} is refused", item.Value);
        return;
      }
      out.diamonds += item.Value;
      return;
    default:
      return;
  }
}

// Grants the rewards: the cards (their lock keys and a character's piece) and the profile's
// values, with the diamonds into the profile.
void GrantAll(engine::KeyValueStore::Batch& batch, const std::vector<const PassItemData*>& items, PlayerSave& p, Grants& out) {
  for (const PassItemData* item : items) GrantCardReward(batch, *item, out);
  for (const PassItemData* item : items) GrantProfileReward(*item, p, out);
  // Has to follow both loops, since owned cards in the first and diamond rewards in the second
  // both raise the sum.
  p.DiamondNumber = Clamped(int64_t{p.DiamondNumber} + out.diamonds);
}

// The claim's rewards and its marks (`mark` changes the profile) in one transaction, then
// announced; false (nothing granted, nothing marked) when it could not be written.
template <typename Mark>
bool Commit(const std::vector<const PassItemData*>& items, Mark&& mark) {
  SaveManager* saves = SaveManager::Instance();
  Grants grants;
  const bool saved = GrantTransaction::Run([&](engine::KeyValueStore::Batch& batch) {
    GrantAll(batch, items, saves->state, grants);
    mark(saves->state);
  });
  if (!saved) {
    engine::log::Error("pass: the claim could not be saved; nothing is granted");
    return false;
  }
  // Sent after the transaction so that listeners hear only of saved gains. The argument is the
  // amount gained, not the new total.
  if (grants.diamonds != 0)
    EventCenter::Broadcast(MetaEventType::ChangeDiamond, MetaEventArg{static_cast<int>(grants.diamonds)});
  return true;
}

// The reached level limited to the table: with 10 levels a PassLevel of 12 counts as 10, and a
// negative one as 0. Claim loops bounded by it stay inside the first row's items.
int Reached(const PlayerSave& p, int n) { return std::clamp(p.PassLevel, 0, n); }

}  // namespace

const GameStoreData* SeasonPass::Store() { return GameStoreData::Instance(); }

// The pointers lead into the store's own PassData, so they are valid only as long as that table is
// unchanged. Without a store the list is empty.
std::vector<const PassData*> SeasonPass::Rows() {
  std::vector<const PassData*> rows;
  if (const GameStoreData* store = Store())
    for (const PassData& row : store->PassData) rows.push_back(&row);
  return rows;
}

// The first row sets the count for the whole table. The claim loops index every other row with it,
// so each row must hold at least as many items.
int SeasonPass::LevelCount() {
  const GameStoreData* store = Store();
  return store && !store->PassData.empty() ? static_cast<int>(store->PassData.front().PassItemDatas.size()) : 0;
}

// A PassMaxEX of 1000 over 10 levels gives 100 per level. 0 means there is no usable table, and
// callers must test for it before dividing.
float SeasonPass::ExpPerLevel() {
  const GameStoreData* store = Store();
  const int n = LevelCount();
  // The negated comparison also turns away NaN, which `<= 0` would let through.
  if (!store || n <= 0 || !(store->PassMaxEX > 0.f)) return 0.f;
  return store->PassMaxEX / static_cast<float>(n);
}

// `k` counts from 0, so k = 4 is the fifth level and needs PassLevel 5. A row that is not free
// needs the advanced pass as well.
bool SeasonPass::IsLocked(const PassData& row, int k, const PlayerSave& p) {
  return k + 1 > p.PassLevel || (!row.IsFree && !p.HighPassIsUnlock);
}

// A reached level whose reward has not been collected. With PassLevel 5 and UnlockedLevel 3, a
// free row waits at k = 3 and 4 but not at 2 (claimed) or 5 (not reached). Without the advanced
// pass, an advanced row also waits at k = 0 to 2.
bool SeasonPass::IsWaiting(const PassData& row, int k, const PlayerSave& p) {
  return k < p.PassLevel && (k + 1 > p.UnlockedLevel || IsLocked(row, k, p));
}

bool SeasonPass::HasClaimable(const PlayerSave& p) { return p.UnlockedLevel < Reached(p, LevelCount()); }

float SeasonPass::NextLevelProgress(const PlayerSave& p) {
  const float e = ExpPerLevel();
  if (e <= 0.f) return 0.f;
  // Level 1 starts at 0 experience, so the current level starts at e * (PassLevel - 1). With e =
  // 100, 250 experience and PassLevel 3, 50 lies inside the level and the result is 0.5.
  const float inside = static_cast<float>(p.CurrentPassEx) - e * static_cast<float>(p.PassLevel - 1);
  return std::clamp(inside / e, 0.f, 1.f);
}

// Claims every unclaimed level up to and including `k`, not `k` alone: with UnlockedLevel 2 and k
// = 4 it grants levels 2, 3 and 4 and sets UnlockedLevel to 5. Advanced rewards are left out while
// the pass is not owned, although their levels then count as claimed; OnPurchaseResult grants them
// later.
bool SeasonPass::ClaimUpTo(int k) {
  SaveManager* saves = SaveManager::Instance();
  PlayerSave& p = saves->state;
  const int n = LevelCount();
  if (k < 0 || k >= Reached(p, n)) {
    engine::log::Info("pass: level {} is not reached (level {} of {}); nothing is claimed", k + 1, p.PassLevel, n);
    return false;
  }
  if (k < p.UnlockedLevel) {
    engine::log::Info("pass: level {} is claimed already", k + 1);
    return false;
  }
  std::vector<const PassItemData*> items;
  for (int level = std::max(p.UnlockedLevel, 0); level <= k; ++level)
    for (const PassData* row : Rows())
      if (!IsLocked(*row, level, p)) items.push_back(&row->PassItemDatas[static_cast<size_t>(level)]);
  return Commit(items, [k](PlayerSave& claimed) { claimed.UnlockedLevel = k + 1; });
}

bool SeasonPass::ClaimAll() {
  const PlayerSave& p = SaveManager::Instance()->state;
  if (!HasClaimable(p)) return false;
  // Turns a count into a last index: 5 reached levels make k = 4. HasClaimable has ensured that
  // the count is at least 1 above.
  return ClaimUpTo(Reached(p, LevelCount()) - 1);
}

// Grants only on a Consume result. A repeated delivery returns true without granting, while a
// failed save returns false and leaves the pass unbought.
bool SeasonPass::OnPurchaseResult(const PurchaseResult& result) {
  if (result.Kind != PurchaseKind::Consume) {
    engine::log::Info("pass: order {} of the advanced pass is reported ({}); it is granted once consumed",
                      result.OrderId, PurchaseKindName(result.Kind));
    return false;
  }
  SaveManager* saves = SaveManager::Instance();
  PlayerSave& p = saves->state;
  if (p.HighPassIsUnlock) {
    engine::log::Info("pass: order {} delivered the advanced pass again; it is bought already, nothing is granted",
                      result.OrderId);
    return true;
  }
  const int n = LevelCount();
  // The advanced rewards of the levels claimed without the pass, then every reached level claimed.
  std::vector<const PassItemData*> items;
  // Capped at n so that a claimed count larger than the table cannot index past its items.
  for (int level = 0; level < std::min(p.UnlockedLevel, n); ++level)
    for (const PassData* row : Rows())
      if (!row->IsFree) items.push_back(&row->PassItemDatas[static_cast<size_t>(level)]);
  const int reached = Reached(p, n);
  // Takes every row without asking IsLocked, because the pass is not marked as bought yet and the
  // advanced rows would be dropped. With UnlockedLevel 3 and PassLevel 5, the loop above gives the
  // advanced items of levels 0 to 2 and this one all items of levels 3 and 4, so no item is listed
  // twice.
  for (int level = std::max(p.UnlockedLevel, 0); level < reached; ++level)
    for (const PassData* row : Rows()) items.push_back(&row->PassItemDatas[static_cast<size_t>(level)]);
  // The pass is marked bought in the same write as the rewards it gave.
  const bool bought = Commit(items, [reached](PlayerSave& claimed) {
    claimed.HighPassIsUnlock = true;
    // The maximum keeps a claimed count that is already above `reached` from moving back.
    claimed.UnlockedLevel = std::max(claimed.UnlockedLevel, reached);
  });
  if (bought) engine::log::Info("pass: the advanced pass is bought (order {})", result.OrderId);
  return bought;
}

// Any kind other than kDiamondsToMiddle is read as middle to high. Without a store the ratio is 0,
// which both callers refuse.
int SeasonPass::ConversionRatio(int kind) {
  const GameStoreData* store = Store();
  if (!store) return 0;
  return kind == kDiamondsToMiddle ? store->LowToMiddleCurrencyRatio : store->MiddleToHighCurrencyRatio;
}

int SeasonPass::AffordableCount(int kind, const PlayerSave& p) {
  const int ratio = ConversionRatio(kind);
  if (ratio <= 0) return 0;
  const int source = kind == kDiamondsToMiddle ? p.DiamondNumber : p.MiddleCurrencyNumber;
  // 250 held at a ratio of 100 buys 2; the rest is left over. A negative balance counts as 0.
  return std::max(source, 0) / ratio;
}

// `count` is the number of target units: 3 at a ratio of 10 takes 30 from the source and adds 3 to
// the target. Every check comes before the first change, so a refusal leaves both balances as they
// were.
bool SeasonPass::Convert(int kind, int count) {
  const int ratio = ConversionRatio(kind);
  if (ratio <= 0) {
    engine::log::Error("pass: the conversion ratio {} is refused; nothing is converted", ratio);
    return false;
  }
  if (count < 1) {
    engine::log::Info("pass: a conversion of {} is refused", count);
    return false;
  }
  PlayerSave& p = SaveManager::Instance()->state;
  const bool fromDiamonds = kind == kDiamondsToMiddle;
  // References into the profile, so the assignments further down change the balances themselves.
  int32_t& source = fromDiamonds ? p.DiamondNumber : p.MiddleCurrencyNumber;
  int32_t& target = fromDiamonds ? p.MiddleCurrencyNumber : p.HighCurrencyNumber;
  // Widened before multiplying, since count * ratio can exceed 32 bits.
  const int64_t cost = int64_t{count} * ratio;
  if (source < cost) {
    engine::log::Info("pass: {} x {} costs {}, {} held; nothing is converted", count, ratio, cost, source);
    return false;
  }
  if (int64_t{target} + count > std::numeric_limits<int32_t>::max()) {
    engine::log::Error("pass: the conversion would overflow the currency; nothing is converted");
    return false;
  }
  source = static_cast<int32_t>(source - cost);
  target += count;
  if (!SaveManager::Instance()->Save()) engine::log::Error("pass: the conversion is applied but the profile could not be written yet");
  // Only diamonds are announced here, as a negative amount because they were spent.
  if (fromDiamonds) EventCenter::Broadcast(MetaEventType::ChangeDiamond, MetaEventArg{static_cast<int>(-cost)});
  return true;
}

// Books one point of experience per whole second of combat and works out the level and bar fill
// before and after. The early returns leave the profile untouched.
SeasonPass::Settlement SeasonPass::Settle(float combatSeconds) {
  Settlement s;
  if (!ClientStaticConfig::Instance().PassDataSwitch) return s;
  const int n = LevelCount();
  const float e = ExpPerLevel();
  if (n <= 0 || e <= 0.f) {
    engine::log::Error("pass: the pass table has no levels; the run's experience is not booked");
    return s;
  }
  // Whole seconds, the same for the experience and the levels.
  s.seconds = std::isfinite(combatSeconds) && combatSeconds > 0.f
                  ? static_cast<int>(std::min<double>(combatSeconds, std::numeric_limits<int32_t>::max()))
                  : 0;
  PlayerSave& p = SaveManager::Instance()->state;
  s.booked = true;
  s.isMax = p.PassLevel >= n;
  if (!s.isMax) {
    // A profile still at level 0 is treated as level 1, where experience starts from 0.
    s.startLevel = std::max(p.PassLevel, 1);
    const double inside = std::max(0.0, static_cast<double>(p.CurrentPassEx) - static_cast<double>(e) * (s.startLevel - 1));
    // With e = 100, 250 experience at level 3 and 180 seconds, `inside` is 50 and `after` is 2.3.
    // The fill goes from 0.5 to 2.3, where the whole part is the levels gained, and PassLevel
    // becomes 5.
    const double after = (s.seconds + inside) / e;
    s.fillBefore = static_cast<float>(inside / e);
    s.fillAfter = static_cast<float>(after);
    // Not capped at n here; Reached applies that limit when levels are claimed.
    p.PassLevel = Clamped(int64_t{s.startLevel} + static_cast<int64_t>(after));
  }
  // Runs at the top level too, so experience keeps adding up there. It must follow the block
  // above, which needs the experience from before the run.
  p.CurrentPassEx = Clamped(int64_t{p.CurrentPassEx} + s.seconds);
  if (!SaveManager::Instance()->Save()) engine::log::Error("pass: the run's experience is booked but the profile could not be written yet");
  return s;
}
