/*
 * Draws a text character by character and puts atlas pictures where its tags stand. LayoutSource
 * hands the base text class a copy of the text with every tag turned into two letters. At draw
 * time BuildMesh has GlyphQuads make one quad per laid-out character, while FindPlacements walks
 * the source text to find the character index of each known tag. Both must count characters alike,
 * or pictures land on the wrong letters. Draw then paints the finished quads.
 */
#include "framework/EmojiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/services/Assets.h"

namespace {

// Bytes of the UTF-8 character that starts with `lead` (a stray byte counts as one character).
size_t Utf8Length(unsigned char lead) {
  // The high bits of the first byte give the length: 0xC2, which starts the no-break space, shifts
  // down to 0x6 and means two bytes.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Length of the tag "[digits]" starting at `i`; 0 when none starts there.
size_t TagAt(std::string_view s, size_t i) {
  if (i >= s.size() || s[i] != '[') return 0;
  size_t j = i + 1;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
  // At least one digit and the closing bracket are required: for "[12]" j stops at 3 and the
  // result is 4, while "[]" and "[12" give 0.
  return j > i + 1 && j < s.size() && s[j] == ']' ? j - i + 1 : 0;
}

// Length of the shortest "<...>" with at least one character inside, within one line, at `i`.
size_t RichTagAt(std::string_view s, size_t i) {
  if (i >= s.size() || s[i] != '<') return 0;
  // Starting two past '<' forces one character inside: "<b>" gives 3, "<>" gives 0. Testing s[j -
  // 1] as well catches a line feed in that first place.
  for (size_t j = i + 2; j < s.size(); ++j) {
    if (s[j - 1] == '\n' || s[j] == '\n') return 0;
    if (s[j] == '>') return j - i + 1;
  }
  return 0;
}

bool ParseFloat(std::string_view s, float& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must fill the whole field, so "0.5x" and an empty field both fail.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Goes one step past the end so that the last part is added too. Empty parts are kept, so a
  // blank field does not shift the columns after it. The parts point into the caller's text.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

void EmojiText::ParseTable(std::string_view text, std::unordered_map<std::string, EmojiEntry>& out) {
  const auto lines = Split(text, '\n');
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto cols = Split(line, '\t');
    EmojiEntry e;
    if (cols.size() < 6 || !ParseFloat(cols[3], e.X) || !ParseFloat(cols[4], e.Y) || !ParseFloat(cols[5], e.Size)) {
      engine::log::Warn("emoji table: line {} skipped", i + 1);
      continue;
    }
    // When a tag occurs twice, emplace keeps the first row.
    out.emplace(std::string(cols[1]), e);
  }
}

const std::unordered_map<std::string, EmojiEntry>& EmojiText::EmojiTable() {
  // Built once; if the asset is missing, the table stays empty for the rest of the run.
  static const std::unordered_map<std::string, EmojiEntry> table = [] {
    std::unordered_map<std::string, EmojiEntry> t;
    if (auto text = engine::Assets::LoadText("emoji"))
      ParseTable(*text, t);
    else
      engine::log::Warn("emoji table: the asset \"emoji\" is missing; tags show as XX");
    return t;
  }();
  return table;
}

std::string EmojiText::LayoutText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    if (const size_t n = TagAt(text, i)) {
      out += "XX";
      i += n;
      continue;
    }
    // The no-break space has two bytes, so byte offsets shift: in "a [1]" the tag starts at byte 2
    // but its letters at byte 3. Counted in characters both are at 2, which is why placements use
    // characters.
    if (text[i] == ' ')
      out += NoBreakSpace;
    else
      out += text[i];
    ++i;
  }
  return out;
}

std::vector<EmojiText::Placement> EmojiText::FindPlacements(std::string_view text,
                                                            const std::unordered_map<std::string, EmojiEntry>& table) {
  std::string stripped;
  stripped.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (const size_t n = RichTagAt(text, i)) {
      i += n;
      continue;
    }
    stripped += text[i++];
  }
  std::string flat;
  flat.reserve(stripped.size());
  for (size_t i = 0; i < stripped.size(); ++i) {
    // GlyphQuads skips only the line feed, so the carriage return before it still counts as one
    // character; the letter put here keeps the two counts equal.
    if (stripped[i] == '\r' && i + 1 < stripped.size() && stripped[i + 1] == '\n') {
      flat += 'n';
      ++i;
    } else if (stripped[i] != '\n') {
      flat += stripped[i];
    }
  }
  // The mesh has one quad per character, not per byte: count characters the way it does.
  std::vector<Placement> out;
  // For "a[1]b[2]", laid out as "aXXbXX", the known tags get the indices 1 and 4.
  size_t letters = 0;
  for (size_t pos = 0; pos < flat.size();) {
    const size_t len = TagAt(flat, pos);
    if (len == 0) {
      // The limit stops a character cut short at the end of the text from carrying pos past it.
      pos += std::min(Utf8Length(static_cast<unsigned char>(flat[pos])), flat.size() - pos);
      ++letters;
      continue;
    }
    if (auto found = table.find(flat.substr(pos, len)); found != table.end()) out.push_back({letters, found->second});
    letters += 2;  // every tag became two letters
    pos += len;
  }
  return out;
}

void EmojiText::EmojiQuad(const Vertex (&glyph)[4], const EmojiEntry& entry, float unit, Vertex (&out)[4]) {
  const float w = glyph[1].position.x - glyph[0].position.x;
  const float g = glyph[1].position.y - glyph[2].position.y;
  // The picture is 1.4 glyph widths wide. With w = 10, S is 14, u is 4.2 and r is 8.2, so it runs
  // from 4.2 to 18.2 across the 20 units of the two letters.
  const float S = w * 2.f * 0.7f;
  const float d = (S - g) * 0.5f;
  const float u = S * 0.3f;
  const float r = S + u - w;
  const engine::Vec2 moves[4] = {{u, -d}, {r, -d}, {r, d}, {u, d}};
  // The inset keeps texture filtering from blending in the neighbouring squares. Draw reads only
  // corners 0 and 2 of these coordinates, as the lower and upper bounds.
  const float h = entry.Size * 0.03125f * 0.5f;
  const engine::Vec2 atlas[4] = {{entry.X + h, entry.Y + h},
                                 {entry.X - h + entry.Size, entry.Y + h},
                                 {entry.X - h + entry.Size, entry.Y - h + entry.Size},
                                 {entry.X + h, entry.Y - h + entry.Size}};
  for (int i = 0; i < 4; ++i) {
    out[i] = glyph[i];
    out[i].position = (glyph[i].position + moves[i]) * unit;
    out[i].uv1 = atlas[i];
  }
}

std::string_view EmojiText::LayoutSource() const {
  // Converts again only when the text has changed; the returned view points into layoutText_ and
  // is good until the next conversion.
  if (layoutFor_ != text()) {
    layoutFor_ = text();
    layoutText_ = LayoutText(layoutFor_);
  }
  return layoutText_;
}

// One quad per character of the shown lines except line feeds, each as wide as the character's
// advance within its run and as high as its run.
void EmojiText::GlyphQuads() {
  // A quad's position in this list is the character index that BuildMesh compares with the
  // placements, so the order of lines, runs and characters matters.
  glyphs_.clear();
  const engine::TextLayoutResult& lay = layout();
  const engine::ParsedText& p = parsed();
  const engine::MeasureFn measure = Text::measure();
  const float sizeScale = fontSize() > 0.f ? shownFontSize() / fontSize() : 1.f;
  const uint32_t lines = shownLineCount();
  for (uint32_t li = 0; li < lines; ++li) {
    const engine::TextLine& line = lay.lines[li];
    const engine::Vec2 origin = LineOrigin(li);
    const float bottom = origin.y - line.height;
    for (uint32_t k = 0; k < line.runCount; ++k) {
      const engine::TextRun& run = lay.runs[line.firstRun + k];
      const engine::RichStyle& st = p.spans[run.span].style;
      const float size = st.size * sizeScale;
      const std::string_view text = std::string_view(p.text).substr(run.begin, run.end - run.begin);
      float left = 0.f;
      for (size_t b = 0; b < text.size();) {
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[b])), text.size() - b);
        if (text[b] == '\n') {
          b += n;
          continue;
        }
        // Measures from the start of the run instead of adding up single characters, so spacing
        // between letters is included; each quad begins where the previous one ended.
        const float right = measure(text.substr(0, b + n), size, st.bold).x;
        const float x0 = origin.x + run.x + left, x1 = origin.x + run.x + right;
        const float y1 = bottom + run.height;
        MeshQuad q;
        q.v[0].position = {x0, y1};
        q.v[1].position = {x1, y1};
        q.v[2].position = {x1, bottom};
        q.v[3].position = {x0, bottom};
        q.v[0].uv0 = {0.f, 1.f};
        q.v[1].uv0 = {1.f, 1.f};
        q.v[2].uv0 = {1.f, 0.f};
        q.v[3].uv0 = {0.f, 0.f};
        // b counts from the start of the run, while Draw cuts the character out of the whole
        // parsed text.
        q.begin = run.begin + static_cast<uint32_t>(b);
        q.end = q.begin + static_cast<uint32_t>(n);
        q.span = run.span;
        glyphs_.push_back(q);
        left = right;
        b += n;
      }
    }
  }
}

const std::vector<EmojiText::MeshQuad>& EmojiText::BuildMesh() {
  mesh_.clear();
  // The placements depend only on the text and the rich-text switch, so they are kept across
  // frames; the glyph quads are rebuilt at each call.
  if (placementsFor_ != text() || placementsRich_ != supportRichText()) {
    placementsFor_ = text();
    placementsRich_ = supportRichText();
    placements_.clear();
    if (placementsRich_) placements_ = FindPlacements(placementsFor_, EmojiTable());
  }
  GlyphQuads();
  // The layout works in canvas pixels and does not snap them: one unit per pixel, no offset.
  constexpr float unit = 1.f;
  size_t next = 0;  // placements are in character order
  // After a picture at index 1, i goes on to 3, and the inner loop then drops the used placement
  // because 1 is less than 3.
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    while (next < placements_.size() && placements_[next].charIndex < i) ++next;
    if (next < placements_.size() && placements_[next].charIndex == i) {
      MeshQuad q = glyphs_[i];
      EmojiQuad(glyphs_[i].v, placements_[next].entry, unit, q.v);
      q.emoji = true;
      mesh_.push_back(q);
      ++i;  // the second placeholder letter is covered too
      continue;
    }
    for (int c = 0; c < 4; ++c) {
      QuadBuffer[c] = glyphs_[i].v[c];
      QuadBuffer[c].position = QuadBuffer[c].position * unit;
    }
    MeshQuad q = glyphs_[i];
    for (int c = 0; c < 4; ++c) q.v[c] = QuadBuffer[c];
    mesh_.push_back(q);
  }
  return mesh_;
}

void EmojiText::Draw(engine::Renderer& renderer, const engine::GraphicDrawState& state) {
  const std::vector<MeshQuad>& quads = BuildMesh();
  if (quads.empty()) return;
  const engine::Transform& t = transform();
  const engine::Vec2 scale = t.lossyScale();
  // Text takes a single size, so unequal scales are merged into their geometric mean: 4 and 1 give
  // 2.
  const float uniform = std::sqrt(std::fabs(scale.x * scale.y));
  const engine::Color base = DrawColor(state);
  const engine::ParsedText& p = parsed();
  // The flag is set even when nothing is found, so a missing atlas costs one search and one
  // warning, not one per frame.
  if (!atlasLooked_) {
    atlasLooked_ = true;
    atlas_ = engine::SpriteLibrary::Find("emoji");
    if (!atlas_ || atlas_->missing()) engine::log::Warn("emoji text: no \"emoji\" atlas; emoji are not drawn");
  }
  const engine::Sprite* atlas = atlas_.get();
  for (const MeshQuad& q : quads) {
    const engine::Vec2 a = t.TransformPoint(q.v[3].position);  // bottom-left
    const engine::Vec2 b = t.TransformPoint(q.v[1].position);  // top-right
    // A negative scale swaps the corners; the minimum and the absolute difference still give a
    // rectangle of positive size.
    const engine::Rect dest{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    if (q.emoji) {
      if (!atlas || atlas->missing()) continue;
      const engine::Rect& r = atlas->region;
      // Atlas coordinates run from the bottom-left; texture pixels from the top-left.
      const float u0 = q.v[0].uv1.x, v0 = q.v[0].uv1.y, u1 = q.v[2].uv1.x, v1 = q.v[2].uv1.y;
      // With v0 = 0.25, v1 = 0.5 and a region 256 high, the source starts 128 pixels below the
      // region's top and is 64 high.
      const engine::Rect source{r.x + u0 * r.width, r.y + (1.f - v1) * r.height, (u1 - u0) * r.width, (v1 - v0) * r.height};
      // White keeps the picture's own colours; only the text's alpha applies, so both fade
      // together.
      renderer.DrawTexture(*atlas->texture, source, dest, engine::Color{1.f, 1.f, 1.f, base.a});
      continue;
    }
    const engine::RichStyle& st = p.spans[q.span].style;
    engine::TextStyle ts;
    ts.size = st.size * (fontSize() > 0.f ? shownFontSize() / fontSize() : 1.f) * uniform;
    ts.bold = st.bold;
    ts.align = engine::TextAlign::Left;
    ts.vAlign = engine::TextVAlign::Bottom;
    // A span's own colour replaces the base colour, but its alpha is multiplied by the base alpha
    // so that fading still reaches it.
    ts.color = st.hasColor ? engine::Color{st.color.r, st.color.g, st.color.b, st.color.a * base.a} : base;
    renderer.DrawText(std::string_view(p.text).substr(q.begin, q.end - q.begin), engine::Vec2{dest.x, dest.y}, ts);
  }
}
