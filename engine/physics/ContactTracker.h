#pragma once
// Turns each step's set of overlapping pairs into enter, stay and exit contacts by comparing it
// with the previous step's set. A pair remembers the contact epochs of its two areas: when one of
// them was disabled or destroyed since, the old contact ends (exit) even if the pair still
// overlaps, and a new one begins (enter). Each pair also remembers which of its two sides was told
// of the enter, so that only those sides hear the exit.
#include <cstdint>
#include <span>
#include <vector>

namespace engine::physics_detail {

class ContactTracker {
 public:
  static constexpr uint8_t kToldLow = 1;
  static constexpr uint8_t kToldHigh = 2;

  struct Pair {
    uint64_t key;
    uint32_t epochLow, epochHigh;
  };
  struct Event {
    uint64_t key;
    uint32_t epochLow, epochHigh;
    uint32_t pair;  // index into the current pairs (enter, stay)
    uint8_t told;   // exits: the sides that heard the enter
  };

  // The keys sorted and without repeats, held until the next call.
  std::span<const uint64_t> SortUnique(std::span<const uint64_t> keys);
  // `pairs`: this step's overlapping pairs, sorted and without repeats.
  void Update(std::span<const uint64_t> pairs, std::span<const uint32_t> epochs, std::span<const uint8_t> wantsStay);

  std::span<const Event> exits() const { return {exits_.data(), exitCount_}; }
  std::span<const Event> enters() const { return {enters_.data(), enterCount_}; }
  std::span<const Event> stays() const { return {stays_.data(), stayCount_}; }
  // The sides of a current pair that were told of its enter (kToldLow, kToldHigh).
  uint8_t& told(uint32_t pair) { return told_[pair]; }
  size_t pairCount() const { return pairCount_; }

 private:
  // Every array is sized to the largest need so far and never shrunk; the counts say how much of
  // each is this step's. The sides told of a pair lie beside it, a byte each, so that a pair takes
  // 16 bytes.
  std::vector<Pair> previous_, current_;
  std::vector<uint8_t> previousTold_, told_;
  std::vector<Event> exits_, enters_, stays_;
  size_t pairCount_ = 0, exitCount_ = 0, enterCount_ = 0, stayCount_ = 0;
  std::vector<uint64_t> sortScratch_, sorted_;
  std::vector<uint32_t> lowStarts_, highStarts_;
};

}  // namespace engine::physics_detail
