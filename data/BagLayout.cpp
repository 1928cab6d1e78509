/*
 * Turns the JSON text of the backpack layout into a BagLayout and looks up weapon shapes in it.
 * Load fetches the text and hands it to FromJsonText, which reads the grid numbers first, because
 * the active cells are checked against the cell count they give, and then the shapes and bags,
 * both through ReadCells. A fault costs only the value or entry it sits in, so callers get a
 * layout, perhaps an empty one, and no error result.
 */
#include "data/BagLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "data/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/services/Assets.h"

namespace {

using json = nlohmann::json;

// A missing key gives the fallback silently, while a value of the wrong type is also logged. A
// number written as 6.0 counts as the wrong type, since the JSON library parses it as a float.
int IntField(const json& doc, const char* key, int fallback, const std::string& source) {
  const auto it = doc.find(key);
  if (it == doc.end()) return fallback;
  if (!it->is_number_integer()) {
    engine::log::Error("backpack layout {}: \"{}\" is not a whole number; {} is used", source, key, fallback);
    return fallback;
  }
  return it->get<int>();
}

// The cells of one shape: whole [dx, dy] pairs, the first one [0, 0], none twice.
std::optional<std::vector<BagCellOffset>> ReadCells(const json& entry, const std::string& where) {
  const auto it = entry.find("Cells");
  if (it == entry.end() || !it->is_array() || it->empty()) {
    engine::log::Error("backpack layout {}: no \"Cells\" list; left out", where);
    return std::nullopt;
  }
  std::vector<BagCellOffset> cells;
  for (const json& cell : *it) {
    // The size is tested before cell[0] and cell[1] are touched. One bad cell refuses the whole
    // entry, so a shape is not loaded with a piece missing.
    if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() || !cell[1].is_number_integer()) {
      engine::log::Error("backpack layout {}: a cell is not a pair of whole numbers; left out", where);
      return std::nullopt;
    }
    const BagCellOffset offset{cell[0].get<int>(), cell[1].get<int>()};
    if (std::find(cells.begin(), cells.end(), offset) != cells.end()) {
      engine::log::Error("backpack layout {}: cell [{}, {}] is listed twice; left out", where, offset.dx, offset.dy);
      return std::nullopt;
    }
    cells.push_back(offset);
  }
  // front() has an element here: the list was not empty, and each of its cells was either added or
  // ended the function.
  if (cells.front() != BagCellOffset{0, 0}) {
    engine::log::Error("backpack layout {}: the first cell is not [0, 0]; left out", where);
    return std::nullopt;
  }
  return cells;
}

}  // namespace

// Shape numbers start at 1 and the array at 0, so TwoH, number 3, is found at index 2. The pointer
// leads into this layout and is good only as long as the layout lives and is not changed.
const BagShapeCells* BagLayout::ShapeOf(ItemShape shape) const {
  const int s = static_cast<int>(shape);
  if (s < 1 || s > kShapeCount) return nullptr;
  const BagShapeCells& cells = Shapes[static_cast<size_t>(s - 1)];
  return cells.cells.empty() ? nullptr : &cells;
}

BagLayout BagLayout::Load(const std::string& path) {
  const std::optional<std::string> text = engine::Assets::LoadText(path);
  if (!text) {
    engine::log::Error("backpack layout {}: cannot be read; the backpack has no cells", path);
    return {};
  }
  return FromJsonText(*text, path);
}

BagLayout BagLayout::FromJsonText(const std::string& text, const std::string& source) {
  BagLayout layout;
  // With the last argument false, malformed text gives a discarded value instead of an exception,
  // so the test below catches it together with a document that is not an object.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::log::Error("backpack layout {}: not a JSON object; the backpack has no cells", source);
    return layout;
  }
  layout.CellSize = std::max(1, IntField(doc, "CellSize", layout.CellSize, source));
  // A row must have at least one cell, because CellCount multiplies by this number. It has to be
  // settled before the active cells are read.
  layout.LineCells = IntField(doc, "LineCells", layout.LineCells, source);
  if (layout.LineCells < 1) {
    engine::log::Error("backpack layout {}: {} cells to a row; 6 are used", source, layout.LineCells);
    layout.LineCells = 6;
  }
  // A negative count becomes 0. The grid then has no cells, and each active cell listed below is
  // refused.
  layout.Rows = std::max(0, IntField(doc, "Rows", 0, source));
  if (layout.Rows == 0) engine::log::Error("backpack layout {}: no rows; the backpack has no cells", source);

  if (const auto it = doc.find("ActiveCells"); it != doc.end() && it->is_array()) {
    for (const json& id : *it) {
      // An id that is not a whole number becomes 0, which the range check refuses because cells
      // count from 1. With 5 rows of 6, the ids 1 to 30 pass.
      const int cell = id.is_number_integer() ? id.get<int>() : 0;
      if (cell < 1 || cell > layout.CellCount()) {
        engine::log::Error("backpack layout {}: active cell {} is not a cell of the grid; left out", source, id.dump());
        continue;
      }
      // A repeated cell is skipped without a log line; the cells keep the order of their first
      // appearance.
      if (std::find(layout.ActiveCells.begin(), layout.ActiveCells.end(), cell) == layout.ActiveCells.end())
        layout.ActiveCells.push_back(cell);
    }
  }
  if (layout.ActiveCells.empty()) engine::log::Error("backpack layout {}: no cell is usable at the start", source);

  if (const auto it = doc.find("Shapes"); it != doc.end() && it->is_array()) {
    for (const json& entry : *it) {
      ItemShape shape = ItemShape::None;
      const std::string name = entry.is_object() && entry.contains("Shape") && entry["Shape"].is_string()
                                   ? entry["Shape"].get<std::string>()
                                   : std::string();
      // None is a valid name for ParseEnum but has no slot: its index below would be 0 - 1.
      if (!ParseEnum(name, shape) || shape == ItemShape::None) {
        engine::log::Error("backpack layout {}: \"{}\" is not a weapon shape; left out", source, name);
        continue;
      }
      BagShapeCells& slot = layout.Shapes[static_cast<size_t>(static_cast<int>(shape) - 1)];
      // A slot is filled only by an entry that passed ReadCells, so after a faulty entry a later
      // one for the same shape can still fill it.
      if (!slot.cells.empty()) {
        engine::log::Error("backpack layout {}: shape {} is listed twice; the first one is kept", source, name);
        continue;
      }
      if (auto cells = ReadCells(entry, source + " shape " + name)) slot.cells = std::move(*cells);
    }
  }
  // Runs after the whole list, so it reports a shape that was never listed as well as one whose
  // entries were refused.
  for (int s = 1; s <= kShapeCount; ++s) {
    if (layout.Shapes[static_cast<size_t>(s - 1)].cells.empty())
      engine::log::Error("backpack layout {}: shape {} has no cells; its weapons cannot be offered", source,
                         EnumName(static_cast<ItemShape>(s)));
  }

  if (const auto it = doc.find("Bags"); it != doc.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const json& entry = (*it)[i];
      // The number in the messages is the entry's place in the document, from 0. Once an entry is
      // left out, it no longer matches the index in layout.Bags.
      const std::string where = source + " bag " + std::to_string(i);
      if (!entry.is_object()) {
        engine::log::Error("backpack layout {}: not an object; left out", where);
        continue;
      }
      auto cells = ReadCells(entry, where);
      if (!cells) continue;
      BagShapeCells bag{std::move(*cells), false};
      // Anything but a boolean is ignored, and the bag stays free of the advert.
      if (const auto ad = entry.find("NeedsAd"); ad != entry.end() && ad->is_boolean()) bag.needsAd = ad->get<bool>();
      layout.Bags.push_back(std::move(bag));
    }
  }
  // Tells whether some loaded bag has a cell count that passes the given test. The three checks
  // below only log; the layout is returned either way.
  const auto hasClass = [&](auto fits) {
    return std::any_of(layout.Bags.begin(), layout.Bags.end(), [&](const BagShapeCells& b) { return fits(b.cells.size()); });
  };
  if (!hasClass([](size_t n) { return n == 1; })) engine::log::Error("backpack layout {}: no one-cell bag", source);
  if (!hasClass([](size_t n) { return n == 2; })) engine::log::Error("backpack layout {}: no two-cell bag", source);
  if (!hasClass([](size_t n) { return n >= 3; })) engine::log::Error("backpack layout {}: no bag of three cells or more", source);
  return layout;
}
