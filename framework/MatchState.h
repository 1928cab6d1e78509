#pragma once
// The phase of a run: waiting for the first wave, fighting, paused, shopping between waves, over.
enum class MatchState : int { Wait, Playing, Pause, Shoping, Finish };
