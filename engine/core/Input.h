#pragma once
// Input state for one frame: keys held and just pressed, touches (the mouse counts as touch 0),
// and the text typed. The window driver feeds it from the device; the headless driver from a
// script. Everything reads it through the static accessors.
//
// Text: `inputString` is what was typed this frame in order, as UTF-8, with a backspace as '\b'
// and Return as '\n' (a held backspace repeats). `compositionString` is the text an input method
// is still composing (not yet typed); it lasts across frames until the method changes or commits
// it. A text field asks for text input while it has focus (the window driver then turns the
// device's text input on, and places the input method's window by `textInputArea`).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint16_t {
  None = 0, Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct InputState {
  bool held[static_cast<size_t>(Key::Count)] = {};
  bool down[static_cast<size_t>(Key::Count)] = {};
  bool up[static_cast<size_t>(Key::Count)] = {};
  std::vector<Touch> touches;
  Vec2 mouse;
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
  float scroll = 0.f;
  std::string typed, composition;
  bool textInputWanted = false;
  Rect textInputArea;
};

class Input {
 public:
  static bool GetKey(Key k) { return k < Key::Count && s_.held[static_cast<size_t>(k)]; }
  static bool GetKeyDown(Key k) { return k < Key::Count && s_.down[static_cast<size_t>(k)]; }
  static bool GetKeyUp(Key k) { return k < Key::Count && s_.up[static_cast<size_t>(k)]; }
  static int touchCount() { return static_cast<int>(s_.touches.size()); }
  static const Touch& GetTouch(int index) { return s_.touches[static_cast<size_t>(index)]; }
  static const std::vector<Touch>& touches() { return s_.touches; }
  // Mouse as the first pointer: position and button 0 state.
  static Vec2 mousePosition() { return s_.mouse; }
  static bool GetMouseButton(int button) { return button == 0 && s_.mouseHeld; }
  static bool GetMouseButtonDown(int button) { return button == 0 && s_.mouseDown; }
  static bool GetMouseButtonUp(int button) { return button == 0 && s_.mouseUp; }
  static float mouseScrollDelta() { return s_.scroll; }
  // Axis values in [-1, 1] for the player's movement from the keyboard (arrows or WASD).
  static Vec2 keyboardAxis();
  static const std::string& inputString() { return s_.typed; }
  static const std::string& compositionString() { return s_.composition; }
  // A press that was handled (a text field took Escape or Return): nobody else sees it go down
  // in this frame.
  static void UseKey(Key k) {
    if (k < Key::Count) s_.down[static_cast<size_t>(k)] = false;
  }
  // Text input for a focused field; `area` in screen pixels.
  static void StartTextInput(Rect area);
  static void StopTextInput();
  static bool textInputWanted() { return s_.textInputWanted; }
  static Rect textInputArea() { return s_.textInputArea; }

  // --- fed by a driver; call BeginFrame once per frame before the events of that frame ---
  static void BeginFrame();
  // Pressing Backspace or Return also types it ('\b', '\n').
  static void PressKey(Key k);
  // The device repeats a held key: a held Backspace types another '\b'.
  static void RepeatKey(Key k);
  static void ReleaseKey(Key k);
  // Text typed (UTF-8; "\b" erases, "\n" is Return); printable text ends any composition.
  static void TypeText(std::string_view text);
  // The input method's text under composition (empty: none).
  static void SetComposition(std::string_view text) { s_.composition.assign(text); }
  static void PointerDown(int fingerId, Vec2 screen);
  static void PointerMove(int fingerId, Vec2 screen);
  static void PointerUp(int fingerId, Vec2 screen);
  static void Scroll(float delta) { s_.scroll += delta; }
  static void Reset() { s_ = State{}; }

 private:
  using State = InputState;
  static inline State s_{};
};

// Scripted input for headless runs: events keyed by frame number, applied at the start of that frame.
class InputScript {
 public:
  struct Event {
    uint64_t frame;
    enum class Kind : uint8_t { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Text, Compose } kind;
    Key key = Key::None;
    int fingerId = 0;
    Vec2 position;
    std::string text{};  // Text and Compose
  };
  void Add(Event e) { events_.push_back(std::move(e)); }
  void KeyTap(uint64_t frame, Key k) {
    Add({frame, Event::Kind::KeyDown, k, 0, {}});
    Add({frame + 1, Event::Kind::KeyUp, k, 0, {}});
  }
  void Tap(uint64_t frame, Vec2 screen) {
    Add({frame, Event::Kind::PointerDown, Key::None, 0, screen});
    Add({frame + 1, Event::Kind::PointerUp, Key::None, 0, screen});
  }
  // Text typed as a device's text input would type it (see Input::TypeText).
  void Type(uint64_t frame, std::string text) { Add({frame, Event::Kind::Text, Key::None, 0, {}, std::move(text)}); }
  // An input method's composition as it stands from `frame` on (empty ends it).
  void Compose(uint64_t frame, std::string text) { Add({frame, Event::Kind::Compose, Key::None, 0, {}, std::move(text)}); }
  // Applies the events of `frame` to Input.
  void Apply(uint64_t frame) const;
  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace engine
