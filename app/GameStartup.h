#pragma once
// The game as the executable runs it: the start-up wired to every layer (texts, data, lobby, ads),
// the build's scenes from the consent scene on, and the frame drivers, in a window or headless.
//
// The command line is GameStartup::Usage().
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "framework/MatchSettings.h"

namespace engine { class WindowDriver; }

class GameStartup {
 public:
  struct Options {
    uint64_t frames = 300;
    bool framesGiven = false;
    bool headless = false;
    bool window = false;  // a window is required
    bool help = false;
    bool paced = true;  // headless frames keep to wall time
    std::string screenshot;
    engine::InputScript taps;  // the engine's touch positions (origin bottom-left)

    // Piloted runs (--runs) and the run that --play starts.
    uint64_t runs = 0;
    uint32_t seed = 1;
    int difficulty = 0;      // the difficulty's level
    int character = 1001;    // the character's card number
    bool endless = false;
    int waves = 0;           // piloted runs stop after this many waves; 0: play them out
    bool reviveAdverts = false;  // piloted runs take the revive offer and watch its advert
    bool play = false;       // a run at once instead of the lobby
    std::string store;       // the piloted runs' data folder; empty: a store in memory
    // The piloted runs' mode: Single starts each run from the lobby at --difficulty; Cooperation
    // and Live go through the main menu's button and the match lobby, which picks the difficulty.
    GameMode mode = GameMode::Single;
  };

  // The centre of the consent screen's agree button as --tap takes it: reference pixels of a
  // screenshot, origin top-left.
  static constexpr engine::Vec2 kAgreeButton{467.f, 977.f};

  // The options, one line each.
  static std::string Usage();
  // The atlas of the game's generated icons and sprites (written by tools/gen_art.py), loaded by
  // Wire().
  static constexpr std::string_view kArtAtlas = "Sprites/Generated";

  // The options of a command line (without the program name); none with `error` set when an
  // argument is unknown or malformed, a tap falls off the screen or after the last frame, or a
  // screenshot is not named *.png. `help` set: the rest is not read.
  static std::optional<Options> Parse(std::span<const std::string_view> args, std::string& error);

  // Every link from the start-up to the layers above the framework, the menu templates' readers
  // and the build's scenes, and the art atlas. Texts and the player's store are the caller's.
  static void Wire();
  // Loads the consent scene and reads the player's settings before the first frame.
  static void Launch();
  // Whether the lobby is up: the menu scene is active and the lobby page is among the menus.
  static bool LobbyShown();
  // --play: once the lobby is up, a run starts with the options' character, difficulty and
  // endlessness, as if the lobby's start button had been pressed. False (with `error`) when the
  // options name no such character or difficulty; that shows only once the data has loaded, so
  // it is logged then and the lobby stays.
  static void PlayOnceTheLobbyIsUp(const Options& options);

  // The window of a run: none with --headless; else one when it can be opened, and without one
  // the run goes on headless, said in one log line. Null with `error` set when the run cannot go
  // on as asked: --window and no window, or in a window --tap or --screenshot without --frames.
  static std::unique_ptr<engine::WindowDriver> OpenWindow(const Options& options, std::string& error);

  // Runs the frames headless (drawing offscreen when a screenshot is asked for); the frames run.
  // `failure` (when given) is set when the screenshot asked for was not written.
  static uint64_t RunHeadless(const Options& options, std::string* failure = nullptr);
  // Runs the frames in the window; the frames run, `failure` as for RunHeadless.
  static uint64_t RunWindow(engine::WindowDriver& window, const Options& options, std::string* failure = nullptr);
};
