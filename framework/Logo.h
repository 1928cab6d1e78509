#pragma once
// The logo screen's marker; it has no behaviour of its own.
#include "engine/core/Component.h"

class Logo : public engine::Component {};
