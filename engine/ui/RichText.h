#pragma once
// Rich text: parsing of the markup tags texts use, and line layout of the result.
//
// Tags: <b>..</b> bold; <i>..</i> accepted (drawn upright); <color=#RRGGBB>, <color=#RRGGBBAA>
// or <color=name>..</color> (names: aqua black blue brown cyan darkblue fuchsia green grey lightblue
// lime magenta maroon navy olive orange purple red silver teal white yellow; the value may be
// quoted); <size=N>..</size> font size N pixels. Tags nest. A tag that is not one of these, or is
// malformed, or closes a tag that is not open, stays in the text as written; a tag left open
// lasts to the end.
//
// Layout breaks lines at '\n', and, when wrapping, between words (at spaces) and between CJK
// characters; a word longer than a line is broken between characters. Spaces at a soft break are
// dropped. Runs of different sizes share a line bottom.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichStyle {
  float size = 14.f;
  bool bold = false;
  bool hasColor = false;  // false: the text component's own colour
  Color color;
  bool operator==(const RichStyle&) const = default;
};

// Bytes [begin, end) of the parsed text in one style.
struct RichSpan {
  uint32_t begin = 0, end = 0;
  RichStyle style;
};

struct ParsedText {
  std::string text;              // tags removed
  std::vector<RichSpan> spans;   // cover `text` in order, no gaps, none empty
};

class RichText {
 public:
  // Parses `source`; with `richText` false the whole text is one span in `base` style.
  static void Parse(std::string_view source, bool richText, const RichStyle& base, ParsedText& out);
  // A named colour of the tag set; false for an unknown name.
  static bool NamedColor(std::string_view name, Color& out);
  // The source with every tag removed (a convenience for callers that need plain text).
  static std::string StripTags(std::string_view source);
};

// Size of a piece of text in one style: width and line height in pixels.
using MeasureFn = Vec2 (*)(std::string_view text, float size, bool bold);

struct TextLine {
  uint32_t firstRun = 0, runCount = 0;
  float width = 0.f, height = 0.f;
  float y = 0.f;  // top of the line, from the top of the block (downwards)
};

struct TextRun {
  uint32_t begin = 0, end = 0;  // bytes of the parsed text
  uint32_t span = 0;            // index of its span
  float x = 0.f, width = 0.f, height = 0.f;  // x from the line's left edge
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  std::vector<TextRun> runs;
  Vec2 size;  // widest line, total height
};

class TextLayout {
 public:
  // Lays out `parsed` with sizes scaled by `sizeScale`; `wrapWidth` <= 0 does not wrap.
  // `lineSpacing` multiplies each line's height.
  static void Build(const ParsedText& parsed, float wrapWidth, float lineSpacing, float sizeScale, MeasureFn measure,
                    TextLayoutResult& out);
};

}  // namespace engine
