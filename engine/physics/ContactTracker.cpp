#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/ReusedArray.h"
#include "engine/physics/TriggerBackend.h"

namespace engine::physics_detail {

namespace {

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

void ContactTracker::Update(std::span<const uint64_t> pairs, std::span<const uint32_t> epochs,
                            std::span<const uint8_t> wantsStay) {
  previous_.swap(current_);
  previousTold_.swap(told_);
  const size_t np = pairCount_, nc = pairs.size();
  // Each previous pair ends at most once; each current pair is entered or stays at most once.
  Grow(current_, nc);
  Grow(told_, nc);
  Grow(exits_, np);
  Grow(enters_, nc);
  Grow(stays_, nc);
  const Pair* previous = previous_.data();
  const uint8_t* previousTold = previousTold_.data();
  Pair* current = current_.data();
  uint8_t* told = told_.data();
  Event* exits = exits_.data();
  Event* enters = enters_.data();
  Event* stays = stays_.data();
  size_t i = 0, j = 0, c = 0, x = 0, en = 0, st = 0;
  // An exit is written in any case and kept when a side heard the enter.
  const auto end = [&](size_t k) {
    const Pair& p = previous[k];
    exits[x] = {p.key, p.epochLow, p.epochHigh, 0, previousTold[k]};
    x += previousTold[k] != 0;
  };
  const auto begin = [&](uint64_t key) {
    const uint32_t el = epochs[PairLow(key)], eh = epochs[PairHigh(key)];
    enters[en++] = {key, el, eh, static_cast<uint32_t>(c), 0};
    told[c] = 0;
    current[c++] = {key, el, eh};
  };
  while (i < np && j < nc) {
    const Pair& p = previous[i];
    const uint64_t key = pairs[j];
    if (p.key < key) {
      end(i++);
    } else if (key < p.key) {
      begin(key);
      ++j;
    } else {
      const uint8_t sides = previousTold[i];
      const uint32_t low = PairLow(key), high = PairHigh(key);
      if (p.epochLow == epochs[low] && p.epochHigh == epochs[high]) {
        if (sides != 0 && (wantsStay[low] | wantsStay[high]) != 0)
          stays[st++] = {key, p.epochLow, p.epochHigh, static_cast<uint32_t>(c), sides};
        told[c] = sides;
        current[c++] = p;
      } else {
        end(i);
        begin(key);
      }
      ++i;
      ++j;
    }
  }
  for (; i < np; ++i) end(i);
  for (; j < nc; ++j) begin(pairs[j]);
  pairCount_ = c;
  exitCount_ = x;
  enterCount_ = en;
  stayCount_ = st;
}

}  // namespace engine::physics_detail
