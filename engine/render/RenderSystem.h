#pragma once
// Drawing of each frame. Installed once, it adds a Render hook to the main loop that, when a
// renderer exists: clears to the main camera's background, draws every active drawable of the
// loaded scenes through the main camera in draw order (Drawable.h), then runs the overlays (the
// UI draws there), and ends the frame (screenshots, present).
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Camera;
class Drawable;
class Renderer;

class RenderSystem {
 public:
  using Overlay = std::function<void(Renderer&)>;
  using OverlayId = uint32_t;

  // Adds the Render hook (once; later calls do nothing until Uninstall).
  static void Install();
  static void Uninstall();
  static bool installed();
  // Uninstalls and forgets every overlay (tests).
  static void ResetForTests();

  // Drawn after the world, lowest `order` first, then in the order added.
  static OverlayId AddOverlay(Overlay overlay, int order = 0);
  static void RemoveOverlay(OverlayId id);

  // One whole frame on `renderer` (what the hook does).
  static void DrawFrame(Renderer& renderer);
  // The world through `camera`, without clearing or ending the frame.
  static void DrawWorld(Renderer& renderer, const Camera& camera);

  // Drawables drawn in the last frame, in draw order (valid until the next frame).
  static const std::vector<Drawable*>& lastDrawOrder();
};

}  // namespace engine
