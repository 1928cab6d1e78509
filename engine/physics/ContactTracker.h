#pragma once
// Turns each step's set of overlapping pairs into enter, stay and exit contacts by comparing it
// with the contacts it holds. A pair remembers the contact epochs of its two areas: when one of
// them was disabled or destroyed since, the old contact ends (exit) even if the pair still
// overlaps, and a new one begins (enter). Each pair also remembers which of its two sides was told
// of the enter, so that only those sides hear the exit.
//
// The contacts are kept in a hash table by pair key, so that a step costs one look-up for each
// pair found and a pass over the contacts for those no longer found; nothing is sorted but the
// step's events, each group by pair key.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::physics_detail {

class ContactTracker {
 public:
  static constexpr uint8_t kToldLow = 1;
  static constexpr uint8_t kToldHigh = 2;

  struct Event {
    uint64_t key;
    uint32_t epochLow, epochHigh;
    uint32_t pair;  // the contact (enter, stay), for told()
    uint8_t told;   // exits: the sides that heard the enter
  };

  // Room for `contacts` contacts held and found in a step together, and their events, made now so
  // that the steps do not grow the arrays while the counts stay within it (the hash table is sized
  // by the steps themselves).
  void Reserve(size_t contacts);

  // `found`: this step's overlapping pairs as pair keys, in any order, a pair possibly more than once.
  void Update(std::span<const uint64_t> found, std::span<const uint32_t> epochs, std::span<const uint8_t> wantsStay);

  // This step's events, each group sorted by pair key.
  std::span<const Event> exits() const { return {exits_.data(), exitCount_}; }
  std::span<const Event> enters() const { return {enters_.data(), enterCount_}; }
  std::span<const Event> stays() const { return {stays_.data(), stayCount_}; }
  // The sides of a contact that were told of its enter (kToldLow, kToldHigh).
  uint8_t& told(uint32_t pair) { return told_[pair]; }
  size_t pairCount() const { return count_; }
  // Room of the table's memory, in slots.
  size_t tableRoom() const { return slots_.capacity(); }

 private:
  static constexpr uint64_t kNone = ~uint64_t{0};  // no pair has it: the lower slot would be the higher
  struct Pair {
    uint64_t key = kNone;  // kNone: a free place
    uint32_t epochLow = 0, epochHigh = 0;
    uint32_t seen = 0;  // the last update that found it
    uint32_t slot = 0;  // its place in the table
  };
  // Linear probing, kept at most half full; a removed key's followers are moved back.
  struct Slot {
    uint64_t key = kNone;
    uint32_t pair = 0;
  };

  // A table for `contacts` keys: at most two thirds full.
  static size_t TableSlotsFor(size_t contacts) { return std::bit_ceil(std::max<size_t>(1024, contacts + contacts / 2)); }
  uint32_t Home(uint64_t key) const { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
  void Rehash(size_t slots);
  void Erase(uint32_t slot);
  void SortByKey(Event* events, size_t n);

  // Contacts by place; free places are reused. Told sides apart, a byte each.
  std::vector<Pair> pairs_;
  std::vector<uint8_t> told_;
  std::vector<uint32_t> free_;
  uint32_t used_ = 0;  // places ever used: contacts lie in [0, used_)
  size_t count_ = 0;
  std::vector<Slot> slots_;
  uint32_t mask_ = 0;
  int shift_ = 64;
  uint32_t stamp_ = 0;
  // Every array is sized to the largest need so far and never shrunk; the counts say how much of
  // each is this step's.
  std::vector<Event> exits_, enters_, stays_;
  size_t exitCount_ = 0, enterCount_ = 0, stayCount_ = 0;
  std::vector<uint64_t> sortValues_;
  std::vector<uint32_t> sortCounts_;
  std::vector<Event> sortEvents_;
};

}  // namespace engine::physics_detail
