#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/physics/ReusedArray.h"
#include "engine/physics/TriggerBackend.h"

namespace engine::physics_detail {

void ContactTracker::Rehash(size_t slots) {
  slots_.assign(slots, Slot{});
  mask_ = static_cast<uint32_t>(slots - 1);
  shift_ = 64 - std::countr_zero(slots);
  for (uint32_t i = 0; i < used_; ++i) {
    Pair& p = pairs_[i];
    if (p.key == kNone) continue;
    uint32_t s = Home(p.key);
    while (slots_[s].key != kNone) s = (s + 1) & mask_;
    slots_[s] = {p.key, i};
    p.slot = s;
  }
}

void ContactTracker::Erase(uint32_t slot) {
  // Each follower of the removed key up to the next empty slot moves back into the hole unless its
  // home lies cyclically after the hole and at or before the follower itself.
  uint32_t hole = slot;
  for (uint32_t j = (hole + 1) & mask_; slots_[j].key != kNone; j = (j + 1) & mask_) {
    const uint32_t home = Home(slots_[j].key);
    const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (stays) continue;
    slots_[hole] = slots_[j];
    pairs_[slots_[hole].pair].slot = hole;
    hole = j;
  }
  slots_[hole] = Slot{};
}

void ContactTracker::SortByKey(Event* events, size_t n) {
  // Few events: a comparison sort. Many (a step where thousands of contacts begin and end): a radix
  // sort of the keys packed into as many bits as the highest slot needs, each with its event's
  // index below it, a few bits a pass; it never branches on the keys, where a comparison sort of
  // thousands of unordered keys mispredicts about every other comparison.
  constexpr size_t kFew = 256;
  constexpr int kMostDigitBits = 11;
  if (n < kFew) {
    std::sort(events, events + n, [](const Event& a, const Event& b) { return a.key < b.key; });
    return;
  }
  uint32_t maxIndex = 0;
  for (size_t i = 0; i < n; ++i) maxIndex = std::max(maxIndex, PairHigh(events[i].key));  // high >= low
  const int slotBits = std::max(1, static_cast<int>(std::bit_width(maxIndex)));
  const int indexBits = static_cast<int>(std::bit_width(n - 1));
  const int keyBits = 2 * slotBits;
  if (keyBits + indexBits > 64) {
    std::sort(events, events + n, [](const Event& a, const Event& b) { return a.key < b.key; });
    return;
  }
  const int passes = (keyBits + kMostDigitBits - 1) / kMostDigitBits;
  const int digitBits = (keyBits + passes - 1) / passes;
  const uint64_t digitMask = (uint64_t{1} << digitBits) - 1;
  const size_t buckets = size_t{1} << digitBits;
  Grow(sortValues_, 2 * n);
  Grow(sortCounts_, buckets + 1);
  Grow(sortEvents_, n);
  uint64_t* src = sortValues_.data();
  uint64_t* dst = src + n;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t key = events[i].key;
    src[i] = (uint64_t{PairLow(key)} << slotBits | PairHigh(key)) << indexBits | i;
  }
  uint32_t* counts = sortCounts_.data();
  for (int pass = 0; pass < passes; ++pass) {
    const int shift = indexBits + pass * digitBits;
    std::fill_n(counts, buckets + 1, 0u);
    for (size_t i = 0; i < n; ++i) ++counts[((src[i] >> shift) & digitMask) + 1];
    for (size_t b = 1; b <= buckets; ++b) counts[b] += counts[b - 1];
    for (size_t i = 0; i < n; ++i) dst[counts[(src[i] >> shift) & digitMask]++] = src[i];
    std::swap(src, dst);
  }
  const uint64_t indexMask = (uint64_t{1} << indexBits) - 1;
  Event* sorted = sortEvents_.data();
  for (size_t i = 0; i < n; ++i) sorted[i] = events[src[i] & indexMask];
  std::copy_n(sorted, n, events);
}

void ContactTracker::Reserve(size_t contacts) {
  // The table is left as the contacts held size it: a larger one than they need spreads every look-up
  // over more memory (it starts with room for several hundred and doubles). Only its room is made
  // here, so that a step that doubles it finds the memory there.
  slots_.reserve(TableSlotsFor(contacts));
  Grow(pairs_, contacts);
  Grow(told_, contacts);
  free_.reserve(contacts);
  Grow(exits_, contacts);
  Grow(enters_, contacts);
  Grow(stays_, contacts);
  Grow(sortValues_, 2 * contacts);
  Grow(sortCounts_, (size_t{1} << 11) + 1);
  Grow(sortEvents_, contacts);
}

void ContactTracker::Update(std::span<const uint64_t> found, std::span<const uint32_t> epochs,
                            std::span<const uint8_t> wantsStay) {
  ++stamp_;
  const size_t most = count_ + found.size();
  // At most two thirds full even if every pair found were new.
  if (slots_.size() < most + most / 2) Rehash(TableSlotsFor(most));
  // Each held contact ends at most once; each found pair is entered or stays at most once.
  Grow(pairs_, used_ + found.size());
  Grow(told_, used_ + found.size());
  Grow(exits_, most);
  Grow(enters_, found.size());
  Grow(stays_, found.size());
  Pair* pairs = pairs_.data();
  uint8_t* told = told_.data();
  Slot* slots = slots_.data();
  Event* exits = exits_.data();
  Event* enters = enters_.data();
  Event* stays = stays_.data();
  size_t x = 0, en = 0, st = 0;
  const uint32_t stamp = stamp_;
  for (const uint64_t key : found) {
    const uint32_t low = PairLow(key), high = PairHigh(key);
    const uint32_t el = epochs[low], eh = epochs[high];
    uint32_t s = Home(key);
    while (slots[s].key != key && slots[s].key != kNone) s = (s + 1) & mask_;
    if (slots[s].key == kNone) {
      uint32_t i;
      if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
      } else {
        i = used_++;
      }
      pairs[i] = {key, el, eh, stamp, s};
      told[i] = 0;
      slots[s] = {key, i};
      ++count_;
      enters[en++] = {key, el, eh, i, 0};
      continue;
    }
    const uint32_t i = slots[s].pair;
    Pair& p = pairs[i];
    if (p.seen == stamp) continue;  // found again
    p.seen = stamp;
    const uint8_t sides = told[i];
    if (p.epochLow == el && p.epochHigh == eh) {
      if (sides != 0 && (wantsStay[low] | wantsStay[high]) != 0) stays[st++] = {key, el, eh, i, sides};
      continue;
    }
    // An area went off and on again since: the old contact ends and a new one begins.
    if (sides != 0) exits[x++] = {key, p.epochLow, p.epochHigh, 0, sides};
    p.epochLow = el;
    p.epochHigh = eh;
    told[i] = 0;
    enters[en++] = {key, el, eh, i, 0};
  }
  // The contacts not found end; an exit is kept when a side heard the enter.
  for (uint32_t i = 0; i < used_; ++i) {
    Pair& p = pairs[i];
    if (p.seen == stamp || p.key == kNone) continue;
    if (told[i] != 0) exits[x++] = {p.key, p.epochLow, p.epochHigh, 0, told[i]};
    Erase(p.slot);
    p.key = kNone;
    free_.push_back(i);
    --count_;
  }
  SortByKey(exits, x);
  SortByKey(enters, en);
  SortByKey(stays, st);
  exitCount_ = x;
  enterCount_ = en;
  stayCount_ = st;
}

}  // namespace engine::physics_detail
