#pragma once
// The game as the executable runs it: the start-up wired to every layer (texts, data, lobby, ads),
// the build's scenes from the consent scene on, and the frame drivers, in a window or headless.
//
// Command line:
//   --headless            no window, even when a display exists
//   --frames N            stop after N frames (default 300 headless; a window runs until closed)
//   --screenshot FILE     save the last frame as a PNG (headless runs draw offscreen for it)
//   --fast                headless: frames as fast as they run, not one per 1/60 s of wall time
//                         (real-time waits such as a network answer then span more frames)
//   --tap FRAME:X,Y       headless: a touch at reference pixel (X, Y), origin bottom-left, pressed
//                         at that frame and released at the next (repeatable); the consent
//                         screen's agree button is at kAgreeButton
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine { class WindowDriver; }

class GameStartup {
 public:
  struct Options {
    uint64_t frames = 300;
    bool framesGiven = false;
    bool headless = false;
    bool paced = true;  // headless frames keep to wall time
    std::string screenshot;
    engine::InputScript taps;
  };

  // The centre of the consent screen's agree button, in reference pixels.
  static constexpr engine::Vec2 kAgreeButton{467.f, 159.f};

  // The atlas of the game's generated icons and sprites (written by tools/gen_art.py), loaded by
  // Wire().
  static constexpr std::string_view kArtAtlas = "Sprites/Generated";

  // The options of a command line (without the program name); none with `error` set when an
  // argument is unknown or malformed.
  static std::optional<Options> Parse(std::span<const std::string_view> args, std::string& error);

  // Every link from the start-up to the layers above the framework, the menu templates' readers
  // and the build's scenes, and the art atlas. Texts and the player's store are the caller's.
  static void Wire();
  // Loads the consent scene and reads the player's settings before the first frame.
  static void Launch();

  // Runs the frames headless (drawing offscreen when a screenshot is asked for); the frames run.
  static uint64_t RunHeadless(const Options& options);
  // Runs the frames in the window; the frames run.
  static uint64_t RunWindow(engine::WindowDriver& window, const Options& options);
};
