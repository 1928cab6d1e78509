#pragma once
// A grid layout whose children from index `LineFeedNum` on start on a new line, so the first
// `LineFeedNum` children form a group of their own at the top of the grid. When `LineFeedNum`
// is a whole multiple of the cells per line, the later children start one line further down,
// leaving an empty line; the grid's height counts every line placed, that empty one included.
#include "engine/ui/GridLayoutGroup.h"

class MyGridLayoutGroup : public engine::GridLayoutGroup {
 public:
  int LineFeedNum = 1;  // not positive: no line feed

  // Sets LineFeedNum and lays the grid out at once.
  void SetLineFeedNum(int n);

  void CalculateLayoutInputVertical() override;
  // Both passes place and size every child.
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  // The slot of child `index` with `perLine` cells per line.
  static int SlotOf(int index, int lineFeedNum, int perLine);
  // Lines the slots of `childCount` children take.
  static int LinesPlaced(int childCount, int lineFeedNum, int perLine);

 protected:
  void SetCellsAlongAxis(int axis) override;
};
