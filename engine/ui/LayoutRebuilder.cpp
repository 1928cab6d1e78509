/*
 * Rebuild runs two recursive walks per axis: CalculateInputs visits children before their parent,
 * so a parent reads inputs already computed, and SetLayouts visits the parent first, so children
 * are placed inside a sized rectangle. The vertical axis starts after horizontal layouts are set
 * across the tree, so heights can depend on widths. ChildrenChanged compares stored hashes to find
 * changes nobody reported through the dirty flag.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool Visible(const GameObject& o) { return o.activeInHierarchy() && !o.IsDestroyedOrDestroying(); }

template <typename F>
void ForEachChild(RectTransform& rt, F&& f) {
  for (Transform* child : rt.transform().children()) {
    if (!Visible(child->gameObject())) continue;
    if (RectTransform* c = RectTransform::Find(*child)) f(*c);
  }
}

void CalculateInputs(RectTransform& rt, int axis) {
  ForEachChild(rt, [axis](RectTransform& c) { CalculateInputs(c, axis); });
  const auto& entries = rt.layoutComponents().entries;
  // Indexed, with the size read again each step: a callback that reaches layoutComponents() may
  // refill this same vector, which would invalidate iterators.
  for (size_t i = 0; i < entries.size(); ++i) {
    Component* c = entries[i].owner.get();
    ILayoutElement* e = entries[i].element;
    if (!e || !c || !c->isActiveAndEnabled()) continue;
    if (axis == 0) e->CalculateLayoutInputHorizontal();
    else e->CalculateLayoutInputVertical();
  }
}

void SetLayouts(RectTransform& rt, int axis) {
  // Self controllers first: a fitter sizes the object before a group on it places the children.
  const auto& entries = rt.layoutComponents().entries;
  for (int selfPass = 1; selfPass >= 0; --selfPass) {
    for (size_t i = 0; i < entries.size(); ++i) {
      Component* c = entries[i].owner.get();
      ILayoutController* ctl = entries[i].controller;
      if (!ctl || !c || !c->isActiveAndEnabled() || entries[i].selfController != (selfPass == 1)) continue;
      if (axis == 0) ctl->SetLayoutHorizontal();
      else ctl->SetLayoutVertical();
    }
  }
  ForEachChild(rt, [axis](RectTransform& c) { SetLayouts(c, axis); });
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

bool CheckSignatures(RectTransform& rt) {
  bool changed = false;
  if (rt.layoutParts() > 0) {
    uint64_t h = 1469598103934665603ull;
    for (Transform* child : rt.transform().children()) {
      const GameObject& o = child->gameObject();
      h = Mix(h, reinterpret_cast<uintptr_t>(child));
      h = Mix(h, Visible(o) ? 1u : 0u);
    }
    // Only width and height enter the hash, so moving an object asks for no layout. The size is
    // the last synced one, not one computed now.
    const Rect r = rt.cachedRect();
    h = Mix(h, std::bit_cast<uint32_t>(r.width));
    h = Mix(h, std::bit_cast<uint32_t>(r.height));
    if (h != rt.layoutSignature) {
      rt.layoutSignature = h;
      changed = true;
    }
  }
  // The recursive call stands left of || so it runs even after a change was found.
  // Short-circuiting would leave later subtrees with old signatures and report them again at the
  // next check.
  ForEachChild(rt, [&changed](RectTransform& c) { changed = CheckSignatures(c) || changed; });
  return changed;
}

}  // namespace

void LayoutRebuilder::MarkDirtyFor(RectTransform& rt) {
  if (rebuilding_ || dirty_) return;
  if (rt.layoutParts() > 0) {
    dirty_ = true;
    return;
  }
  const Transform* p = rt.transform().parent();
  const RectTransform* parent = p ? RectTransform::Find(*p) : nullptr;
  if (parent && parent->layoutParts() > 0) dirty_ = true;
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
  rebuilding_ = true;
  CalculateInputs(root, 0);
  SetLayouts(root, 0);
  CalculateInputs(root, 1);
  SetLayouts(root, 1);
  rebuilding_ = false;
}

bool LayoutRebuilder::ChildrenChanged(RectTransform& root) { return CheckSignatures(root); }

}  // namespace engine
