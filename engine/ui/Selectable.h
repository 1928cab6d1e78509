#pragma once
// Base of the controls a pointer works (buttons, toggles, dropdowns, scrollbars): whether it is
// interactable (its own flag and every canvas group above it), and the colour tint its target
// graphic shows for the normal, highlighted (pointer over), pressed and disabled states.
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition : uint8_t { None, ColorTint };
  enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };
  struct ColorBlock {
    Color normal{1.f, 1.f, 1.f, 1.f};
    Color highlighted{0.96f, 0.96f, 0.96f, 1.f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
  };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // Own flag, active and enabled, and allowed by the canvas groups above.
  bool IsInteractable() const;
  // Graphic tinted by the state; the graphic on the same object when not set.
  Graphic* targetGraphic() const { return target_.get(); }
  void SetTargetGraphic(Graphic* g);
  Transition transition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  State currentState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Follows changes of the canvas groups above (they tell nobody).
  void Update() override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);
  // Applies the tint of the current state to the target graphic.
  void RefreshLook();

 private:
  Ref<Graphic> target_;
  ColorBlock colors_;
  Transition transition_ = Transition::ColorTint;
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  State shown_ = State::Normal;
  bool lookValid_ = false;
};

}  // namespace engine
