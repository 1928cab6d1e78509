#pragma once
// Base of what the UI draws (images, texts): a colour, whether it takes pointer hits, and the
// tint a selectable puts on it. The UI system draws graphics in canvas order, then hierarchy order
// (parents before children, siblings in order), with the alpha of the canvas groups above them.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Renderer;

// Where and how a graphic is drawn this frame.
struct GraphicDrawState {
  float alpha = 1.f;  // canvas group alpha above the graphic
};

class Graphic : public UIBehaviour {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  // Multiplies the colour when drawn (set by selectables for their pressed/disabled looks).
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  // Colour drawn: colour x tint, alpha also x the group alpha.
  Color DrawColor(const GraphicDrawState& s) const;

  // Whether a screen point lands on this graphic (inside its rectangle by default).
  virtual bool Raycast(Vec2 screen) const;
  virtual void Draw(Renderer& renderer, const GraphicDrawState& state) = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) = default;

  // The rectangle on the screen: centre, size (scale applied), rotation, and mirroring.
  struct ScreenQuad {
    Vec2 center, size;
    float rotation = 0.f;
    bool flipX = false, flipY = false;
    bool axisAligned() const { return rotation == 0.f; }
    Rect rect() const { return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y}; }
  };
  // The quad of a local rectangle (pivot at the origin) of this object.
  ScreenQuad QuadOf(const Rect& local) const;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
