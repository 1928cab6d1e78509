#pragma once
// What a run can hold, against which a run save's values are checked before it is offered for
// resuming: a text that parses can still hold a wave past the run's last, a negative currency or
// a level off the level curve, which no run reaches and a resumed run would carry on with.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GameData;
class GameSave;

class RunSaveValues {
 public:
  // The furthest an endless run is held to reach (its zero-based wave index stays below it): more
  // waves than days of play get through, and far from where the wave arithmetic leaves the int
  // range.
  static constexpr int32_t kEndlessWaveLimit = 10000;

  struct Limits {
    // The waves of each difficulty, by ID; without them every run is held to kEndlessWaveLimit.
    std::vector<int32_t> difficultyWaves;
    // The revives a run starts with (RebirthCount of the configuration); none: not checked.
    std::optional<int32_t> revives;
  };
  // The difficulties of `data` (none without it) and the configuration's revives.
  static Limits OfTheGame(const GameData* data);

  // Empty when the wave lies within the difficulty's waves (below kEndlessWaveLimit for an endless
  // run), the counts, currencies, times and tower levels are not negative, the float ones finite
  // and within the int range, the level lies on the level curve with its experience finite and
  // below what the next level asks, and the revives left are within the revives of a run;
  // otherwise what the first value that is not is, as a message.
  static std::string FindImpossible(const GameSave& save, const Limits& limits);
};
