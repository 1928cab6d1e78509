#pragma once
// Fonts, text layout and rendered texts for the renderer. The font is WenQuanYi Micro Hei (Latin
// and CJK), or the file named by $GAME_FONT. Layouts (line breaks and sizes) are made at the
// reference size so measuring does not depend on the target; rendered texts are kept as device
// textures while they are drawn and dropped some frames after their last use, so a text drawn
// every frame is laid out and rendered once.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Texture;

namespace engine {

class Renderer;

class TextCache {
 public:
  struct Line {
    uint32_t begin, end;  // bytes of the text
    float width;          // reference pixels
  };
  struct Layout {
    std::vector<Line> lines;
    Vec2 size;  // reference pixels
  };
  struct Rendered {
    SDL_Texture* texture = nullptr;  // white text; colour comes from colour modulation
    int width = 0, height = 0;       // target pixels
  };

  static TextCache& instance();

  // The layout of `text` at `size` reference pixels; `wrapWidth` > 0 breaks lines to it.
  const Layout& LayoutOf(std::string_view text, float size, bool bold, float wrapWidth);
  // The text rendered for `renderer` at its scale, lines aligned by `align` (0 left, 1 centre, 2 right).
  Rendered Render(Renderer& renderer, std::string_view text, float size, bool bold, float wrapWidth, int align);
  // Drops what was not used in the last frames; called once per frame by the renderer.
  void EndFrame();
  // Drops the device textures of a renderer that is going away.
  void ForgetRenderer(uint64_t serial);
  bool fontAvailable();

  // Font path in use (the default, or $GAME_FONT).
  static std::string FontPath();

 private:
  struct Key {
    uint64_t hash;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept { return static_cast<size_t>(k.hash); }
  };
  struct LayoutEntry {
    std::string text;
    float size = 0.f, wrap = 0.f;
    bool bold = false;
    Layout layout;
    uint64_t lastUsed = 0;
  };
  struct RenderEntry {
    std::string text;
    float size = 0.f, wrap = 0.f, scale = 0.f;
    bool bold = false;
    int align = 0;
    uint64_t renderer = 0;
    Rendered rendered;
    uint64_t lastUsed = 0;
  };

  void Tick();
  void* Font(int pixelSize, bool bold);
  // The width of a run of digits and the signs numbers are written with, from the font's glyph
  // advances (kept per font); false for any other run.
  bool MeasureNumber(void* font, std::string_view text, float& width);
  // The font's advances of those signs, measured when first asked for (as the font is opened).
  std::array<int16_t, 128>& NumberAdvances(void* font);
  void BuildLayout(std::string_view text, int pixelSize, bool bold, float wrapWidth, Layout& out);
  float MeasureRun(void* font, std::string_view text);

  std::unordered_map<uint64_t, void*> fonts_;  // (pixel size, bold) -> TTF_Font
  std::unordered_map<Key, LayoutEntry, KeyHash> layouts_;
  // Entries swept out, kept to take the next new texts (their text and lines keep their storage),
  // so that a counter changing during play lays its new values out without a heap call.
  std::vector<std::unordered_map<Key, LayoutEntry, KeyHash>::node_type> spareLayouts_;
  // Glyph advances of the number signs, per font (-1: not measured yet).
  std::unordered_map<void*, std::array<int16_t, 128>> numberAdvances_;
  // Widths of shaped runs, per font, kept past the sweeps of the layouts: a text shown again
  // (a title each wave, a label each time its panel opens) is shaped once. Cleared when full.
  struct RunWidth {
    void* font = nullptr;
    std::string text;
    float width = 0.f;
  };
  std::unordered_map<Key, RunWidth, KeyHash> runWidths_;
  std::unordered_map<Key, RenderEntry, KeyHash> rendered_;
  std::string scratch_;
  uint64_t frame_ = 0, lastSweep_ = 0;
  bool initTried_ = false, ttfReady_ = false, fontMissing_ = false;
};

}  // namespace engine
