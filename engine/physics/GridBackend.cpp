#include "engine/physics/GridBackend.h"

#include <algorithm>
#include <bit>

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
  const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
  return (h ^ (h >> 15)) & bucketMask_;
}

void GridBackend::Build() {
  entries_.clear();
  oversize_.clear();
  if (oversized_.size() < store_.records.size()) oversized_.resize(store_.records.size(), 0);
  for (const uint32_t i : members_) {
    const AreaRecord& r = store_.records[i];
    const int32_t x0 = CellOf(r.bounds.minX), x1 = CellOf(r.bounds.maxX);
    const int32_t y0 = CellOf(r.bounds.minY), y1 = CellOf(r.bounds.maxY);
    const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    const LayerMask bit = LayerBit(r.layer), row = layers_.Row(r.layer);
    oversized_[i] = cells > kMaxCells;
    if (oversized_[i]) {
      oversize_.push_back(i);
      continue;
    }
    for (int32_t cy = y0; cy <= y1; ++cy)
      for (int32_t cx = x0; cx <= x1; ++cx) entries_.push_back({r.bounds, cx, cy, i, bit, row});
  }
  const uint32_t buckets = std::max<uint32_t>(64u, std::bit_ceil(static_cast<uint32_t>(entries_.size() * 2)));
  bucketMask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0);
  for (const Entry& e : entries_) ++bucketStart_[BucketOf(e.cx, e.cy) + 1];
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(entries_.size());
  // Scatter with a running cursor per bucket: bucketStart_[b] walks up to the next bucket's start,
  // after which it is shifted back.
  for (const Entry& e : entries_) sorted_[bucketStart_[BucketOf(e.cx, e.cy)]++] = e;
  for (uint32_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
  bucketStart_[0] = 0;
  stale_ = false;
}

void GridBackend::FindPairs(std::vector<uint64_t>& out) {
  if (stale_) Build();
  const uint32_t buckets = bucketMask_ + 1;
  for (uint32_t b = 0; b < buckets; ++b) {
    const uint32_t end = bucketStart_[b + 1];
    for (uint32_t p = bucketStart_[b]; p + 1 < end; ++p) {
      const Entry& ep = sorted_[p];
      for (uint32_t q = p + 1; q < end; ++q) {
        const Entry& eq = sorted_[q];
        if (ep.cx != eq.cx || ep.cy != eq.cy || !(ep.row & eq.bit) || !ep.bounds.Overlaps(eq.bounds)) continue;
        if (CellOf(std::max(ep.bounds.minX, eq.bounds.minX)) != ep.cx ||
            CellOf(std::max(ep.bounds.minY, eq.bounds.minY)) != ep.cy)
          continue;
        if (store_.Overlap(ep.area, eq.area)) out.push_back(PairKey(ep.area, eq.area));
      }
    }
  }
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
  const int32_t x0 = CellOf(box.minX), x1 = CellOf(box.maxX);
  const int32_t y0 = CellOf(box.minY), y1 = CellOf(box.maxY);
  const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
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
