#pragma once
// The scripted pilot of the headless simulation: it plays a run as a cautious player would. It
// steers away from the nearest threats toward drops while keeping inside the arena, buys and places
// weapons and items between waves by a simple rule, picks level-up cards and answers the revive
// offer. Its choices read only the run's state, so a seeded run plays the same every time.
#include <span>
#include <vector>

#include "engine/core/Math.h"

class PlayerRunData;
class RunShop;

class PlayerBody;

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
                            std::span<const engine::Vec2> drops, const Arena& arena);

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
  // away from threats while the wave's timer runs, after the last enemies once it has run out.
  void Observe();
  // Puts the way into the input as a finger on the joystick: pressed at the anchor, dragged toward
  // the way, lifted when the way is zero. Called before each frame's input is read.
  void FeedInput();
  // Lifts the finger and forgets the way (between runs).
  void Release();
  // With the shop open between waves: the boxes and levels still waiting are chosen as Choose does,
  // the offered bag opens cells, the row's weapons are placed on free cells while a weapon slot is
  // free (or merged into an identical one), then the start button starts the next wave.
  void Shop();
  // The placing part of Shop, through the shop's drops as the backpack's drag would make them.
  static void PlaceGoods(RunShop& shop, const PlayerRunData& run);
  // With the prop box or level-up choice open: each box is taken, and each level takes the first
  // card offered.
  void Choose();
  // With a teaching dialog open (the first level-up choice opens one): its OK, as a player reads
  // on; the dialog would otherwise keep the joystick from every touch.
  void ReadOnDialog();
  // With the revive offer open: yes, and yes again after each advert that was watched; no when
  // the last yes brought no advert.
  void AnswerReviveOffer();
  engine::Vec2 way() const { return way_; }

  // Where the finger goes down, in screen pixels (origin bottom-left), and how far it drags.
  static engine::Vec2 JoystickAnchor();
  static constexpr float kDragPixels = 60.f;
  static constexpr int kFinger = 7;

 private:
  engine::Vec2 way_{};
  bool fingerDown_ = false;
  int watchedAtYes_ = -1;  // adverts watched when yes was last pressed; -1: not pressed
  int revivesAtYes_ = 0;   // revives left when yes was last pressed
  // Kept between frames so that observing allocates nothing once they have grown.
  std::vector<engine::Vec2> threats_, drops_;
};
