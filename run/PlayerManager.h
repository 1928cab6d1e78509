#pragma once
// The player registry of the run: the local player is one record, simulated players are others.
#include "combat/units/PlayerEntry.h"

class PlayerManager : public PlayerRoster {};
