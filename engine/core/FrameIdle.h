#pragma once
// A component with nothing to do in its per-frame calls (Update, FixedUpdate, LateUpdate, OnGUI)
// says so here: while idle, the scene's passes skip it without reading it, and its place in them,
// so the order of the calls, stays. Until it says so a component is not idle; a component on no
// object is not affected. The scene's passes keep the flag (Scene.cpp); this header stays apart
// from Scene.h so that only the components that use it depend on it.
namespace engine {

class Component;

void SetFrameCallsIdle(Component& component, bool idle);

}  // namespace engine
