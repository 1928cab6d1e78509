#pragma once
// Runs the layout pass over a UI tree when something that affects layout changed: sizes are
// computed bottom-up and rectangles set top-down, horizontal axis first. Changes made while the
// pass runs (the controllers' own writes) do not ask for another pass.
namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  static void MarkDirty() {
    if (!rebuilding_) dirty_ = true;
  }
  // A change of `rt` that only a layout on it or on its parent can see (its size, text, sprite,
  // activity): asks for a pass only when there is such a layout.
  static void MarkDirtyFor(RectTransform& rt);
  static bool dirty() { return dirty_; }
  static void ClearDirty() { dirty_ = false; }
  static bool rebuilding() { return rebuilding_; }

  // The full pass over `root` and everything below it (active objects only).
  static void Rebuild(RectTransform& root);
  // Whether the children or size seen by some layout controller under `root` changed since the
  // last check (an object added, removed, activated or deactivated); stores what it saw.
  static bool ChildrenChanged(RectTransform& root);

 private:
  static inline bool dirty_ = true;
  static inline bool rebuilding_ = false;
};

}  // namespace engine
