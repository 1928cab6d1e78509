#include "engine/physics/ContactTracker.h"

#include "engine/physics/TriggerBackend.h"

namespace engine::physics_detail {

void ContactTracker::Begin(uint64_t key, std::span<const uint32_t> epochs) {
  const uint32_t el = epochs[PairLow(key)], eh = epochs[PairHigh(key)];
  enters_.push_back({key, el, eh, static_cast<uint32_t>(current_.size()), 0});
  current_.push_back({key, el, eh, 0});
}

void ContactTracker::End(const Pair& p) {
  if (p.told != 0) exits_.push_back({p.key, p.epochLow, p.epochHigh, 0, p.told});
}

void ContactTracker::Update(std::span<const uint64_t> pairs, std::span<const uint32_t> epochs,
                            std::span<const uint8_t> wantsStay) {
  previous_.swap(current_);
  current_.clear();
  exits_.clear();
  enters_.clear();
  stays_.clear();
  size_t i = 0, j = 0;
  const size_t np = previous_.size(), nc = pairs.size();
  while (i < np || j < nc) {
    if (j == nc || (i < np && previous_[i].key < pairs[j])) {
      End(previous_[i++]);
    } else if (i == np || pairs[j] < previous_[i].key) {
      Begin(pairs[j++], epochs);
    } else {
      const Pair& p = previous_[i++];
      const uint64_t key = pairs[j++];
      const uint32_t low = PairLow(key), high = PairHigh(key);
      if (p.epochLow == epochs[low] && p.epochHigh == epochs[high]) {
        if (p.told != 0 && (wantsStay[low] || wantsStay[high]))
          stays_.push_back({key, p.epochLow, p.epochHigh, static_cast<uint32_t>(current_.size()), p.told});
        current_.push_back(p);
      } else {
        End(p);
        Begin(key, epochs);
      }
    }
  }
}

}  // namespace engine::physics_detail
