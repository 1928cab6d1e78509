#pragma once
// Overlap finding with a uniform grid, rebuilt from the active areas whenever something moved.
// Each area is put in one cell only, the one holding the centre of its bounds, and entries are
// counting-sorted by (layer, cell) into one reused array, so every layer is a run of cells. A pair of
// layers that touch is searched from the side with fewer entries: each of its entries looks at the
// cells of the other layer that its bounds, widened by that layer's largest half size, cover. Every
// pair is thus seen once and layers that do not touch are never looked at. Cells are numbered
// densely over the occupied range when that range is small, otherwise hashed into buckets. Areas
// whose bounds are wider or taller than `kMaxSpanCells` cells are kept aside and tested against every
// entry of the layers they touch.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/TriggerBackend.h"

namespace engine::physics_detail {

class GridBackend final : public TriggerBackend {
 public:
  GridBackend(const AreaStore& store, const CollisionLayers& layers, float cellSize);

  void Add(uint32_t index) override;
  void Remove(uint32_t index) override;
  void Moved(uint32_t) override { stale_ = true; }
  void Reshaped(uint32_t) override { stale_ = true; }
  void LayerChanged(uint32_t) override { stale_ = true; }
  void MatrixChanged() override { stale_ = true; }
  bool TracksEachMove() const override { return false; }
  void AnyMoved() override { stale_ = true; }
  void FindPairs(std::vector<uint64_t>& out) override;
  void Query(const geom::Aabb& box, std::vector<uint32_t>& out) override;

  static constexpr float kMaxSpanCells = 4.f;

 private:
  // Bounds are centre ± half; circles keep their radius for the exact test (negative otherwise).
  struct Entry {
    Vec2 center;
    Vec2 half;
    float radius;
    uint32_t area;
  };
  struct Placed {
    int32_t cx, cy;
    uint32_t layer;
  };
  struct CellRange {
    int32_t x0, y0, x1, y1;
  };

  void Build();
  int32_t CellOf(float v) const;
  uint32_t CellIndex(int32_t cx, int32_t cy) const;
  // Cells of one layer that may hold entries overlapping `box` widened by the layer's half size;
  // false when none can.
  bool CellsFor(const geom::Aabb& box, int layer, CellRange& range) const;
  // Calls `visit` for every entry of `layer` in the cells of `range`.
  template <typename Visit>
  void ForEachIn(int layer, const CellRange& range, Visit visit) const;
  void PairLayers(int a, int b, std::vector<uint64_t>& out) const;
  void PairOversize(std::vector<uint64_t>& out) const;
  inline bool ExactOverlap(const Entry& a, const Entry& b) const;
  // The exact test of shapes other than two circles (kept out of line).
  [[gnu::noinline]] bool ShapesOverlap(const Entry& a, const Entry& b) const;
  uint32_t LayerBegin(int layer) const { return bucketStart_[layerSlot_[layer] * cellsPerLayer_]; }
  uint32_t LayerEnd(int layer) const { return bucketStart_[(layerSlot_[layer] + 1) * cellsPerLayer_]; }

  const AreaStore& store_;
  const CollisionLayers& layers_;
  float cellSize_;
  float invCell_;
  bool stale_ = true;
  std::vector<uint32_t> members_;
  std::vector<uint32_t> memberPos_;  // by slot index

  // Built state.
  std::vector<Entry> entries_;        // member order
  std::vector<Placed> placed_;        // beside entries_: cell and layer
  std::vector<uint32_t> entryBucket_;
  std::vector<Entry> sorted_;
  std::vector<uint32_t> bucketStart_;  // layers × cells + 1 offsets into sorted_
  std::vector<uint32_t> oversize_;
  LayerMask present_ = 0;              // layers with entries
  std::array<uint32_t, kLayerCount> layerSlot_{};
  std::array<uint32_t, kLayerCount> layerCount_{};
  std::array<Vec2, kLayerCount> maxHalf_{};
  // Dense numbering: cell = (cy - minCy) * width + (cx - minCx); hashed: cellMask_ != 0.
  bool dense_ = true;
  int32_t minCx_ = 0, minCy_ = 0;
  uint32_t width_ = 1, height_ = 1;
  uint32_t cellsPerLayer_ = 1;
  uint32_t cellMask_ = 0;
};

}  // namespace engine::physics_detail
