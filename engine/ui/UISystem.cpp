/*
 * Flattens the tree of every visible root canvas into one list of elements, then draws it forwards
 * and hit-tests it backwards. Update fixes the layout first, because the walk copies world
 * rectangles for clipping, and cuts the list into segments, one per root canvas and per nested
 * canvas with its own sorting. The lists live in one static State and hold raw pointers until the
 * next Update. Draw rebuilds them itself, while the raycasts and ForEachInDrawOrder use what the
 * last Update left.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITransitionEffect.h"

namespace engine {
namespace {

// What an object inherits from those above it. Walk takes it by value, so a change made for one
// subtree does not leak to its siblings.
struct WalkState {
  float alpha = 1.f;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

struct Segment {
  Canvas* canvas = nullptr;
  WalkState inherited;
  size_t begin = 0, end = 0;
  int sortingOrder = 0;
};

struct State {
  std::vector<UISystem::Element> elements;
  std::vector<Segment> segments;
  std::vector<size_t> order;  // segments in draw order
  UISystem::Stats stats;
  MainLoop::HookId hook = 0;
  RenderSystem::OverlayId overlay = 0;
  bool installed = false;
};

State& S() {
  static State s;
  return s;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Visible(const GameObject& o) { return o.activeInHierarchy() && !o.IsDestroyedOrDestroying(); }

void Walk(RectTransform& rt, WalkState s, State& st) {
  ++st.stats.rects;
  // A group works on its own object as well as on those below, since it is read before the
  // graphic. Alpha 0.5 under 0.5 gives 0.25, or 0.5 when parent groups are ignored; the clip is
  // kept either way.
  if (CanvasGroup* g = rt.canvasGroup(); g && g->isActiveAndEnabled()) {
    if (g->ignoreParentGroups()) {
      s.alpha = g->alpha();
      s.blocks = g->blocksRaycasts();
    } else {
      s.alpha *= g->alpha();
      s.blocks = s.blocks && g->blocksRaycasts();
    }
  }
  if (RectMask2D* m = rt.mask(); m && m->isActiveAndEnabled()) {
    const Rect r = rt.WorldRect();
    s.clip = s.clipped ? Intersect(s.clip, r) : r;
    s.clipped = true;
  }
  if (Graphic* gr = rt.graphic(); gr && gr->isActiveAndEnabled()) {
    UITransitionEffect* fx = rt.transitionEffect();
    if (fx && !fx->isActiveAndEnabled()) fx = nullptr;
    st.elements.push_back({gr, fx, s.alpha, s.blocks, s.clipped, s.clip});
    ++st.stats.graphics;
  }
  for (Transform* child : rt.transform().children()) {
    if (!Visible(child->gameObject())) continue;
    RectTransform* crt = RectTransform::Find(*child);
    if (!crt) continue;
    // The nested canvas is queued with the state reached here, so it still fades and clips with
    // its parents although it sorts on its own. Its range is filled in when Update gets to it.
    if (Canvas* c = crt->canvas(); c && c->isActiveAndEnabled() && c->overrideSorting()) {
      st.segments.push_back({c, s, 0, 0, c->sortingOrder()});
      continue;
    }
    Walk(*crt, s, st);
  }
}

// Alpha is not looked at, so a fully faded graphic can still take hits unless its group stops
// raycasts. The alive checks are there because objects can be destroyed after the list was built.
bool TakesHit(const UISystem::Element& e, Vec2 p) {
  if (!e.blocksRaycasts || !e.graphic->IsAlive() || !e.graphic->raycastTarget()) return false;
  if (e.effect && e.effect->IsAlive() && !e.effect->shown()) return false;
  if (e.clipped && !e.clip.Contains(p)) return false;
  return e.graphic->Raycast(p);
}

template <typename F>
void ForEachTopmostFirst(F&& f) {
  State& st = S();
  // The segments together cover the whole list, so counting down from its size gives each element
  // its place in draw order, starting with size - 1 for the topmost.
  int depth = static_cast<int>(st.elements.size());
  for (size_t oi = st.order.size(); oi-- > 0;) {
    const Segment& seg = st.segments[st.order[oi]];
    for (size_t i = seg.end; i-- > seg.begin;) {
      --depth;
      if (!f(st.elements[i], seg, depth)) return;
    }
  }
}

}  // namespace

void UISystem::Install() {
  State& st = S();
  if (st.installed) return;
  st.installed = true;
  st.hook = MainLoop::AddHook(LoopPhase::PreUpdate, [] {
    Update();
    EventSystem::Process();
  });
  st.overlay = RenderSystem::AddOverlay([](Renderer& r) { Draw(r); }, 0);
}

void UISystem::Uninstall() {
  State& st = S();
  if (!st.installed) return;
  MainLoop::RemoveHook(st.hook);
  RenderSystem::RemoveOverlay(st.overlay);
  st.installed = false;
  st.elements.clear();
  st.segments.clear();
  st.order.clear();
  EventSystem::Reset();
}

bool UISystem::installed() { return S().installed; }

void UISystem::Update() {
  State& st = S();
  st.elements.clear();
  st.segments.clear();
  st.order.clear();
  st.stats = {};
  for (Canvas* c : Canvas::enabledCanvases()) {
    if (!Visible(c->gameObject()) || !c->isRootCanvas()) continue;
    c->PlaceOnScreen().ForceUpdate();
    st.segments.push_back({c, {}, 0, 0, c->sortingOrder()});
  }
  // Every canvas is checked so each stores what its layout controllers saw.
  bool relayout = LayoutRebuilder::dirty();
  for (const Segment& seg : st.segments)
    if (LayoutRebuilder::ChildrenChanged(seg.canvas->rectTransform())) relayout = true;
  if (relayout) {
    for (const Segment& seg : st.segments) {
      RectTransform& root = seg.canvas->rectTransform();
      LayoutRebuilder::Rebuild(root);
      root.ForceUpdate();
      // Called for what it stores, not for its result: it records the children as the rebuild left
      // them, so the next Update does not take the rebuild's own changes for new ones.
      LayoutRebuilder::ChildrenChanged(root);
    }
    LayoutRebuilder::ClearDirty();
    st.stats.relaidOut = true;
  }
  st.stats.canvases = static_cast<int>(st.segments.size());
  // Nested canvases that sort on their own are appended while walking.
  for (size_t i = 0; i < st.segments.size(); ++i) {
    // Walk can grow the segments vector, which may move its contents, so the segment is reached by
    // index each time and no reference is held across the call.
    st.segments[i].begin = st.elements.size();
    const WalkState inherited = st.segments[i].inherited;
    Walk(st.segments[i].canvas->rectTransform(), inherited, st);
    st.segments[i].end = st.elements.size();
  }
  // Stable insertion sort by sorting order (few segments; no allocation).
  for (size_t i = 0; i < st.segments.size(); ++i) {
    st.order.push_back(i);
    // Strictly greater keeps equal orders in walk order: segments with sorting orders 0, 5, 0 are
    // drawn as 0, 2, 1.
    for (size_t j = st.order.size() - 1; j > 0 && st.segments[st.order[j - 1]].sortingOrder > st.segments[i].sortingOrder; --j)
      std::swap(st.order[j], st.order[j - 1]);
  }
}

void UISystem::Draw(Renderer& renderer) {
  Update();
  State& st = S();
  bool pushed = false;
  Rect current;
  for (size_t oi : st.order) {
    const Segment& seg = st.segments[oi];
    for (size_t i = seg.begin; i < seg.end; ++i) {
      const Element& e = st.elements[i];
      GraphicDrawState ds{e.alpha};
      bool clipped = e.clipped;
      Rect clip = e.clip;
      if (e.effect) {
        if (!e.effect->shown()) continue;
        ds.alpha *= e.effect->AlphaFactor();
        Rect wipe;
        if (e.effect->WipeClip(e.graphic->rectTransform().WorldRect(), wipe)) {
          clip = clipped ? Intersect(clip, wipe) : wipe;
          clipped = true;
        }
      }
      if (ds.alpha <= 0.f) continue;
      if (clipped) {
        // Wholly outside its clip (rows scrolled out of a view): nothing to draw.
        if (clip.width <= 0.f || clip.height <= 0.f) continue;
        if (!clip.Overlaps(e.graphic->rectTransform().WorldRect())) continue;
      }
      // At most one clip is pushed at a time. Neighbours with the same clip share it, and the old
      // one is popped before another is pushed, so pushes and pops stay paired.
      if (clipped != pushed || (clipped && !(clip == current))) {
        if (pushed) renderer.PopClipRect();
        if (clipped) renderer.PushClipRect(clip);
        pushed = clipped;
        current = clip;
      }
      e.graphic->Draw(renderer, ds);
    }
  }
  if (pushed) renderer.PopClipRect();
}

bool UISystem::Raycast(Vec2 screen, RaycastResult& out) {
  out = {};
  ForEachTopmostFirst([&](const Element& e, const Segment& seg, int depth) {
    if (!TakesHit(e, screen)) return true;
    out = {&e.graphic->gameObject(), e.graphic, seg.sortingOrder, depth, screen};
    return false;
  });
  return out.valid();
}

void UISystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  ForEachTopmostFirst([&](const Element& e, const Segment& seg, int depth) {
    if (TakesHit(e, screen)) out.push_back({&e.graphic->gameObject(), e.graphic, seg.sortingOrder, depth, screen});
    return true;
  });
}

void UISystem::ForEachInDrawOrder(void (*fn)(const Element&, void*), void* user) {
  State& st = S();
  for (size_t oi : st.order) {
    const Segment& seg = st.segments[oi];
    for (size_t i = seg.begin; i < seg.end; ++i) fn(st.elements[i], user);
  }
}

const UISystem::Stats& UISystem::lastStats() { return S().stats; }

}  // namespace engine
