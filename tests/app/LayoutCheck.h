#pragma once
// A check of a shown screen's UI tree, whatever the screen: no two labelled controls overlap, and
// no text runs outside its box. The controls are the shown buttons and the drawn letters of every
// shown text (a text's ink, not its rectangle); a control and what lies inside it are not compared.
// A text fits when all its lines are drawn, each within the text's rectangle, and its ink lies on
// the panel or button it is drawn on. Rectangles are cut by the scroll views' masks, and what a
// mask hides entirely is left out.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace layoutcheck {

inline constexpr float kSlack = 1.f;  // reference pixels a rounding may add

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
         b.y + kSlack < a.y + a.height;
}
inline bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}
inline engine::Rect Cut(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
inline std::string Describe(const engine::Rect& r) {
  const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
  return "(" + n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height) + ")";
}

// The path of names from a root, for the messages.
inline std::string PathOf(const engine::Transform& t) {
  std::string path = t.gameObject().name();
  for (const engine::Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

// The rectangle in world (reference-pixel) space that the letters of `text` cover.
inline engine::Rect InkOf(engine::Text& text) {
  const engine::TextLayoutResult& layout = text.layout();
  const uint32_t shown = text.shownLineCount();
  const engine::Rect local = text.gameObject().GetComponent<engine::RectTransform>()->rect();
  const engine::Rect world = text.gameObject().GetComponent<engine::RectTransform>()->WorldRect();
  const float sx = local.width > 0.f ? world.width / local.width : 1.f;
  const float sy = local.height > 0.f ? world.height / local.height : 1.f;
  float x0 = 0.f, x1 = 0.f, y0 = 0.f, y1 = 0.f;
  bool any = false;
  for (uint32_t i = 0; i < shown && i < layout.lines.size(); ++i) {
    const engine::TextLine& line = layout.lines[i];
    if (line.width <= 0.f) continue;
    const engine::Vec2 origin = text.LineOrigin(i);  // left, top, in the text's local space
    const float l = origin.x, r = origin.x + line.width, top = origin.y, bottom = origin.y - line.height;
    if (!any) x0 = l, x1 = r, y0 = bottom, y1 = top;
    x0 = std::min(x0, l), x1 = std::max(x1, r), y0 = std::min(y0, bottom), y1 = std::max(y1, top);
    any = true;
  }
  if (!any) return {world.x, world.y, 0.f, 0.f};
  return {world.x + (x0 - local.x) * sx, world.y + (y0 - local.y) * sy, (x1 - x0) * sx, (y1 - y0) * sy};
}

class Checker {
 public:
  // What the screen shows of these roots (each an object of the UI: a menu, a bar).
  explicit Checker(std::vector<engine::GameObject*> roots, engine::Rect screen) : screen_(screen) {
    for (engine::GameObject* root : roots)
      if (root && root->activeInHierarchy()) Visit(root->transform(), screen_, nullptr);
  }

  // Every fault found, one line each; empty when the screen fits.
  std::vector<std::string> Faults() const {
    std::vector<std::string> faults = textFaults_;
    for (size_t i = 0; i < controls_.size(); ++i)
      for (size_t j = i + 1; j < controls_.size(); ++j) {
        const Control& a = controls_[i];
        const Control& b = controls_[j];
        if (a.transform->IsChildOf(b.transform) || b.transform->IsChildOf(a.transform) || a.transform == b.transform) continue;
        if (!Overlap(a.rect, b.rect)) continue;
        faults.push_back(a.what + " " + Describe(a.rect) + " overlaps " + b.what + " " + Describe(b.rect));
      }
    return faults;
  }
  size_t controlCount() const { return controls_.size(); }
  size_t textCount() const { return texts_; }

 private:
  struct Control {
    const engine::Transform* transform;
    engine::Rect rect;
    std::string what;
  };

  static bool Hidden(const engine::GameObject& object) {
    const auto* group = object.GetComponent<engine::CanvasGroup>();
    return group && group->enabled() && group->alpha() <= 0.f;
  }

  // `clip`: the part of the screen the masks above leave; `box`: the nearest panel or button.
  void Visit(engine::Transform& t, engine::Rect clip, const engine::RectTransform* box) {
    engine::GameObject& object = t.gameObject();
    if (!object.activeInHierarchy() || Hidden(object)) return;
    auto* rt = object.GetComponent<engine::RectTransform>();
    if (rt) {
      const engine::Rect world = rt->WorldRect();
      if (auto* mask = object.GetComponent<engine::RectMask2D>(); mask && mask->enabled()) clip = Cut(clip, world);
      if (clip.width <= 0.f || clip.height <= 0.f) return;
      const engine::Rect seen = Cut(world, clip);
      const bool visible = seen.width > 0.f && seen.height > 0.f;
      // A button behind the whole screen is a popup's backdrop (a tap beside the popup closes it).
      if (auto* button = object.GetComponent<engine::Button>();
          button && button->enabled() && visible && !Inside(screen_, seen))
        controls_.push_back({&t, seen, "button " + PathOf(t)});
      if (auto* text = object.GetComponent<engine::Text>(); text && text->enabled() && !text->text().empty() &&
                                                            text->color().a > 0.f)
        CheckText(*text, world, clip, box);
      if (auto* image = object.GetComponent<engine::UIImage>(); image && image->enabled() && image->color().a > 0.f) box = rt;
    }
    for (engine::Transform* child : t.children())
      if (child) Visit(*child, clip, box);
  }

  void CheckText(engine::Text& text, const engine::Rect& world, const engine::Rect& clip, const engine::RectTransform* box) {
    ++texts_;
    const std::string what = "text \"" + text.text() + "\" of " + PathOf(text.transform());
    const engine::TextLayoutResult& layout = text.layout();
    const engine::Rect local = text.gameObject().GetComponent<engine::RectTransform>()->rect();
    if (text.shownLineCount() < layout.lines.size())
      textFaults_.push_back(what + ": " + std::to_string(layout.lines.size() - text.shownLineCount()) + " of " +
                            std::to_string(layout.lines.size()) + " lines cut off in " + Describe(world));
    for (const engine::TextLine& line : layout.lines)
      if (line.width > local.width + kSlack) {
        textFaults_.push_back(what + ": a line " + std::to_string(static_cast<int>(line.width)) + " wide in a box " +
                              std::to_string(static_cast<int>(local.width)) + " wide");
        break;
      }
    if (!layout.lines.empty() && text.verticalOverflow() == engine::Text::VerticalOverflow::Overflow &&
        layout.size.y > local.height + kSlack)
      textFaults_.push_back(what + ": " + std::to_string(static_cast<int>(layout.size.y)) + " tall in a box " +
                            std::to_string(static_cast<int>(local.height)) + " tall");
    const engine::Rect ink = InkOf(text);
    if (ink.width <= 0.f) return;
    if (box && !Inside(ink, box->WorldRect()))
      textFaults_.push_back(what + ": its letters " + Describe(ink) + " run off " + PathOf(box->transform()) + " " +
                            Describe(box->WorldRect()));
    // Under a scroll view's mask the letters may lie anywhere: the mask shows what is in view.
    const bool masked = clip.x != screen_.x || clip.y != screen_.y || clip.width != screen_.width || clip.height != screen_.height;
    if (!masked && !Inside(ink, screen_)) textFaults_.push_back(what + ": its letters " + Describe(ink) + " run off the screen");
    const engine::Rect seen = Cut(ink, clip);
    if (seen.width > 0.f && seen.height > 0.f) controls_.push_back({&text.transform(), seen, what});
  }

  engine::Rect screen_;
  std::vector<Control> controls_;
  std::vector<std::string> textFaults_;
  size_t texts_ = 0;
};

}  // namespace layoutcheck
