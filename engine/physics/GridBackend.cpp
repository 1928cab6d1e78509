#include "engine/physics/GridBackend.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/physics/ReusedArray.h"

namespace engine::physics_detail {
namespace {

bool BoxesOverlap(Vec2 ca, Vec2 ha, Vec2 cb, Vec2 hb) {
  return std::fabs(ca.x - cb.x) <= ha.x + hb.x && std::fabs(ca.y - cb.y) <= ha.y + hb.y;
}

inline uint32_t HashedCell(uint32_t mask, int32_t cx, int32_t cy) {
  const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
  return (h ^ (h >> 15)) & mask;
}

// Floor of a coordinate already divided by the cell size. Coordinates past ±2^30 cells share the
// outermost cells, where their areas are still tested exactly; NaN (a query's) gives the lowest cell.
// Written without branches.
inline int32_t FloorCell(float c) {
  constexpr float kLimit = 1073741824.f;
  c = c > -kLimit ? c : -kLimit;
  c = c < kLimit ? c : kLimit;
  const int32_t i = static_cast<int32_t>(c);
  return i - static_cast<int32_t>(c < static_cast<float>(i));
}

}  // namespace

GridBackend::GridBackend(const AreaStore& store, const CollisionLayers& layers, float cellSize)
    : store_(store), layers_(layers), cellSize_(cellSize > 0.f ? cellSize : 64.f), invCell_(1.f / cellSize_) {}

void GridBackend::Reserve(size_t slots) {
  slots_ = slots;
  if (memberPos_.size() < slots) {
    memberPos_.resize(slots, 0);
    memberLayer_.resize(slots, 0);
  }
  // Every area lies in one layer and is built once per build of everything; the cells of a dense
  // layer number at most max(4096, 4 × its areas) and a hashed one's at most twice its areas, so a
  // few busy layers fit in this.
  Grow(placed_, slots);
  Grow(placedCell_, slots);
  Grow(sorted_, slots);
  Grow(oversize_, slots);
  Grow(cellStart_, 4 * slots + 4 * 4097);
  Grow(pairs_, slots);
  // The layers in use so far, and the named ones, which are about to be.
  for (int layer = 0; layer < kLayerCount; ++layer) {
    std::vector<uint32_t>& members = members_[layer];
    if ((members.capacity() != 0 || !layers_.NameOf(layer).empty()) && members.capacity() < slots) members.reserve(slots);
  }
}

void GridBackend::Link(uint32_t index, uint32_t layer) {
  std::vector<uint32_t>& members = members_[layer];
  // A layer's first member gives it room for every area the world holds: the layer never grows in
  // the fight unless the world grows first.
  if (members.size() == members.capacity()) members.reserve(std::max(members.size() * 2, slots_));
  memberPos_[index] = static_cast<uint32_t>(members.size());
  memberLayer_[index] = static_cast<uint8_t>(layer);
  members.push_back(index);
  occupied_ |= LayerBit(layer);
  fresh_ &= ~LayerBit(layer);
}

void GridBackend::Unlink(uint32_t index) {
  const uint32_t layer = memberLayer_[index];
  std::vector<uint32_t>& members = members_[layer];
  const uint32_t pos = memberPos_[index];
  const uint32_t last = members.back();
  members[pos] = last;
  memberPos_[last] = pos;
  members.pop_back();
  if (members.empty()) occupied_ &= ~LayerBit(layer);
  fresh_ &= ~LayerBit(layer);
}

void GridBackend::Add(uint32_t index) {
  if (memberPos_.size() <= index) {
    memberPos_.resize(index + 1, 0);
    memberLayer_.resize(index + 1, 0);
  }
  Link(index, store_.spots[index].layer);
}

void GridBackend::Remove(uint32_t index) { Unlink(index); }

void GridBackend::LayerChanged(uint32_t index) {
  const uint32_t layer = store_.spots[index].layer;
  if (layer == memberLayer_[index]) return;
  Unlink(index);
  Link(index, layer);
}

int32_t GridBackend::CellOf(float v) const { return FloorCell(v * invCell_); }

uint32_t GridBackend::CellIndex(const Grid& g, int32_t cx, int32_t cy) {
  if (g.cellMask == 0) return static_cast<uint32_t>(cy - g.minCy) * g.width + static_cast<uint32_t>(cx - g.minCx);
  return HashedCell(g.cellMask, cx, cy);
}

void GridBackend::Ensure(LayerMask mask) {
  LayerMask missing = mask & ~fresh_;
  if (missing == 0) return;
  if ((built_ & ~fresh_) != 0) {
    // Some runs are out of date: start the arrays over with the layers asked for.
    built_ = fresh_ = 0;
    sortedUsed_ = cellsUsed_ = oversizeUsed_ = 0;
    missing = mask;
  }
  for (; missing != 0; missing &= missing - 1) {
    const int layer = std::countr_zero(missing);
    BuildLayer(layer);
    built_ |= LayerBit(layer);
    fresh_ |= LayerBit(layer);
  }
}

void GridBackend::BuildLayer(int layer) {
  Grid& g = grids_[layer];
  builtAt_[layer] = store_.steps;
  const std::vector<uint32_t>& members = members_[layer];
  const size_t count = members.size();
  Grow(placed_, count);
  Grow(placedCell_, count);
  Grow(oversize_, oversizeUsed_ + count);
  // Everything the loops read of this object is copied first: their stores could otherwise alias it
  // and have it read again for every area.
  const float maxSpan = kMaxSpanCells * cellSize_;
  const float inv = invCell_;
  // The centre and half size of a spot side by side, read and compared at once.
  using Lanes = float __attribute__((vector_size(16)));
  static_assert(offsetof(AreaSpot, center) == 0 && offsetof(AreaSpot, half) == 8);
  constexpr float kFar = std::numeric_limits<float>::max();
  Lanes lowest{kFar, kFar, kFar, kFar}, highest{-kFar, -kFar, 0.f, 0.f};
  const AreaSpot* spots = store_.spots.data();
  const uint32_t* ids = members.data();
  Entry* placed = placed_.data();
  uint32_t* oversize = oversize_.data() + oversizeUsed_;
  uint32_t n = 0, wide = 0, shapes = 0;
  // First the extent of the layer's centres (its cells follow from it: the cell of a coordinate
  // grows with it), then the cells.
  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = ids[k];
    const AreaSpot& s = spots[i];
    // Every field read before the entry is written (a store to it could alias the spot), and no
    // lane taken out of the vector (which goes through memory).
    Lanes v;
    std::memcpy(&v, &s, sizeof v);
    const float x = s.center.x, y = s.center.y, radius = s.radius;
    if (std::max(s.half.x, s.half.y) * 2.f > maxSpan) [[unlikely]] {
      oversize[wide++] = i;
      continue;
    }
    lowest = lowest < v ? lowest : v;
    highest = highest > v ? highest : v;
    shapes += radius < 0.f;
    placed[n++] = {x, y, radius, i};
  }
  const float minX = lowest[0], minY = lowest[1], maxX = highest[0], maxY = highest[1];
  const float maxHalfX = highest[2], maxHalfY = highest[3];
  const int32_t minCx = FloorCell(minX * inv), minCy = FloorCell(minY * inv);
  const int32_t maxCx = FloorCell(maxX * inv), maxCy = FloorCell(maxY * inv);
  g.shapes = shapes;
  g.oversizeFirst = oversizeUsed_;
  g.oversizeCount = wide;
  oversizeUsed_ += wide;
  g.first = sortedUsed_;
  g.count = n;
  g.maxHalf = {maxHalfX, maxHalfY};
  const int64_t span = n == 0 ? 1 : (int64_t{maxCx} - minCx + 1) * (int64_t{maxCy} - minCy + 1);
  const bool dense = span <= std::max<int64_t>(4096, 4 * static_cast<int64_t>(n));
  if (dense) {
    g.minCx = n == 0 ? 0 : minCx;
    g.minCy = n == 0 ? 0 : minCy;
    g.width = n == 0 ? 1 : static_cast<uint32_t>(int64_t{maxCx} - minCx + 1);
    g.height = n == 0 ? 1 : static_cast<uint32_t>(int64_t{maxCy} - minCy + 1);
    g.cells = static_cast<uint32_t>(span);
    g.cellMask = 0;
  } else {
    g.cells = std::bit_ceil(std::max<uint32_t>(64u, n));
    g.cellMask = g.cells - 1;
  }
  // Counting sort by cell; starts are positions in `sorted_`.
  const uint32_t cells = g.cells, first = g.first;
  g.cellFirst = cellsUsed_;
  cellsUsed_ += cells + 1;
  Grow(cellStart_, cellsUsed_);
  sortedUsed_ += n;
  Grow(sorted_, sortedUsed_);
  uint32_t* start = cellStart_.data() + g.cellFirst;
  uint32_t* cellOf = placedCell_.data();
  std::fill_n(start, cells + 1, 0u);
  // Inside ±2^30 cells the floor needs no clamping.
  constexpr int32_t kInside = 1 << 30;
  if (dense && minCx > -kInside && minCy > -kInside && maxCx < kInside && maxCy < kInside) {
    // Row-major from the lowest occupied cell: (cy - minCy) * width + (cx - minCx).
    const uint32_t width = g.width;
    const uint32_t origin = static_cast<uint32_t>(minCy) * width + static_cast<uint32_t>(minCx);
    const auto floorInside = [](float c) {
      const int32_t i = static_cast<int32_t>(c);
      return i - static_cast<int32_t>(c < static_cast<float>(i));
    };
    // Two entries at a time: their four coordinates scaled, truncated and floored together, with
    // the same arithmetic as floorInside (a true lane of a comparison is -1).
    using Ints = int32_t __attribute__((vector_size(16)));
    static_assert(offsetof(Entry, x) == 0 && offsetof(Entry, y) == 4 && sizeof(Entry) == 16);
    const Lanes scale{inv, inv, inv, inv};
    uint32_t k = 0;
    for (; k + 2 <= n; k += 2) {
      Lanes a, b;
      std::memcpy(&a, &placed[k], sizeof a);
      std::memcpy(&b, &placed[k + 1], sizeof b);
      const Lanes c = __builtin_shufflevector(a, b, 0, 1, 4, 5) * scale;
      Ints t = __builtin_convertvector(c, Ints);
      t += c < __builtin_convertvector(t, Lanes);
      const uint32_t one = static_cast<uint32_t>(t[1]) * width + static_cast<uint32_t>(t[0]) - origin;
      const uint32_t two = static_cast<uint32_t>(t[3]) * width + static_cast<uint32_t>(t[2]) - origin;
      cellOf[k] = one;
      cellOf[k + 1] = two;
      ++start[one + 1];
      ++start[two + 1];
    }
    for (; k < n; ++k) {
      const uint32_t cx = static_cast<uint32_t>(floorInside(placed[k].x * inv));
      const uint32_t cy = static_cast<uint32_t>(floorInside(placed[k].y * inv));
      const uint32_t cell = cy * width + cx - origin;
      cellOf[k] = cell;
      ++start[cell + 1];
    }
  } else {
    for (uint32_t k = 0; k < n; ++k) {
      const uint32_t cell = CellIndex(g, FloorCell(placed[k].x * inv), FloorCell(placed[k].y * inv));
      cellOf[k] = cell;
      ++start[cell + 1];
    }
  }
  start[0] = first;
  for (uint32_t c = 0, sum = first; c < cells; ++c) {
    sum += start[c + 1];
    start[c + 1] = sum;
  }
  // Scatter with a running cursor per cell: start[c] walks up to the next cell's start, after which
  // every start is shifted back by one cell.
  Entry* sorted = sorted_.data();
  for (uint32_t k = 0; k < n; ++k) sorted[start[cellOf[k]]++] = placed[k];
  std::copy_backward(start, start + cells, start + cells + 1);
  start[0] = first;
}

inline bool GridBackend::CellsFor(const geom::Aabb& box, const Grid& g, CellRange& range) const {
  const Vec2 reach = g.maxHalf;
  const float mx = WidenedHalf(reach.x, std::max(std::fabs(box.minX), std::fabs(box.maxX)));
  const float my = WidenedHalf(reach.y, std::max(std::fabs(box.minY), std::fabs(box.maxY)));
  range = {CellOf(box.minX - mx), CellOf(box.minY - my), CellOf(box.maxX + mx), CellOf(box.maxY + my)};
  if (g.cellMask == 0) {
    range.x0 = std::max(range.x0, g.minCx);
    range.y0 = std::max(range.y0, g.minCy);
    range.x1 = static_cast<int32_t>(std::min<int64_t>(range.x1, int64_t{g.minCx} + g.width - 1));
    range.y1 = static_cast<int32_t>(std::min<int64_t>(range.y1, int64_t{g.minCy} + g.height - 1));
  }
  return range.x0 <= range.x1 && range.y0 <= range.y1;
}

template <typename Visit>
void GridBackend::ForEachRun(const Grid& g, const CellRange& range, Visit visit) const {
  const int64_t cells = (int64_t{range.x1} - range.x0 + 1) * (int64_t{range.y1} - range.y0 + 1);
  if (cells > static_cast<int64_t>(g.count)) {
    // Fewer entries than cells: look at the whole layer.
    visit(g.first, g.first + g.count);
    return;
  }
  const uint32_t* start = cellStart_.data() + g.cellFirst;
  if (g.cellMask == 0) {
    // One row of cells is one run of the sorted entries.
    for (int32_t cy = range.y0; cy <= range.y1; ++cy) {
      const uint32_t row = static_cast<uint32_t>(cy - g.minCy) * g.width;
      visit(start[row + static_cast<uint32_t>(range.x0 - g.minCx)], start[row + static_cast<uint32_t>(range.x1 - g.minCx) + 1]);
    }
    return;
  }
  // A bucket may hold other cells, or come twice: its entries are candidates all the same.
  for (int64_t y = range.y0; y <= range.y1; ++y)
    for (int64_t x = range.x0; x <= range.x1; ++x) {
      const uint32_t b = CellIndex(g, static_cast<int32_t>(x), static_cast<int32_t>(y));
      visit(start[b], start[b + 1]);
    }
}

bool GridBackend::ShapesOverlap(const Entry& a, const Entry& b) const {
  return BoxesOverlap({a.x, a.y}, HalfOf(a), {b.x, b.y}, HalfOf(b)) && store_.Overlap(a.area, b.area);
}

void GridBackend::Emit(uint64_t key) {
  Grow(pairs_, found_ + 1);
  pairs_[found_++] = key;
}

template <bool Same, bool Circles>
inline void GridBackend::PairRun(const Entry& e, uint32_t first, uint32_t end) {
  Grow(pairs_, found_ + (end - first));
  uint64_t* out = pairs_.data();
  size_t n = found_;
  const Entry* entries = sorted_.data();
  if (e.radius >= 0.f) {
    const float ex = e.x, ey = e.y, er = e.radius;
    const uint32_t ea = e.area;
    const uint64_t eaLow = uint64_t{ea} << 32;
    for (const Entry *t = entries + first, *stop = entries + end; t != stop; ++t) {
      const float tr = t->radius;
      const uint32_t ta = t->area;
      if (!Circles && tr < 0.f) {
        if ((!Same || ta > ea) && ShapesOverlap(e, *t)) out[n++] = PairKey(ea, ta);
        continue;
      }
      // As geom::CircleCircle; every candidate is written and kept only when it touches. The key
      // with the lower slot in the high half is the smaller of the two.
      const float dx = t->x - ex, dy = t->y - ey, r = er + tr;
      const bool touch = dx * dx + dy * dy <= r * r;
      out[n] = std::min(eaLow | ta, uint64_t{ta} << 32 | ea);
      n += Same ? touch & (ta > ea) : touch;
    }
  } else {
    for (uint32_t k = first; k < end; ++k) {
      const Entry& t = entries[k];
      if ((!Same || t.area > e.area) && ShapesOverlap(e, t)) out[n++] = PairKey(e.area, t.area);
    }
  }
  found_ = n;
}

void GridBackend::PairLayers(int a, int b) {
  const bool same = a == b;
  const int query = same || grids_[a].count <= grids_[b].count ? a : b;
  const Grid& q = grids_[query];
  const Grid& target = grids_[query == a ? b : a];
  if (target.count == 0) return;
  CellRange range;
  for (uint32_t k = q.first, end = q.first + q.count; k < end; ++k) {
    const Entry e = sorted_[k];
    const Vec2 h = HalfOf(e);
    const geom::Aabb box{e.x - h.x, e.y - h.y, e.x + h.x, e.y + h.y};
    if (!CellsFor(box, target, range)) continue;
    const auto pair = [&]<bool Same, bool Circles>() {
      ForEachRun(target, range, [&](uint32_t from, uint32_t to) { PairRun<Same, Circles>(e, from, to); });
    };
    if (target.shapes == 0) same ? pair.template operator()<true, true>() : pair.template operator()<false, true>();
    else same ? pair.template operator()<true, false>() : pair.template operator()<false, false>();
  }
}

void GridBackend::PairOversize(LayerMask built) {
  for (LayerMask layers = built; layers != 0; layers &= layers - 1) {
    const int layer = std::countr_zero(layers);
    const Grid& g = grids_[layer];
    const LayerMask row = layers_.Row(layer) & built;
    for (uint32_t i = g.oversizeFirst, end = g.oversizeFirst + g.oversizeCount; i < end; ++i) {
      const uint32_t o = oversize_[i];
      const geom::Aabb& bo = store_.records[o].bounds;
      // Only the cells of the other layer that the area's bounds cover (a weapon's range is a few
      // hundred units across; the layer may hold thousands of areas), each run tested as the
      // layers' own runs are.
      const AreaSpot& spot = store_.spots[o];
      const Entry e{spot.center.x, spot.center.y, spot.radius, o};
      CellRange range;
      for (LayerMask rest = row; rest != 0; rest &= rest - 1) {
        const Grid& other = grids_[std::countr_zero(rest)];
        if (other.count == 0 || !CellsFor(bo, other, range)) continue;
        if (other.shapes == 0)
          ForEachRun(other, range, [&](uint32_t from, uint32_t to) { PairRun<false, true>(e, from, to); });
        else
          ForEachRun(other, range, [&](uint32_t from, uint32_t to) { PairRun<false, false>(e, from, to); });
      }
      // Oversize areas met later: the rest of this layer's, then those of the layers above it.
      const auto pairWith = [&](uint32_t m) {
        if (bo.Overlaps(store_.records[m].bounds) && store_.Overlap(o, m)) Emit(PairKey(o, m));
      };
      if (row & LayerBit(layer))
        for (uint32_t j = i + 1; j < end; ++j) pairWith(oversize_[j]);
      for (LayerMask rest = row & ~(LayerBit(layer) | (LayerBit(layer) - 1)); rest != 0; rest &= rest - 1) {
        const Grid& other = grids_[std::countr_zero(rest)];
        for (uint32_t j = other.oversizeFirst; j < other.oversizeFirst + other.oversizeCount; ++j) pairWith(oversize_[j]);
      }
    }
  }
}

std::span<const uint64_t> GridBackend::FindPairs() {
  found_ = 0;
  // Layers that touch an occupied layer; the matrix is symmetric, so their partners are among them.
  LayerMask pairing = 0;
  for (LayerMask layers = occupied_; layers != 0; layers &= layers - 1) {
    const int layer = std::countr_zero(layers);
    if (layers_.Row(layer) & occupied_) pairing |= LayerBit(layer);
  }
  Ensure(pairing);
  for (LayerMask layers = pairing; layers != 0; layers &= layers - 1) {
    const int a = std::countr_zero(layers);
    // Layers at or above `a` that it touches.
    for (LayerMask rest = layers_.Row(a) & pairing & ~(LayerBit(a) - 1); rest != 0; rest &= rest - 1)
      PairLayers(a, std::countr_zero(rest));
  }
  PairOversize(pairing);
  return {pairs_.data(), found_};
}

void GridBackend::Query(const geom::Aabb& box, LayerMask mask, std::vector<uint32_t>& out) {
  const LayerMask asked = mask & occupied_;
  Ensure(asked);
  CellRange range;
  const Vec2 c{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f};
  const Vec2 h{WidenedHalf((box.maxX - box.minX) * 0.5f, c.x), WidenedHalf((box.maxY - box.minY) * 0.5f, c.y)};
  for (LayerMask layers = asked; layers != 0; layers &= layers - 1) {
    const Grid& g = grids_[std::countr_zero(layers)];
    if (g.count != 0 && CellsFor(box, g, range))
      ForEachRun(g, range, [&](uint32_t from, uint32_t to) {
        for (uint32_t k = from; k < to; ++k) {
          const Entry& e = sorted_[k];
          if (BoxesOverlap(c, h, {e.x, e.y}, HalfOf(e))) out.push_back(e.area);
        }
      });
    for (uint32_t i = g.oversizeFirst, end = g.oversizeFirst + g.oversizeCount; i < end; ++i)
      if (store_.records[oversize_[i]].bounds.Overlaps(box)) out.push_back(oversize_[i]);
  }
}

inline void GridBackend::VisitRun(uint32_t first, uint32_t end, Vec2 p, float reach, float slack, LayerMask mask,
                           NearestVisitor& visit, float& best) const {
  const Entry* entries = sorted_.data();
  const AreaRecord* records = store_.records.data();
  for (uint32_t k = first; k < end; ++k) {
    const Entry& e = entries[k];
    const float dx = e.x - p.x, dy = e.y - p.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float extent = e.radius >= 0.f ? e.radius : HalfOf(e).Magnitude();
    // Out of reach, or farther than the best so far by more than the slack: never the answer.
    if (d - extent > reach || d > best + slack) continue;
    // Runs of a stale layer may name areas switched off, destroyed or moved to another layer since.
    const AreaRecord& r = records[e.area];
    if (!r.alive || !r.enabled || !(mask & LayerBit(r.layer)) || store_.placedFrom[e.area] > store_.steps) continue;
    best = visit.Visit(e.area, d);
  }
}

bool GridBackend::VisitNearest(Vec2 point, float reach, LayerMask mask, float slack, NearestVisitor& visit) {
  // A layer serves as built by this step or since (stale only by changes made after the step, which
  // the record tests below leave out); one last built in an earlier step is built again.
  const LayerMask asked = mask & occupied_;
  LayerMask current = fresh_;
  for (LayerMask layers = asked & built_ & ~fresh_; layers != 0; layers &= layers - 1) {
    const int layer = std::countr_zero(layers);
    if (builtAt_[layer] == store_.steps) current |= LayerBit(layer);
  }
  if ((asked & ~current) != 0) Ensure(asked);
  if (!(std::isfinite(point.x) && std::isfinite(point.y) && reach >= 0.f)) return true;
  float best = std::numeric_limits<float>::infinity();
  // Oversize areas first, and small layers whole: a ring walk would look at more cells than entries.
  LayerMask walked = 0;
  int32_t rings = 0;
  for (LayerMask layers = asked & built_; layers != 0; layers &= layers - 1) {
    const int layer = std::countr_zero(layers);
    const Grid& g = grids_[layer];
    const uint32_t* oversize = oversize_.data() + g.oversizeFirst;
    for (uint32_t i = 0; i < g.oversizeCount; ++i) {
      const AreaRecord& r = store_.records[oversize[i]];
      if (!r.alive || !r.enabled || !(mask & LayerBit(r.layer)) || store_.placedFrom[oversize[i]] > store_.steps) continue;
      const AreaSpot& s = store_.spots[oversize[i]];
      const float d = (s.center - point).Magnitude();
      if (d - (s.radius >= 0.f ? s.radius : s.half.Magnitude()) <= reach && d <= best + slack)
        best = visit.Visit(oversize[i], d);
    }
    if (g.count == 0) continue;
    const float widest = std::max(g.maxHalf.x, g.maxHalf.y) * 1.5f;
    const int32_t need = static_cast<int32_t>(std::min((reach + widest) * invCell_ + 2.f, 1e6f));
    const int64_t side = 2 * int64_t{need} + 1;
    if (side * side >= int64_t{g.count}) {
      VisitRun(g.first, g.first + g.count, point, reach, slack, mask, visit, best);
      continue;
    }
    walked |= LayerBit(layer);
    rings = std::max(rings, need);
  }
  const int32_t pcx = CellOf(point.x), pcy = CellOf(point.y);
  // An entry outside the point's cell lies at least as far as the nearest side of that cell (less
  // a little for the rounding of the cells' sides and of the point's cell).
  const float cellX = static_cast<float>(pcx) * cellSize_, cellY = static_cast<float>(pcy) * cellSize_;
  const float side = std::min(std::min(point.x - cellX, cellX + cellSize_ - point.x),
                              std::min(point.y - cellY, cellY + cellSize_ - point.y));
  const float rounding = cellSize_ * 1e-4f + (std::fabs(point.x) + std::fabs(point.y)) * 1e-6f;
  const float nearestSide = std::max(side - rounding, 0.f);
  for (int32_t k = 0; walked != 0 && k <= rings; ++k) {
    for (LayerMask layers = walked; layers != 0; layers &= layers - 1) {
      const Grid& g = grids_[std::countr_zero(layers)];
      const uint32_t* start = cellStart_.data() + g.cellFirst;
      const auto cell = [&](int32_t cx, int32_t cy) {
        if (g.cellMask == 0) {
          if (cx < g.minCx || cy < g.minCy || int64_t{cx} >= int64_t{g.minCx} + g.width ||
              int64_t{cy} >= int64_t{g.minCy} + g.height)
            return;
        }
        const uint32_t c = CellIndex(g, cx, cy);
        VisitRun(start[c], start[c + 1], point, reach, slack, mask, visit, best);
      };
      if (k == 0) {
        cell(pcx, pcy);
        continue;
      }
      const int64_t x0 = int64_t{pcx} - k, x1 = int64_t{pcx} + k, y0 = int64_t{pcy} - k, y1 = int64_t{pcy} + k;
      if (x0 < INT32_MIN || x1 > INT32_MAX || y0 < INT32_MIN || y1 > INT32_MAX) continue;
      for (int64_t x = x0; x <= x1; ++x) {
        cell(static_cast<int32_t>(x), static_cast<int32_t>(y0));
        cell(static_cast<int32_t>(x), static_cast<int32_t>(y1));
      }
      for (int64_t y = y0 + 1; y < y1; ++y) {
        cell(static_cast<int32_t>(x0), static_cast<int32_t>(y));
        cell(static_cast<int32_t>(x1), static_cast<int32_t>(y));
      }
    }
    // Entries of the rings past k lie k cells and the nearest side of the point's cell away.
    if (best + slack <= static_cast<float>(k) * cellSize_ + nearestSide) break;
  }
  return true;
}

}  // namespace engine::physics_detail
