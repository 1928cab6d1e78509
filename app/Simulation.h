#pragma once
// Whole runs played headless under the scripted pilot, as fast as they compute: the game as the
// executable wires it, on a store of the simulation's own, from the start-up through the lobby (in
// Cooperation and Live the main menu and the match lobby) into each run and back. One line per
// wave (with the rivals or teammates of a match) and one summary per run go to `out`; everything
// in them follows from the seed, so the same command prints the same text, byte for byte, apart
// from the wall-time lines. After the runs one line sums the batch up: its wins, losses and the mean wave
// reached.
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/MatchSettings.h"
#include "run/RunPilot.h"

class Simulation {
 public:
  struct Settings {
    uint64_t runs = 1;
    uint32_t seed = 1;  // run i plays seed + i
    // Single: each run starts from the lobby at `difficulty` (and `endless`). Cooperation and Live:
    // from the main menu's button, through the matching and the match lobby (which picks the last
    // difficulty), with the pilot ready at once; the store is given the stamina each run spends.
    GameMode mode = GameMode::Single;
    int difficulty = 0;
    int character = 1001;
    bool endless = false;
    int waves = 0;  // each run stops after this many waves (an unfinished run); 0: to its end
    std::string store;  // a data folder of the simulation's own; empty: a store in memory
    // How the pilot answers a revive offer; declining keeps the runs free of adverts.
    RunPilot::RevivePolicy revives = RunPilot::RevivePolicy::Decline;
  };

  // Exit codes of Play.
  static constexpr int kPlayed = 0;
  static constexpr int kSoftLock = 3;  // a wave or a phase that could not end was ended by the watchdog
  static constexpr int kNotStarted = 1;

  // The store is the caller's to open (engine::SetStore) before; the texts are loaded here.
  static int Play(const Settings& settings, std::FILE* out);
};
