#pragma once
// The backpack's layout: the grid of cells (numbered from 1, row by row, LineCells to a row; the
// cells usable from the start of every run), the cells of each weapon shape and the bag shapes
// the shop can offer. Read from Singletons/BagLayout.json:
//   { "CellSize": 90, "LineCells": 6, "Rows": 5, "ActiveCells": [8, 9, ...],
//     "Shapes": [ { "Shape": "TwoH", "Cells": [[0, 0], [1, 0]] }, ... ],     one per ItemShape
//     "Bags":   [ { "Cells": [[0, 0], [0, 1]], "NeedsAd": false }, ... ] }
// A shape cell is [columns right, rows down] from the shape's first cell, which is [0, 0] and
// listed first. Faulty entries are left out with a log line; the rest loads.
#include <array>
#include <string>
#include <vector>

#include "data/CardEnums.h"

struct BagCellOffset {
  int dx = 0;  // columns to the right
  int dy = 0;  // rows down
  bool operator==(const BagCellOffset&) const = default;
};

struct BagShapeCells {
  std::vector<BagCellOffset> cells;  // cells[0] is {0, 0}
  bool needsAd = false;              // bags only: taking it needs an advert first
};

struct BagLayout {
  static constexpr const char* kPath = "Singletons/BagLayout.json";
  static constexpr int kShapeCount = 13;  // One .. LShapedRS

  int CellSize = 90;
  int LineCells = 6;
  int Rows = 0;
  std::vector<int> ActiveCells;
  // The cells of shape s at index s - 1; empty where the file has none.
  std::array<BagShapeCells, kShapeCount> Shapes;
  std::vector<BagShapeCells> Bags;

  int CellCount() const { return Rows * LineCells; }
  // The cells of a weapon shape, or null for None or a shape the layout lacks.
  const BagShapeCells* ShapeOf(ItemShape shape) const;

  // Reads the file under the asset root; what cannot be read leaves an empty layout (logged).
  static BagLayout Load(const std::string& path = kPath);
  // The faults of the document are logged and left out.
  static BagLayout FromJsonText(const std::string& text, const std::string& source);
};
