#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace engine {
namespace {
bool g_set = false;
Rect g_rect;
}  // namespace

Vec2 SafeArea::screenSize() { return {Screen::width(), Screen::height()}; }

Rect SafeArea::rect() {
  const Rect screen{0.f, 0.f, Screen::width(), Screen::height()};
  if (!g_set) return screen;
  // Kept on the screen even when the screen changed since it was set.
  const float x0 = std::max(g_rect.x, 0.f), y0 = std::max(g_rect.y, 0.f);
  const float x1 = std::min(g_rect.xMax(), screen.width), y1 = std::min(g_rect.yMax(), screen.height);
  if (x1 <= x0 || y1 <= y0) return screen;
  return {x0, y0, x1 - x0, y1 - y0};
}

void SafeArea::Set(Rect r) {
  g_set = r.width > 0.f && r.height > 0.f;
  g_rect = r;
}

void SafeArea::Reset() { g_set = false; }

}  // namespace engine
