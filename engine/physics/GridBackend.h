#pragma once
// Overlap finding with a uniform grid per layer, rebuilt from the layer's active areas when
// something moved. Each area is put in one cell only, the one holding the centre of its bounds, and
// a layer's entries are counting-sorted by cell into one run of a shared array. A pair of layers
// that touch is searched from the side with fewer entries: each of its entries looks at the cells of
// the other layer that its bounds, widened by that layer's largest half size, cover. Every pair is
// thus seen once and layers that do not touch are never looked at. Only layers that touch some
// occupied layer are built for the pair search; the others are built when a query asks for them.
// A layer's cells are numbered densely over its occupied range when that range is small, otherwise
// hashed into buckets. Areas whose bounds are wider or taller than `kMaxSpanCells` cells are kept
// aside and tested against every entry of the layers they touch.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/TriggerBackend.h"

namespace engine::physics_detail {

class GridBackend final : public TriggerBackend {
 public:
  GridBackend(const AreaStore& store, const CollisionLayers& layers, float cellSize);

  void Add(uint32_t index) override;
  void Remove(uint32_t index) override;
  void Moved(uint32_t index) override { fresh_ &= ~LayerBit(memberLayer_[index]); }
  void Reshaped(uint32_t index) override { fresh_ &= ~LayerBit(memberLayer_[index]); }
  void LayerChanged(uint32_t index) override;
  // The layers to pair are found from the matrix at every search.
  void MatrixChanged() override {}
  void Reserve(size_t slots) override;
  bool TracksEachMove() const override { return false; }
  void AnyMoved() override { fresh_ = 0; }
  std::span<const uint64_t> FindPairs() override;
  void Query(const geom::Aabb& box, LayerMask mask, std::vector<uint32_t>& out) override;
  // Rings of cells around the point's cell, the nearest ring first, over the grids as the last
  // build left them (layers never built are built first); stops after the first ring past which
  // nothing can beat the visitor's best.
  bool VisitNearest(Vec2 point, float reach, LayerMask mask, float slack, NearestVisitor& visit) override;

  static constexpr float kMaxSpanCells = 4.f;

 private:
  // A circle's centre and radius; other shapes have a negative radius and their bounds in the
  // store's spot.
  struct Entry {
    float x, y, radius;
    uint32_t area;
  };
  struct CellRange {
    int32_t x0, y0, x1, y1;
  };
  // One layer's built state. Cell starts are positions in `sorted_`, `cells` + 1 of them.
  struct Grid {
    uint32_t first = 0, count = 0;
    uint32_t shapes = 0;  // entries other than circles
    uint32_t cellFirst = 0, cells = 1;
    uint32_t oversizeFirst = 0, oversizeCount = 0;
    // Dense numbering: cell = (cy - minCy) * width + (cx - minCx); hashed: cellMask != 0.
    int32_t minCx = 0, minCy = 0;
    uint32_t width = 1, height = 1;
    uint32_t cellMask = 0;
    Vec2 maxHalf;
  };

  // Builds the layers of `mask` that are not up to date.
  void Ensure(LayerMask mask);
  void BuildLayer(int layer);
  int32_t CellOf(float v) const;
  static uint32_t CellIndex(const Grid& g, int32_t cx, int32_t cy);
  Vec2 HalfOf(const Entry& e) const { return e.radius >= 0.f ? Vec2{e.radius, e.radius} : store_.spots[e.area].half; }
  // Cells of one layer that may hold entries overlapping `box` widened by the layer's half size;
  // false when none can.
  bool CellsFor(const geom::Aabb& box, const Grid& g, CellRange& range) const;
  // Calls `visit(first, end)` for every run of `sorted_` that holds the entries of `g` in the cells
  // of `range` (in hashed cells, entries of other cells too).
  template <typename Visit>
  void ForEachRun(const Grid& g, const CellRange& range, Visit visit) const;
  void PairLayers(int a, int b);
  // Pairs of `e` with the entries sorted_[first, end); `Same` layer: only partners of higher slots;
  // `Circles`: the run holds circles only.
  template <bool Same, bool Circles>
  [[gnu::always_inline]] void PairRun(const Entry& e, uint32_t first, uint32_t end);
  void PairOversize(LayerMask built);
  // Tells the visitor the entries of sorted_[first, end) that come within `reach` of `p`, no farther
  // than `best` + `slack`, and are still active on an asked layer; `best` takes the visitor's answers.
  [[gnu::always_inline]] void VisitRun(uint32_t first, uint32_t end, Vec2 p, float reach, float slack, LayerMask mask,
                                       NearestVisitor& visit, float& best) const;
  void Emit(uint64_t key);
  void Link(uint32_t index, uint32_t layer);
  void Unlink(uint32_t index);
  // The exact test of shapes other than two circles (kept out of line).
  [[gnu::noinline]] bool ShapesOverlap(const Entry& a, const Entry& b) const;

  const AreaStore& store_;
  const CollisionLayers& layers_;
  float cellSize_;
  float invCell_;
  std::array<std::vector<uint32_t>, kLayerCount> members_;
  std::vector<uint32_t> memberPos_;    // by slot index: place in its layer's members
  std::vector<uint8_t> memberLayer_;   // by slot index
  LayerMask occupied_ = 0;             // layers with members
  size_t slots_ = 0;                   // the world's room for areas (Reserve): a layer's members grow to it at once

  // Built state: layers in `built_` have runs in the arrays below, those in `fresh_` too and are up
  // to date. Runs of layers that went stale stay until everything is built again.
  LayerMask built_ = 0;
  LayerMask fresh_ = 0;
  std::array<Grid, kLayerCount> grids_{};
  std::array<uint32_t, kLayerCount> builtAt_{};  // the world's step count when each layer was built
  std::vector<Entry> placed_;          // a layer's entries in the order of its members, and their cells
  std::vector<uint32_t> placedCell_;
  std::vector<Entry> sorted_;
  std::vector<uint32_t> cellStart_;
  std::vector<uint32_t> oversize_;     // runs of the layers' oversize areas
  uint32_t sortedUsed_ = 0, cellsUsed_ = 0, oversizeUsed_ = 0;
  // Found pairs: sized to the largest need so far, the first `found_` of them this search's.
  std::vector<uint64_t> pairs_;
  size_t found_ = 0;
};

}  // namespace engine::physics_detail
