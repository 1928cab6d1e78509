#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/TriggerBackend.h"

namespace engine::physics_detail {

namespace {

// Grows a reused array with room to spare and never shrinks it, so that a slowly rising peak does
// not allocate (nor clear memory) step after step.
template <typename T>
void Grow(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n + n / 2);
}

// Turns counts (of bucket b at b + 1) into the first position of every bucket.
void StartsFromCounts(std::vector<uint32_t>& starts, size_t buckets) {
  for (size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
}

}  // namespace

std::span<const uint64_t> ContactTracker::SortUnique(std::span<const uint64_t> keys) {
  // Two counting sorts, by the higher slot and then (stably) by the lower: both are slot indices,
  // so each pass has one bucket per slot and never compares.
  const size_t n = keys.size();
  if (n == 0) return {};
  uint32_t maxIndex = 0;
  for (const uint64_t k : keys) maxIndex = std::max(maxIndex, PairHigh(k));  // high index >= low index
  const size_t buckets = size_t{maxIndex} + 1;
  Grow(lowStarts_, buckets + 1);
  Grow(highStarts_, buckets + 1);
  std::fill_n(lowStarts_.begin(), buckets + 1, 0u);
  std::fill_n(highStarts_.begin(), buckets + 1, 0u);
  for (const uint64_t k : keys) {
    ++lowStarts_[PairLow(k) + 1];
    ++highStarts_[PairHigh(k) + 1];
  }
  StartsFromCounts(lowStarts_, buckets);
  StartsFromCounts(highStarts_, buckets);
  Grow(sortScratch_, n);
  Grow(sorted_, n);
  for (const uint64_t k : keys) sortScratch_[highStarts_[PairHigh(k)]++] = k;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t k = sortScratch_[i];
    sorted_[lowStarts_[PairLow(k)]++] = k;
  }
  // Repeats are next to each other now: each key is written, and kept only when it differs.
  size_t kept = 1;
  for (size_t i = 1; i < n; ++i) {
    const uint64_t k = sorted_[i];
    const bool fresh = k != sorted_[i - 1];
    sorted_[kept] = k;
    kept += fresh;
  }
  return {sorted_.data(), kept};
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
