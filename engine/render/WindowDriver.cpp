/*
 * Opens an SDL window with a renderer and turns what SDL reports into calls on Input and MainLoop.
 * Create either builds everything or undoes what it began. Run then calls Step for each frame,
 * which drains the events, runs the main loop and matches the device's text input to what Input
 * wants. Pointer positions go through the letterbox into reference coordinates, and the text
 * field's area comes back the other way.
 */
#include "engine/render/WindowDriver.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Letters, digits and F1 to F12 map by their distance from the first of the run, so Key must list
// each run in SDL's order without gaps: SDLK_c is SDLK_a + 2 and gives Key::A + 2.
Key KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// "the display DISPLAY=:0" for the messages.
std::string DisplayNamed() {
  std::string named = "the display";
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (EnvSet(name)) named += std::string(" ") + name + "=" + std::getenv(name);
  return named;
}
}  // namespace

bool WindowDriver::DisplayAvailable() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

std::unique_ptr<WindowDriver> WindowDriver::Create(const WindowOptions& options, std::string& failure) {
  if (!DisplayAvailable()) {
    failure = "no display (DISPLAY and WAYLAND_DISPLAY unset)";
    return nullptr;
  }
  // Left to itself, SDL goes on from a display it cannot reach to the next driver it has, which may
  // draw into memory and show nothing: only the drivers of a desktop are tried, unless
  // SDL_VIDEODRIVER names others (the variable overrides this hint).
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  // Compositions longer than an event's fixed buffer arrive whole.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  // SDL reads the hint while it starts video, so it has done its work by here whether or not the
  // start succeeded.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    failure = DisplayNamed() + " cannot be reached: " + SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  // A driver named by SDL_VIDEODRIVER can start well and still put no window on a desktop, so a
  // successful start is checked again by name.
  if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
    failure = DisplayNamed() + " cannot be reached: SDL's video driver \"" + std::string(name) + "\" shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<WindowDriver> d(new WindowDriver());
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  d->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
  if (!d->window_) {
    failure = std::string("SDL cannot open a window: ") + SDL_GetError();
    // With window_ null the destructor skips its SDL_QuitSubSystem, so this path has to balance
    // the start itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* device = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!device) device = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!device) {
    failure = std::string("no window renderer: ") + SDL_GetError();
    SDL_DestroyWindow(d->window_);
    // d is destroyed on return; with window_ cleared, its destructor neither destroys the window
    // nor quits the subsystems a second time.
    d->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL turns text input on at start; it stays off until a text field takes focus.
  SDL_StopTextInput();
  d->renderer_ = std::make_unique<Renderer>(device, true);
  RenderSystem::Install();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(device, &info);
  log::Info("window {}x{} on {} ({} renderer)", options.width, options.height, name, info.name ? info.name : "?");
  return d;
}

std::unique_ptr<WindowDriver> WindowDriver::TryCreate(const WindowOptions& options) {
  std::string failure;
  std::unique_ptr<WindowDriver> d = Create(options, failure);
  if (!d) log::Warn("no window: {}", failure);
  return d;
}

WindowDriver::~WindowDriver() {
  // The renderer draws into the window, so it goes first, then the window, then the subsystems
  // that Create started.
  renderer_.reset();
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

// Takes window units, as SDL's mouse events give them, and so measures with SDL_GetWindowSize and
// not in drawable pixels, which can differ on a high-DPI display.
Vec2 WindowDriver::WindowToScreen(float x, float y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const Letterbox box = Screen::FitTo(static_cast<float>(w), static_cast<float>(h));
  return box.ToReference({x, y}, Screen::height());
}

// Gives a finger a small number that stays its own until it lifts. The id is searched for first,
// so a tracked finger never takes a second slot. With ids 71 and 72 in slots 0 and 1, lifting 71
// frees slot 0; a new finger 73 gets it while 72 stays at 1. The result is -1 when all ten slots
// are taken, or for an unknown id without add.
int WindowDriver::FingerSlot(int64_t fingerId, bool add) {
  for (int i = 0; i < 10; ++i)
    if (fingerUsed_[i] && fingers_[i] == fingerId) return i;
  if (!add) return -1;
  for (int i = 0; i < 10; ++i)
    if (!fingerUsed_[i]) {
      fingerUsed_[i] = true;
      fingers_[i] = fingerId;
      return i;
    }
  return -1;
}

void WindowDriver::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      MainLoop::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
        MainLoop::Quit();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_) {
        renderer_->UpdateTargetSize();
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) Input::PressKey(KeyOf(e.key.keysym.sym));
      else Input::RepeatKey(KeyOf(e.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      Input::TypeText(e.text.text);
      break;
    case SDL_TEXTEDITING:
      Input::SetComposition(e.edit.text);
      break;
#if SDL_VERSION_ATLEAST(2, 0, 22)
    case SDL_TEXTEDITING_EXT:
      Input::SetComposition(e.editExt.text ? e.editExt.text : "");
      // SDL hands over ownership of this text with the event; without the free, each long
      // composition would leak.
      SDL_free(e.editExt.text);
      break;
#endif
    case SDL_KEYUP:
      Input::ReleaseKey(KeyOf(e.key.keysym.sym));
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. Those are skipped, because the finger events
      // below report the same touch and it would otherwise press pointer 0 as well.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::PointerDown(0, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        Input::PointerMove(0, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::PointerUp(0, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEWHEEL:
      Input::Scroll(e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      const Vec2 at = WindowToScreen(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
      const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;  // more fingers than tracked, or one whose press was not seen
      const int id = slot + 1;  // 0 is the mouse
      if (e.type == SDL_FINGERDOWN) Input::PointerDown(id, at);
      else if (e.type == SDL_FINGERMOTION) Input::PointerMove(id, at);
      else {
        Input::PointerUp(id, at);
        fingerUsed_[slot] = false;
      }
      break;
    }
    default:
      break;
  }
}

bool WindowDriver::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !closed_;
}

// Events are fed before the frame runs, so game code can see them in the same frame. Text input
// comes last, so a focus change made during the frame takes effect at its end.
void WindowDriver::Step(double seconds) {
  Input::BeginFrame();
  PumpEvents();
  MainLoop::RunFrame(seconds);
  SyncTextInput();
}

void WindowDriver::SyncTextInput() {
  const bool wanted = Input::textInputWanted();
  if (wanted != textInputOn_) {
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
    textInputOn_ = wanted;
  }
  if (!wanted) return;
  // The input method's window goes below the field: its area in window pixels.
  const Rect area = Input::textInputArea();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const Letterbox box = Screen::FitTo(static_cast<float>(w), static_cast<float>(h));
  // Reference y grows upward, so the field's top edge is yMax, while SDL's rectangle starts at its
  // top-left corner. Sizes need only the scale: at 0.5, a width of 300 becomes 150.
  const Vec2 topLeft = box.ToTarget({area.x, area.yMax()}, Screen::height());
  SDL_Rect rect{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), static_cast<int>(area.width * box.scale),
                static_cast<int>(area.height * box.scale)};
  // An unmoved field is not reported to SDL again on every frame.
  if (rect.x == imeRect_[0] && rect.y == imeRect_[1] && rect.w == imeRect_[2] && rect.h == imeRect_[3]) return;
  imeRect_[0] = rect.x;
  imeRect_[1] = rect.y;
  imeRect_[2] = rect.w;
  imeRect_[3] = rect.h;
  SDL_SetTextInputRect(&rect);
}

uint64_t WindowDriver::Run(uint64_t maxFrames) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  // No frame has been measured yet, so the first gets a nominal length: 1/30 s at a target of 30,
  // 1/60 s without a target.
  double elapsed = Time::targetFrameRate() > 0 ? 1.0 / Time::targetFrameRate() : 1.0 / 60.0;
  uint64_t n = 0;
  while (!closed_ && !MainLoop::quitRequested() && (maxFrames == 0 || n < maxFrames)) {
    const Uint64 start = SDL_GetPerformanceCounter();
    Step(elapsed);
    ++n;
    const int fps = Time::targetFrameRate();
    if (fps > 0) {
      const double budget = 1.0 / fps;
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
      // The cast drops the fraction of a millisecond: at 60 frames a second with 5 ms spent, 11.67
      // ms are left and the delay is 11. A target of 0 or less skips the wait.
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // Measured from the end of the previous frame, so it covers the delay as well as the work, and
    // the next Step advances by real time.
    elapsed = static_cast<double>(now - last) / freq;  // the main loop clamps a long frame
    last = now;
  }
  return n;
}

}  // namespace engine
