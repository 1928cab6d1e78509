#pragma once
// The scripted pilot of the headless simulation: it plays a run as a fair player would, from what
// a player sees. It steers away from the nearest threats toward drops while keeping inside the
// arena, places the weapons of the row between waves (never a money weapon) and rerolls a row that
// offers nothing it can place while its silver allows, picks the card that best gives what it
// lacks, and answers the revive offer by its revive policy. Its choices read only the run's state,
// so a seeded run plays the same every time.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"

class CardBase;
class NpcShop;
class PlayerRunData;
class PropChoice;
class RunShop;
struct ShopItem;

class PlayerBody;
class Unit;

class RunPilot {
 public:
  // How far threats are felt, and how far a drop draws the pilot (world units).
  static constexpr float kThreatReach = 420.f;
  static constexpr float kDropReach = 700.f;
  // The share of the arena's radius the pilot keeps to before it turns back inward.
  static constexpr float kSafeShare = 0.7f;

  struct Arena {
    engine::Vec2 centre;
    float radius = 0.f;  // of the playable area around the centre
  };

  // The way to go, a unit vector, or zero to stand still: each threat inside the reach pushes
  // harder the closer it is; the nearest drop pulls unless a threat is close; past the safe share
  // of the radius the centre pulls back; with nothing pushing or pulling the pilot circles the
  // centre, so that it never stands where the monsters converge.
  static engine::Vec2 Steer(engine::Vec2 player, std::span<const engine::Vec2> threats,
                            std::span<const engine::Vec2> drops, const Arena& arena,
                            float dropReach = kDropReach);

  // Once the wave's timer has run out and only the last enemies keep it going: the way to the
  // nearest of them, until it is within `stopAt` (then zero: the weapons do the rest). With half
  // its health or more, or no more than kLastFew enemies left, the pilot closes to kHuntDistance,
  // or nearer when its shortest weapon reaches less far (CloseInDistance, kClosestHunt at least);
  // hurt, to kStandOffDistance, inside its weapons' reach, where it stands and lets them come,
  // steering away only once one is TooClose (within 1.5 × kHuntDistance).
  static engine::Vec2 Hunt(engine::Vec2 player, std::span<const engine::Vec2> threats, float stopAt = kHuntDistance);
  static constexpr float kHuntDistance = 120.f;
  static constexpr float kStandOffDistance = 320.f;
  static constexpr size_t kLastFew = 3;
  static constexpr float kClosestHunt = 40.f;
  static float CloseInDistance(const PlayerBody& player);
  static bool TooClose(engine::Vec2 player, std::span<const engine::Vec2> threats);

  // The playable area of the loaded map: the spawn zone's centre and the distance from it to the
  // nearest edge of its outline; none (radius 0) without a zone.
  static Arena ArenaOfMap();

  // Reads the arena and chooses the way for the next frame: zero unless the wave is being fought;
  // away from threats while the wave's timer runs, toward the shop NPC instead of the drops while
  // it stands in the arena and sells a good the pilot wants and can pay for (WantedGood), after
  // the last enemies once the timer has run out.
  void Observe();
  // With the NPC panel open on the shop NPC's goods: buys the wanted goods, best first, while the
  // materials pay for them.
  void BuyFromNpc();
  // The slot of the good the pilot would buy from the shop NPC now: the best valued of those it
  // can pay for and has room for (a prop by CardValue, a weapon by its tier while a slot is free;
  // never a money weapon), worth more than nothing; -1 when there is none.
  static int WantedGood(const NpcShop& shop, bool hurt);
  static constexpr float kWeaponWorthPerTier = 1.5f;
  // Where the shop NPC stands while it is in the arena; none (false) while it waits out of sight.
  static bool ShopNpcInArena(const Arena& arena, engine::Vec2& at);
  // Puts the way into the input as a finger on the joystick: pressed at the anchor, dragged toward
  // the way, lifted when the way is zero. Called before each frame's input is read.
  void FeedInput();
  // Lifts the finger and forgets the way (between runs).
  void Release();
  // With the shop open between waves: the boxes and levels still waiting are chosen as Choose does,
  // the offered bag opens cells, the row's weapons are placed on free cells while a weapon slot is
  // free (or merged into an identical one); while the row then offers nothing it can place and the
  // silver (or the free reroll) pays for it, the row is rerolled and placed again, at most
  // kRerollsPerVisit times; then the start button starts the next wave.
  void Shop();
  static constexpr int kRerollsPerVisit = 6;
  // The placing part of Shop, through the shop's drops as the backpack's drag would make them.
  // Money weapons stay in the row. The number of goods taken.
  static int PlaceGoods(RunShop& shop, const PlayerRunData& run);
  // The rerolling part of Shop, after PlaceGoods: the number of rerolls made.
  static int RerollAndPlace(RunShop& shop, const PlayerRunData& run);
  // The row's weapons the pilot would take: not money weapons, with a free slot and free cells
  // that hold them, or an identical placed weapon to merge into.
  static bool RowOffersAPlace(RunShop& shop, const PlayerRunData& run);
  // The reroll costs nothing (the free one) or no more than the silver held.
  static bool CanPayReroll(const RunShop& shop, const PlayerRunData& run);
  // With the prop box or level-up choice open: each box is taken unless it does more harm than
  // good (CardValue below 0), and each level takes the best valued of the cards offered.
  void Choose();
  static void ChooseAll(PropChoice& choice, bool hurt);

  // What a card gives the pilot, by the stats of its effects: health, regeneration, life steal and
  // armour weigh most while it is hurt (Hurt), damage and attack speed otherwise; a stat that
  // falls counts against the card; effects the pilot cannot judge count nothing.
  static float CardValue(const CardBase& card, bool hurt);
  // The index of the best valued choice; the first of equals.
  static size_t BestChoice(std::span<const ShopItem> choices, bool hurt);
  // Below kHurtShare of its maximum health.
  static bool Hurt(const Unit& player);
  static constexpr float kHurtShare = 0.75f;
  // With a teaching dialog open (the first level-up choice opens one): its OK, as a player reads
  // on; the dialog would otherwise keep the joystick from every touch.
  void ReadOnDialog();
  // How the pilot answers the revive offer, which is paid for with adverts: Decline says no at
  // once, so the run's outcome does not depend on adverts; WatchAdverts says yes, and yes again
  // after each advert that was watched, and no when the last yes brought no advert. The
  // simulation sets it; the pilot declines until told otherwise.
  enum class RevivePolicy { Decline, WatchAdverts };
  void SetRevivePolicy(RevivePolicy policy) { revivePolicy_ = policy; }
  RevivePolicy revivePolicy() const { return revivePolicy_; }
  // With the revive offer open: the answer of the revive policy.
  void AnswerReviveOffer();
  engine::Vec2 way() const { return way_; }

  // What the pilot bought in the arena's shop this run.
  struct Purchases {
    int materialsSpent = 0;
    int itemsBought = 0;
  };
  const Purchases& purchases() const { return purchases_; }
  void ResetPurchases() { purchases_ = {}; }

  // Where the finger goes down, in screen pixels (origin bottom-left), and how far it drags.
  static engine::Vec2 JoystickAnchor();
  static constexpr float kDragPixels = 60.f;
  static constexpr int kFinger = 7;

 private:
  engine::Vec2 way_{};
  RevivePolicy revivePolicy_ = RevivePolicy::Decline;
  Purchases purchases_;
  bool fingerDown_ = false;
  int watchedAtYes_ = -1;  // adverts watched when yes was last pressed; -1: not pressed
  int revivesAtYes_ = 0;   // revives left when yes was last pressed
  // Kept between frames so that observing allocates nothing once they have grown.
  std::vector<engine::Vec2> threats_, drops_;
};
