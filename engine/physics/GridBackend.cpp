#include "engine/physics/GridBackend.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace engine::physics_detail {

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

int32_t GridBackend::CellOf(float v) const { return math::FloorToInt(v * invCell_); }

uint32_t GridBackend::BucketOf(int32_t cx, int32_t cy) const {
  if (dense_) return static_cast<uint32_t>(cy - minCy_) * width_ + static_cast<uint32_t>(cx - minCx_);
  const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
  return (h ^ (h >> 15)) & bucketMask_;
}

void GridBackend::Build() {
  entries_.clear();
  oversize_.clear();
  if (oversized_.size() < store_.records.size()) oversized_.resize(store_.records.size(), 0);
  int32_t minCx = INT32_MAX, minCy = INT32_MAX, maxCx = INT32_MIN, maxCy = INT32_MIN;
  for (const uint32_t i : members_) {
    const AreaRecord& r = store_.records[i];
    const int32_t x0 = CellOf(r.bounds.minX), x1 = CellOf(r.bounds.maxX);
    const int32_t y0 = CellOf(r.bounds.minY), y1 = CellOf(r.bounds.maxY);
    const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    const LayerMask bit = LayerBit(r.layer), row = layers_.Row(r.layer);
    const float radius = r.shape == AreaShape::Circle ? r.worldRadius : -1.f;
    oversized_[i] = cells > kMaxCells;
    if (oversized_[i]) {
      oversize_.push_back(i);
      continue;
    }
    minCx = std::min(minCx, x0);
    minCy = std::min(minCy, y0);
    maxCx = std::max(maxCx, x1);
    maxCy = std::max(maxCy, y1);
    for (int32_t cy = y0; cy <= y1; ++cy)
      for (int32_t cx = x0; cx <= x1; ++cx) entries_.push_back({r.bounds, cx, cy, i, bit, row, r.worldCenter, radius});
  }
  const int64_t span = entries_.empty() ? 1 : (int64_t{maxCx} - minCx + 1) * (int64_t{maxCy} - minCy + 1);
  dense_ = span <= std::max<int64_t>(4096, 4 * static_cast<int64_t>(entries_.size()));
  if (dense_) {
    minCx_ = entries_.empty() ? 0 : minCx;
    minCy_ = entries_.empty() ? 0 : minCy;
    width_ = entries_.empty() ? 1 : static_cast<uint32_t>(maxCx - minCx + 1);
    bucketCount_ = static_cast<uint32_t>(span);
    bucketMask_ = 0;
  } else {
    bucketCount_ = std::max<uint32_t>(64u, std::bit_ceil(static_cast<uint32_t>(entries_.size() * 2)));
    bucketMask_ = bucketCount_ - 1;
  }
  // Radix sort: stable by layer, then stable by cell bucket.
  uint32_t layerStart[kLayerCount + 1] = {};
  for (const Entry& e : entries_) ++layerStart[std::countr_zero(e.bit) + 1];
  for (int l = 0; l < kLayerCount; ++l) layerStart[l + 1] += layerStart[l];
  byLayer_.resize(entries_.size());
  for (const Entry& e : entries_) byLayer_[layerStart[std::countr_zero(e.bit)]++] = e;
  bucketStart_.assign(bucketCount_ + 1, 0);
  for (const Entry& e : byLayer_) ++bucketStart_[BucketOf(e.cx, e.cy) + 1];
  for (uint32_t b = 0; b < bucketCount_; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(entries_.size());
  // Scatter with a running cursor per bucket: bucketStart_[b] walks up to the next bucket's start,
  // after which it is shifted back.
  for (const Entry& e : byLayer_) sorted_[bucketStart_[BucketOf(e.cx, e.cy)]++] = e;
  for (uint32_t b = bucketCount_; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
  bucketStart_[0] = 0;
  stale_ = false;
}

// Pairs the entries of one bucket: its runs of one layer, each with itself and with every later run
// whose layer touches it.
void GridBackend::PairRuns(uint32_t begin, uint32_t end, std::vector<uint64_t>& out) const {
  uint32_t runStart[kLayerCount + 1];
  int runs = 0;
  for (uint32_t k = begin; k < end; ++k)
    if (k == begin || sorted_[k].bit != sorted_[k - 1].bit) runStart[runs++] = k;
  runStart[runs] = end;
  for (int ra = 0; ra < runs; ++ra) {
    const LayerMask row = sorted_[runStart[ra]].row;
    for (int rb = ra; rb < runs; ++rb) {
      if (!(row & sorted_[runStart[rb]].bit)) continue;
      for (uint32_t p = runStart[ra]; p < runStart[ra + 1]; ++p) {
        const Entry& ep = sorted_[p];
        for (uint32_t q = ra == rb ? p + 1 : runStart[rb]; q < runStart[rb + 1]; ++q) {
          const Entry& eq = sorted_[q];
          if (ep.cx != eq.cx || ep.cy != eq.cy || !ep.bounds.Overlaps(eq.bounds)) continue;
          if (CellOf(std::max(ep.bounds.minX, eq.bounds.minX)) != ep.cx ||
              CellOf(std::max(ep.bounds.minY, eq.bounds.minY)) != ep.cy)
            continue;
          const bool overlap = ep.radius >= 0.f && eq.radius >= 0.f
                                   ? geom::CircleCircle(ep.center, ep.radius, eq.center, eq.radius)
                                   : store_.Overlap(ep.area, eq.area);
          if (overlap) out.push_back(PairKey(ep.area, eq.area));
        }
      }
    }
  }
}

void GridBackend::FindPairs(std::vector<uint64_t>& out) {
  if (stale_) Build();
  for (uint32_t b = 0; b < bucketCount_; ++b)
    if (bucketStart_[b + 1] - bucketStart_[b] > 1) PairRuns(bucketStart_[b], bucketStart_[b + 1], out);
  for (const uint32_t o : oversize_) {
    const AreaRecord& ro = store_.records[o];
    const LayerMask row = layers_.Row(ro.layer);
    for (const uint32_t m : members_) {
      if (m == o || (oversized_[m] && m < o)) continue;
      const AreaRecord& rm = store_.records[m];
      if (!(row & LayerBit(rm.layer)) || !ro.bounds.Overlaps(rm.bounds)) continue;
      if (store_.Overlap(o, m)) out.push_back(PairKey(o, m));
    }
  }
}

void GridBackend::Query(const geom::Aabb& box, std::vector<uint32_t>& out) {
  if (stale_) Build();
  int32_t x0 = CellOf(box.minX), x1 = CellOf(box.maxX);
  int32_t y0 = CellOf(box.minY), y1 = CellOf(box.maxY);
  if (dense_) {
    // Only the numbered range holds entries.
    const int32_t height = static_cast<int32_t>(bucketCount_ / width_);
    x0 = std::max(x0, minCx_);
    y0 = std::max(y0, minCy_);
    x1 = static_cast<int32_t>(std::min<int64_t>(x1, int64_t{minCx_} + width_ - 1));
    y1 = static_cast<int32_t>(std::min<int64_t>(y1, int64_t{minCy_} + height - 1));
  }
  const int64_t cells = std::max<int64_t>(0, int64_t{x1} - x0 + 1) * std::max<int64_t>(0, int64_t{y1} - y0 + 1);
  if (cells > static_cast<int64_t>(members_.size()) || cells > 4 * kMaxCells) {
    for (const uint32_t m : members_)
      if (store_.records[m].bounds.Overlaps(box)) out.push_back(m);
    return;
  }
  for (int32_t cy = y0; cy <= y1; ++cy)
    for (int32_t cx = x0; cx <= x1; ++cx) {
      const uint32_t b = BucketOf(cx, cy);
      for (uint32_t k = bucketStart_[b]; k < bucketStart_[b + 1]; ++k) {
        const Entry& e = sorted_[k];
        if (e.cx == cx && e.cy == cy && e.bounds.Overlaps(box)) out.push_back(e.area);
      }
    }
  for (const uint32_t o : oversize_)
    if (store_.records[o].bounds.Overlaps(box)) out.push_back(o);
}

}  // namespace engine::physics_detail
