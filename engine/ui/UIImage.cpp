/*
 * Draws a sprite or a plain box, whole or partly filled, over the rect of its object. Draw turns
 * the fill settings into a polygon in 0..1 coordinates through FilledPolygon and keeps it in
 * scratch_, which DrawPolygon reads again instead of taking it as an argument. A whole rectangle,
 * or an unrotated horizontal or vertical part, goes through DrawQuad; the rest becomes a triangle
 * fan in DrawPolygon. Setting another sprite marks the layout dirty, as the preferred size comes
 * from it.
 */
#include "engine/ui/UIImage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

// Casts a ray from the centre of the unit square at this angle and returns where it meets the
// border. Dividing by the larger of the two components stretches it to half a side: 0 degrees
// gives (1, 0.5), 45 degrees gives (1, 1). That component is at least about 0.707, so the division
// cannot hit zero.
Vec2 OnSquare(float degrees) {
  const float r = degrees * math::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * t, 0.5f + s * t};
}

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.f) return v;
  const float r = degrees * math::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The first point tells a radial fill apart: its fan starts at (0.5, 0.5), so four points alone do
// not make a whole rectangle.
bool IsWholeRect(const std::vector<Vec2>& p) {
  return p.size() == 4 && p[0] == Vec2{0.f, 0.f} && p[2] == Vec2{1.f, 1.f};
}

}  // namespace

void UIImage::SetSprite(std::shared_ptr<const Sprite> s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  LayoutRebuilder::MarkDirtyFor(rectTransform());
}

void UIImage::SetNativeSize() {
  if (sprite_) rectTransform().SetSizeDelta(sprite_->size());
}

void UIImage::FilledPolygon(std::vector<Vec2>& out) const {
  out.clear();
  const float f = type_ == Type::Filled ? fillAmount_ : 1.f;
  if (f <= 0.f) return;
  if (f >= 1.f || type_ == Type::Simple) {
    out.insert(out.end(), {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}});
    return;
  }
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      // Filling 0.25 from origin 1 gives x0 = 0.75 and x1 = 1. Points run from the low corner
      // round to the high one, and Draw relies on points 0 and 2 being those corners.
      const float x0 = fillOrigin_ == 1 ? 1.f - f : 0.f, x1 = fillOrigin_ == 1 ? 1.f : f;
      out.insert(out.end(), {{x0, 0.f}, {x1, 0.f}, {x1, 1.f}, {x0, 1.f}});
      return;
    }
    case FillMethod::Vertical: {
      const float y0 = fillOrigin_ == 1 ? 1.f - f : 0.f, y1 = fillOrigin_ == 1 ? 1.f : f;
      out.insert(out.end(), {{0.f, y0}, {1.f, y0}, {1.f, y1}, {0.f, y1}});
      return;
    }
    case FillMethod::Radial360: {
      static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
      const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
      const float dir = fillClockwise_ ? -1.f : 1.f;
      const float sweep = 360.f * f;
      out.push_back({0.5f, 0.5f});
      out.push_back(OnSquare(start));
      float corners[4];
      int n = 0;
      for (int k = 0; k < 4; ++k) {
        // Degrees travelled from start to each corner, in the fill direction; adding 720 keeps the
        // fmod argument positive. A clockwise quarter from the bottom (start -90, sweep 90) meets
        // just the 225-degree corner, at 45, and gives centre, (0.5, 0), (0, 0), (0, 0.5).
        const float along = std::fmod((45.f + 90.f * static_cast<float>(k) - start) * dir + 720.f, 360.f);
        if (along > 0.f && along < sweep) corners[n++] = along;
      }
      for (int a = 1; a < n; ++a)  // at most four: insertion sort
        for (int b = a; b > 0 && corners[b - 1] > corners[b]; --b) std::swap(corners[b - 1], corners[b]);
      for (int k = 0; k < n; ++k) out.push_back(OnSquare(start + dir * corners[k]));
      out.push_back(OnSquare(start + dir * sweep));
      return;
    }
  }
}

void UIImage::Draw(Renderer& renderer, const GraphicDrawState& state) {
  const Rect local = rectTransform().rect();
  if (local.width == 0.f || local.height == 0.f) return;
  const Color c = DrawColor(state);
  if (c.a <= 0.f) return;
  FilledPolygon(scratch_);
  if (scratch_.empty()) return;
  if (IsWholeRect(scratch_)) {
    DrawQuad(renderer, local, {0.f, 0.f}, {1.f, 1.f}, c);
    return;
  }
  const bool straight = fillMethod_ != FillMethod::Radial360 && transform().rotation() == 0.f;
  if (straight) {
    const Vec2 uvMin = scratch_[0], uvMax = scratch_[2];
    const Rect part{local.x + uvMin.x * local.width, local.y + uvMin.y * local.height,
                    (uvMax.x - uvMin.x) * local.width, (uvMax.y - uvMin.y) * local.height};
    DrawQuad(renderer, part, uvMin, uvMax, c);
    return;
  }
  DrawPolygon(renderer, local, c);
}

void UIImage::DrawQuad(Renderer& r, const Rect& part, Vec2 uvMin, Vec2 uvMax, Color c) {
  const ScreenQuad q = QuadOf(part);
  const Sprite* s = sprite_.get();
  if (!s) {
    if (q.axisAligned()) r.FillRect(q.rect(), c);
    else r.FillRotatedRect(q.center, q.size, q.rotation, c);
    return;
  }
  SpriteStyle style;
  style.color = c;
  style.flipX = q.flipX;
  style.flipY = q.flipY;
  const bool whole = uvMin == Vec2{0.f, 0.f} && uvMax == Vec2{1.f, 1.f};
  if (s->missing()) {
    r.DrawPlaceholder(q.center, q.size, q.rotation, s->placeholderColor, style);
    return;
  }
  if (!whole) {
    const Rect& reg = s->region;
    // Polygon coordinates run up while the region is measured from its top, so the vertical part
    // is turned over: the lower half of a 64-high region starts at reg.y + 32.
    const Rect source{reg.x + uvMin.x * reg.width, reg.y + (1.f - uvMax.y) * reg.height, (uvMax.x - uvMin.x) * reg.width,
                      (uvMax.y - uvMin.y) * reg.height};
    r.DrawTexture(*s->texture, source, q.rect(), c);
    return;
  }
  if (q.axisAligned()) {
    r.DrawSpriteRect(*s, q.rect(), style);
    return;
  }
  // The sprite's own pivot lands where it lies in the rotated rectangle.
  const Vec2 pivotOffset{(s->pivot.x - 0.5f) * q.size.x, (s->pivot.y - 0.5f) * q.size.y};
  r.DrawSprite(*s, q.center + Rotate(pivotOffset, q.rotation), q.size, q.rotation, style);
}

void UIImage::DrawPolygon(Renderer& r, const Rect& local, Color c) {
  const Transform& t = transform();
  auto world = [&](Vec2 p) { return t.TransformPoint({local.x + p.x * local.width, local.y + p.y * local.height}); };
  const Sprite* s = sprite_.get();
  SDL_Texture* tex = s && !s->missing() ? s->texture->DeviceTexture(r) : nullptr;
  if (!tex || !r.device()) {
    const Color fill = s && s->missing() ? Color{s->placeholderColor.r * c.r, s->placeholderColor.g * c.g,
                                                 s->placeholderColor.b * c.b, s->placeholderColor.a * c.a}
                                         : c;
    // A fan from the first point; every piece is a triangle, so any sweep fills correctly.
    for (size_t i = 1; i + 1 < scratch_.size(); ++i) {
      const Vec2 tri[3] = {world(scratch_[0]), world(scratch_[i]), world(scratch_[i + 1])};
      r.FillPolygon(tri, fill);
    }
    return;
  }
  const Rect& reg = s->region;
  const float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
  const auto col = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.f)); };
  const SDL_Color sc{col(c.r), col(c.g), col(c.b), col(c.a)};
  // A radial fill has at most seven points (centre, start, four corners, end), so 16 vertices hold
  // it, and a fan of 16 needs 42 of the 48 indices.
  SDL_Vertex verts[16];
  const size_t n = std::min<size_t>(scratch_.size(), 16);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 p = scratch_[i];
    const Vec2 target = r.letterbox().ToTarget(world(p), Screen::height());
    verts[i].position = {target.x, target.y};
    verts[i].color = sc;
    verts[i].tex_coord = {(reg.x + p.x * reg.width) / tw, (reg.y + (1.f - p.y) * reg.height) / th};
  }
  int indices[48];
  int k = 0;
  for (size_t i = 1; i + 1 < n; ++i) {
    indices[k++] = 0;
    indices[k++] = static_cast<int>(i);
    indices[k++] = static_cast<int>(i + 1);
  }
  SDL_RenderGeometry(r.device(), tex, verts, static_cast<int>(n), indices, k);
}

}  // namespace engine
