/*
 * Renders a canvas holding a text and an armature figure into an offscreen target, then counts
 * bright samples where each should and should not appear. The fixture prepares assets, target and
 * render system, and a single frame draws both widgets before the pixels are read back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Assets.h"
#include "framework/ArmatureBuilder.h"
#include "framework/EmojiText.h"
#include "framework/UIFigureGraphic.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Non-black pixels in a screen rectangle.
int Lit(const OffscreenTarget& t, Rect r) {
  // Samples every second pixel each way, so a 600 × 80 rectangle gives 300 × 40 = 12000 samples.
  int lit = 0;
  for (float y = r.y; y < r.y + r.height; y += 2.f)
    for (float x = r.x; x < r.x + r.width; x += 2.f) {
      const Color32 p = t.PixelAtScreen(x, y);
      if (p.r > 40 || p.g > 40 || p.b > 40) ++lit;
    }
  return lit;
}

class WidgetDrawTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Text::SetMeasure(nullptr);
    Assets::SetRoot(GAME_ASSETS_DIR);
    FigureFactory::Clear();
    target_ = std::make_unique<OffscreenTarget>(640, 1136);
    // A fatal failure here ends SetUp and skips the test body, while TearDown still runs.
    ASSERT_TRUE(target_->valid());
    RenderSystem::Install();
  }
  void TearDown() override {
    UiTest::TearDown();
    FigureFactory::Clear();
    Assets::SetRoot("");
    target_.reset();
  }
  std::unique_ptr<OffscreenTarget> target_;
};

}  // namespace

TEST_F(WidgetDrawTest, EmojiTextDrawsItsLettersAndAUIFigureDrawsAtItsRectangle) {
  Canvas& canvas = MakeCanvas();
  auto& textRect = Child(canvas, "text", {0, 0}, {0, 0}, {320, 1000}, {600, 80});
  auto& text = textRect.gameObject().AddComponent<EmojiText>();
  text.SetFontSize(48.f);
  text.SetText("HELLO [1] WORLD");

  auto& figureRect = Child(canvas, "figure", {0, 0}, {0, 0}, {320, 400}, {300, 300});
  auto* figure = ArmatureBuilder::BuildArmature("Character_001", figureRect.gameObject(), 13, true, false, "Player", 0);
  ASSERT_NE(figure, nullptr);
  auto& graphic = figureRect.gameObject().AddComponent<UIFigureGraphic>();
  graphic.figure = figure;
  Frame();
  // Centre (320, 1000) and size 600 × 80 span x 20 to 620 and y 960 to 1040.
  EXPECT_GT(Lit(*target_, {20, 960, 600, 80}), 20);
  EXPECT_GT(Lit(*target_, {170, 250, 300, 300}), 20) << Lit(*target_, {0, 0, 640, 900});
  // The band between the figure's top at y 550 and the text's bottom at 960 must stay dark.
  EXPECT_EQ(Lit(*target_, {20, 600, 600, 200}), 0);
}
