#pragma once
// The fighting body of a player, local or simulated.
#include "combat/arena/PlayerBody.h"

class PlayerController : public PlayerBody {
  DECLARE_BEHAVIOUR(PlayerController)
};
