// One scene with everything a screen of the game is made of: sprites from an atlas, a figure playing
// an animation, a canvas with a scroll view and buttons, and a text in two languages. It is drawn
// headless into an offscreen target and, under a virtual display, into a real window; both
// screenshots are checked by their pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "UiFixture.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindowDriver.h"
#include "engine/services/Assets.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/VirtualDisplay.h"

using namespace engine;

namespace {

// Pure primaries let the pixel checks tell sprites, button and bands apart.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kYellow{255, 255, 0, 255};
constexpr Color32 kFigureBody{0x5D, 0xBB, 0x63, 255};

// Holds the scene and pixel checks that both tests share. Each test makes its drawing target
// first, then builds the scene, steps some frames and hands ExpectScene a function that turns
// scene coordinates into a pixel of its own screenshot.
class SceneShot : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Text::SetMeasure(nullptr);  // real fonts
    SpriteLibrary::Clear();
    FigureFactory::Clear();
    FigureClock::Clear();
    // The process id keeps test processes that run at the same time out of each other's files; the
    // removal that follows clears what an earlier process with the same id may have left.
    root_ = std::filesystem::temp_directory_path() / ("scene_shot_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    rendertest::WriteTestAtlas(root_ / "Sprites" / "test");
    std::filesystem::create_directories(root_ / "Figures");
    // The asset root is about to move to the temporary directory, and figures are looked up
    // relative to it, so the game's figure has to be copied there first.
    std::filesystem::copy(std::filesystem::path(GAME_ASSETS_DIR) / "Figures" / "Monster_001",
                          root_ / "Figures" / "Monster_001");
    Assets::SetRoot(root_.string());
    auto& loc = Localization::Main();
    loc.Clear();
    loc.AddLanguage("en", {{"Txt_Title", "WAVE"}});
    loc.AddLanguage("zh", {{"Txt_Title", "第一波"}});
    ASSERT_TRUE(loc.SetCurrentLanguage("en"));
  }
  void TearDown() override {
    UiTest::TearDown();
    FigureFactory::Clear();
    SpriteLibrary::Clear();
    Localization::Main().Clear();
    Assets::SetRoot("");
    // Setting KEEP_SHOTS in the environment, to any value, leaves the directory with its
    // screenshots for looking at after a failure.
    if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove_all(root_);
  }

  // The world: a camera, a red and a split sprite, and the monster figure walking in the middle.
  // The UI: a title text at the top, a red button, and a masked scroll view showing a blue band.
  void BuildScene() {
    // The camera shows the world origin at the screen centre (320, 568) with one unit per pixel,
    // so a sprite at x -200 is sampled at 120. The black background is also what the mask check
    // expects to see.
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().SetBackgroundColor({0, 0, 0, 1});
    SpriteLibrary::LoadAtlas("Sprites/test/shapes");
    auto& red = GameObject::Create("red").AddComponent<SpriteRenderer>(SpriteLibrary::Get("red"));
    red.transform().SetPosition({-200, 0});
    red.transform().SetLocalScale({2, 2});
    auto& split = GameObject::Create("split").AddComponent<SpriteRenderer>(SpriteLibrary::Get("split"));
    split.transform().SetPosition({200, 0});
    split.transform().SetLocalScale({2, 2});
    ASSERT_NE(FigureFactory::LoadData("Figures/Monster_001/Monster_001_ske", "Monster_001", 1.f), nullptr);
    figure_ = FigureFactory::BuildFigure("", "Monster_001", nullptr);
    ASSERT_NE(figure_, nullptr);
    figure_->SetSortingLayer("Default");
    figure_->animation().Play("Walk", 0);

    Canvas& canvas = MakeCanvas("menu", 0);
    // The title stretches over the screen's width, 120 high and centred 80 below the top, so it
    // covers y 996..1116; TitleInk scans inside that band.
    auto& titleRt = Child(canvas, "title", {0, 1}, {1, 1}, {0, -80}, {0, 120});
    auto& title = titleRt.gameObject().AddComponent<Text>();
    title.SetFontSize(72);
    title.SetColor({1, 1, 1, 1});
    title.SetAlignment(TextAnchor::MiddleCenter);
    titleRt.gameObject().AddComponent<LocalizedText>("Txt_Title");

    UIImage& button = Box(canvas, "play", {160, 250}, {200, 100});
    button.SetColor({1, 0, 0, 1});
    button.gameObject().AddComponent<Button>().onClick().Add(
        Delegate<>::Lambda(this, &clicks_, [this] { ++clicks_; }));

    // The view spans x 380..580 and y 150..350. The content hangs from its top edge, so the blue
    // band fills it exactly and the yellow ones start below y 150, where the mask must hide them.
    UIImage& view = Box(canvas, "view", {480, 250}, {200, 200});
    view.SetColor({0, 0, 0, 1});
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    auto& content = RectTransform::Create("content", &view.transform());
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 600});
    scroll.SetContent(&content);
    for (int i = 0; i < 3; ++i) {
      auto& band = RectTransform::Create("band", &content.transform());
      band.SetAnchors({0, 1}, {1, 1});
      band.SetPivot({0.5f, 1});
      band.SetSizeDelta({0, 200});
      band.SetAnchoredPosition({0, -200.f * i});
      band.gameObject().AddComponent<UIImage>().SetColor(i == 0 ? Color{0, 0, 1, 1} : Color{1, 1, 0, 1});
    }
  }

  // Light pixels of the title's line, read through `at` (screen pixels of the reference size).
  template <typename At>
  static int TitleInk(At at) {
    int ink = 0;
    // Every second pixel is read in both directions, so the result counts hits among 100 / 2 x 400
    // / 2 = 10000 samples. White glyphs pass on red and green alone.
    for (float y = 1136 - 130; y < 1136 - 30; y += 2)
      for (float x = 120; x < 520; x += 2)
        if (at(x, y).r > 160 && at(x, y).g > 160) ++ink;
    return ink;
  }

  // What every screenshot of the scene must show.
  template <typename At>
  void ExpectScene(At at) {
    // Coordinates are in the 640 x 1136 scene with y growing upwards. The split sprite is probed
    // 16 px to each side of its middle, where it is green on the left and blue on the right.
    EXPECT_PRED2(rendertest::Near, at(320 - 200, 568), kRed);
    EXPECT_PRED2(rendertest::Near, at(320 + 200 - 16, 568), kGreen);
    EXPECT_PRED2(rendertest::Near, at(320 + 200 + 16, 568), kBlue);
    EXPECT_PRED2(rendertest::Near, at(160, 250), kRed);   // the button
    EXPECT_PRED2(rendertest::Near, at(480, 300), kBlue);  // the first band of the scroll view
    // Without the mask this point would lie in the second band and be yellow.
    EXPECT_PRED2(rendertest::Near, at(480, 120), Color32(0, 0, 0, 255));  // below the view: masked
    // The figure's body lies around the centre, a little up.
    int body = 0;
    // The walk moves the body, so no single pixel is certain; a small share of the 60 x 40 samples
    // in the body's colour is enough.
    for (float y = 568; y < 568 + 120; y += 2)
      for (float x = 280; x < 360; x += 2) body += rendertest::NearTol(at(x, y), kFigureBody, 8) ? 1 : 0;
    EXPECT_GT(body, 10);
  }

  std::filesystem::path root_;
  Figure* figure_ = nullptr;
  int clicks_ = 0;
};

TEST_F(SceneShot, HeadlessScreenshotShowsSpritesFigureCanvasAndBothLanguages) {
  auto target = std::make_unique<OffscreenTarget>(640, 1136);
  ASSERT_TRUE(target->valid());
  RenderSystem::Install();
  BuildScene();
  // Read before the first frame, so that the later comparison shows movement caused by stepping
  // the animation.
  const Vec2 bodyBefore = figure_->BonePosition("body");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(figure_->animation().isPlaying());
  EXPECT_NE(figure_->BonePosition("body"), bodyBefore);  // the walk moves the body

  const std::string english = (root_ / "scene_en.png").string();
  ASSERT_TRUE(target->renderer().SaveScreenshot(english));
  auto shotEn = Image::Load(english);
  ASSERT_TRUE(shotEn);
  // Image rows count from the top and scene y from the bottom, so y 0 is row 1135. Without the
  // flip the title would be looked for at the lower edge.
  auto atEn = [&](float x, float y) { return shotEn->At(static_cast<int>(x), static_cast<int>(1136 - 1 - y)); };
  ExpectScene(atEn);
  const int inkEn = TitleInk(atEn);
  EXPECT_GT(inkEn, 30);

  ASSERT_TRUE(Localization::Main().SetCurrentLanguage("zh"));
  Frame();
  const std::string chinese = (root_ / "scene_zh.png").string();
  ASSERT_TRUE(target->renderer().SaveScreenshot(chinese));
  auto shotZh = Image::Load(chinese);
  ASSERT_TRUE(shotZh);
  auto atZh = [&](float x, float y) { return shotZh->At(static_cast<int>(x), static_cast<int>(1136 - 1 - y)); };
  ExpectScene(atZh);
  const int inkZh = TitleInk(atZh);
  EXPECT_GT(inkZh, 30);
  // Had the language change not reached the title, the same glyphs would give the same count.
  EXPECT_NE(inkZh, inkEn);  // another text was drawn

  // Press and release come in separate frames at the button's centre. The exact count of one also
  // shows that the earlier frames clicked nothing.
  Frame([] { Input::PointerDown(0, {160, 250}); });
  Frame([] { Input::PointerUp(0, {160, 250}); });
  EXPECT_EQ(clicks_, 1);
}

TEST_F(SceneShot, WindowScreenshotShowsTheSameScene) {
  rendertest::PinXLibraries();
  // The display is declared before the environment overrides, so it outlives them when the test
  // ends. A machine without a display or Xvfb skips the test and does not fail it.
  std::optional<rendertest::VirtualDisplay> xvfb;
  std::optional<rendertest::EnvOverride> display, driver;
  if (!WindowDriver::DisplayAvailable()) {
    if (!rendertest::FindXvfb()) GTEST_SKIP() << "no display and no Xvfb";
    xvfb.emplace();
    if (!xvfb->Start()) GTEST_SKIP() << "Xvfb did not start";
    // SDL reads both variables when its video starts, so they must be set before the window is
    // created.
    display.emplace("DISPLAY", xvfb->display().c_str());
    driver.emplace("SDL_VIDEODRIVER", "x11");
  }
  WindowOptions options;
  // The window's shape differs slightly from the scene's: 450 / 640 is 0.7031 and 800 / 1136 is
  // 0.7042. Pixels therefore have to be found through the letterbox mapping.
  options.width = 450;
  options.height = 800;
  auto window = WindowDriver::TryCreate(options);
  ASSERT_NE(window, nullptr);
  BuildScene();
  for (int i = 0; i < 5; ++i) window->Step(1.0 / 60.0);
  const std::string path = (root_ / "scene_window.png").string();
  // The request is served by the next step, so the file can be loaded only after that.
  window->renderer().RequestScreenshot(path);
  window->Step(1.0 / 60.0);
  auto shot = Image::Load(path);
  ASSERT_TRUE(shot);
  // The box is fitted to the size of the picture actually taken, not to the size asked for in the
  // options.
  const Letterbox box = Screen::FitTo(static_cast<float>(shot->width()), static_cast<float>(shot->height()));
  auto at = [&](float sx, float sy) {
    // The mapping also takes the scene height and returns a row counted from the top, so no flip
    // is needed here.
    const Vec2 t = box.ToTarget({sx, sy}, Screen::height());
    return shot->At(static_cast<int>(t.x), static_cast<int>(t.y));
  };
  ExpectScene(at);
  // The same sample points fall on a picture about 0.7 times as large, and neighbours can share a
  // pixel; the bound is 10 here against 30 in the headless test.
  EXPECT_GT(TitleInk(at), 10);
  // The window must close while the virtual display and its environment still exist, as they go
  // when the test returns.
  window.reset();
}

}  // namespace
