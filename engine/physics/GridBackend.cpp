#include "engine/physics/GridBackend.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace engine::physics_detail {
namespace {


// Sizes a reused array, with room to spare when it must grow, so that a slowly rising peak (the
// occupied range of cells, the number of entries) does not allocate step after step.
template <typename T>
void Resize(std::vector<T>& v, size_t n) {
  if (v.capacity() < n) v.reserve(n + n / 2);
  v.resize(n);
}

bool BoxesOverlap(Vec2 ca, Vec2 ha, Vec2 cb, Vec2 hb) {
  return std::fabs(ca.x - cb.x) <= ha.x + hb.x && std::fabs(ca.y - cb.y) <= ha.y + hb.y;
}

}  // namespace

GridBackend::GridBackend(const AreaStore& store, const CollisionLayers& layers, float cellSize)
    : store_(store), layers_(layers), cellSize_(cellSize > 0.f ? cellSize : 64.f), invCell_(1.f / cellSize_) {}

void GridBackend::Add(uint32_t index) {
  if (memberPos_.size() <= index) memberPos_.resize(index + 1, 0);
  memberPos_[index] = static_cast<uint32_t>(members_.size());
  members_.push_back(index);
  stale_ = true;
}

void GridBackend::Remove(uint32_t index) {
  const uint32_t pos = memberPos_[index];
  const uint32_t last = members_.back();
  members_[pos] = last;
  memberPos_[last] = pos;
  members_.pop_back();
  stale_ = true;
}

// Floor of the cell coordinate. Coordinates past ±2^30 cells share the outermost cells, where their
// areas are still tested exactly; NaN (a query's) gives 0.
int32_t GridBackend::CellOf(float v) const {
  constexpr float kLimit = 1073741824.f;
  float c = v * invCell_;
  if (!(c == c)) return 0;
  c = c < -kLimit ? -kLimit : (c > kLimit ? kLimit : c);
  const int32_t i = static_cast<int32_t>(c);
  return i - (c < static_cast<float>(i) ? 1 : 0);
}

uint32_t GridBackend::CellIndex(int32_t cx, int32_t cy) const {
  if (dense_) return static_cast<uint32_t>(cy - minCy_) * width_ + static_cast<uint32_t>(cx - minCx_);
  const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
  return (h ^ (h >> 15)) & cellMask_;
}

void GridBackend::Build() {
  oversize_.clear();
  layerCount_.fill(0);
  maxHalf_.fill({});
  present_ = 0;
  int32_t minCx = INT32_MAX, minCy = INT32_MAX, maxCx = INT32_MIN, maxCy = INT32_MIN;
  const float maxSpan = kMaxSpanCells * cellSize_;
  // Sized to the members, never shrunk: only the first `count` are this build's.
  if (entries_.size() < members_.size()) {
    Resize(entries_, members_.size());
    Resize(placed_, members_.size());
  }
  uint32_t count = 0;
  for (const uint32_t i : members_) {
    const AreaSpot& spot = store_.spots[i];
    Entry& e = entries_[count];
    e = {spot.center, spot.half, spot.radius, i};
    if (e.half.x * 2.f > maxSpan || e.half.y * 2.f > maxSpan) {
      oversize_.push_back(i);
      continue;
    }
    const int32_t cx = CellOf(e.center.x), cy = CellOf(e.center.y);
    minCx = std::min(minCx, cx);
    minCy = std::min(minCy, cy);
    maxCx = std::max(maxCx, cx);
    maxCy = std::max(maxCy, cy);
    const uint32_t layer = spot.layer;
    ++layerCount_[layer];
    present_ |= LayerBit(layer);
    maxHalf_[layer] = {std::max(maxHalf_[layer].x, e.half.x), std::max(maxHalf_[layer].y, e.half.y)};
    placed_[count] = {cx, cy, layer};
    ++count;
  }
  const uint32_t n = count;
  uint32_t slots = 0;
  for (int l = 0; l < kLayerCount; ++l) layerSlot_[l] = (present_ & LayerBit(l)) ? slots++ : 0;
  const int64_t span = n == 0 ? 1 : (int64_t{maxCx} - minCx + 1) * (int64_t{maxCy} - minCy + 1);
  dense_ = span <= std::max<int64_t>(4096, 4 * static_cast<int64_t>(n));
  if (dense_) {
    minCx_ = n == 0 ? 0 : minCx;
    minCy_ = n == 0 ? 0 : minCy;
    width_ = n == 0 ? 1 : static_cast<uint32_t>(int64_t{maxCx} - minCx + 1);
    height_ = n == 0 ? 1 : static_cast<uint32_t>(int64_t{maxCy} - minCy + 1);
    cellsPerLayer_ = static_cast<uint32_t>(span);
    cellMask_ = 0;
  } else {
    cellsPerLayer_ = std::bit_ceil(std::max<uint32_t>(64u, n));
    cellMask_ = cellsPerLayer_ - 1;
  }
  // Counting sort by (layer slot, cell).
  const uint32_t buckets = std::max(slots, 1u) * cellsPerLayer_;
  Resize(bucketStart_, buckets + 1);
  std::fill(bucketStart_.begin(), bucketStart_.end(), 0u);
  Resize(entryBucket_, n);
  for (uint32_t k = 0; k < n; ++k) {
    const Placed& p = placed_[k];
    const uint32_t b = layerSlot_[p.layer] * cellsPerLayer_ + CellIndex(p.cx, p.cy);
    entryBucket_[k] = b;
    ++bucketStart_[b + 1];
  }
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  Resize(sorted_, n);
  // Scatter with a running cursor per bucket: bucketStart_[b] walks up to the next bucket's start,
  // after which every start is shifted back by one bucket.
  for (uint32_t k = 0; k < n; ++k) sorted_[bucketStart_[entryBucket_[k]]++] = entries_[k];
  for (uint32_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
  bucketStart_[0] = 0;
  stale_ = false;
}

inline bool GridBackend::CellsFor(const geom::Aabb& box, int layer, CellRange& range) const {
  const Vec2 reach = maxHalf_[layer];
  const float mx = WidenedHalf(reach.x, std::max(std::fabs(box.minX), std::fabs(box.maxX)));
  const float my = WidenedHalf(reach.y, std::max(std::fabs(box.minY), std::fabs(box.maxY)));
  range = {CellOf(box.minX - mx), CellOf(box.minY - my), CellOf(box.maxX + mx), CellOf(box.maxY + my)};
  if (dense_) {
    range.x0 = std::max(range.x0, minCx_);
    range.y0 = std::max(range.y0, minCy_);
    range.x1 = static_cast<int32_t>(std::min<int64_t>(range.x1, int64_t{minCx_} + width_ - 1));
    range.y1 = static_cast<int32_t>(std::min<int64_t>(range.y1, int64_t{minCy_} + height_ - 1));
  }
  return range.x0 <= range.x1 && range.y0 <= range.y1;
}

template <typename Visit>
void GridBackend::ForEachIn(int layer, const CellRange& range, Visit visit) const {
  const int64_t cells = (int64_t{range.x1} - range.x0 + 1) * (int64_t{range.y1} - range.y0 + 1);
  if (cells > static_cast<int64_t>(layerCount_[layer])) {
    // Fewer entries than cells: look at the whole layer.
    for (uint32_t k = LayerBegin(layer), end = LayerEnd(layer); k < end; ++k) visit(sorted_[k]);
    return;
  }
  const uint32_t base = layerSlot_[layer] * cellsPerLayer_;
  if (dense_) {
    // One row of cells is one run of the sorted entries.
    for (int32_t cy = range.y0; cy <= range.y1; ++cy) {
      const uint32_t row = base + static_cast<uint32_t>(cy - minCy_) * width_;
      const uint32_t end = bucketStart_[row + static_cast<uint32_t>(range.x1 - minCx_) + 1];
      for (uint32_t k = bucketStart_[row + static_cast<uint32_t>(range.x0 - minCx_)]; k < end; ++k) visit(sorted_[k]);
    }
    return;
  }
  for (int64_t y = range.y0; y <= range.y1; ++y)
    for (int64_t x = range.x0; x <= range.x1; ++x) {
      const int32_t cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
      const uint32_t b = base + CellIndex(cx, cy);
      for (uint32_t k = bucketStart_[b]; k < bucketStart_[b + 1]; ++k) {
        const Entry& e = sorted_[k];
        if (CellOf(e.center.x) == cx && CellOf(e.center.y) == cy) visit(e);
      }
    }
}

bool GridBackend::ExactOverlap(const Entry& a, const Entry& b) const {
  if (a.radius >= 0.f && b.radius >= 0.f) {
    // As geom::CircleCircle, here where the compiler can keep it in the loop.
    const float r = a.radius + b.radius;
    return (b.center - a.center).SqrMagnitude() <= r * r;
  }
  return BoxesOverlap(a.center, a.half, b.center, b.half) && ShapesOverlap(a, b);
}

bool GridBackend::ShapesOverlap(const Entry& a, const Entry& b) const { return store_.Overlap(a.area, b.area); }

void GridBackend::PairLayers(int a, int b, std::vector<uint64_t>& out) const {
  const bool same = a == b;
  const int query = same || layerCount_[a] <= layerCount_[b] ? a : b;
  const int target = query == a ? b : a;
  CellRange range;
  for (uint32_t k = LayerBegin(query), end = LayerEnd(query); k < end; ++k) {
    const Entry& e = sorted_[k];
    const geom::Aabb box{e.center.x - e.half.x, e.center.y - e.half.y, e.center.x + e.half.x, e.center.y + e.half.y};
    if (!CellsFor(box, target, range)) continue;
    if (same) {
      // Each pair is met from both sides; the side of the lower slot keeps it.
      ForEachIn(target, range, [&](const Entry& t) {
        if (t.area > e.area && ExactOverlap(e, t)) out.push_back(PairKey(e.area, t.area));
      });
    } else {
      ForEachIn(target, range, [&](const Entry& t) {
        if (ExactOverlap(e, t)) out.push_back(PairKey(e.area, t.area));
      });
    }
  }
}

void GridBackend::PairOversize(std::vector<uint64_t>& out) const {
  for (size_t i = 0; i < oversize_.size(); ++i) {
    const uint32_t o = oversize_[i];
    const AreaRecord& ro = store_.records[o];
    const LayerMask row = layers_.Row(ro.layer);
    const Vec2 c{(ro.bounds.minX + ro.bounds.maxX) * 0.5f, (ro.bounds.minY + ro.bounds.maxY) * 0.5f};
    const Vec2 h{WidenedHalf((ro.bounds.maxX - ro.bounds.minX) * 0.5f, c.x), WidenedHalf((ro.bounds.maxY - ro.bounds.minY) * 0.5f, c.y)};
    for (LayerMask rest = row & present_; rest != 0; rest &= rest - 1) {
      const int layer = std::countr_zero(rest);
      for (uint32_t k = LayerBegin(layer), end = LayerEnd(layer); k < end; ++k) {
        const Entry& t = sorted_[k];
        if (BoxesOverlap(c, h, t.center, t.half) && store_.Overlap(o, t.area)) out.push_back(PairKey(o, t.area));
      }
    }
    for (size_t j = i + 1; j < oversize_.size(); ++j) {
      const uint32_t m = oversize_[j];
      const AreaRecord& rm = store_.records[m];
      if ((row & LayerBit(rm.layer)) && ro.bounds.Overlaps(rm.bounds) && store_.Overlap(o, m)) out.push_back(PairKey(o, m));
    }
  }
}

void GridBackend::FindPairs(std::vector<uint64_t>& out) {
  if (stale_) Build();
  for (LayerMask layers = present_; layers != 0; layers &= layers - 1) {
    const int a = std::countr_zero(layers);
    // Layers at or above `a` that it touches.
    for (LayerMask rest = layers_.Row(a) & present_ & ~(LayerBit(a) - 1); rest != 0; rest &= rest - 1)
      PairLayers(a, std::countr_zero(rest), out);
  }
  PairOversize(out);
}

void GridBackend::Query(const geom::Aabb& box, std::vector<uint32_t>& out) {
  if (stale_) Build();
  CellRange range;
  const Vec2 c{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f};
  const Vec2 h{(box.maxX - box.minX) * 0.5f, (box.maxY - box.minY) * 0.5f};
  for (LayerMask layers = present_; layers != 0; layers &= layers - 1) {
    const int layer = std::countr_zero(layers);
    if (!CellsFor(box, layer, range)) continue;
    ForEachIn(layer, range, [&](const Entry& e) {
      if (BoxesOverlap(c, {WidenedHalf(h.x, c.x), WidenedHalf(h.y, c.y)}, e.center, e.half)) out.push_back(e.area);
    });
  }
  for (const uint32_t o : oversize_)
    if (store_.records[o].bounds.Overlaps(box)) out.push_back(o);
}

}  // namespace engine::physics_detail
