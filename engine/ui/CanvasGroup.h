#pragma once
// Settings for a whole subtree: its alpha multiplies the alpha of every graphic below (and of the
// groups below); with `interactable` false no selectable below reacts; with `blocksRaycasts` false
// nothing below takes pointer hits, so pointers fall through to what lies underneath. A group
// that ignores its parent groups starts afresh.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup final : public UIBehaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = math::Clamp01(a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // Whether the enabled groups on `object` and above it let selectables react.
  static bool AllowsInteraction(const GameObject& object);
  // Alpha of the enabled groups on `object` and above it, multiplied.
  static float AlphaOf(const GameObject& object);

  void Awake() override;
  void OnDestroy() override;

 private:
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
