#pragma once
// The main-thread queue lives in the engine core, where the main loop drains it each frame.
#include "engine/core/MainThreadQueue.h"
