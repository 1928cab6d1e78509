/*
 * Turns marked-up text into plain text with style spans, then breaks that into lines made of runs.
 * Parse keeps a list of open tags, works out the style anew after each accepted tag and hands the
 * text between tags to Append. Build cuts the spans into atoms, measures them and feeds them to a
 * LineBuilder, which writes one line per Finish. Spans, atoms and runs hold byte offsets into
 * ParsedText::text, so a layout result makes sense only with the parsed text it was built from.
 * Build works in static vectors, so a measure callback must not start another Build.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace engine {
namespace {

enum class TagKind : uint8_t { Bold, Italic, Color, Size };

struct OpenTag {
  TagKind kind;
  Color color;
  float size = 0.f;
};

struct NamedColorEntry {
  const char* name;
  uint32_t rgba;
};

// Packed as 0xRRGGBBAA. Names are compared byte for byte, so "Red" is not found.
constexpr NamedColorEntry kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},   {"blue", 0x0000ffff},   {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},  {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},  {"navy", 0x000080ff},    {"olive", 0x808000ff},  {"orange", 0xffa500ff},
    {"purple", 0x800080ff},  {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff}, {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color FromRgba(uint32_t v) {
  return {static_cast<float>((v >> 24) & 0xff) / 255.f, static_cast<float>((v >> 16) & 0xff) / 255.f,
          static_cast<float>((v >> 8) & 0xff) / 255.f, static_cast<float>(v & 0xff) / 255.f};
}

// Removes one pair of matching quotes. The size check keeps a lone quote from counting as both
// ends; unmatched quotes stay and make the value fail later.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

bool ParseColorValue(std::string_view v, Color& out) {
  v = Unquote(v);
  if (!v.empty() && v.front() == '#') {
    const std::string_view hex = v.substr(1);
    // The length check also keeps the copy below within buf, with room for a terminator.
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Zero-filled so that the copied digits end in a NUL, which a view into the source does not
    // have.
    char buf[12] = {};
    std::memcpy(buf, hex.data(), hex.size());
    return Color::FromHex(buf, out);
  }
  return RichText::NamedColor(v, out);
}

bool ParseSize(std::string_view v, float& out) {
  v = Unquote(v);
  if (v.empty()) return false;
  float f = 0.f;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), f);
  // The number must use up the whole value, so "18px" is refused. Writing the test as !(f > 0)
  // refuses NaN along with zero and negatives.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(f > 0.f)) return false;
  out = f;
  return true;
}

// Replays the open tags from oldest to newest over the base, so the innermost colour or size wins.
// With size 30 open and size 20 inside it the result is 20, and closing the inner tag brings 30
// back.
RichStyle StyleOf(const RichStyle& base, const std::vector<OpenTag>& open) {
  RichStyle s = base;
  for (const OpenTag& t : open) {
    switch (t.kind) {
      case TagKind::Bold: s.bold = true; break;
      // RichStyle has no italic field, so an italic tag leaves the style equal and Append can join
      // the text on both sides of it.
      case TagKind::Italic: break;
      case TagKind::Color:
        s.hasColor = true;
        s.color = t.color;
        break;
      case TagKind::Size: s.size = t.size; break;
    }
  }
  return s;
}

// Applies one tag (the text between '<' and '>'); false when it is not a tag of the set.
bool ApplyTag(std::string_view tag, std::vector<OpenTag>& open) {
  if (tag.empty()) return false;
  if (tag.front() == '/') {
    const std::string_view name = tag.substr(1);
    TagKind kind;
    if (name == "b") kind = TagKind::Bold;
    else if (name == "i") kind = TagKind::Italic;
    else if (name == "color") kind = TagKind::Color;
    else if (name == "size") kind = TagKind::Size;
    else return false;
    // Searches from the newest tag back and removes the first of this kind, even if other tags
    // were opened after it: after <b><i></b> the italic tag is still open.
    for (size_t i = open.size(); i-- > 0;)
      if (open[i].kind == kind) {
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }
  if (tag == "b") {
    open.push_back({TagKind::Bold, {}, 0.f});
    return true;
  }
  if (tag == "i") {
    open.push_back({TagKind::Italic, {}, 0.f});
    return true;
  }
  const size_t eq = tag.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
  if (name == "color") {
    Color c;
    // A bad value returns before anything is pushed, so the open list is unchanged when Parse
    // keeps the tag as text.
    if (!ParseColorValue(value, c)) return false;
    open.push_back({TagKind::Color, c, 0.f});
    return true;
  }
  if (name == "size") {
    float f;
    if (!ParseSize(value, f)) return false;
    open.push_back({TagKind::Size, {}, f});
    return true;
  }
  return false;
}

// The one place that adds text and spans, which keeps the spans gapless and in order. Equal
// neighbouring styles extend the last span: "a<i>b</i>c" gives a single span [0, 3).
void Append(ParsedText& out, std::string_view piece, const RichStyle& style) {
  // Adjacent tags give empty pieces, which would otherwise become empty spans.
  if (piece.empty()) return;
  const auto at = static_cast<uint32_t>(out.text.size());
  out.text.append(piece);
  const auto end = static_cast<uint32_t>(out.text.size());
  if (!out.spans.empty() && out.spans.back().end == at && out.spans.back().style == style) {
    out.spans.back().end = end;
  } else {
    out.spans.push_back({at, end, style});
  }
}

// --- layout ---

uint32_t DecodeAt(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the UTF-8 length: 0xE4 >> 4 is 14, so three bytes. A stray
  // continuation byte counts as one character.
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  // A sequence cut off by the end of the text is read as a single byte, so the loop below stays
  // inside the view and i still advances.
  if (i + static_cast<size_t>(len) > s.size()) len = 1;
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
  // Each further byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3Fu);
  i += static_cast<size_t>(len);
  return cp;
}

bool IsCjk(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

enum class AtomKind : uint8_t { Word, Space, Cjk, Newline };

// A stretch of bytes inside one span that layout places as a unit. Width and height are zero until
// LineBuilder::Measure fills them.
struct Atom {
  uint32_t begin, end, span;
  AtomKind kind;
  float width = 0.f, height = 0.f;
};

AtomKind KindOf(uint32_t cp) {
  if (cp == '\n' || cp == '\r') return AtomKind::Newline;
  if (cp == ' ' || cp == '\t') return AtomKind::Space;
  if (IsCjk(cp)) return AtomKind::Cjk;
  return AtomKind::Word;
}

// Goes span by span, so an atom does not cross a style change. Neighbouring word or space
// characters merge, while CJK characters and newlines stay single: "ab  c" gives a word [0, 2), a
// space [2, 4) and a word [4, 5).
void SplitAtoms(const ParsedText& parsed, std::vector<Atom>& atoms) {
  const std::string_view text = parsed.text;
  for (uint32_t si = 0; si < parsed.spans.size(); ++si) {
    const RichSpan& span = parsed.spans[si];
    size_t i = span.begin;
    while (i < span.end) {
      const size_t start = i;
      const uint32_t cp = DecodeAt(text, i);
      const AtomKind kind = KindOf(cp);
      if (kind == AtomKind::Newline && cp == '\r' && i < span.end && text[i] == '\n') ++i;  // CR LF is one break
      const bool merges = (kind == AtomKind::Word || kind == AtomKind::Space) && !atoms.empty() &&
                          atoms.back().kind == kind && atoms.back().span == si && atoms.back().end == start;
      if (merges) atoms.back().end = static_cast<uint32_t>(i);
      else atoms.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i), si, kind});
    }
  }
}

// Gathers the atoms of one line and turns them into a TextLine and its runs. Build fills the
// fields by position, so their order matters, and the references tie the builder to that call.
struct LineBuilder {
  const ParsedText& parsed;
  float scale;
  float lineSpacing;
  MeasureFn measure;
  TextLayoutResult& out;
  std::vector<Atom>& line;  // atoms of the line being filled
  float width = 0.f;       // of `line`, trailing spaces included
  // True once the line holds something other than spaces. Without it a long word after an indent
  // would leave a line of spaces behind.
  bool hasContent = false;
  // Lets Build drop spaces that would open a wrapped line, while those after '\n' or at the start
  // of the text are kept as indentation.
  bool afterSoftBreak = false;
  float y = 0.f;

  float Size(uint32_t span) const { return parsed.spans[span].style.size * scale; }
  bool Bold(uint32_t span) const { return parsed.spans[span].style.bold; }

  void Measure(Atom& a) const {
    const std::string_view piece = std::string_view(parsed.text).substr(a.begin, a.end - a.begin);
    const Vec2 m = measure(piece, Size(a.span), Bold(a.span));
    a.width = m.x;
    a.height = m.y;
  }

  void Add(const Atom& a) {
    line.push_back(a);
    width += a.width;
    if (a.kind != AtomKind::Space) hasContent = true;
  }

  void Finish(bool soft, uint32_t spanForEmpty) {
    if (soft)
      while (!line.empty() && line.back().kind == AtomKind::Space) line.pop_back();
    TextLine tl;
    tl.firstRun = static_cast<uint32_t>(out.runs.size());
    float x = 0.f, height = 0.f;
    for (const Atom& a : line) {
      height = std::max(height, a.height);
      // Looks only at runs of this line, so a run does not continue across a line break.
      TextRun* last = out.runs.size() > tl.firstRun ? &out.runs.back() : nullptr;
      // Touching atoms of one span share a run: "ab cd" in one style is three atoms but one run
      // [0, 5).
      if (last && last->span == a.span && last->end == a.begin) {
        last->end = a.end;
        last->width += a.width;
        last->height = std::max(last->height, a.height);
      } else {
        out.runs.push_back({a.begin, a.end, a.span, x, a.width, a.height});
      }
      x += a.width;
    }
    // A blank line takes the height of a space in the given span's style, so it still takes up
    // room.
    if (line.empty()) height = measure(" ", Size(spanForEmpty), Bold(spanForEmpty)).y;
    tl.runCount = static_cast<uint32_t>(out.runs.size()) - tl.firstRun;
    tl.width = x;
    tl.height = height;
    tl.y = y;
    y += height * lineSpacing;
    out.lines.push_back(tl);
    line.clear();
    width = 0.f;
    hasContent = false;
    afterSoftBreak = soft;
  }
};

}  // namespace

bool RichText::NamedColor(std::string_view name, Color& out) {
  for (const auto& e : kNamedColors)
    if (name == e.name) {
      out = FromRgba(e.rgba);
      return true;
    }
  return false;
}

void RichText::Parse(std::string_view source, bool richText, const RichStyle& base, ParsedText& out) {
  out.text.clear();
  out.spans.clear();
  if (out.spans.capacity() == 0 && !source.empty()) out.spans.reserve(4);
  if (!richText) {
    Append(out, source, base);
    return;
  }
  // Main thread only; kept between calls (as the layout's atoms are).
  static std::vector<OpenTag> open;
  open.clear();
  RichStyle style = base;
  size_t i = 0, plainFrom = 0;
  while (i < source.size()) {
    if (source[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = source.find('>', i + 1);
    // With no '>' ahead no further tag can be complete, so the rest is text.
    if (close == std::string_view::npos) break;
    const std::string_view tag = source.substr(i + 1, close - i - 1);
    // In "a < b <b>" the first '<' reaches the '>' across a second '<', so it is taken as text and
    // the scan goes on to find the real tag. ApplyTag comes last because it changes the open list.
    if (tag.find('<') != std::string_view::npos || !ApplyTag(tag, open)) {
      ++i;  // not a tag: the '<' is text
      continue;
    }
    // The text before the tag belongs to the old style, so it is appended before the style is
    // replaced.
    Append(out, source.substr(plainFrom, i - plainFrom), style);
    style = StyleOf(base, open);
    i = close + 1;
    plainFrom = i;
  }
  Append(out, source.substr(plainFrom), style);
}

std::string RichText::StripTags(std::string_view source) {
  ParsedText p;
  Parse(source, true, {}, p);
  return p.text;
}

void TextLayout::Build(const ParsedText& parsed, float wrapWidth, float lineSpacing, float sizeScale, MeasureFn measure,
                       TextLayoutResult& out) {
  out.lines.clear();
  out.runs.clear();
  out.size = {};
  if (parsed.text.empty() || parsed.spans.empty()) return;
  // Room for a usual text at its first layout, in one go.
  if (out.lines.capacity() == 0) {
    out.lines.reserve(4);
    out.runs.reserve(8);
  }
  // Main thread only; kept between calls so laying out allocates nothing once warm.
  static std::vector<Atom> atoms;
  atoms.clear();
  SplitAtoms(parsed, atoms);
  static std::vector<Atom> lineAtoms;
  lineAtoms.clear();
  LineBuilder b{parsed, sizeScale, lineSpacing, measure, out, lineAtoms, 0.f, false, false, 0.f};
  const bool wrap = wrapWidth > 0.f;
  // The small margin keeps a sum of widths that equals wrapWidth, but for rounding, from breaking
  // the line.
  const float limit = wrapWidth + 0.01f;
  size_t i = 0;
  while (i < atoms.size()) {
    Atom& a = atoms[i];
    if (a.kind == AtomKind::Newline) {
      b.Finish(false, a.span);
      ++i;
      continue;
    }
    if (a.kind == AtomKind::Space) {
      b.Measure(a);
      // Spaces do not cause a break themselves. They may run past the limit, and Finish trims them
      // if the line then wraps.
      if (!(b.afterSoftBreak && b.line.empty())) b.Add(a);
      ++i;
      continue;
    }
    // A group: one CJK character, or words of several spans with nothing between them.
    size_t end = i + 1;
    // A style change inside a word, as in "wo<b>rd</b>", is no place to break, so its atoms are
    // measured and placed together.
    if (a.kind == AtomKind::Word)
      while (end < atoms.size() && atoms[end].kind == AtomKind::Word && atoms[end].begin == atoms[end - 1].end) ++end;
    float gw = 0.f;
    for (size_t k = i; k < end; ++k) {
      b.Measure(atoms[k]);
      gw += atoms[k].width;
    }
    // With wrapWidth 100, a line already 70 wide and a group of 40, the group moves to the next
    // line. Without content there is nothing to gain from breaking.
    if (wrap && b.hasContent && b.width + gw > limit) b.Finish(true, a.span);
    if (wrap && gw > limit) {
      // Longer than a line: break between characters.
      for (size_t k = i; k < end; ++k) {
        const std::string_view text = parsed.text;
        size_t p = atoms[k].begin;
        while (p < atoms[k].end) {
          const size_t start = p;
          DecodeAt(text, p);
          Atom c{static_cast<uint32_t>(start), static_cast<uint32_t>(p), atoms[k].span, AtomKind::Word};
          b.Measure(c);
          // The first character of a line is placed even if it is wider than the limit, so a very
          // narrow width gives one character per line and no blank ones.
          if (b.hasContent && b.width + c.width > limit) b.Finish(true, c.span);
          b.Add(c);
        }
      }
    } else {
      for (size_t k = i; k < end; ++k) b.Add(atoms[k]);
    }
    i = end;
  }
  // Text ending in a newline gets one more, empty line: "a\n" has two. Together with the early
  // return for empty text this ensures that out.lines.back() exists.
  if (!b.line.empty() || atoms.back().kind == AtomKind::Newline) b.Finish(false, atoms.back().span);
  float w = 0.f;
  for (const TextLine& l : out.lines) w = std::max(w, l.width);
  const TextLine& last = out.lines.back();
  out.size = {w, last.y + last.height};
}

}  // namespace engine
