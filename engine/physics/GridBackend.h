#pragma once
// Overlap finding with a uniform grid, rebuilt from the active areas' bounds whenever something
// moved. Cells are numbered densely over the occupied range when that range is small, otherwise
// hashed into buckets. Entries are radix-sorted by layer, then by cell, so that each cell holds runs
// of one layer and only runs of layers that touch are paired. A pair is tested in one cell only:
// the cell holding the lower corner of the two bounds' intersection. Areas spanning more than
// `kMaxCells` cells are kept aside and tested against every active area.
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
  void FindPairs(std::vector<uint64_t>& out) override;
  void Query(const geom::Aabb& box, std::vector<uint32_t>& out) override;

  static constexpr int64_t kMaxCells = 256;

 private:
  struct Entry {
    geom::Aabb bounds;
    int32_t cx, cy;
    uint32_t area;
    LayerMask bit;  // the area's layer
    LayerMask row;  // the layers it touches
    Vec2 center;    // circles: world centre and radius, so that circle pairs need no record
    float radius;   // negative for other shapes
  };

  void Build();
  int32_t CellOf(float v) const;
  uint32_t BucketOf(int32_t cx, int32_t cy) const;
  void PairRuns(uint32_t begin, uint32_t end, std::vector<uint64_t>& out) const;

  const AreaStore& store_;
  const CollisionLayers& layers_;
  float cellSize_;
  float invCell_;
  bool stale_ = true;
  std::vector<uint32_t> members_;
  std::vector<uint32_t> memberPos_;  // by slot index
  std::vector<uint8_t> oversized_;   // by slot index, valid after Build
  std::vector<Entry> entries_;
  std::vector<Entry> byLayer_;
  std::vector<Entry> sorted_;
  std::vector<uint32_t> bucketStart_;  // bucketCount + 1 offsets into sorted_
  std::vector<uint32_t> oversize_;
  // Dense numbering: bucket = (cy - minCy) * width + (cx - minCx); hashed: bucketMask_ != 0.
  bool dense_ = true;
  int32_t minCx_ = 0, minCy_ = 0;
  uint32_t width_ = 1;
  uint32_t bucketCount_ = 1;
  uint32_t bucketMask_ = 0;
};

}  // namespace engine::physics_detail
