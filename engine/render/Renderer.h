#pragma once
// The drawing device: one render target (a window or an offscreen surface) and everything that
// can be drawn on it. All positions and sizes are in reference screen pixels (Screen.h: origin
// bottom-left, y up); rotations are degrees counter-clockwise. The renderer scales and letterboxes
// the reference screen onto its target. Drawing happens between BeginFrame and EndFrame.
//
// World objects are drawn by the render system (RenderSystem.h) through the main camera, sorted
// by sorting layer, order in layer and depth; the UI draws afterwards through overlays.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
  float size = 24.f;  // font pixel height in reference pixels
  Color color = Color::White();
  bool bold = false;
  TextAlign align = TextAlign::Left;
  TextVAlign vAlign = TextVAlign::Top;
  bool wrap = false;  // in a box: break lines to the box width (between words, or between CJK characters)
};

// How a sprite is tinted and decorated.
struct SpriteStyle {
  Color color = Color::White();  // multiplies the picture (alpha included)
  bool flipX = false, flipY = false;
  float outlineWidth = 0.f;      // reference pixels around the silhouette; 0 = none
  Color outlineColor = Color::Black();
  float flash = 0.f;             // 0..1: blend of the silhouette towards `flashColor`
  Color flashColor = Color::White();
};

class Renderer {
 public:
  // Takes ownership of `device`. `presents`: the target is a window whose frame is shown at EndFrame.
  Renderer(SDL_Renderer* device, bool presents);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer the engine draws with (the last one created that is still alive); may be null.
  static Renderer* current();

  // --- frame ---
  // Clears the whole target to black and the reference area to `background`.
  void BeginFrame(Color background = Color::Black());
  // Takes the screenshots asked for, then shows the frame (window targets).
  void EndFrame();
  bool inFrame() const { return inFrame_; }
  // Re-reads the target size (after a window resize).
  void UpdateTargetSize();
  const Letterbox& letterbox() const { return box_; }
  SDL_Renderer* device() const { return device_; }
  uint64_t serial() const { return serial_; }
  // Whether the renderer with this serial still exists (device copies die with it).
  static bool IsLive(uint64_t serial);

  // --- sprites and textures ---
  // `position`: where the sprite's pivot lands; `size`: the whole sprite. A missing sprite draws
  // its placeholder box instead.
  void DrawSprite(const Sprite& sprite, Vec2 position, Vec2 size, float rotation = 0.f, const SpriteStyle& style = {});
  // A sprite stretched over a rectangle (UI images); the pivot is not used.
  void DrawSpriteRect(const Sprite& sprite, Rect dest, const SpriteStyle& style = {});
  // Part of a texture (texture pixels, origin top-left) over a rectangle, tinted.
  void DrawTexture(const Texture& texture, Rect source, Rect dest, Color color = Color::White());

  // --- shapes (placeholders, bars, particles, debug) ---
  void FillRect(Rect r, Color c);
  void DrawRect(Rect r, Color c, float thickness = 1.f);
  void FillRoundedRect(Rect r, float radius, Color c);
  // A rectangle of `size` centred on `center`, turned by `rotation`.
  void FillRotatedRect(Vec2 center, Vec2 size, float rotation, Color c);
  void FillCircle(Vec2 center, float radius, Color c);
  void DrawCircle(Vec2 center, float radius, Color c, float thickness = 1.f);
  // A convex or star-shaped polygon (filled as a fan from its centre).
  void FillPolygon(std::span<const Vec2> points, Color c);
  void DrawPolygon(std::span<const Vec2> points, Color c, float thickness = 1.f);
  void DrawLine(Vec2 a, Vec2 b, Color c, float thickness = 1.f);

  // --- text (UTF-8; Latin and CJK) ---
  // Anchored at `anchor`: the alignments say which side of the text sits there. Returns the size drawn.
  Vec2 DrawText(std::string_view text, Vec2 anchor, const TextStyle& style);
  // Aligned inside `box`; wrapped to its width when `style.wrap`.
  Vec2 DrawText(std::string_view text, Rect box, const TextStyle& style);
  // Size of a text in reference pixels (no device needed); `wrapWidth` > 0 breaks lines to it.
  static Vec2 MeasureText(std::string_view text, float size, bool bold = false, float wrapWidth = 0.f);

  // --- clipping: nested rectangles intersect ---
  void PushClipRect(Rect r);
  void PopClipRect();

  // --- frame capture ---
  // The pixels drawn so far in this frame (the target's size, letterbox bars included).
  std::optional<Image> CaptureFrame();
  // Writes the frame drawn so far as a PNG now; false (logged) on failure.
  bool SaveScreenshot(const std::string& path);
  // Writes a PNG of the next frame, just before it is shown.
  void RequestScreenshot(std::string path);
  // The screenshots asked for by RequestScreenshot that could not be written (logged), so far.
  uint64_t failedScreenshots() const { return failedShots_; }

  // Placeholder drawing for missing art, also used by the sprite path.
  void DrawPlaceholder(Vec2 center, Vec2 size, float rotation, Color color, const SpriteStyle& style);

  // Counters of the last finished frame.
  struct Stats {
    uint32_t sprites = 0, shapes = 0, texts = 0, placeholders = 0;
  };
  const Stats& lastFrameStats() const { return lastStats_; }

 private:
  Vec2 ToTarget(Vec2 p) const { return box_.ToTarget(p, Screen::height()); }
  void ApplyClip();
  void SetDrawColor(Color c);
  void DrawTextureQuad(void* texture, Rect source, Vec2 position, Vec2 size, Vec2 pivot, float rotation, bool flipX,
                       bool flipY, Color color);
  Vec2 DrawTextAt(std::string_view text, Vec2 anchor, const TextStyle& style, float wrap);
  void FillFan(Vec2 center, std::span<const Vec2> rim, Color c);
  void StrokeLoop(std::span<const Vec2> points, bool closed, Color c, float thickness);

  SDL_Renderer* device_ = nullptr;
  bool presents_ = false;
  bool software_ = false;  // SDL's software device (offscreen targets)
  bool inFrame_ = false;
  uint64_t serial_ = 0;
  Letterbox box_;
  std::vector<Rect> clips_;         // target pixels
  std::vector<std::string> shots_;  // screenshots asked for
  uint64_t failedShots_ = 0;
  std::vector<Vec2> scratchPoints_;
  std::vector<float> scratchXY_;
  std::vector<Color32> scratchColors_;
  std::vector<int> scratchIndices_;
  bool clippedAway_ = false;  // the clip rectangle is empty: nothing is drawn
  Stats stats_, lastStats_;
  Renderer* previous_ = nullptr;  // the current renderer before this one
};

}  // namespace engine
