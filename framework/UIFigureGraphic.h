#pragma once
// Draws a figure built for the UI at the centre of its rectangle, scaled by the figure's own
// local scale and the rectangle's scale on the screen, with the graphic's alpha.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine { class Figure; }

class UIFigureGraphic : public engine::Graphic {
 public:
  engine::Ref<engine::Figure> figure;

  bool Raycast(engine::Vec2 screen) const override;
  void Draw(engine::Renderer& renderer, const engine::GraphicDrawState& state) override;
};
