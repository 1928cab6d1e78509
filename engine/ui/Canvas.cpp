/*
 * Keeps the list of enabled canvases and fits a canvas to the screen. OnEnable numbers a canvas,
 * adds it to the list and installs the UI system; OnDisable takes it out. Walks up the parents
 * find the root, whose reference size and match decide the scale that PlaceOnScreen applies.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}
uint64_t g_serial = 0;
}  // namespace

const std::vector<Canvas*>& Canvas::enabledCanvases() { return Enabled(); }

void Canvas::ForceUpdateCanvases() {
  // Does nothing during a rebuild, so a call from layout code does not start a nested update.
  if (!LayoutRebuilder::rebuilding()) UISystem::Update();
}

void Canvas::SetReferenceResolution(Vec2 r) {
  if (r.x <= 0.f || r.y <= 0.f) {
    log::Warn("canvas '{}': reference resolution {}x{} refused", gameObject().name(), r.x, r.y);
    return;
  }
  reference_ = r;
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    const RectTransform* rt = RectTransform::Find(*t);
    if (rt && rt->canvas() && rt->canvas()->isActiveAndEnabled()) return false;
  }
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    const RectTransform* rt = RectTransform::Find(*t);
    // Each enabled ancestor replaces the one before, so the topmost wins; disabled ones are passed
    // over.
    if (rt && rt->canvas() && rt->canvas()->isActiveAndEnabled()) root = rt->canvas();
  }
  return *root;
}

float Canvas::scaleFactor() {
  Canvas& root = rootCanvas();
  const float w = std::log2(Screen::width() / root.reference_.x);
  const float h = std::log2(Screen::height() / root.reference_.y);
  // With a 640 x 1136 reference, a 1280 x 1136 screen gives w = 1 and h = 0, so match 0.5 scales
  // by 2^0.5, about 1.41.
  return std::exp2(w + (h - w) * root.match_);
}

RectTransform& Canvas::PlaceOnScreen() {
  RectTransform& rt = rectTransform();
  const float s = scaleFactor();
  Transform& t = transform();
  const Vec2 parentScale = t.parent() ? t.parent()->lossyScale() : Vec2{1.f, 1.f};
  // Cancels the parent's scale: s = 2 under a parent at 4 gives 0.5. A zero parent scale cannot be
  // divided by, so s is used unchanged.
  const Vec2 local{parentScale.x != 0.f ? s / parentScale.x : s, parentScale.y != 0.f ? s / parentScale.y : s};
  if (t.localScale() != local) t.SetLocalScale(local);
  t.SetRotation(0.f);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
  rt.SetSizeDelta({Screen::width() / s, Screen::height() / s});
  const Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
  if (t.position() != centre) t.SetPosition(centre);
  return rt;
}

void Canvas::Awake() { rectTransform().RegisterCanvas(this); }

void Canvas::OnEnable() {
  serial_ = ++g_serial;
  Enabled().push_back(this);
  UISystem::Install();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

void Canvas::OnDestroy() {
  std::erase(Enabled(), this);
  // Clears the registration only while it still names this canvas, so another one registered since
  // is kept.
  if (RectTransform* rt = liveRectTransform(); rt && rt->canvas() == this) rt->RegisterCanvas(nullptr);
}

}  // namespace engine
