#pragma once
// Sizes its own object to the minimum or preferred size that the object's layout parts report
// (a layout group's children, a text's lines), per axis; typical for the content of a scroll view.
#include "engine/ui/Layout.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ContentSizeFitter final : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit() const { return fit_[0]; }
  FitMode verticalFit() const { return fit_[1]; }
  void SetHorizontalFit(FitMode m);
  void SetVerticalFit(FitMode m);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Fit(int axis);
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
  bool registered_ = false;
};

}  // namespace engine
