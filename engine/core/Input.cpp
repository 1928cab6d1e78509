/*
 * Turns device or scripted events into one shared input state that lasts a frame at a time.
 * BeginFrame clears the edges, scroll and typed text, then the event calls fill them in again;
 * held keys, live touches and the composition carry over. InputScript feeds the same entry points
 * as a driver, so it has to run after BeginFrame.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cstring>

namespace engine {

Vec2 Input::keyboardAxis() {
  Vec2 v;
  if (GetKey(Key::Left) || GetKey(Key::A)) v.x -= 1.f;
  if (GetKey(Key::Right) || GetKey(Key::D)) v.x += 1.f;
  if (GetKey(Key::Down) || GetKey(Key::S)) v.y -= 1.f;
  if (GetKey(Key::Up) || GetKey(Key::W)) v.y += 1.f;
  // Opposite keys cancel to 0. A diagonal (1, 1) has squared length 2 and is scaled to about
  // (0.71, 0.71), so it is no faster than a straight (1, 0).
  return v.SqrMagnitude() > 1.f ? v.Normalized() : v;
}

void Input::BeginFrame() {
  std::memset(s_.down, 0, sizeof s_.down);
  std::memset(s_.up, 0, sizeof s_.up);
  s_.mouseDown = s_.mouseUp = false;
  s_.scroll = 0.f;
  s_.typed.clear();
  // Ended touches are gone; the rest stand still until they move.
  std::erase_if(s_.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s_.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

void Input::PressKey(Key k) {
  if (k >= Key::Count) return;
  const auto i = static_cast<size_t>(k);
  // Only the change from released to held counts as a press, so a repeated press of a held key
  // types nothing more.
  if (!s_.held[i]) {
    s_.down[i] = true;
    if (k == Key::Backspace) s_.typed += '\b';
    if (k == Key::Return) s_.typed += '\n';
  }
  s_.held[i] = true;
}

void Input::RepeatKey(Key k) {
  if (k == Key::Backspace && s_.held[static_cast<size_t>(k)]) s_.typed += '\b';
}

void Input::TypeText(std::string_view text) {
  s_.typed.append(text);
  // Text committed by an input method ends its composition; a backspace or Return alone does not.
  if (text.find_first_not_of("\b\n") != std::string_view::npos) s_.composition.clear();
}

void Input::StartTextInput(Rect area) {
  s_.textInputWanted = true;
  s_.textInputArea = area;
}

void Input::StopTextInput() {
  s_.textInputWanted = false;
  s_.composition.clear();
}

void Input::ReleaseKey(Key k) {
  if (k >= Key::Count) return;
  const auto i = static_cast<size_t>(k);
  // The down flag is left alone, so a key pressed and released within one frame still shows both
  // edges.
  if (s_.held[i]) s_.up[i] = true;
  s_.held[i] = false;
}

void Input::PointerDown(int fingerId, Vec2 screen) {
  // Keeps one touch per finger: a finger that lifts and lands again in the same frame shows only
  // the new touch.
  std::erase_if(s_.touches, [&](const Touch& t) { return t.fingerId == fingerId; });
  s_.touches.push_back({fingerId, screen, {}, TouchPhase::Began});
  if (fingerId == 0) {
    s_.mouse = screen;
    s_.mouseHeld = true;
    s_.mouseDown = true;
  }
}

void Input::PointerMove(int fingerId, Vec2 screen) {
  for (auto& t : s_.touches)
    if (t.fingerId == fingerId) {
      // Moves within a frame add up: x going from 10 to 13 to 18 gives a delta of 3 + 5 = 8.
      t.deltaPosition += screen - t.position;
      t.position = screen;
      // A touch that began this frame keeps that phase, so a move right after it does not hide the
      // press.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
  if (fingerId == 0) s_.mouse = screen;
}

void Input::PointerUp(int fingerId, Vec2 screen) {
  for (auto& t : s_.touches)
    if (t.fingerId == fingerId) {
      t.deltaPosition += screen - t.position;
      t.position = screen;
      // The entry stays listed so this frame can see the end; the next BeginFrame drops it.
      t.phase = TouchPhase::Ended;
    }
  if (fingerId == 0) {
    s_.mouse = screen;
    if (s_.mouseHeld) s_.mouseUp = true;
    s_.mouseHeld = false;
  }
}

void InputScript::Apply(uint64_t frame) const {
  // The whole list is scanned, so frames may be added in any order; events of the same frame apply
  // in the order they were added.
  for (const auto& e : events_) {
    if (e.frame != frame) continue;
    switch (e.kind) {
      case Event::Kind::KeyDown: Input::PressKey(e.key); break;
      case Event::Kind::KeyUp: Input::ReleaseKey(e.key); break;
      case Event::Kind::PointerDown: Input::PointerDown(e.fingerId, e.position); break;
      case Event::Kind::PointerMove: Input::PointerMove(e.fingerId, e.position); break;
      case Event::Kind::PointerUp: Input::PointerUp(e.fingerId, e.position); break;
      case Event::Kind::Text: Input::TypeText(e.text); break;
      case Event::Kind::Compose: Input::SetComposition(e.text); break;
    }
  }
}

}  // namespace engine
