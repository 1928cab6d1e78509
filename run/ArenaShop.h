#pragma once
// The shop NPC in the arena, as the run uses it: at every wave's start it drops in at the place the
// map gives, with its tip marker and the wave's goods on its displays, and the NPC panel is loaded
// and set up for the wave; walking into its area opens the panel, walking out closes it (the NPC's
// own trigger does that), and the run goes on meanwhile. The portal's reset sends both NPCs away.
//
// The level NPC stays out of sight: the level-ups gained are chosen in the prop box and level-up
// choice between waves, the one consumer of that queue.
//
// The read-only part below is what a player sees of the shop NPC: whether it stands in the arena,
// where, and how near one must walk to open its panel.
#include "engine/core/Math.h"

#include <memory>

class GameSave;
class NPCBase;

class ArenaShop {
 public:
  // The wave's start.
  static void EnterWave();
  // A resumed run: its next wave takes the panel's goods, prices and choices back from the run
  // save it was resumed from (kept from now on) instead of rolling them.
  static void RestoreGoodsAtNextWave(bool restore);
  // Until that wave the panel is not set up: a run save made meanwhile (in the resumed shop) takes
  // the panel's part from the kept save. Whether it did.
  static bool KeepSavedPanelState(GameSave& save);
  // The portal's reset: both NPCs leave the arena.
  static void HideNpcs();

  // The run scene's shop NPC (null outside a run scene).
  static NPCBase* ShopNpc();
  // It stands in the arena and its area is live (it has landed).
  static bool ShopNpcShown();
  // Where it stands (its area's centre), in world units.
  static engine::Vec2 ShopNpcPosition();
  // The radius of its area: a player whose centre comes this near opens the panel.
  static float ShopNpcReach();

 private:
  static inline std::shared_ptr<const GameSave> restorePending_;
};
