/*
 * Finds or creates the cell through which the setters reach a key's storage.
 */
#include "framework/StatDictionary.h"

#include <stdexcept>

StatDictionary::Cell& StatDictionary::CellFor(StatKey key) {
  // An invalid key's index is 0xFFFFFFFF, for which i + 1 below would wrap to 0.
  if (!key.valid()) throw std::invalid_argument("StatDictionary: a value needs a valid key");
  const uint32_t i = key.index();
  if (i >= cells_.size()) cells_.resize(i + 1);
  Cell& c = cells_[i];
  if (c.kind == Kind::Missing) {
    // The slot number must fit the cell's 24 bits.
    if (slots_.size() >= (1u << 24)) throw std::length_error("StatDictionary: too many keys");
    c.kind = Kind::Empty;
    c.slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{key, {}});
  }
  return c;
}
