/*
 * Draws sprites, shapes and text through an SDL device, turning reference coordinates (y up) into
 * target pixels (y down) with the letterbox box_. BeginFrame refits that box and resets the clips
 * and counters, draw calls follow, and EndFrame takes queued screenshots and presents. Shapes are
 * built as point lists that FillFan or StrokeLoop turn into triangles, using scratch vectors kept
 * between calls. The clip stack feeds clippedAway_, which lets draw calls return early when
 * nothing could show. Live renderers are listed in order of creation, and the newest is the
 * current one.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {
std::vector<Renderer*>& LiveRenderers() {
  static std::vector<Renderer*> r;
  return r;
}
// Serials are never reused, so one held after its renderer died cannot match a newer renderer,
// even one at the same address.
uint64_t g_nextSerial = 1;

// Adding 0.5 rounds to nearest: 0.5 becomes 128. Values outside 0..1 are clamped first, as the
// cast would not saturate.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
Color32 ToBytes(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.f) return v;
  const float r = degrees * math::kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Corner points of a rounded rectangle centred on the origin, counter-clockwise.
void RoundedRectPoints(Vec2 size, float radius, std::vector<Vec2>& out) {
  out.clear();
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  radius = std::clamp(radius, 0.f, std::min(hw, hh));
  // A rounded corner gets 4 segments and so 5 points, 20 in all; with radius 0 each corner is a
  // single point.
  const int seg = radius > 0.f ? 4 : 0;
  // The centres follow the quadrants, so corner c sweeps from 90 * c degrees: c = 1, i = 2 gives
  // 135, the middle of the top-left corner.
  const Vec2 centres[4] = {{hw - radius, hh - radius}, {-hw + radius, hh - radius}, {-hw + radius, -hh + radius},
                           {hw - radius, -hh + radius}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= seg; ++i) {
      const float a = (90.f * c + (seg ? 90.f * i / seg : 0.f)) * math::kDeg2Rad;
      out.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
    }
  }
}
}  // namespace

Renderer::Renderer(SDL_Renderer* device, bool presents) : device_(device), presents_(presents), serial_(g_nextSerial++) {
  auto& live = LiveRenderers();
  previous_ = live.empty() ? nullptr : live.back();
  live.push_back(this);
  if (device_) {
    // Without blend mode, filled rectangles would ignore their alpha.
    SDL_SetRenderDrawBlendMode(device_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(device_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  UpdateTargetSize();
}

Renderer::~Renderer() {
  // Done while the device still exists, because SDL_DestroyRenderer also frees the textures made
  // on it.
  TextCache::instance().ForgetRenderer(serial_);
  auto& live = LiveRenderers();
  // Erased by value, so renderers may be destroyed in any order; current() falls back to the
  // newest one left.
  std::erase(live, this);
  // The renderer owns the device it was given, so the caller must not destroy it as well.
  if (device_) SDL_DestroyRenderer(device_);
}

Renderer* Renderer::current() {
  auto& live = LiveRenderers();
  return live.empty() ? nullptr : live.back();
}

// Compares serials rather than pointers, so it can be asked about a renderer that is already gone.
bool Renderer::IsLive(uint64_t serial) {
  for (Renderer* r : LiveRenderers())
    if (r->serial_ == serial) return true;
  return false;
}

void Renderer::UpdateTargetSize() {
  int w = 0, h = 0;
  if (device_) SDL_GetRendererOutputSize(device_, &w, &h);
  box_ = Screen::FitTo(static_cast<float>(w), static_cast<float>(h));
}

void Renderer::SetDrawColor(Color c) {
  const Color32 b = ToBytes(c);
  SDL_SetRenderDrawColor(device_, b.r, b.g, b.b, b.a);
}

void Renderer::BeginFrame(Color background) {
  if (!device_) return;
  // The output may have been resized since the last frame, and the clip and background below
  // depend on the new box.
  UpdateTargetSize();
  stats_ = {};
  // Clips left without a pop end here instead of cutting into the next frame.
  clips_.clear();
  clippedAway_ = false;
  SDL_RenderSetClipRect(device_, nullptr);
  // The whole target goes black first and the background then covers just the letterbox area,
  // which leaves the bars black.
  SDL_SetRenderDrawColor(device_, 0, 0, 0, 255);
  SDL_RenderClear(device_);
  ApplyClip();
  // Fills are blended, so a background with lower alpha would mix with the black beneath it.
  background.a = 1.f;
  SetDrawColor(background);
  const SDL_FRect area{box_.offsetX, box_.offsetY, Screen::width() * box_.scale, Screen::height() * box_.scale};
  SDL_RenderFillRectF(device_, &area);
  inFrame_ = true;
}

void Renderer::EndFrame() {
  if (!device_) return;
  // Shots are read before presenting, since the back buffer's contents are undefined afterwards.
  for (const auto& path : shots_)
    if (!SaveScreenshot(path)) ++failedShots_;
  shots_.clear();
  lastStats_ = stats_;
  TextCache::instance().EndFrame();
  if (presents_) SDL_RenderPresent(device_);
  inFrame_ = false;
}

// --- clipping ---

void Renderer::ApplyClip() {
  // With no clip pushed, the letterbox area is the clip, which keeps drawing out of the bars.
  Rect r{box_.offsetX, box_.offsetY, Screen::width() * box_.scale, Screen::height() * box_.scale};
  if (!clips_.empty()) r = clips_.back();
  // Edges are rounded rather than the size, so rectangles that share an edge also share a pixel
  // column. An x range of 10.4 to 20.6 becomes 10 to 21, and a neighbour starting at 20.6 starts
  // at 21.
  const int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
  const int x1 = static_cast<int>(std::floor(r.xMax() + 0.5f)), y1 = static_cast<int>(std::floor(r.yMax() + 0.5f));
  // An empty clip leaves the device's clip as it was; the draw calls check this flag instead.
  clippedAway_ = x1 <= x0 || y1 <= y0;
  if (clippedAway_) return;
  const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(device_, &clip);
}

void Renderer::PushClipRect(Rect r) {
  // The y axis flips between the two spaces, so the rectangle's top-left in the target comes from
  // its yMax.
  const Vec2 tl = ToTarget({r.x, r.yMax()});
  Rect t{tl.x, tl.y, r.width * box_.scale, r.height * box_.scale};
  const Rect outer = clips_.empty() ? Rect{box_.offsetX, box_.offsetY, Screen::width() * box_.scale, Screen::height() * box_.scale}
                                    : clips_.back();
  // Each entry is already cut to the ones below it, so meeting the top of the stack is enough, and
  // a nested clip can shrink the area but not widen it.
  const float x0 = std::max(t.x, outer.x), y0 = std::max(t.y, outer.y);
  const float x1 = std::min(t.xMax(), outer.xMax()), y1 = std::min(t.yMax(), outer.yMax());
  // Without overlap the width would go negative: 120..150 inside 0..100 gives x0 = 120 and x1 =
  // 100, stored as width 0. The entry is still pushed so that its pop matches.
  clips_.push_back({x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)});
  ApplyClip();
}

void Renderer::PopClipRect() {
  if (clips_.empty()) {
    LOG_WARN_LIMITED("PopClipRect without a matching PushClipRect");
    return;
  }
  clips_.pop_back();
  ApplyClip();
}

// --- textures and sprites ---

void Renderer::DrawTextureQuad(void* texture, Rect source, Vec2 position, Vec2 size, Vec2 pivot, float rotation,
                               bool flipX, bool flipY, Color color) {
  auto* tex = static_cast<SDL_Texture*>(texture);
  const float w = size.x * box_.scale, h = size.y * box_.scale;
  // Mirroring moves the pivot to the other side of the picture, so its offset is mirrored too and
  // the pivot stays on position.
  const float px = (flipX ? 1.f - pivot.x : pivot.x) * w;
  // Pivots count from the bottom but the quad is placed by its top: pivot.y = 0 gives py = h,
  // which puts the whole quad above position.
  const float py = (1.f - (flipY ? 1.f - pivot.y : pivot.y)) * h;
  const Vec2 at = ToTarget(position);
  const SDL_FRect dst{at.x - px, at.y - py, w, h};
  const SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                     static_cast<int>(source.height)};
  const Color32 c = ToBytes(color);
  // Colour and alpha mods stay on the texture, so both are set for each draw; otherwise the tint
  // of the last one would remain.
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  // Compared in target pixels, with a small tolerance for float error from the scale.
  const bool unscaled = std::fabs(w - source.width) < 0.01f && std::fabs(h - source.height) < 0.01f;
  if (rotation == 0.f && !flipX && !flipY && (unscaled || !software_)) {
    SDL_RenderCopyF(device_, tex, &src, &dst);
    return;
  }
  // Scaled, turned or mirrored. SDL turns clockwise on a y-down target; the engine's angles are
  // counter-clockwise. On the software device a scaled blended copy takes SDL's per-pixel slow
  // path unless it goes through the rotating path, which a turn too small to move a pixel forces.
  const SDL_FPoint centre{px, py};
  if (software_ && rotation == 0.f && !unscaled) rotation = 1e-3f;
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(device_, tex, &src, &dst, -rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawSprite(const Sprite& sprite, Vec2 position, Vec2 size, float rotation, const SpriteStyle& style) {
  if (!device_ || clippedAway_) return;
  // A sprite marked missing and a texture that yields no device copy both end up as a placeholder
  // box.
  SDL_Texture* tex = sprite.missing() ? nullptr : sprite.texture->DeviceTexture(*this);
  if (!tex) {
    const Vec2 pivot{style.flipX ? 1.f - sprite.pivot.x : sprite.pivot.x, style.flipY ? 1.f - sprite.pivot.y : sprite.pivot.y};
    // The placeholder is placed by its centre, so the offset from pivot to centre is turned with
    // the sprite. Pivot (0.5, 0) and size 100 x 40 put the centre 20 above position when
    // unrotated.
    const Vec2 centre = position + Rotate({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y}, rotation);
    DrawPlaceholder(centre, size, rotation, Times(sprite.placeholderColor, style.color), style);
    // DrawPlaceholder does its own counting, so the sprite counter is skipped.
    return;
  }
  if (style.outlineWidth > 0.f) {
    if (SDL_Texture* sil = sprite.texture->DeviceSilhouette(*this)) {
      Color oc = style.outlineColor;
      oc.a *= style.color.a;
      // The outline is eight silhouette copies shifted in 45 degree steps. They must come before
      // the sprite, which then covers all but the edge.
      for (int i = 0; i < 8; ++i) {
        const float a = 45.f * i * math::kDeg2Rad;
        const Vec2 off{std::cos(a) * style.outlineWidth, std::sin(a) * style.outlineWidth};
        DrawTextureQuad(sil, sprite.region, position + off, size, sprite.pivot, rotation, style.flipX, style.flipY, oc);
      }
    }
  }
  DrawTextureQuad(tex, sprite.region, position, size, sprite.pivot, rotation, style.flipX, style.flipY, style.color);
  if (style.flash > 0.f) {
    if (SDL_Texture* sil = sprite.texture->DeviceSilhouette(*this)) {
      Color fc = style.flashColor;
      // The flash is a tinted silhouette over the sprite that fades with it: flash 0.5 on a sprite
      // with alpha 0.8 gives 0.4 of the flash colour's own alpha.
      fc.a *= std::min(style.flash, 1.f) * style.color.a;
      DrawTextureQuad(sil, sprite.region, position, size, sprite.pivot, rotation, style.flipX, style.flipY, fc);
    }
  }
  ++stats_.sprites;
}

void Renderer::DrawSpriteRect(const Sprite& sprite, Rect dest, const SpriteStyle& style) {
  const Vec2 pivotPoint{dest.x + dest.width * sprite.pivot.x, dest.y + dest.height * sprite.pivot.y};
  // DrawTextureQuad mirrors the pivot of a flipped sprite, so the anchor is mirrored here to keep
  // the picture inside dest. For x = 0, width 100 and pivot 0.2 flipped, the anchor is 80 and the
  // quad starts 80 to its left, at 0.
  const Vec2 flippedPivot{style.flipX ? dest.x + dest.width * (1.f - sprite.pivot.x) : pivotPoint.x,
                          style.flipY ? dest.y + dest.height * (1.f - sprite.pivot.y) : pivotPoint.y};
  DrawSprite(sprite, flippedPivot, {dest.width, dest.height}, 0.f, style);
}

void Renderer::DrawTexture(const Texture& texture, Rect source, Rect dest, Color color) {
  if (!device_ || clippedAway_) return;
  SDL_Texture* tex = texture.DeviceTexture(*this);
  if (!tex) return;
  // Pivot (0, 0) makes dest.x and dest.y the bottom-left corner.
  DrawTextureQuad(tex, source, {dest.x, dest.y}, {dest.width, dest.height}, {0.f, 0.f}, 0.f, false, false, color);
  ++stats_.sprites;
}

void Renderer::DrawPlaceholder(Vec2 centre, Vec2 size, float rotation, Color color, const SpriteStyle& style) {
  if (!device_ || clippedAway_) return;
  const float radius = std::min(size.x, size.y) * 0.2f;
  // Rebuilds scratchPoints_ for each layer. FillFan writes to other scratch vectors, so it can
  // read these points while it works.
  auto shape = [&](Vec2 s, Color c) {
    RoundedRectPoints(s, radius, scratchPoints_);
    for (auto& p : scratchPoints_) p = centre + Rotate(p, rotation);
    FillFan(centre, scratchPoints_, c);
  };
  if (style.outlineWidth > 0.f) {
    Color oc = style.outlineColor;
    // color already contains the style's alpha from DrawSprite, so outline and flash fade with the
    // box.
    oc.a *= color.a;
    shape({size.x + style.outlineWidth * 2.f, size.y + style.outlineWidth * 2.f}, oc);
  }
  // A darker rim keeps neighbouring boxes of one colour apart.
  const Color rim{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a};
  shape(size, rim);
  // The rim is 8% of the shorter side, at least 1 unit but at most a quarter of that side, so the
  // inner box keeps a positive size. A 100 x 40 box gets 3.2; a 2 x 2 box gets 0.5.
  const float inset = std::min(std::max(1.f, std::min(size.x, size.y) * 0.08f), std::min(size.x, size.y) * 0.25f);
  shape({size.x - inset * 2.f, size.y - inset * 2.f}, color);
  if (style.flash > 0.f) {
    Color fc = style.flashColor;
    fc.a *= std::min(style.flash, 1.f) * color.a;
    shape(size, fc);
  }
  ++stats_.placeholders;
}

// --- shapes ---

void Renderer::FillFan(Vec2 centre, std::span<const Vec2> rim, Color c) {
  // The outline is covered exactly when its whole rim can be seen from centre, as with a convex
  // shape.
  if (rim.size() < 2) return;
  const Color32 b = ToBytes(c);
  if (b.a == 0) return;
  scratchXY_.clear();
  scratchColors_.clear();
  scratchIndices_.clear();
  // Vertex 0 is the centre and the rim follows from index 1.
  const Vec2 ct = ToTarget(centre);
  scratchXY_.push_back(ct.x);
  scratchXY_.push_back(ct.y);
  for (const Vec2& p : rim) {
    const Vec2 t = ToTarget(p);
    scratchXY_.push_back(t.x);
    scratchXY_.push_back(t.y);
  }
  scratchColors_.assign(rim.size() + 1, b);
  const int n = static_cast<int>(rim.size());
  for (int i = 0; i < n; ++i) {
    scratchIndices_.push_back(0);
    scratchIndices_.push_back(1 + i);
    // The modulo closes the ring: with 4 rim points the last triangle is 0, 4, 1.
    scratchIndices_.push_back(1 + (i + 1) % n);
  }
  // The cast relies on Color32 having the same layout as SDL_Color: four bytes in the order r, g,
  // b, a.
  SDL_RenderGeometryRaw(device_, nullptr, scratchXY_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(scratchColors_.data()), sizeof(Color32), nullptr, 0, n + 1,
                        scratchIndices_.data(), static_cast<int>(scratchIndices_.size()), sizeof(int));
}

void Renderer::StrokeLoop(std::span<const Vec2> points, bool closed, Color c, float thickness) {
  if (points.size() < 2) return;
  const Color32 b = ToBytes(c);
  if (b.a == 0) return;
  scratchXY_.clear();
  scratchColors_.clear();
  scratchIndices_.clear();
  // Half the thickness in target pixels, at least 0.5, so a thin line on a small target is still a
  // pixel wide.
  const float half = std::max(0.5f, thickness * box_.scale * 0.5f);
  // A closed loop has one more segment, from the last point back to the first, which the modulo
  // below wraps.
  const size_t segments = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Vec2 a = ToTarget(points[i]), e = ToTarget(points[(i + 1) % points.size()]);
    const Vec2 d = (e - a).Normalized();
    // The direction turned by 90 degrees and scaled to half the thickness gives the offset to
    // either side of the line.
    const Vec2 n{-d.y * half, d.x * half};
    const Vec2 ext = d * half;  // square ends close the joins
    const Vec2 q[4] = {a - ext + n, e + ext + n, e + ext - n, a - ext - n};
    // Two floats make a vertex, so this is the index of the quad's first corner.
    const int base = static_cast<int>(scratchXY_.size() / 2);
    for (const Vec2& p : q) {
      scratchXY_.push_back(p.x);
      scratchXY_.push_back(p.y);
    }
    for (int k : {0, 1, 2, 0, 2, 3}) scratchIndices_.push_back(base + k);
  }
  scratchColors_.assign(scratchXY_.size() / 2, b);
  SDL_RenderGeometryRaw(device_, nullptr, scratchXY_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(scratchColors_.data()), sizeof(Color32), nullptr, 0,
                        static_cast<int>(scratchXY_.size() / 2), scratchIndices_.data(),
                        static_cast<int>(scratchIndices_.size()), sizeof(int));
}

void Renderer::FillRect(Rect r, Color c) {
  if (!device_ || clippedAway_) return;
  const Vec2 tl = ToTarget({r.x, r.yMax()});
  const SDL_FRect f{tl.x, tl.y, r.width * box_.scale, r.height * box_.scale};
  SetDrawColor(c);
  SDL_RenderFillRectF(device_, &f);
  ++stats_.shapes;
}

void Renderer::DrawRect(Rect r, Color c, float t) {
  if (!device_ || clippedAway_) return;
  // The border is at most half of either side, so opposite edges cannot overlap.
  t = std::min({t, r.width * 0.5f, r.height * 0.5f});
  FillRect({r.x, r.yMax() - t, r.width, t}, c);
  FillRect({r.x, r.y, r.width, t}, c);
  // The side strips stop short of the top and bottom ones, so a translucent border is not blended
  // twice in the corners. At height 50 with t = 4 they are 42 high.
  FillRect({r.x, r.y + t, t, r.height - 2 * t}, c);
  FillRect({r.xMax() - t, r.y + t, t, r.height - 2 * t}, c);
}

void Renderer::FillRoundedRect(Rect r, float radius, Color c) {
  if (!device_ || clippedAway_) return;
  RoundedRectPoints({r.width, r.height}, radius, scratchPoints_);
  const Vec2 centre = r.center();
  // The points were built around the origin and are moved onto the rectangle here.
  for (auto& p : scratchPoints_) p += centre;
  FillFan(centre, scratchPoints_, c);
  ++stats_.shapes;
}

void Renderer::FillRotatedRect(Vec2 centre, Vec2 size, float rotation, Color c) {
  if (!device_ || clippedAway_) return;
  const Vec2 h = size * 0.5f;
  const Vec2 corners[4] = {centre + Rotate({h.x, h.y}, rotation), centre + Rotate({-h.x, h.y}, rotation),
                           centre + Rotate({-h.x, -h.y}, rotation), centre + Rotate({h.x, -h.y}, rotation)};
  FillFan(centre, corners, c);
  ++stats_.shapes;
}

namespace {
// One segment per two pixels of radius, within limits: a radius of 10 gives 12 segments, 60 gives
// 30 and 200 gives 64.
int CircleSegments(float radiusPixels) { return std::clamp(static_cast<int>(radiusPixels * 0.5f), 12, 64); }
void CirclePoints(Vec2 centre, float radius, int n, std::vector<Vec2>& out) {
  out.clear();
  // The first point is not repeated at the end, as FillFan and the closed StrokeLoop join the ring
  // themselves.
  for (int i = 0; i < n; ++i) {
    const float a = 2.f * math::kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
  }
}
}  // namespace

void Renderer::FillCircle(Vec2 centre, float radius, Color c) {
  if (!device_ || clippedAway_ || radius <= 0.f) return;
  CirclePoints(centre, radius, CircleSegments(radius * box_.scale), scratchPoints_);
  FillFan(centre, scratchPoints_, c);
  ++stats_.shapes;
}

void Renderer::DrawCircle(Vec2 centre, float radius, Color c, float thickness) {
  if (!device_ || clippedAway_ || radius <= 0.f) return;
  CirclePoints(centre, radius, CircleSegments(radius * box_.scale), scratchPoints_);
  StrokeLoop(scratchPoints_, true, c, thickness);
  ++stats_.shapes;
}

void Renderer::FillPolygon(std::span<const Vec2> points, Color c) {
  if (!device_ || clippedAway_ || points.size() < 3) return;
  Vec2 centre;
  for (const Vec2& p : points) centre += p;
  // The mean of the corners becomes the hub of the fan; it lies inside a convex polygon.
  centre = centre / static_cast<float>(points.size());
  FillFan(centre, points, c);
  ++stats_.shapes;
}

void Renderer::DrawPolygon(std::span<const Vec2> points, Color c, float thickness) {
  if (!device_ || clippedAway_) return;
  StrokeLoop(points, true, c, thickness);
  ++stats_.shapes;
}

void Renderer::DrawLine(Vec2 a, Vec2 b, Color c, float thickness) {
  if (!device_ || clippedAway_) return;
  const Vec2 pts[2] = {a, b};
  StrokeLoop(pts, false, c, thickness);
  ++stats_.shapes;
}

// --- text ---

Vec2 Renderer::MeasureText(std::string_view text, float size, bool bold, float wrapWidth) {
  // Uses the same layout call as DrawTextAt, so a measured size agrees with the one returned on
  // drawing.
  return TextCache::instance().LayoutOf(text, size, bold, wrapWidth).size;
}

Vec2 Renderer::DrawText(std::string_view text, Vec2 anchor, const TextStyle& style) {
  return DrawTextAt(text, anchor, style, 0.f);
}

Vec2 Renderer::DrawText(std::string_view text, Rect box, const TextStyle& style) {
  // The anchor is the box edge or centre that the alignment names; y points up, so the top is
  // yMax.
  const Vec2 anchor{style.align == TextAlign::Left ? box.x : style.align == TextAlign::Center ? box.center().x : box.xMax(),
                    style.vAlign == TextVAlign::Top ? box.yMax() : style.vAlign == TextVAlign::Middle ? box.center().y : box.y};
  // The width passed for wrapping is at least 1, because 0 is what unwrapped text passes.
  return DrawTextAt(text, anchor, style, style.wrap ? std::max(1.f, box.width) : 0.f);
}

Vec2 Renderer::DrawTextAt(std::string_view text, Vec2 anchor, const TextStyle& style, float wrap) {
  const int align = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? 1 : 2;
  auto& cache = TextCache::instance();
  // Measured before the early return, so callers can still lay out by the size when nothing is
  // drawn.
  const Vec2 measured = cache.LayoutOf(text, style.size, style.bold, wrap).size;
  if (!device_ || clippedAway_ || text.empty()) return measured;
  const TextCache::Rendered r = cache.Render(*this, text, style.size, style.bold, wrap, align);
  ++stats_.texts;
  if (!r.texture) return measured;
  // The rendered block sits on the anchor by its own pixel size, so it is never stretched.
  const float fx = static_cast<float>(align) * 0.5f;
  // The share of the block's height above the anchor: none for top, half for middle, all of it for
  // bottom.
  const float fy = style.vAlign == TextVAlign::Top ? 0.f : style.vAlign == TextVAlign::Middle ? 0.5f : 1.f;
  const Vec2 at = ToTarget(anchor);
  // Snapped to whole pixels so that glyphs stay sharp. Centred on 100.3 with width 51, the left
  // edge is floor(100.3 - 25.5 + 0.5) = 75.
  const SDL_FRect dst{std::floor(at.x - fx * static_cast<float>(r.width) + 0.5f),
                      std::floor(at.y - fy * static_cast<float>(r.height) + 0.5f), static_cast<float>(r.width),
                      static_cast<float>(r.height)};
  const Color32 c = ToBytes(style.color);
  SDL_SetTextureColorMod(r.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(r.texture, c.a);
  SDL_RenderCopyF(device_, r.texture, nullptr, &dst);
  return measured;
}

// --- capture ---

std::optional<Image> Renderer::CaptureFrame() {
  if (!device_) return std::nullopt;
  int w = 0, h = 0;
  // The whole output is captured, letterbox bars included.
  SDL_GetRendererOutputSize(device_, &w, &h);
  if (w <= 0 || h <= 0) return std::nullopt;
  Image img(w, h);
  // RGBA32 means the bytes r, g, b, a in memory on either byte order, which matches Color32, so
  // SDL can write straight into the image with rows of w * 4 bytes.
  if (SDL_RenderReadPixels(device_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels().data(), w * 4) != 0) {
    log::Warn("frame capture failed: {}", SDL_GetError());
    return std::nullopt;
  }
  return img;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  auto img = CaptureFrame();
  if (!img) return false;
  return img->SavePng(path);
}

// Queued until EndFrame, so the picture holds the finished frame whenever in the frame it was
// asked for.
void Renderer::RequestScreenshot(std::string path) { shots_.push_back(std::move(path)); }

}  // namespace engine
