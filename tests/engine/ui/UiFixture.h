#pragma once
// A fresh engine for UI tests: no scenes, no input, the UI hooks removed, and text measured by a
// fixed-width stand-in (each character half the font size wide, one font size high) so layouts do
// not depend on a font.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MainLoop.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace uitest {

inline engine::Vec2 FixedWidthMeasure(std::string_view text, float size, bool) {
  size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return {static_cast<float>(chars) * size * 0.5f, size};
}

inline void ExpectRect(const engine::Rect& got, const engine::Rect& want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override {
    Fresh();
    engine::Text::SetMeasure(nullptr);
  }

  static void Fresh() {
    engine::UISystem::Uninstall();
    engine::MainLoop::ResetForTests();
    engine::RenderSystem::ResetForTests();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::EventSystem::SetEnabled(true);
    engine::LayoutRebuilder::MarkDirty();
    engine::Text::SetMeasure(&FixedWidthMeasure);
  }

  engine::Canvas& MakeCanvas(const char* name = "Canvas", int order = 0) {
    auto& rt = engine::RectTransform::Create(name);
    auto& c = rt.gameObject().AddComponent<engine::Canvas>();
    c.SetSortingOrder(order);
    c.PlaceOnScreen();
    return c;
  }

  // A child of `parent` with the given anchors, anchored position, size delta and pivot.
  engine::RectTransform& Child(engine::Component& parent, const char* name, engine::Vec2 aMin, engine::Vec2 aMax,
                               engine::Vec2 pos, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f}) {
    auto& rt = engine::RectTransform::Create(name, &parent.transform());
    rt.SetAnchors(aMin, aMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
  }

  // A coloured box (a raycast target) centred at `centre` of the canvas, `size` big.
  engine::UIImage& Box(engine::Component& parent, const char* name, engine::Vec2 centre, engine::Vec2 size) {
    auto& rt = Child(parent, name, {0.f, 0.f}, {0.f, 0.f}, centre, size);
    return rt.gameObject().AddComponent<engine::UIImage>();
  }

  // One frame; `input` runs after the input state is reset for the frame, as a device would.
  template <typename F>
  void Frame(F&& input) {
    engine::Input::BeginFrame();
    input();
    engine::MainLoop::RunFrame(1.0 / 60.0);
  }
  void Frame() { Frame([] {}); }

  void Tap(engine::Vec2 at, int finger = 0) {
    Frame([&] { engine::Input::PointerDown(finger, at); });
    Frame([&] { engine::Input::PointerUp(finger, at); });
  }
};

}  // namespace uitest
