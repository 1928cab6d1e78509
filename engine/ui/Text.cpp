/*
 * Lays a string out in its rectangle and draws it run by run, keeping the result of each stage.
 * Source text is parsed into styled spans, the spans are built into lines, and Draw places those
 * lines by alignment. Setters that affect lines or sizes go through Changed, which drops every
 * kept stage; the stages are then rebuilt on demand. Best fit and the preferred sizes share one
 * scratch layout, so its content lasts only until the next build. One measure function serves all
 * texts.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {
// A piece of a laid-out text keeps its trailing spaces, which the renderer's line measure leaves
// out: the next piece (another colour, another word) starts after them.
Vec2 RendererMeasure(std::string_view text, float size, bool bold) {
  Vec2 m = Renderer::MeasureText(text, size, bold);
  size_t spaces = 0;
  while (spaces < text.size() && text[text.size() - 1 - spaces] == ' ') ++spaces;
  if (spaces == 0) return m;
  // The x on either side keeps the space from being trailing and dropped. If "x x" measures 18 and
  // "xx" 12, a space is 6 and two trailing ones add 12.
  const float space = Renderer::MeasureText("x x", size, bold).x - Renderer::MeasureText("xx", size, bold).x;
  m.x += static_cast<float>(spaces) * std::max(space, 0.f);
  // A piece made of spaces alone takes the height of a letter.
  if (spaces == text.size()) m.y = Renderer::MeasureText("x", size, bold).y;
  return m;
}
MeasureFn g_measure = &RendererMeasure;
}  // namespace

// Texts made before a change of the measure keep the sizes they found; tests set it first.
void Text::SetMeasure(MeasureFn fn) { g_measure = fn ? fn : &RendererMeasure; }
MeasureFn Text::measure() { return g_measure; }

// Copies the settings only; the copy parses and lays itself out when first asked.
Text::Text(const Text& other)
    : Graphic(other),
      text_(other.text_),
      fontSize_(other.fontSize_),
      bold_(other.bold_),
      alignment_(other.alignment_),
      hOverflow_(other.hOverflow_),
      vOverflow_(other.vOverflow_),
      lineSpacing_(other.lineSpacing_),
      richText_(other.richText_),
      bestFit_(other.bestFit_),
      minSize_(other.minSize_),
      maxSize_(other.maxSize_) {}

// Every stage depends on the text or a setting, so all are dropped together, and the parents'
// layout is told that the preferred size may differ.
void Text::Changed() {
  parsedValid_ = false;
  layoutValid_ = false;
  preferredWidthValid_ = false;
  preferredHeightWidth_ = -1.f;
  LayoutRebuilder::MarkDirtyFor(rectTransform());
}

void Text::SetText(std::string_view t) {
  if (t == text_) return;
  text_.assign(t);
  Changed();
}

void Text::SetFontSize(float s) {
  // Sizes below 1 are raised to 1, which also matters because the font size is a divisor in
  // EnsureLayout and Draw.
  s = std::max(1.f, s);
  if (s == fontSize_) return;
  fontSize_ = s;
  Changed();
}

void Text::SetBold(bool b) {
  if (b == bold_) return;
  bold_ = b;
  Changed();
}

void Text::SetAlignment(TextAnchor a) {
  alignment_ = a;  // placement only; the lines stay
}

void Text::SetHorizontalOverflow(HorizontalOverflow o) {
  if (o == hOverflow_) return;
  hOverflow_ = o;
  Changed();
}

void Text::SetVerticalOverflow(VerticalOverflow o) {
  if (o == vOverflow_) return;
  vOverflow_ = o;
  Changed();
}

void Text::SetLineSpacing(float s) {
  if (s == lineSpacing_) return;
  lineSpacing_ = s;
  Changed();
}

void Text::SetSupportRichText(bool v) {
  if (v == richText_) return;
  richText_ = v;
  Changed();
}

void Text::SetResizeTextForBestFit(bool v) {
  if (v == bestFit_) return;
  bestFit_ = v;
  Changed();
}

void Text::SetResizeTextRange(float minSize, float maxSize) {
  minSize_ = std::max(1.f, minSize);
  // The maximum never falls below the minimum: a range of 20 to 10 becomes 20 to 20.
  maxSize_ = std::max(minSize_, maxSize);
  Changed();
}

void Text::EnsureParsed() {
  if (parsedValid_) return;
  RichStyle base;
  base.size = fontSize_;
  base.bold = bold_;
  RichText::Parse(LayoutSource(), richText_, base, parsed_);
  parsedValid_ = true;
}

const ParsedText& Text::parsed() {
  EnsureParsed();
  return parsed_;
}

bool Text::Fits(const TextLayoutResult& r, Vec2 box) const {
  // The 0.01 of slack keeps rounding from rejecting a text that just fits. When wrapping, height
  // alone decides, since the width already limited the lines.
  if (r.size.y > box.y + 0.01f) return false;
  return hOverflow_ == HorizontalOverflow::Wrap || r.size.x <= box.x + 0.01f;
}

void Text::EnsureLayout() {
  const Rect r = rectTransform().rect();
  const Vec2 box{r.width, r.height};
  // Only the rectangle's size counts; moving it keeps the lines.
  if (layoutValid_ && box == layoutBox_) return;
  EnsureParsed();
  // Zero stands for no wrapping, so an empty rectangle gets a tiny positive width to remain a
  // wrapping one.
  const float wrap = hOverflow_ == HorizontalOverflow::Wrap ? std::max(box.x, 0.0001f) : 0.f;
  float size = fontSize_;
  if (bestFit_) {
    // The largest whole size in range that fits; the smallest when none does.
    int lo = static_cast<int>(std::ceil(minSize_)), hi = static_cast<int>(std::floor(maxSize_));
    size = static_cast<float>(lo);
    // Binary search that relies on larger sizes not fitting once a smaller one fails. From 10 to
    // 40 it tries 25; if that fits, 33; if that does not, 29.
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      // Spans were parsed at the set font size, so a trial is passed as a ratio: 21 against 14 is
      // 1.5, which scales tagged sizes along with the rest.
      TextLayout::Build(parsed_, wrap, lineSpacing_, static_cast<float>(mid) / fontSize_, g_measure, scratch_);
      if (Fits(scratch_, box)) {
        size = static_cast<float>(mid);
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  shownSize_ = size;
  TextLayout::Build(parsed_, wrap, lineSpacing_, size / fontSize_, g_measure, layout_);
  shownLines_ = static_cast<uint32_t>(layout_.lines.size());
  if (vOverflow_ == VerticalOverflow::Truncate) {
    uint32_t keep = 0;
    while (keep < layout_.lines.size() && layout_.lines[keep].y + layout_.lines[keep].height <= box.y + 0.01f) ++keep;
    shownLines_ = keep;
  }
  layoutBox_ = box;
  layoutValid_ = true;
}

const TextLayoutResult& Text::layout() {
  // The reference is to the kept layout, which the next rebuild overwrites.
  EnsureLayout();
  return layout_;
}

uint32_t Text::shownLineCount() {
  EnsureLayout();
  return shownLines_;
}

float Text::shownFontSize() {
  EnsureLayout();
  return shownSize_;
}

Vec2 Text::LineOrigin(size_t line) {
  EnsureLayout();
  const Rect r = rectTransform().rect();
  float blockHeight = 0.f;
  if (shownLines_ > 0) {
    const TextLine& last = layout_.lines[shownLines_ - 1];
    // The block ends at the last shown line, so truncated lines do not shift the alignment.
    blockHeight = last.y + last.height;
  }
  // Local y grows upwards. With a height of 100, a block of 40 and a fraction of 0.5, the top lies
  // 30 below the upper edge.
  const float top = r.yMax() - (r.height - blockHeight) * AnchorFractionFromTop(alignment_);
  // Past the last line, as in an empty layout, the answer is the left edge and the block's top.
  if (line >= layout_.lines.size()) return {r.x, top};
  const TextLine& l = layout_.lines[line];
  return {r.x + (r.width - l.width) * AnchorFractionX(alignment_), top - l.y};
}

void Text::CalculateLayoutInputHorizontal() {
  if (preferredWidthValid_) return;
  EnsureParsed();
  // The preferred width is that of unwrapped lines at the set font size, ignoring best fit.
  TextLayout::Build(parsed_, 0.f, lineSpacing_, 1.f, g_measure, scratch_);
  preferred_.x = scratch_.size.x;
  preferredWidthValid_ = true;
}

void Text::CalculateLayoutInputVertical() {
  const float width = rectTransform().rect().width;
  // Wrapping makes the height depend on the width, so the result is kept for one width; the
  // rectangle should have its final width before this runs.
  if (preferredHeightWidth_ == width) return;
  EnsureParsed();
  TextLayout::Build(parsed_, hOverflow_ == HorizontalOverflow::Wrap ? std::max(width, 0.0001f) : 0.f, lineSpacing_, 1.f,
                    g_measure, scratch_);
  preferred_.y = scratch_.size.y;
  preferredHeightWidth_ = width;
}

void Text::Draw(Renderer& renderer, const GraphicDrawState& state) {
  EnsureLayout();
  if (shownLines_ == 0) return;
  const Transform& t = transform();
  const Vec2 scale = t.lossyScale();
  // A font has one size, so uneven scales are merged by their geometric mean: 4 and 1 give 2. The
  // absolute value keeps mirrored objects from yielding the root of a negative number.
  const float uniform = std::sqrt(std::fabs(scale.x * scale.y));
  const Color base = DrawColor(state);
  const Color tnt = tint();
  const std::string_view all = parsed_.text;
  for (uint32_t li = 0; li < shownLines_; ++li) {
    const TextLine& line = layout_.lines[li];
    const Vec2 origin = LineOrigin(li);
    for (uint32_t k = 0; k < line.runCount; ++k) {
      const TextRun& run = layout_.runs[line.firstRun + k];
      const RichStyle& st = parsed_.spans[run.span].style;
      TextStyle ts;
      ts.size = st.size * (shownSize_ / fontSize_) * uniform;
      ts.bold = st.bold;
      ts.align = TextAlign::Left;
      ts.vAlign = TextVAlign::Bottom;
      // A tagged colour replaces the text's own, so tint and group alpha must be applied to it
      // here.
      ts.color = st.hasColor ? Color{st.color.r * tnt.r, st.color.g * tnt.g, st.color.b * tnt.b,
                                     st.color.a * tnt.a * state.alpha}
                             : base;
      // Runs share the line's bottom.
      const Vec2 local{origin.x + run.x, origin.y - line.height};
      renderer.DrawText(all.substr(run.begin, run.end - run.begin), t.TransformPoint(local), ts);
    }
  }
}

}  // namespace engine
