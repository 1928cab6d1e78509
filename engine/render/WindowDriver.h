#pragma once
// The desktop driver: an SDL window showing the reference screen letterboxed, frames paced at
// Time::targetFrameRate (the main loop runs the fixed steps inside each frame), SDL events fed
// into Input (keys, the mouse as touch 0, touches as 1 and up; positions in reference pixels,
// origin bottom-left; typed text and input-method compositions), and a quit when the window is
// closed. The device's text input is on only while Input asks for it (a text field has focus).
//
//   auto window = engine::WindowDriver::TryCreate();   // null without a display
//   if (window) window->Run(); else engine::HeadlessDriver(60).Run(frames);
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
  std::string title = "Arena";
  int width = 450, height = 800;
  bool resizable = true;
  bool vsync = false;
  bool hidden = false;  // tests
};

class WindowDriver {
 public:
  // True when DISPLAY or WAYLAND_DISPLAY is set.
  static bool DisplayAvailable();
  // Opens the window and its renderer and installs the render system; null with `failure` set when
  // there is no display, the display cannot be reached (SDL would fall back to a video driver that
  // shows nothing) or SDL cannot open a window.
  static std::unique_ptr<WindowDriver> Create(const WindowOptions& options, std::string& failure);
  // The same, with the failure logged as a warning.
  static std::unique_ptr<WindowDriver> TryCreate(const WindowOptions& options = {});
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // Runs frames until the window is closed or a quit is asked for (or `maxFrames` ran, when not 0);
  // returns the frames run.
  uint64_t Run(uint64_t maxFrames = 0);
  // One frame of `seconds` without pacing (tests).
  void Step(double seconds);
  // Feeds waiting SDL events to Input; false once the window was closed.
  bool PumpEvents();

  Renderer& renderer() { return *renderer_; }
  SDL_Window* window() const { return window_; }
  bool closed() const { return closed_; }

 private:
  WindowDriver() = default;
  void HandleEvent(const SDL_Event& e);
  Vec2 WindowToScreen(float x, float y) const;
  int FingerSlot(int64_t fingerId, bool add);
  // Text input on or off as Input asks, with the input method's window placed by the field.
  void SyncTextInput();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool closed_ = false;
  int64_t fingers_[10] = {};
  bool fingerUsed_[10] = {};
  bool textInputOn_ = false;
  int imeRect_[4] = {-1, -1, -1, -1};
};

}  // namespace engine
