/*
 * Holds the hook, the overlays and the last draw order in one shared State, and draws a frame in a
 * fixed order: background, world, overlays, end of frame. While overlays run, their list is
 * neither grown nor shrunk: additions wait in pending and removals are marks, and DrawFrame
 * applies both after the loop.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
struct OverlayEntry {
  RenderSystem::OverlayId id;
  int order;
  RenderSystem::Overlay fn;
  bool removed = false;
};
struct State {
  bool installed = false;
  MainLoop::HookId hook = 0;
  std::vector<OverlayEntry> overlays;  // sorted by order, then by id
  std::vector<OverlayEntry> pending;   // added while the overlays run
  bool drawingOverlays = false;
  RenderSystem::OverlayId nextOverlay = 1;
  std::vector<Drawable*> order;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void RenderSystem::Install() {
  State& s = S();
  if (s.installed) return;
  // The current renderer is looked up on each frame, so the hook can be installed before one
  // exists and follows later changes.
  s.hook = MainLoop::AddHook(LoopPhase::Render, [] {
    if (Renderer* r = Renderer::current()) DrawFrame(*r);
  });
  s.installed = true;
}

void RenderSystem::Uninstall() {
  State& s = S();
  if (!s.installed) return;
  MainLoop::RemoveHook(s.hook);
  s.installed = false;
  // The list holds raw drawable pointers, which should not linger once frames stop.
  s.order.clear();
}

bool RenderSystem::installed() { return S().installed; }

void RenderSystem::ResetForTests() {
  // The id counter is not reset, so an id from before cannot match a new overlay.
  Uninstall();
  S().overlays.clear();
  S().pending.clear();
}

RenderSystem::OverlayId RenderSystem::AddOverlay(Overlay overlay, int order) {
  State& s = S();
  const OverlayId id = s.nextOverlay++;
  if (s.drawingOverlays) {
    s.pending.push_back({id, order, std::move(overlay)});
    return id;
  }
  // upper_bound inserts after equal orders: adding order 0 to 0, 0, 5 puts it third, which keeps
  // the order of adding.
  auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), order,
                             [](int o, const OverlayEntry& e) { return o < e.order; });
  s.overlays.insert(at, {id, order, std::move(overlay)});
  return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
  // Marked rather than erased while the overlays run (one may remove itself).
  State& s = S();
  // Pending is searched too, since an overlay added during this pass may be removed before it
  // joins the list.
  for (auto* list : {&s.overlays, &s.pending})
    for (auto& e : *list)
      if (e.id == id) e.removed = true;
  if (!s.drawingOverlays) std::erase_if(s.overlays, [](const OverlayEntry& e) { return e.removed; });
}

void RenderSystem::DrawWorld(Renderer& renderer, const Camera& camera) {
  State& s = S();
  // Refills the shared list, so a direct call to DrawWorld also changes what lastDrawOrder
  // returns.
  Drawable::CollectSorted(s.order);
  const DrawContext ctx{renderer, camera, camera.position(), camera.unitsToScreen()};
  for (Drawable* d : s.order) d->Draw(ctx);
}

void RenderSystem::DrawFrame(Renderer& renderer) {
  State& s = S();
  const Camera* camera = Camera::main();
  renderer.BeginFrame(camera ? camera->backgroundColor() : Color::Black());
  // With no main camera the list is emptied, so lastDrawOrder does not report an earlier frame's
  // drawables.
  if (camera) DrawWorld(renderer, *camera);
  else s.order.clear();
  s.drawingOverlays = true;
  for (auto& e : s.overlays)
    if (!e.removed && e.fn) e.fn(renderer);
  s.drawingOverlays = false;
  std::erase_if(s.overlays, [](const OverlayEntry& e) { return e.removed; });
  // Overlays added during the pass are merged now and first run in the next frame.
  if (!s.pending.empty()) {
    std::vector<OverlayEntry> added;
    added.swap(s.pending);
    for (auto& e : added)
      if (!e.removed) {
        auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), e.order,
                                   [](int o, const OverlayEntry& x) { return o < x.order; });
        s.overlays.insert(at, std::move(e));
      }
  }
  renderer.EndFrame();
}

const std::vector<Drawable*>& RenderSystem::lastDrawOrder() { return S().order; }

}  // namespace engine
