#pragma once
// Clips everything below its object to the object's rectangle (axis-aligned on the screen):
// drawing outside it is cut off and pointer hits outside it pass through. Masks nest by
// intersection. Used for scroll view viewports.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectMask2D final : public UIBehaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
