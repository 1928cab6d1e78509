#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "UiFixture.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITransitionEffect.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

using rendertest::PixelIs;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kYellow{255, 255, 0, 255};
constexpr Color32 kGrey{128, 128, 128, 255};

// Draws with the renderer's real fonts and an offscreen target of the reference size.
class UiDrawTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Text::SetMeasure(nullptr);
    target_ = std::make_unique<OffscreenTarget>(640, 1136);
    ASSERT_TRUE(target_->valid());
    RenderSystem::Install();
  }
  void TearDown() override {
    UiTest::TearDown();
    target_.reset();
  }
  std::unique_ptr<OffscreenTarget> target_;
};

UIImage& Tinted(UIImage& img, Color c) {
  img.SetColor(c);
  return img;
}

}  // namespace

TEST_F(UiDrawTest, CanvasWithScrollViewButtonsAndTextDrawsInOrderClippedAndFaded) {
  Canvas& canvas = MakeCanvas("menu", 0);
  // A red button with a white label.
  UIImage& red = Tinted(Box(canvas, "play", {160, 900}, {240, 120}), {1, 0, 0, 1});
  Button& play = red.gameObject().AddComponent<Button>();
  auto& labelRt = RectTransform::Create("label", &red.transform());
  labelRt.Stretch();
  Text& label = labelRt.gameObject().AddComponent<Text>();
  label.SetText("<b>PLAY</b>");
  label.SetFontSize(60);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);

  // A half-faded button: a canvas group at alpha 0.5 over black.
  UIImage& faded = Tinted(Box(canvas, "faded", {480, 900}, {240, 120}), {0, 0, 1, 1});
  faded.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);

  // A 300 x 300 masked view (y 250..550) over 300 x 900 content: blue, yellow, grey from the top.
  UIImage& viewImg = Tinted(Box(canvas, "view", {320, 400}, {300, 300}), {0, 0, 0, 1});
  viewImg.gameObject().AddComponent<RectMask2D>();
  auto& scroll = viewImg.gameObject().AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetMovementType(ScrollRectBase::MovementType::Clamped);
  auto& content = RectTransform::Create("content", &viewImg.transform());
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 900});
  content.SetAnchoredPosition({0, 0});
  scroll.SetContent(&content);
  const Color bands[3] = {{0, 0, 1, 1}, {1, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 1}};
  for (int i = 0; i < 3; ++i) {
    auto& band = RectTransform::Create("band", &content.transform());
    band.SetAnchors({0, 1}, {1, 1});
    band.SetPivot({0.5f, 1});
    band.SetSizeDelta({0, 300});
    band.SetAnchoredPosition({0, -300.f * i});
    band.gameObject().AddComponent<UIImage>().SetColor(bands[i]);
  }

  // A second canvas above: a small grey box over the red button's corner.
  Canvas& top = MakeCanvas("top", 5);
  Tinted(Box(top, "badge", {60, 940}, {30, 30}), {0.5f, 0.5f, 0.5f, 1});

  Frame();
  EXPECT_TRUE(PixelIs(*target_, {50, 860}, kRed));       // the button away from its label
  EXPECT_TRUE(PixelIs(*target_, {60, 940}, kGrey));      // the higher canvas is on top
  EXPECT_TRUE(PixelIs(*target_, {480, 900}, {0, 0, 128, 255}, 6));
  EXPECT_TRUE(PixelIs(*target_, {320, 500}, kBlue));     // the top band shows in the view
  EXPECT_TRUE(PixelIs(*target_, {320, 200}, kBlack));    // the yellow band is cut off below the view
  EXPECT_TRUE(PixelIs(*target_, {320, 100}, kBlack));
  // The label drew light pixels inside the button.
  int light = 0;
  for (int y = 870; y < 930; y += 2)
    for (int x = 60; x < 260; x += 2) {
      const Color32 p = target_->PixelAtScreen(static_cast<float>(x), static_cast<float>(y));
      if (p.g > 200 && p.b > 200) ++light;
    }
  EXPECT_GT(light, 20);

  // Scrolled half-way the yellow band fills the view; pressing the button tints it.
  scroll.SetVerticalNormalizedPosition(0.5f);
  Frame([] { Input::PointerDown(0, {50, 860}); });
  EXPECT_TRUE(PixelIs(*target_, {320, 400}, kYellow));
  EXPECT_TRUE(PixelIs(*target_, {320, 200}, kBlack));
  EXPECT_TRUE(PixelIs(*target_, {50, 860}, {199, 0, 0, 255}, 4));
  Frame([] { Input::PointerUp(0, {50, 860}); });
  EXPECT_TRUE(PixelIs(*target_, {50, 860}, kRed));
  (void)play;
}

TEST_F(UiDrawTest, FilledImagesAndTransitionWipesShowTheirPart) {
  Canvas& canvas = MakeCanvas();
  UIImage& radial = Tinted(Box(canvas, "cooldown", {160, 568}, {200, 200}), {1, 0, 0, 1});
  radial.SetType(UIImage::Type::Filled);
  radial.SetFillMethod(UIImage::FillMethod::Radial360);
  radial.SetFillOrigin(0);  // from the bottom, clockwise: the first quarter is the lower-left
  radial.SetFillAmount(0.25f);

  UIImage& bar = Tinted(Box(canvas, "bar", {480, 568}, {200, 40}), {0, 0, 1, 1});
  bar.SetType(UIImage::Type::Filled);
  bar.SetFillMethod(UIImage::FillMethod::Horizontal);
  bar.SetFillAmount(0.5f);

  UIImage& page = Tinted(Box(canvas, "page", {320, 200}, {400, 100}), {1, 1, 0, 1});
  auto& wipe = page.gameObject().AddComponent<UITransitionEffect>();
  wipe.SetMode(UITransitionEffect::Mode::WipeLeftToRight);
  wipe.SetEffectFactor(0.25f);

  Frame();
  EXPECT_TRUE(PixelIs(*target_, {110, 518}, kRed));    // lower-left quarter
  EXPECT_TRUE(PixelIs(*target_, {210, 618}, kBlack));  // upper-right is not filled yet
  EXPECT_TRUE(PixelIs(*target_, {210, 518}, kBlack));
  EXPECT_TRUE(PixelIs(*target_, {420, 568}, kBlue));   // left half of the bar
  EXPECT_TRUE(PixelIs(*target_, {540, 568}, kBlack));
  EXPECT_TRUE(PixelIs(*target_, {150, 200}, kYellow));  // first quarter of the page (x 120..220)
  EXPECT_TRUE(PixelIs(*target_, {300, 200}, kBlack));

  radial.SetFillAmount(0.75f);
  wipe.SetMode(UITransitionEffect::Mode::Fade);
  wipe.SetEffectFactor(0.5f);
  Frame();
  EXPECT_TRUE(PixelIs(*target_, {110, 618}, kRed));   // upper-left now
  EXPECT_TRUE(PixelIs(*target_, {210, 618}, kRed));   // upper-right now
  EXPECT_TRUE(PixelIs(*target_, {210, 518}, kBlack));  // lower-right still empty
  EXPECT_TRUE(PixelIs(*target_, {300, 200}, {128, 128, 0, 255}, 6));
}

// A space between two pieces of a rich text (a coloured number, then plain words) keeps its width
// with the renderer's fonts, as it does inside one piece: "+3 Dodge" is as wide as "+3 Dodge" in one
// colour, not "+3Dodge".
TEST_F(UiDrawTest, SpacesBetweenColouredPiecesKeepTheirWidth) {
  Canvas& canvas = MakeCanvas("menu", 0);
  auto& rt = RectTransform::Create("stat", &canvas.transform());
  rt.SetSizeDelta({600.f, 60.f});
  Text& text = rt.gameObject().AddComponent<Text>();
  text.SetFontSize(24);
  struct Case {
    const char* rich;
    const char* plain;
  };
  const Case cases[] = {
      {"<color=#28D121>+3</color> Dodge while moving", "+3 Dodge while moving"},
      {"<color=#28D121>+3</color> <color=#FF0000>Dodge</color> while moving", "+3 Dodge while moving"},
      {"pierce <color=#28D121>2</color> enemies, <color=#FF0000>-20%</color>", "pierce 2 enemies, -20%"},
      {"Dodge <color=#28D121>+3</color>", "Dodge +3"},
  };
  for (const Case& c : cases) {
    text.SetText(c.plain);
    const float plain = text.layout().size.x;
    text.SetText(c.rich);
    const TextLayoutResult& rich = text.layout();
    ASSERT_EQ(rich.lines.size(), 1u) << c.rich;
    EXPECT_NEAR(rich.size.x, plain, 2.f) << c.rich;
    for (size_t i = 1; i < rich.runs.size(); ++i)
      EXPECT_GE(rich.runs[i].x, rich.runs[i - 1].x + rich.runs[i - 1].width - 0.01f) << c.rich << ": runs overlap";
  }
}
