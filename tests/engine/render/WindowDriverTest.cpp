/*
 * Opens a real window and checks both directions: what it draws, through a saved screenshot, and
 * what reaches Input and the main loop from SDL events. The window tests use the display at hand
 * or start an Xvfb server, and are skipped if neither works. They don't call StartDrawing, because
 * the render system is expected to be installed once TryCreate returns. The last test uses the
 * plain render fixture and needs no display.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "RenderFixture.h"
#include "VirtualDisplay.h"
#include "engine/core/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowDriver.h"

using namespace engine;
using rendertest::Near;
using rendertest::RenderTest;
using rendertest::EnvOverride;
using rendertest::FindXvfb;
using rendertest::PinXLibraries;
using rendertest::VirtualDisplay;

namespace {
class WindowTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    PinXLibraries();
    if (!WindowDriver::DisplayAvailable()) {
      if (!FindXvfb()) GTEST_SKIP() << "no display and no Xvfb";
      xvfb_.emplace();
      if (!xvfb_->Start()) GTEST_SKIP() << "Xvfb did not start";
      // Set only once the server has reported its number, and before a window is created, since
      // SDL reads both variables when its video starts.
      display_.emplace("DISPLAY", xvfb_->display().c_str());
      driver_.emplace("SDL_VIDEODRIVER", "x11");
    }
  }
  void TearDown() override {
    // The window goes while the engine state and the X server are still up. This also runs after a
    // skipped SetUp, when there is no window to release.
    window_.reset();
    RenderTest::TearDown();
  }

  // Members are destroyed in reverse order, so the environment is restored before the server is
  // stopped.
  std::optional<VirtualDisplay> xvfb_;
  std::optional<EnvOverride> display_, driver_;
  std::unique_ptr<WindowDriver> window_;
};
}  // namespace

TEST_F(WindowTest, WindowScreenshotShowsTheSameSpriteAndTextLetterboxed) {
  WindowOptions options;
  options.width = 450;
  options.height = 800;
  window_ = WindowDriver::TryCreate(options);
  ASSERT_NE(window_, nullptr);
  ASSERT_EQ(Renderer::current(), &window_->renderer());
  ASSERT_TRUE(RenderSystem::installed());

  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().SetBackgroundColor({0, 0, 0, 1});
  SpriteLibrary::LoadAtlas("Sprites/test/shapes");
  auto& sprite = GameObject::Create("sprite").AddComponent<SpriteRenderer>(SpriteLibrary::Get("split"));
  sprite.transform().SetLocalScale({3.f, 3.f});  // 96 x 96 reference pixels
  RenderSystem::AddOverlay([](Renderer& r) {
    TextStyle style;
    style.size = 48.f;
    style.align = TextAlign::Center;
    r.DrawText("第 1 波", Vec2{320.f, 1000.f}, style);
  });
  const std::string path = (root_ / "window.png").string();
  window_->renderer().RequestScreenshot(path);
  window_->Step(1.0 / 60.0);

  auto shot = Image::Load(path);
  ASSERT_TRUE(shot);
  int w = 0, h = 0;
  // The real output size is asked for, as it can differ from the requested window size on some
  // displays.
  SDL_GetRendererOutputSize(window_->renderer().device(), &w, &h);
  ASSERT_EQ(shot->width(), w);
  ASSERT_EQ(shot->height(), h);
  const Letterbox box = Screen::FitTo(static_cast<float>(w), static_cast<float>(h));
  // Maps a reference screen point to a screenshot pixel through the letterbox, so the checks below
  // don't depend on the output size.
  auto at = [&](float sx, float sy) {
    const Vec2 t = box.ToTarget({sx, sy}, Screen::height());
    return shot->At(static_cast<int>(t.x), static_cast<int>(t.y));
  };
  // The world origin is at screen (320, 568) and the sprite spans x 272 to 368, so 296 falls in
  // its green half and 344 in its blue half.
  EXPECT_PRED2(Near, at(320 - 24, 568), rendertest::kGreen);
  EXPECT_PRED2(Near, at(320 + 24, 568), rendertest::kBlue);
  EXPECT_PRED2(Near, at(100, 300), Color32(0, 0, 0, 255));
  // Counts bright sample points around the text's centre. This proves that something was drawn,
  // not which glyphs.
  int ink = 0;
  for (float y = 1000 - 50; y < 1000; y += 1.f)
    for (float x = 220; x < 420; x += 1.f)
      if (at(x, y).r > 128) ++ink;
  EXPECT_GT(ink, 50);
}

TEST_F(WindowTest, EventsReachInputInReferencePixelsAndClosingQuits) {
  WindowOptions options;
  options.width = 320;
  options.height = 568;  // half the reference size: window pixels x 2
  window_ = WindowDriver::TryCreate(options);
  ASSERT_NE(window_, nullptr);
  const Uint32 windowId = SDL_GetWindowID(window_->window());
  // The server's own pointer events (the window appearing under it) come first; let them pass.
  for (int i = 0; i < 5; ++i) window_->Step(1.0 / 60.0);

  // Both events are queued before a single step, because the checks expect the key and the button
  // in the same frame.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = windowId;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.windowID = windowId;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 80;
  m.button.y = 142;  // a quarter from the left, a quarter from the top
  SDL_PushEvent(&m);
  window_->Step(1.0 / 60.0);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  // The press also counts as a touch: x is 80 x 2 = 160, and y is 142 x 2 = 284 from the top, or
  // 852 from the bottom.
  EXPECT_NEAR(Input::GetTouch(0).position.x, 160.f, 2.f);
  EXPECT_NEAR(Input::GetTouch(0).position.y, 1136.f - 284.f, 2.f);  // origin bottom-left

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  EXPECT_EQ(window_->Run(1000), 1u);  // the frame that saw the close is the last
  EXPECT_TRUE(window_->closed());
  EXPECT_TRUE(MainLoop::quitRequested());
}

TEST_F(RenderTest, NoWindowWithoutADisplay) {
  // A null value unsets the variable. Both are hidden because SDL can open a window through X11 or
  // Wayland, and both come back when the test ends.
  EnvOverride display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  EXPECT_FALSE(WindowDriver::DisplayAvailable());
  EXPECT_EQ(WindowDriver::TryCreate(), nullptr);
}
