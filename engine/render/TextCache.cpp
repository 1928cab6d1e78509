/*
 * Measures, breaks and draws text through SDL_ttf, keeping results at each stage. Render() takes
 * line breaks from LayoutOf(), which calls BuildLayout() on a miss; that in turn measures runs
 * through MeasureRun() with a font from Font(). Rendering then opens a second font size for the
 * target scale and joins the lines into one texture. Tick() stamps the current frame and sweeps
 * old entries, and runs at the start of LayoutOf() and Render() as well as from EndFrame(). The
 * shared scratch_ string gives SDL_ttf the zero-terminated text it needs, so its content lasts
 * only until the next use.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr uint64_t kKeepFrames = 120;  // a text not drawn for this many frames is dropped
constexpr uint64_t kSweepEvery = 30;
constexpr size_t kMaxEntries = 4096;  // past this, a sweep keeps only what this frame used
constexpr size_t kSpareLayouts = 256;  // swept layouts kept to be filled again
constexpr size_t kMaxRunWidths = 4096;  // shaped runs remembered

// The hash only picks a slot. Entries also store their full text and settings, which are compared
// on lookup, so a collision costs a rebuild and does not show the wrong text.
uint64_t Fnv(std::string_view text, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
// The exact bit pattern is hashed, so sizes such as 16 and 16.5 get different keys where a cast to
// an integer would merge them.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Decodes one UTF-8 code point at `i` (advancing it); malformed bytes count as one character.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length. For E4 B8 AD it is 3: the lead leaves 4, then 4 becomes 0x138
  // and then 0x4E2D.
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  // A sequence cut off by the end of the text is read as single bytes, so `i` moves by at least
  // one and stays within the text.
  if (i + len > s.size()) len = 1;
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

// Characters a line may break before or after (CJK ideographs, kana, hangul, full-width forms).
bool IsBreakAnywhere(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

size_t CountCodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) NextCodePoint(s, i);
  return n;
}
}  // namespace

TextCache& TextCache::instance() {
  static TextCache cache;
  return cache;
}

std::string TextCache::FontPath() {
  const char* env = std::getenv("GAME_FONT");
  // An empty variable counts as unset.
  return env && *env ? env : kDefaultFont;
}

// Probes by opening the regular 16 pixel font, which then stays in fonts_ for later use.
bool TextCache::fontAvailable() { return Font(16, false) != nullptr; }

void* TextCache::Font(int pixelSize, bool bold) {
  if (!initTried_) {
    // Set before the attempt, so a failed start is warned about once and not tried again.
    initTried_ = true;
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady_) log::Warn("text drawing unavailable: {}", TTF_GetError());
  }
  if (!ttfReady_ || fontMissing_) return nullptr;
  // The clamp comes before the key, so sizes 600 and 512 share one font.
  pixelSize = std::clamp(pixelSize, 1, 512);
  // The low bit holds the weight: 16 regular is 32 and 16 bold is 33. Each weight needs its own
  // handle because the style is set on the font itself.
  const uint64_t key = static_cast<uint64_t>(pixelSize) * 2 + (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string path = FontPath();
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
  if (!f) {
    // One failed open turns off every later open of a new size too, so texts do not hit the disk
    // and the log each frame.
    fontMissing_ = true;
    log::Warn("font '{}' cannot be opened ({}); texts are not drawn", path, TTF_GetError());
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  fonts_.emplace(key, f);
  // Bold fonts are skipped because MeasureNumber() refuses them before it reads this table.
  if (!bold) NumberAdvances(f);
  return f;
}

namespace {
constexpr std::string_view kNumberSigns = "0123456789+-.,:/%()x ";
}  // namespace

std::array<int16_t, 128>& TextCache::NumberAdvances(void* font) {
  auto it = numberAdvances_.find(font);
  if (it != numberAdvances_.end()) return it->second;
  it = numberAdvances_.emplace(font, std::array<int16_t, 128>{}).first;
  std::array<int16_t, 128>& advances = it->second;
  // Zero is a possible advance, so -1 marks a sign not measured yet; one that fails below keeps -1
  // and is tried again by MeasureNumber().
  advances.fill(-1);
  // Every sign at once, when the font is opened: a number first written in the middle of play
  // then loads no glyph.
  for (const char c : kNumberSigns) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(static_cast<TTF_Font*>(font), static_cast<uint32_t>(c), &minX, &maxX, &minY, &maxY, &advance) == 0)
      advances[static_cast<unsigned char>(c)] = static_cast<int16_t>(advance);
  }
  return advances;
}

bool TextCache::MeasureNumber(void* font, std::string_view text, float& width) {
  // Bold glyphs are widened when drawn: those runs are shaped.
  if (text.size() > 32 || TTF_GetFontStyle(static_cast<TTF_Font*>(font)) != TTF_STYLE_NORMAL) return false;
  for (char c : text)
    if (kNumberSigns.find(c) == std::string_view::npos) return false;
  // All characters are now known to be in kNumberSigns, which is ASCII, so indexing the 128
  // entries stays in range.
  std::array<int16_t, 128>& advances = NumberAdvances(font);
  int total = 0;
  for (char c : text) {
    int16_t& a = advances[static_cast<unsigned char>(c)];
    if (a < 0) {
      int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
      if (TTF_GlyphMetrics32(static_cast<TTF_Font*>(font), static_cast<uint32_t>(c), &minX, &maxX, &minY, &maxY, &advance) != 0)
        return false;
      a = static_cast<int16_t>(advance);
    }
    // Plain sum without kerning: three digits with an advance of 9 make 27.
    total += a;
  }
  width = static_cast<float>(total);
  return true;
}

// Tries the cheapest way first: summed advances for numbers, then the remembered width, then
// SDL_ttf. A failed measurement returns 0 and is not remembered.
float TextCache::MeasureRun(void* font, std::string_view text) {
  if (text.empty()) return 0.f;
  if (float w = 0.f; MeasureNumber(font, text, w)) return w;
  // The font pointer is part of the key because the same text has another width at another size or
  // weight.
  const Key key{Mix(Fnv(text), reinterpret_cast<uintptr_t>(font))};
  if (const auto it = runWidths_.find(key); it != runWidths_.end() && it->second.font == font && it->second.text == text)
    return it->second.width;
  scratch_.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(static_cast<TTF_Font*>(font), scratch_.c_str(), &w, &h) != 0) return 0.f;
  if (runWidths_.size() >= kMaxRunWidths) runWidths_.clear();
  RunWidth& kept = runWidths_[key];
  kept.font = font;
  kept.text.assign(text);
  kept.width = static_cast<float>(w);
  return kept.width;
}

// Splits the text at newlines, then fills each line token by token when `wrap` is positive. With
// 10 pixel characters and wrap 55, "aa bb cc" gives "aa bb" (50) and "cc": adding "cc" to the
// first line would need 80. Lines are byte ranges into `text`, so they are only meaningful
// together with that same text.
void TextCache::BuildLayout(std::string_view text, int px, bool bold, float wrap, Layout& out) {
  out.lines.clear();
  out.size = {};
  void* font = Font(px, bold);
  float lineSkip = static_cast<float>(px) * 1.25f, height = static_cast<float>(px) * 1.2f;
  if (font) {
    lineSkip = static_cast<float>(TTF_FontLineSkip(static_cast<TTF_Font*>(font)));
    height = static_cast<float>(TTF_FontHeight(static_cast<TTF_Font*>(font)));
  }
  // Width of bytes [b, e) with trailing spaces left out.
  auto width = [&](uint32_t b, uint32_t e) {
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\r')) --e;
    const std::string_view run = text.substr(b, e - b);
    return font ? MeasureRun(font, run) : static_cast<float>(CountCodePoints(run)) * static_cast<float>(px) * 0.55f;
  };
  auto commit = [&](uint32_t b, uint32_t e) {
    // Trailing spaces and carriage returns leave the stored range too, so the drawn line matches
    // its measured width.
    uint32_t t = e;
    while (t > b && (text[t - 1] == ' ' || text[t - 1] == '\r')) --t;
    out.lines.push_back({b, t, width(b, t)});
  };

  const auto n = static_cast<uint32_t>(text.size());
  uint32_t pb = 0;
  // `<=` lets a text that ends in a newline produce a last empty line, and an empty text produce
  // one line.
  while (pb <= n) {
    uint32_t pe = pb;
    while (pe < n && text[pe] != '\n') ++pe;
    if (wrap <= 0.f) {
      commit(pb, pe);
    } else {
      uint32_t lineStart = pb, lineEnd = pb, pos = pb;
      while (pos < pe) {
        // Next token: a run of spaces, one CJK character, or a run of other characters.
        size_t i = pos;
        const uint32_t cp = NextCodePoint(text, i);
        uint32_t tokenEnd = static_cast<uint32_t>(i);
        if (cp == ' ') {
          while (tokenEnd < pe && text[tokenEnd] == ' ') ++tokenEnd;
        } else if (!IsBreakAnywhere(cp)) {
          while (tokenEnd < pe) {
            size_t j = tokenEnd;
            const uint32_t c2 = NextCodePoint(text, j);
            if (c2 == ' ' || IsBreakAnywhere(c2)) break;
            tokenEnd = static_cast<uint32_t>(j);
          }
        }
        const bool lineEmpty = lineEnd == lineStart;
        // The whole line is measured from its start rather than adding token widths, so the font's
        // spacing across tokens counts. Trailing spaces are ignored, so a run of spaces always
        // fits.
        if (width(lineStart, tokenEnd) <= wrap) {
          lineEnd = pos = tokenEnd;
        } else if (lineEmpty) {
          // One token wider than the line: cut it between characters (at least one per line).
          size_t j = pos;
          // The first character is taken without a width check; otherwise a wrap narrower than one
          // character would loop forever.
          NextCodePoint(text, j);
          uint32_t cut = static_cast<uint32_t>(j);
          while (cut < tokenEnd) {
            size_t k = cut;
            NextCodePoint(text, k);
            if (width(lineStart, static_cast<uint32_t>(k)) > wrap) break;
            cut = static_cast<uint32_t>(k);
          }
          commit(lineStart, cut);
          // The rest of the token is read again as the start of the next line, and cut again if it
          // is still too wide.
          lineStart = lineEnd = pos = cut;
        } else {
          commit(lineStart, lineEnd);
          // Spaces at the break are dropped so the next line does not start indented.
          pos = lineEnd;
          while (pos < pe && text[pos] == ' ') ++pos;
          lineStart = lineEnd = pos;
        }
      }
      // An empty paragraph still takes a line, while one whose last cut ended exactly at `pe` adds
      // no blank line.
      if (lineEnd > lineStart || pb == pe) commit(lineStart, lineEnd);
    }
    pb = pe + 1;
  }
  float w = 0.f;
  for (const auto& l : out.lines) w = std::max(w, l.width);
  // The last line counts its full height and the others the line skip: three lines with skip 20
  // and height 18 are 58 high.
  out.size = {w, out.lines.empty() ? 0.f : lineSkip * static_cast<float>(out.lines.size() - 1) + height};
  if (text.empty()) out.size = {0.f, height};
}

// The returned reference points into layouts_ and holds until the entry is swept or refilled, so
// use it at once rather than keep it across frames.
const TextCache::Layout& TextCache::LayoutOf(std::string_view text, float size, bool bold, float wrapWidth) {
  Tick();
  const Key key{Mix(Mix(Mix(Fnv(text), Bits(size)), bold), Bits(wrapWidth))};
  auto it = layouts_.find(key);
  if (it != layouts_.end() && it->second.text == text && it->second.size == size && it->second.bold == bold &&
      it->second.wrap == wrapWidth) {
    it->second.lastUsed = frame_;
    return it->second.layout;
  }
  // A spare node is taken only when the key is absent; on a hash collision the entry already there
  // is overwritten in place.
  if (it == layouts_.end() && !spareLayouts_.empty()) {
    auto node = std::move(spareLayouts_.back());
    spareLayouts_.pop_back();
    node.key() = key;
    it = layouts_.insert(std::move(node)).position;
  }
  LayoutEntry& e = it != layouts_.end() ? it->second : layouts_[key];
  e.text.assign(text);
  e.size = size;
  e.bold = bold;
  e.wrap = wrapWidth;
  e.lastUsed = frame_;
  BuildLayout(e.text, math::RoundToInt(size), bold, wrapWidth, e.layout);
  return e.layout;
}

// The cache keeps ownership of the returned texture. Callers must not destroy it or hold it past
// the frame, since a later sweep may free it.
TextCache::Rendered TextCache::Render(Renderer& renderer, std::string_view text, float size, bool bold, float wrapWidth,
                                      int align) {
  Tick();
  const float scale = renderer.letterbox().scale;
  const Key key{Mix(Mix(Mix(Mix(Mix(Mix(Fnv(text), Bits(size)), bold), Bits(wrapWidth)), Bits(scale)),
                        static_cast<uint64_t>(align)), renderer.serial())};
  auto it = rendered_.find(key);
  if (it != rendered_.end()) {
    RenderEntry& e = it->second;
    if (e.text == text && e.size == size && e.bold == bold && e.wrap == wrapWidth && e.scale == scale &&
        e.align == align && e.renderer == renderer.serial()) {
      e.lastUsed = frame_;
      return e.rendered;
    }
    // Textures die with their SDL renderer, so destroying one is only valid while that renderer
    // lives.
    if (e.rendered.texture && Renderer::IsLive(e.renderer)) SDL_DestroyTexture(e.rendered.texture);
    rendered_.erase(it);
  }
  RenderEntry e;
  e.text.assign(text);
  e.size = size;
  e.bold = bold;
  e.wrap = wrapWidth;
  e.scale = scale;
  e.align = align;
  e.renderer = renderer.serial();
  e.lastUsed = frame_;

  const Layout& layout = LayoutOf(text, size, bold, wrapWidth);
  // Glyphs are made at target size while breaks come from the reference layout: size 20 at scale
  // 1.5 opens a 30 pixel font, and the lines still break in the same places.
  auto* font = static_cast<TTF_Font*>(Font(std::max(1, math::RoundToInt(size * scale)), bold));
  if (font && !layout.lines.empty()) {
    const int lineSkip = TTF_FontLineSkip(font), fontHeight = TTF_FontHeight(font);
    std::vector<SDL_Surface*> lines(layout.lines.size(), nullptr);
    int w = 0;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto& l = layout.lines[i];
      // An empty line leaves a null surface but keeps its row in the height.
      if (l.end <= l.begin) continue;
      scratch_.assign(e.text, l.begin, l.end - l.begin);
      lines[i] = TTF_RenderUTF8_Blended(font, scratch_.c_str(), white);
      if (lines[i]) w = std::max(w, lines[i]->w);
    }
    const int h = lineSkip * static_cast<int>(lines.size() - 1) + fontHeight;
    if (w > 0 && h > 0) {
      SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      if (all) {
        SDL_FillRect(all, nullptr, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
          if (!lines[i]) continue;
          // Copies colour and alpha unchanged. Blending onto the transparent surface would darken
          // the soft glyph edges.
          SDL_SetSurfaceBlendMode(lines[i], SDL_BLENDMODE_NONE);
          // In a 100 wide texture a 60 wide line starts at 0, 20 or 40 for left, centre and right.
          SDL_Rect at{align == 0 ? 0 : align == 1 ? (w - lines[i]->w) / 2 : w - lines[i]->w,
                      lineSkip * static_cast<int>(i), lines[i]->w, lines[i]->h};
          SDL_BlitSurface(lines[i], nullptr, all, &at);
        }
        e.rendered.texture = SDL_CreateTextureFromSurface(renderer.device(), all);
        if (e.rendered.texture) {
          SDL_SetTextureBlendMode(e.rendered.texture, SDL_BLENDMODE_BLEND);
          e.rendered.width = w;
          e.rendered.height = h;
        }
        SDL_FreeSurface(all);
      }
    }
    for (SDL_Surface* s : lines) SDL_FreeSurface(s);
  }
  Rendered out = e.rendered;
  // Stored even without a texture, so an empty or failed text is not rendered again while it stays
  // in use.
  rendered_.emplace(key, std::move(e));
  return out;
}

void TextCache::EndFrame() { Tick(); }

void TextCache::Tick() {
  // Frames are counted by the main loop, so measuring alone (no renderer) is swept as well.
  const uint64_t now = Time::frameCount();
  // Without this the unsigned difference below would wrap to a huge value and force a sweep at
  // once.
  if (now < frame_) lastSweep_ = now;  // clocks were reset
  frame_ = now;
  const bool full = layouts_.size() > kMaxEntries || rendered_.size() > kMaxEntries;
  if (!full && frame_ - lastSweep_ < kSweepEvery) return;
  lastSweep_ = frame_;
  // A normal sweep drops an entry last used in frame 100 from frame 221 on; a full cache keeps
  // only entries used in the current frame.
  const uint64_t keep = full ? 0 : kKeepFrames;
  auto stale = [&](uint64_t lastUsed) { return lastUsed + keep < frame_; };
  for (auto it = rendered_.begin(); it != rendered_.end();) {
    if (stale(it->second.lastUsed)) {
      if (it->second.rendered.texture && Renderer::IsLive(it->second.renderer)) SDL_DestroyTexture(it->second.rendered.texture);
      it = rendered_.erase(it);
    } else {
      ++it;
    }
  }
  if (spareLayouts_.capacity() < kSpareLayouts) spareLayouts_.reserve(kSpareLayouts);
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    if (!stale(it->second.lastUsed)) {
      ++it;
      continue;
    }
    // Taken first, because extracting or erasing the node invalidates `it`.
    auto next = std::next(it);
    if (spareLayouts_.size() < kSpareLayouts) spareLayouts_.push_back(layouts_.extract(it));
    else layouts_.erase(it);
    it = next;
  }
}

// Destroys without asking IsLive, so call it while the SDL renderer still exists. Layouts do not
// depend on a renderer and stay.
void TextCache::ForgetRenderer(uint64_t serial) {
  for (auto it = rendered_.begin(); it != rendered_.end();) {
    if (it->second.renderer == serial) {
      if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
      it = rendered_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
