#include "framework/StatDictionary.h"

#include <stdexcept>

StatDictionary::Slot& StatDictionary::SlotFor(StatKey key) {
  if (!key.valid()) throw std::invalid_argument("StatDictionary: a value needs a valid key");
  const uint32_t i = key.index();
  if (i >= where_.size()) where_.resize(i + 1, 0);
  if (where_[i] == 0) {
    slots_.push_back(Slot{key, Kind::Empty, 0, {}});
    where_[i] = static_cast<uint32_t>(slots_.size());
  }
  return slots_[where_[i] - 1];
}
