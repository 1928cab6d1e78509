#pragma once
// The run phase.
enum class MatchState : int { Wait, Playing, Pause, Shoping, Finish };
