/*
 * Places a figure from the UI layout: the rectangle supplies centre and scale, the figure's
 * transform adds its own offset and scale.
 */
#include "framework/UIFigureGraphic.h"

#include "engine/motion/Figure.h"
#include "engine/ui/RectTransform.h"

bool UIFigureGraphic::Raycast(engine::Vec2 screen) const {
  return figure ? engine::Graphic::Raycast(screen) : false;
}

void UIFigureGraphic::Draw(engine::Renderer& renderer, const engine::GraphicDrawState& state) {
  engine::Figure* f = figure.get();
  if (!f || !f->valid()) return;
  auto& rt = const_cast<UIFigureGraphic*>(this)->rectTransform();
  const engine::Rect world = rt.WorldRect();
  const engine::Rect local = rt.rect();
  // A rectangle 200 wide that covers 300 in world terms gives 1.5; zero width falls back to 1
  // instead of dividing by zero.
  const float screenScale = local.width > 0.f ? world.width / local.width : 1.f;
  const engine::Vec2 scale = f->transform().localScale() * screenScale;
  const engine::Vec2 origin{world.x + world.width * 0.5f, world.y + world.height * 0.5f};
  f->DrawOnScreen(renderer, origin + f->transform().localPosition() * screenScale, scale, 0.f, DrawColor(state).a);
}
