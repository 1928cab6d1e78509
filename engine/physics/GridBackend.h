#pragma once
// Overlap finding with a uniform grid hashed into buckets, rebuilt from the active areas'
// bounds whenever something moved. A pair is tested in one cell only: the cell holding the
// lower corner of the two bounds' intersection. Areas spanning more than `kMaxCells` cells are
// kept aside and tested against every active area.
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
  };

  void Build();
  int32_t CellOf(float v) const;
  uint32_t BucketOf(int32_t cx, int32_t cy) const;

  const AreaStore& store_;
  const CollisionLayers& layers_;
  float cellSize_;
  float invCell_;
  bool stale_ = true;
  std::vector<uint32_t> members_;
  std::vector<uint32_t> memberPos_;  // by slot index
  std::vector<uint8_t> oversized_;   // by slot index, valid after Build
  std::vector<Entry> entries_;
  std::vector<Entry> sorted_;
  std::vector<uint32_t> bucketStart_;  // bucketCount + 1 offsets into sorted_
  std::vector<uint32_t> oversize_;
  uint32_t bucketMask_ = 0;
};

}  // namespace engine::physics_detail
