#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

struct SpanWant {
  std::string text;
  bool bold = false;
  float size = 14.f;
  const char* color = nullptr;  // "RRGGBBAA" of a tagged colour, null when untagged
};

struct ParseCase {
  const char* source;
  std::vector<SpanWant> spans;
  bool richText = true;
};

std::string Hex(const Color& c) {
  char buf[9];
  auto b = [](float v) { return static_cast<unsigned>(v * 255.f + 0.5f); };
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

}  // namespace

TEST(RichTextTest, ParsesTheTagSetAndLeavesEverythingElseAsText) {
  const ParseCase cases[] = {
      {"plain", {{"plain"}}},
      {"<b>bold</b> rest", {{"bold", true}, {" rest"}}},
      {"<color=#FF0000>red</color>!", {{"red", false, 14, "FF0000FF"}, {"!"}}},
      {"<color=#00ff0080>half</color>", {{"half", false, 14, "00FF0080"}}},
      {"<color=yellow>y</color><color=lightblue>b</color>", {{"y", false, 14, "FFFF00FF"}, {"b", false, 14, "ADD8E6FF"}}},
      {"<color=\"#0000FF\">q</color>", {{"q", false, 14, "0000FFFF"}}},
      {"<size=30>big</size>small", {{"big", false, 30}, {"small"}}},
      {"<b><color=red>a</color>b</b>c", {{"a", true, 14, "FF0000FF"}, {"b", true}, {"c"}}},
      {"<size=20><size=40>x</size>y</size>", {{"x", false, 40}, {"y", false, 20}}},
      {"<b><i>x</b>y</i>", {{"x", true}, {"y"}}},  // closed out of order: each tag ends where it closes
      {"<b>open to the end", {{"open to the end", true}}},
      {"<u>x</u>", {{"<u>x</u>"}}},                          // not in the tag set
      {"<color=#12>x</color>", {{"<color=#12>x</color>"}}},  // malformed value; the close has no open tag
      {"<color=nosuch>x", {{"<color=nosuch>x"}}},
      {"<size=0>x</size>", {{"<size=0>x</size>"}}},
      {"a</b>", {{"a</b>"}}},
      {"a < b <b>c</b>", {{"a < b "}, {"c", true}}},
      {"x<", {{"x<"}}},
      {"<>", {{"<>"}}},
      {"<b>x</b>", {{"<b>x</b>"}}, false},  // rich text off: tags are text
      {"", {}},
  };
  RichStyle base;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ParsedText p;
    RichText::Parse(c.source, c.richText, base, p);
    ASSERT_EQ(p.spans.size(), c.spans.size());
    std::string all;
    for (size_t i = 0; i < c.spans.size(); ++i) {
      SCOPED_TRACE(i);
      const RichSpan& s = p.spans[i];
      EXPECT_EQ(p.text.substr(s.begin, s.end - s.begin), c.spans[i].text);
      EXPECT_EQ(s.style.bold, c.spans[i].bold);
      EXPECT_EQ(s.style.size, c.spans[i].size);
      EXPECT_EQ(s.style.hasColor, c.spans[i].color != nullptr);
      if (c.spans[i].color) {
        EXPECT_EQ(Hex(s.style.color), c.spans[i].color);
      }
      all += c.spans[i].text;
    }
    EXPECT_EQ(p.text, all);
  }
  EXPECT_EQ(RichText::StripTags("<color=#ffcc00>3</color> <b>gold</b>"), "3 gold");
}

namespace {

struct LayoutCase {
  const char* source;
  float wrap;
  std::vector<std::string> lines;
  std::vector<float> widths;
};

std::vector<std::string> LineTexts(const ParsedText& p, const TextLayoutResult& r) {
  std::vector<std::string> out;
  for (const TextLine& l : r.lines) {
    std::string s;
    for (uint32_t k = 0; k < l.runCount; ++k) {
      const TextRun& run = r.runs[l.firstRun + k];
      s += p.text.substr(run.begin, run.end - run.begin);
    }
    out.push_back(s);
  }
  return out;
}

}  // namespace

TEST(RichTextTest, LinesBreakAtNewlinesSpacesAndBetweenCjkCharacters) {
  // Fixed-width stand-in: at size 14 every character is 7 px wide and 14 px high.
  const LayoutCase cases[] = {
      {"hello world", 0.f, {"hello world"}, {77}},
      {"hello world", 50.f, {"hello", "world"}, {35, 35}},
      {"hello world", 77.f, {"hello world"}, {77}},
      {"aa   bb", 30.f, {"aa", "bb"}, {14, 14}},  // spaces at the break are dropped
      {"abcdefghij", 30.f, {"abcd", "efgh", "ij"}, {28, 28, 14}},
      {"a\n\nb", 0.f, {"a", "", "b"}, {7, 0, 7}},
      {"a\r\nb\n", 0.f, {"a", "b", ""}, {7, 7, 0}},
      {"你好世界", 15.f, {"你好", "世界"}, {14, 14}},
      {"ab你好", 21.f, {"ab你", "好"}, {21, 7}},
      {"<b>ab</b>cd ef", 30.f, {"abcd", "ef"}, {28, 14}},  // a word across styles stays whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ParsedText p;
    RichText::Parse(c.source, true, RichStyle{}, p);
    TextLayoutResult r;
    TextLayout::Build(p, c.wrap, 1.f, 1.f, &uitest::FixedWidthMeasure, r);
    EXPECT_EQ(LineTexts(p, r), c.lines);
    ASSERT_EQ(r.lines.size(), c.widths.size());
    for (size_t i = 0; i < c.widths.size(); ++i) {
      EXPECT_NEAR(r.lines[i].width, c.widths[i], 1e-4f);
      EXPECT_NEAR(r.lines[i].y, 14.f * static_cast<float>(i), 1e-4f);
    }
  }
}

TEST(RichTextTest, MixedSizesShareALineAndSpacingScalesLines) {
  ParsedText p;
  RichText::Parse("<size=28>A</size>b\nc", true, RichStyle{}, p);
  TextLayoutResult r;
  TextLayout::Build(p, 0.f, 1.5f, 1.f, &uitest::FixedWidthMeasure, r);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0].height, 28.f);
  ASSERT_EQ(r.lines[0].runCount, 2u);
  EXPECT_EQ(r.runs[0].width, 14.f);
  EXPECT_EQ(r.runs[1].x, 14.f);
  EXPECT_EQ(r.lines[1].y, 42.f);       // 28 x 1.5
  EXPECT_EQ(r.size.y, 42.f + 14.f);    // the last line counts its own height
  // A scale multiplies every size (best fit).
  TextLayout::Build(p, 0.f, 1.f, 0.5f, &uitest::FixedWidthMeasure, r);
  EXPECT_EQ(r.lines[0].height, 14.f);
  EXPECT_EQ(r.size.x, 7.f + 3.5f);
}

using uitest::UiTest;

TEST_F(UiTest, TextBestFitTruncationAndPreferredSize) {
  Canvas& canvas = MakeCanvas();
  auto& rt = RectTransform::Create("label", &canvas.transform());
  rt.SetSizeDelta({100, 30});
  Text& t = rt.gameObject().AddComponent<Text>();
  t.SetText("one two three four");  // 18 characters
  EXPECT_EQ(t.preferredWidth(), 0.f);  // computed by the layout pass
  t.CalculateLayoutInputHorizontal();
  EXPECT_EQ(t.preferredWidth(), 18 * 7.f);
  t.CalculateLayoutInputVertical();
  EXPECT_EQ(t.preferredHeight(), 28.f);  // "one two three" (91 px) / "four"
  EXPECT_EQ(t.layout().lines.size(), 2u);

  // Truncation keeps whole lines only.
  rt.SetSizeDelta({100, 20});
  EXPECT_EQ(t.layout().lines.size(), 2u);
  EXPECT_EQ(t.shownLineCount(), 1u);
  t.SetVerticalOverflow(Text::VerticalOverflow::Overflow);
  EXPECT_EQ(t.shownLineCount(), 2u);
  t.SetVerticalOverflow(Text::VerticalOverflow::Truncate);
  Vec2 o0 = t.LineOrigin(0);
  EXPECT_EQ(o0, (Vec2{-50.f, 10.f}));

  // Best fit: the largest size from 6 to 30 that fits 100 x 20 on wrapped lines.
  t.SetResizeTextRange(6, 30);
  t.SetResizeTextForBestFit(true);
  // At size s a character is s/2 wide and a line s high: one line of 18 characters fits when
  // 9s <= 100 and s <= 20, so s = 11.
  EXPECT_EQ(t.shownFontSize(), 11.f);
  t.SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
  EXPECT_EQ(t.shownFontSize(), 11.f);
  t.SetText("one two three four five six seven");  // 33 characters: 16.5s <= 100 gives 6
  EXPECT_EQ(t.shownFontSize(), 6.f);
  t.SetText("x");
  EXPECT_EQ(t.shownFontSize(), 20.f);  // the height limits it

  // Centred alignment puts the block in the middle of the rectangle.
  t.SetResizeTextForBestFit(false);
  t.SetAlignment(TextAnchor::MiddleCenter);
  EXPECT_EQ(t.LineOrigin(0), (Vec2{-3.5f, 7.f}));
}
