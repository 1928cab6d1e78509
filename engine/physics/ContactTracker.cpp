#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <bit>

#include "engine/physics/TriggerBackend.h"

namespace engine::physics_detail {

void ContactTracker::SortUnique(std::vector<uint64_t>& keys) {
  // Both halves of a key hold a slot index below 2^bits: the two are packed side by side into
  // 2 × bits bits, sorted by least significant digits first, and unpacked.
  constexpr int kDigitBits = 11;
  uint32_t maxIndex = 0;
  for (const uint64_t k : keys) maxIndex = std::max(maxIndex, PairHigh(k));  // high index >= low index
  const int bits = std::max(1, static_cast<int>(std::bit_width(maxIndex)));
  for (uint64_t& k : keys) k = (uint64_t{PairLow(k)} << bits) | PairHigh(k);
  sortScratch_.resize(keys.size());
  digitCounts_.resize(size_t{1} << kDigitBits);
  for (int shift = 0; shift < 2 * bits; shift += kDigitBits) {
    const uint64_t mask = (uint64_t{1} << std::min(kDigitBits, 2 * bits - shift)) - 1;
    std::fill(digitCounts_.begin(), digitCounts_.end(), 0u);
    for (const uint64_t k : keys) ++digitCounts_[(k >> shift) & mask];
    uint32_t sum = 0;
    for (uint32_t& c : digitCounts_) {
      const uint32_t n = c;
      c = sum;
      sum += n;
    }
    for (const uint64_t k : keys) sortScratch_[digitCounts_[(k >> shift) & mask]++] = k;
    keys.swap(sortScratch_);
  }
  const uint64_t highMask = (uint64_t{1} << bits) - 1;
  for (uint64_t& k : keys) k = (k >> bits) << 32 | (k & highMask);
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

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
