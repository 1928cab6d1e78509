/*
 * Draws sprites, text, shapes and overlays into an offscreen target and checks the result by
 * reading pixels back. A drawing test calls StartDrawing, sets up its sprites and overlays, runs
 * Frame and then looks at pixels or at the statistics of the last frame. Tests of loading, copying
 * and measuring need no frame and check the returned values alone. World and reference screen
 * points have y up, while rows of a captured image run down, so the tests turn a height y into row
 * 1136 - y.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

#include <SDL_ttf.h>

using namespace engine;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::kYellow;
using rendertest::Near;
using rendertest::RenderTest;

namespace {
// Pixels in a target rectangle that differ clearly from `background`.
int CountInk(const Image& img, int x0, int y0, int x1, int y1, Color32 background) {
  // Both ranges are half open: x1 and y1 are not counted, so neighbouring rectangles can share an
  // edge without counting a pixel twice.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!rendertest::NearTol(img.At(x, y), background, 40)) ++n;
  return n;
}
}  // namespace

TEST_F(RenderTest, SpriteFromAtlasLandsWhereTheCameraPutsIt) {
  StartDrawing();
  ASSERT_NE(SpriteLibrary::LoadAtlas("Sprites/test/shapes"), nullptr);
  AddSprite("split", {100, 200});
  Frame();
  // 32 x 32 world units centred on (100, 200): green on the left half, blue on the right.
  EXPECT_PRED2(Near, PixelAtWorld({92, 200}), kGreen);
  EXPECT_PRED2(Near, PixelAtWorld({108, 200}), kBlue);
  EXPECT_PRED2(Near, PixelAtWorld({100, 230}), Color32(0, 0, 0, 255));  // above it: background
  EXPECT_PRED2(Near, PixelAtWorld({0, 0}), Color32(0, 0, 0, 255));
  // The camera moves: the sprite moves the other way on screen.
  camera_->transform().SetPosition({100, 200});
  // With the camera on the sprite, its centre falls on the middle of the 640 x 1136 screen, (320,
  // 568), and the two halves lie on either side of it.
  Frame();
  EXPECT_PRED2(Near, target_->PixelAtScreen(320 - 8, 568), kGreen);
  EXPECT_PRED2(Near, target_->PixelAtScreen(320 + 8, 568), kBlue);
  // Two frames were drawn but one sprite is counted: the statistics cover the last frame, not a
  // running total.
  EXPECT_EQ(target_->renderer().lastFrameStats().sprites, 1u);
}

TEST_F(RenderTest, FlipScaleRotationPivotAndColourShapeTheSprite) {
  StartDrawing();
  SpriteLibrary::LoadAtlas("Sprites/test/shapes");
  auto& flipped = AddSprite("split", {-200, 0});
  flipped.SetFlipX(true);
  auto& mirrored = AddSprite("split", {0, 0});
  mirrored.transform().SetLocalScale({-2.f, 2.f});  // mirrored by scale, 64 x 64
  auto& turned = AddSprite("split", {200, 0});
  turned.transform().SetRotation(90.f);  // counter-clockwise: the left half goes to the bottom
  auto& tinted = AddSprite("red", {0, 300});
  tinted.SetColor({1.f, 1.f, 1.f, 0.5f});  // half-transparent red over black
  Frame();
  EXPECT_PRED2(Near, PixelAtWorld({-208, 0}), kBlue);
  EXPECT_PRED2(Near, PixelAtWorld({-192, 0}), kGreen);
  // 28 from the centre lies inside the doubled half-width of 32 but outside the plain 16, so these
  // two points check the scale as well as the mirroring.
  EXPECT_PRED2(Near, PixelAtWorld({-28, 0}), kBlue);
  EXPECT_PRED2(Near, PixelAtWorld({28, 0}), kGreen);
  // A quarter turn counter-clockwise takes (-8, 0), on the green half, to (0, -8), and (8, 0), on
  // the blue half, to (0, 8).
  EXPECT_PRED2(Near, PixelAtWorld({200, -8}), kGreen);
  EXPECT_PRED2(Near, PixelAtWorld({200, 8}), kBlue);
  // Half of 255 is 127.5, so the blended red may round either way; the tolerance of 3 allows for
  // that.
  EXPECT_PRED3(rendertest::NearTol, PixelAtWorld({0, 300}), Color32(128, 0, 0, 255), 3);
}

TEST_F(RenderTest, PivotPlacesTheSpriteAroundItsPosition) {
  StartDrawing();
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before LoadAtlas reads it.
  std::ofstream(root_ / "Sprites" / "test" / "pivots.json") << R"({ "image": "shapes.png", "sprites": {
    "corner": { "x": 0, "y": 0, "w": 32, "h": 32, "pivotX": 0, "pivotY": 0 },
    "big":    { "x": 0, "y": 0, "w": 32, "h": 32, "pixelsPerUnit": 0.5 } } })";
  ASSERT_NE(SpriteLibrary::LoadAtlas("Sprites/test/pivots"), nullptr);
  AddSprite("corner", {0, 0});
  AddSprite("big", {-200, -200});
  Frame();
  EXPECT_PRED2(Near, PixelAtWorld({16, 16}), kRed);     // pivot at the bottom-left: the sprite is above-right
  EXPECT_PRED2(Near, PixelAtWorld({-16, -16}), Color32(0, 0, 0, 255));
  // 32 px / 0.5 gives 64 units, so the sprite reaches 32 to each side of its centre: 28 is inside
  // and 36 outside. At one pixel per unit it would end at 16.
  EXPECT_PRED2(Near, PixelAtWorld({-200 + 28, -200}), kRed);  // 0.5 px per unit: 64 x 64 units
  EXPECT_PRED2(Near, PixelAtWorld({-200 + 36, -200}), Color32(0, 0, 0, 255));
}

TEST_F(RenderTest, MaterialOutlineAndHitFlash) {
  StartDrawing();
  SpriteLibrary::LoadAtlas("Sprites/test/shapes");
  auto shared = std::make_shared<Material>("flash");
  auto& a = AddSprite("dot", {-100, 0});
  // Both renderers start from the same material, so a change written through to it would show on
  // both dots.
  a.SetSharedMaterial(shared);
  auto& b = AddSprite("dot", {100, 0});
  b.SetSharedMaterial(shared);
  // Own copies: changing one renderer's material leaves the other as it was.
  a.material().SetFloat("_OutlineWidth", 3.f);
  a.material().SetColor("_OutlineColor", Color::Red());
  b.material().SetFloat("_HitFlash", 1.f);
  Frame();
  // The dot's opaque square is 16 x 16; the outline is a ring of 3 around it.
  EXPECT_PRED2(Near, PixelAtWorld({-100, 0}), kYellow);
  // The opaque square ends 8 from the centre and the ring covers 8 to 11, so 9.5 is well inside
  // the ring and 13 is past it.
  EXPECT_PRED2(Near, PixelAtWorld({-100 + 9.5f, 0}), kRed);
  EXPECT_PRED2(Near, PixelAtWorld({-100 + 13, 0}), Color32(0, 0, 0, 255));
  EXPECT_PRED2(Near, PixelAtWorld({100, 0}), Color32(255, 255, 255, 255));   // flashed white
  EXPECT_PRED2(Near, PixelAtWorld({100 + 10, 0}), Color32(0, 0, 0, 255));    // flash keeps the shape
  // The shared material never got the outline value: material() handed out a copy belonging to the
  // renderer.
  EXPECT_FALSE(shared->HasFloat(Material::OutlineWidth()));
  b.material().SetFloat("_HitFlash", 0.f);
  Frame();
  EXPECT_PRED2(Near, PixelAtWorld({100, 0}), kYellow);
}

TEST_F(RenderTest, CopiedRendererKeepsItsLookButNotTheOriginalsOwnMaterial) {
  SpriteLibrary::LoadAtlas("Sprites/test/shapes");
  auto& original = AddSprite("red", {0, 0});
  original.SetSortingLayer("Effects");
  original.SetSortingOrder(4);
  original.SetFlipX(true);
  // Set before copying, so the copy must take over the value from the original's own material.
  // 0.25 is exact in binary, which lets the checks below compare with ==.
  original.material().SetFloat("_HitFlash", 0.25f);
  auto* copy = Instantiate(original.gameObject()).GetComponent<SpriteRenderer>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->sprite(), original.sprite());
  EXPECT_EQ(copy->sortingLayerName(), "Effects");
  EXPECT_EQ(copy->sortingOrder(), 4);
  EXPECT_TRUE(copy->flipX());
  EXPECT_EQ(copy->material().GetFloat("_HitFlash"), 0.25f);
  // Writing to the copy afterwards must not reach the original, so the two hold separate materials
  // with equal starting values.
  copy->material().SetFloat("_HitFlash", 1.f);
  EXPECT_EQ(original.material().GetFloat("_HitFlash"), 0.25f);
}

TEST_F(RenderTest, MissingSpriteDrawsItsPlaceholderAndWarnsOnce) {
  StartDrawing();
  // The counter is shared by the whole process, so only the difference from this starting value
  // counts.
  const auto warnsBefore = log::counters().warn.load();
  auto& r = AddSprite("Icons/no_such_sword", {0, 0});
  auto again = SpriteLibrary::Get("Icons/no_such_sword");
  EXPECT_EQ(again, r.sprite());  // one placeholder per name
  EXPECT_TRUE(r.sprite()->missing());
  Frame();
  Frame();
  // Two lookups and two drawn frames add up to one warning, so a missing sprite does not fill the
  // log frame after frame.
  EXPECT_EQ(log::counters().warn.load() - warnsBefore, 1u);
  const Color32 expected = rendertest::Bytes(Sprite::ColorForName("Icons/no_such_sword"));
  EXPECT_PRED3(rendertest::NearTol, PixelAtWorld({0, 0}), expected, 3);
  EXPECT_PRED2(Near, PixelAtWorld({0, 40}), Color32(0, 0, 0, 255));  // 64 x 64 box
  EXPECT_EQ(target_->renderer().lastFrameStats().placeholders, 1u);
  // Another name, another colour; a set size wins over the default.
  auto& other = AddSprite("Icons/no_such_shield", {200, 0});
  // 100 x 20 reaches 50 sideways and 10 up. The points below tell it from the default 64 x 64 box:
  // 45 to the right is inside only the wide one, 15 up only the default.
  other.SetPlaceholderSize({100, 20});
  Frame();
  EXPECT_FALSE(rendertest::NearTol(PixelAtWorld({200, 0}), expected, 10));
  EXPECT_FALSE(rendertest::NearTol(PixelAtWorld({245, 0}), Color32(0, 0, 0, 255), 10));
  EXPECT_PRED2(Near, PixelAtWorld({200, 15}), Color32(0, 0, 0, 255));
}

TEST_F(RenderTest, AtlasWithoutImageOrWithBadRegionsStillGivesSprites) {
  std::ofstream(root_ / "Sprites" / "test" / "noimage.json") << R"({ "image": "missing.png", "sprites": {
    "ghost": { "x": 0, "y": 0, "w": 40, "h": 20 } } })";
  std::ofstream(root_ / "Sprites" / "test" / "bad.json") << R"({ "image": "shapes.png", "sprites": {
    "outside": { "x": 80, "y": 0, "w": 32, "h": 32 }, "nosize": { "x": 0, "y": 0 }, "fine": { "x": 0, "y": 0, "w": 8, "h": 8 } } })";
  std::ofstream(root_ / "Sprites" / "test" / "broken.json") << "{ not json";
  auto noImage = SpriteLibrary::LoadAtlas("Sprites/test/noimage");
  ASSERT_NE(noImage, nullptr);
  // The image is missing but the description can be read, so the sprite exists as a placeholder
  // and keeps the 40 x 20 given there.
  EXPECT_TRUE(SpriteLibrary::Find("ghost")->missing());
  EXPECT_EQ(SpriteLibrary::Find("ghost")->size(), Vec2(40, 20));
  auto bad = SpriteLibrary::LoadAtlas("Sprites/test/bad");
  ASSERT_NE(bad, nullptr);
  // Regions fail one by one: one that does not fit the image becomes a placeholder, one without a
  // size gives no sprite, and neither spoils "fine" next to them.
  EXPECT_TRUE(bad->Find("outside")->missing());
  EXPECT_EQ(bad->Find("nosize"), nullptr);
  EXPECT_FALSE(bad->Find("fine")->missing());
  // A description that cannot be read or found gives no atlas at all, unlike one whose image alone
  // is missing.
  EXPECT_EQ(SpriteLibrary::LoadAtlas("Sprites/test/broken"), nullptr);
  EXPECT_EQ(SpriteLibrary::LoadAtlas("Sprites/test/absent"), nullptr);
  EXPECT_EQ(SpriteLibrary::LoadAtlas("../outside"), nullptr);
}

TEST_F(RenderTest, LooseImageFileIsASpriteByItsPath) {
  Image img(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) img.Set(x, y, kBlue);
  // The folder has to exist before the image is saved into it.
  std::filesystem::create_directories(root_ / "Sprites" / "Icons");
  ASSERT_TRUE(img.SavePng((root_ / "Sprites" / "Icons" / "gem.png").string()));
  auto s = SpriteLibrary::Get("Sprites/Icons/gem");
  ASSERT_FALSE(s->missing());
  EXPECT_EQ(s->size(), Vec2(4, 2));
  // Asking again returns the same sprite object, not a second one loaded from the file.
  EXPECT_EQ(SpriteLibrary::Get("Sprites/Icons/gem"), s);
}

TEST_F(RenderTest, TextIsDrawnInLatinAndChinese) {
  StartDrawing();
  int inkLatin = 0, inkCjk = 0;
  // The trailing space is measured too, so this width is where the Chinese part starts; the two
  // ink counts below split the line there.
  const Vec2 latin = Renderer::MeasureText("Wave ", 40.f);
  RenderSystem::AddOverlay([&](Renderer& r) {
    TextStyle style;
    style.size = 40.f;
    style.color = Color::White();
    r.DrawText("Wave 波次", Vec2{100.f, 900.f}, style);
  });
  Frame();
  auto img = target_->renderer().CaptureFrame();
  ASSERT_TRUE(img);
  const Color32 bg{0, 0, 0, 255};
  // The anchor is 900 up from the bottom, which is row 1136 - 900 = 236 of the image.
  const int top = 1136 - 900;
  inkLatin = CountInk(*img, 100, top, 100 + static_cast<int>(latin.x), top + 50, bg);
  // Two characters at size 40 take about 80 pixels, so a window 90 wide holds them both.
  inkCjk = CountInk(*img, 100 + static_cast<int>(latin.x), top, 100 + static_cast<int>(latin.x) + 90, top + 50, bg);
  EXPECT_GT(inkLatin, 100);
  EXPECT_GT(inkCjk, 100);
  EXPECT_EQ(CountInk(*img, 0, 0, 640, top - 2, bg), 0);  // nothing above the anchor (top-aligned)
  // One DrawText call counts as one text, even with two scripts in it.
  EXPECT_EQ(target_->renderer().lastFrameStats().texts, 1u);
}

TEST_F(RenderTest, TextMeasureWrapsAtWordsAndBetweenChineseCharacters) {
  const Vec2 one = Renderer::MeasureText("Hello", 24.f);
  const Vec2 two = Renderer::MeasureText("Hello Hello", 24.f);
  EXPECT_GT(one.x, 24.f);
  // The 1.8 leaves slack for rounding and spacing; two words and a space should come to more than
  // twice one word.
  EXPECT_GT(two.x, one.x * 1.8f);
  EXPECT_NEAR(two.y, one.y, 0.01f);
  EXPECT_GT(Renderer::MeasureText("Hello", 24.f, true).x, one.x);  // bold is wider
  EXPECT_GT(Renderer::MeasureText("Hello", 48.f).y, one.y * 1.8f);
  // Wrapped to the width of one word: two lines, each no wider than the box.
  const Vec2 wrapped = Renderer::MeasureText("Hello Hello", 24.f, false, one.x + 2.f);
  EXPECT_LE(wrapped.x, one.x + 2.f);
  EXPECT_GT(wrapped.y, one.y * 1.8f);
  // Chinese has no spaces: it breaks between characters.
  const Vec2 cjk = Renderer::MeasureText("开始游戏开始游戏", 24.f);
  // Eight characters at half their full width, plus one unit of slack, leave room for four on a
  // line, so two lines come out.
  const Vec2 cjkWrapped = Renderer::MeasureText("开始游戏开始游戏", 24.f, false, cjk.x / 2.f + 1.f);
  EXPECT_LE(cjkWrapped.x, cjk.x / 2.f + 1.f);
  EXPECT_GT(cjkWrapped.y, one.y * 1.8f);
  // A word longer than the line is cut, never lost or overflowing much.
  const Vec2 cut = Renderer::MeasureText("Supercalifragilistic", 24.f, false, 60.f);
  EXPECT_LE(cut.x, 60.f);
  // More than 2.5 line heights means at least three lines, so the word was cut more than once.
  EXPECT_GT(cut.y, one.y * 2.5f);
  // Explicit line breaks count.
  EXPECT_GT(Renderer::MeasureText("a\nb", 24.f).y, one.y * 1.8f);
  EXPECT_EQ(Renderer::MeasureText("", 24.f).x, 0.f);
}

TEST_F(RenderTest, NumbersMeasureAsTheFontShapesThem) {
  // Counters are measured from the font's glyph advances: the widths match the shaped text's.
  if (!TextCache::instance().fontAvailable()) GTEST_SKIP() << "no font";
  // Opens the same font file at the size measured below, so the library's own shaping serves as
  // the reference.
  TTF_Font* font = TTF_OpenFontIndex(TextCache::FontPath().c_str(), 24, 0);
  if (!font) GTEST_SKIP() << "no font to shape with";
  for (const char* text : {"0", "1234567890", "38/46", "12.5%", "+7", "(3)", "1:05"}) {
    SCOPED_TRACE(text);
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(font, text, &w, &h), 0);
    // The library reports whole pixels while MeasureText returns a float, so they may differ by up
    // to one.
    EXPECT_NEAR(Renderer::MeasureText(text, 24.f).x, static_cast<float>(w), 1.f);
  }
  // A number inside other text is shaped with it.
  EXPECT_GT(Renderer::MeasureText("Wave 12", 24.f).x, Renderer::MeasureText("12", 24.f).x);
  TTF_CloseFont(font);
}

TEST_F(RenderTest, TextInABoxIsAlignedAndClipped) {
  StartDrawing();
  const Rect box{100.f, 500.f, 400.f, 100.f};
  RenderSystem::AddOverlay([&](Renderer& r) {
    TextStyle style;
    style.size = 30.f;
    style.align = TextAlign::Right;
    style.vAlign = TextVAlign::Middle;
    r.DrawText("888", box, style);
    // Set after the first text and before the second, so it cuts only the second. That one is
    // centred on x = 320, the clip's right edge, and so has ink on both sides to cut.
    r.PushClipRect({0.f, 0.f, 320.f, 1136.f});
    style.align = TextAlign::Center;
    style.vAlign = TextVAlign::Top;
    r.DrawText("888888888888", Rect{0.f, 200.f, 640.f, 100.f}, style);
    r.PopClipRect();
  });
  Frame();
  auto img = target_->renderer().CaptureFrame();
  ASSERT_TRUE(img);
  const Color32 bg{0, 0, 0, 255};
  // The box spans y 500 to 600, and its upper edge at 600 is row 536 of the image.
  const int boxTop = 1136 - 600;
  EXPECT_GT(CountInk(*img, 400, boxTop, 500, boxTop + 100, bg), 50);  // right part of the box
  EXPECT_EQ(CountInk(*img, 100, boxTop, 350, boxTop + 100, bg), 0);   // left part empty
  const int top2 = 1136 - 300;
  EXPECT_GT(CountInk(*img, 200, top2, 320, top2 + 100, bg), 50);
  // Starts at 321, not 320, leaving out the column right at the clip edge.
  EXPECT_EQ(CountInk(*img, 321, top2, 640, top2 + 100, bg), 0);  // clipped away
}

TEST_F(RenderTest, ShapesClipsAndLetterboxBars) {
  StartDrawing(1136, 1136);  // a square target: bars left and right of the portrait screen
  RenderSystem::AddOverlay([](Renderer& r) {
    r.FillRect({0, 0, 640, 1136}, Color::Blue());
    r.FillCircle({320, 568}, 50, Color::Red());
    r.PushClipRect({0, 0, 100, 100});
    r.PushClipRect({50, 50, 200, 200});  // intersected: 50..100
    // Asks for the whole screen, so only the clips limit it. (75, 75) lies in both and turns
    // green; (25, 25) lies only in the first and (150, 150) only in the second, so they stay blue.
    r.FillRect({0, 0, 640, 1136}, Color::Green());
    r.PopClipRect();
    r.PopClipRect();
    r.PopClipRect();  // unmatched: warned, harmless
  });
  Frame();
  // 1136 x 1136: scale 1, the reference screen spans x 248..888.
  EXPECT_PRED2(Near, target_->PixelAt(100, 500), Color32(0, 0, 0, 255));
  EXPECT_PRED2(Near, target_->PixelAt(1000, 500), Color32(0, 0, 0, 255));
  EXPECT_PRED2(Near, target_->PixelAtScreen(10, 1000), kBlue);
  EXPECT_PRED2(Near, target_->PixelAtScreen(320, 568), kRed);
  // 630 - 568 = 62, outside the circle's radius of 50.
  EXPECT_PRED2(Near, target_->PixelAtScreen(320, 630), kBlue);
  EXPECT_PRED2(Near, target_->PixelAtScreen(75, 75), kGreen);
  EXPECT_PRED2(Near, target_->PixelAtScreen(25, 25), kBlue);
  EXPECT_PRED2(Near, target_->PixelAtScreen(150, 150), kBlue);
}

TEST_F(RenderTest, OverlaysDrawAfterTheWorldInTheirOrder) {
  StartDrawing();
  SpriteLibrary::LoadAtlas("Sprites/test/shapes");
  AddSprite("red", {0, 0});
  std::vector<int> calls;
  // Declared ahead and captured by reference, because the id is known only once AddOverlay has
  // returned, and the callback needs it later.
  RenderSystem::OverlayId self = 0;
  RenderSystem::AddOverlay([&](Renderer& r) {
    calls.push_back(2);
    r.FillRect({320 - 4, 568 - 4, 8, 8}, Color::Green());
  }, 5);
  // Added second but drawn first, because order -1 comes before 5. The two overlays of order 5 run
  // in the order they were added.
  RenderSystem::AddOverlay([&](Renderer&) { calls.push_back(1); }, -1);
  self = RenderSystem::AddOverlay([&](Renderer&) {
    calls.push_back(3);
    RenderSystem::RemoveOverlay(self);  // removing itself while drawing
  }, 5);
  Frame();
  Frame();
  // The self-removing overlay still finishes its first call and is missing from the second frame;
  // the others go on undisturbed.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_PRED2(Near, target_->PixelAtScreen(320, 568), kGreen);  // the overlay is above the sprite
  EXPECT_PRED2(Near, target_->PixelAtScreen(320 + 10, 568), kRed);
}

TEST_F(RenderTest, HeadlessScreenshotShowsSpriteAndText) {
  StartDrawing();
  SpriteLibrary::LoadAtlas("Sprites/test/shapes");
  AddSprite("split", {0, 0});
  RenderSystem::AddOverlay([](Renderer& r) {
    TextStyle style;
    style.size = 48.f;
    style.color = Color::Yellow();
    style.align = TextAlign::Center;
    r.DrawText("第 1 波", Vec2{320.f, 1000.f}, style);
  });
  const std::string path = (root_ / "shot.png").string();
  // This only records the request; the file is written as the next frame is drawn, so the check
  // for it comes after Frame.
  target_->renderer().RequestScreenshot(path);
  Frame();
  ASSERT_TRUE(std::filesystem::exists(path));
  auto shot = Image::Load(path);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 640);
  ASSERT_EQ(shot->height(), 1136);
  EXPECT_PRED2(Near, shot->At(320 - 8, 568), kGreen);
  EXPECT_PRED2(Near, shot->At(320 + 8, 568), kBlue);
  // Glyph edges blend into the black background, so pixels are counted as yellow by loose limits:
  // strong red and green, little blue.
  int yellowish = 0;
  for (int y = 1136 - 1000; y < 1136 - 1000 + 60; ++y)
    for (int x = 200; x < 440; ++x) {
      const Color32 c = shot->At(x, y);
      if (c.r > 150 && c.g > 150 && c.b < 80) ++yellowish;
    }
  EXPECT_GT(yellowish, 100);
  // Asked once: the next frame writes nothing.
  std::filesystem::remove(path);
  // The file was removed first, so its absence after this frame shows that the request was used
  // up.
  Frame();
  EXPECT_FALSE(std::filesystem::exists(path));
  // An immediate screenshot of what is drawn now; a bad path fails without harm.
  EXPECT_TRUE(target_->renderer().SaveScreenshot(path));
  EXPECT_FALSE(target_->renderer().SaveScreenshot((root_ / "no_dir" / "x.png").string()));
}

TEST_F(RenderTest, NoCameraMeansBackgroundOnlyAndNoRendererMeansNoDrawing) {
  RenderSystem::Install();
  MainLoop::RunFrame(1.0 / 60.0);  // no renderer: nothing happens
  target_ = std::make_unique<OffscreenTarget>(64, 64);
  // This sprite would be drawn as a placeholder if a camera saw it, so the zero count below shows
  // that drawing was skipped, not that there was nothing to draw.
  GameObject::Create("s").AddComponent<SpriteRenderer>(SpriteLibrary::Get("whatever"));
  MainLoop::RunFrame(1.0 / 60.0);
  EXPECT_TRUE(RenderSystem::lastDrawOrder().empty());
  EXPECT_EQ(target_->renderer().lastFrameStats().placeholders, 0u);
}
