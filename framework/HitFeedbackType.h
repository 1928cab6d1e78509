#pragma once
// What a hit on a unit sounds like: a critical hit, a plain hurt, a burn tick, a dodge, or a
// clip of the attacker's own.
enum class HitFeedbackType : int { CRIT, HURT, BURN, DODGE, CUSTOM };
