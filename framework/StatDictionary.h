#pragma once
// A dictionary from stat keys to values of mixed kinds: an int for scalar stats, or an object (a
// list of effects, an int array, a record...) of any type, or an empty slot. Keys keep the order in
// which they were first set. A read is an array index by the key's dense index: no hashing, no
// string, no allocation.
//
// Every change of what the dictionary holds counts one write (Writes()), so a reader that keeps
// something computed from it can tell that it is stale by comparing the count. Values change only
// through the setters: reads give const pointers to ints.
#include <any>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/StatKey.h"

class StatDictionary {
 public:
  enum class Kind : uint8_t { Missing, Int, Object, Empty };

  StatDictionary() = default;
  StatDictionary(const StatDictionary&) = default;
  StatDictionary(StatDictionary&& other) noexcept
      : slots_(std::move(other.slots_)), cells_(std::move(other.cells_)), writes_(other.writes_) {
    other.Clear();
  }
  // An assignment is a write of the dictionary assigned to (and of the one moved from): the count
  // only ever grows, whatever the other dictionary's count was.
  StatDictionary& operator=(const StatDictionary& other) {
    slots_ = other.slots_;
    cells_ = other.cells_;
    ++writes_;
    return *this;
  }
  StatDictionary& operator=(StatDictionary&& other) noexcept {
    if (this == &other) return *this;
    slots_ = std::move(other.slots_);
    cells_ = std::move(other.cells_);
    ++writes_;
    other.Clear();
    return *this;
  }

  // Writes so far: every set, every clear and every assignment adds one.
  uint64_t Writes() const { return writes_; }

  Kind KindOf(StatKey key) const { return CellOf(key).kind; }
  bool Contains(StatKey key) const { return CellOf(key).kind != Kind::Missing; }

  // The stored int; null when the key is missing or holds something else.
  const int* FindInt(StatKey key) const { return FindIntAt(key.index()); }
  // The same by the key's index (StatKey::index()).
  const int* FindIntAt(uint32_t keyIndex) const {
    const Cell& c = CellAt(keyIndex);
    return c.kind == Kind::Int ? &c.value : nullptr;
  }

  // The stored object when it is a T; null otherwise.
  template <typename T>
  const T* FindObject(StatKey key) const {
    const Cell& c = CellOf(key);
    return c.kind == Kind::Object ? std::any_cast<T>(&slots_[c.slot].object) : nullptr;
  }
  template <typename T>
  T* FindObject(StatKey key) {
    return const_cast<T*>(std::as_const(*this).template FindObject<T>(key));
  }

  // Adds the key when absent (at the end), or replaces what it holds.
  void SetInt(StatKey key, int value) {
    Cell& c = CellFor(key);
    c.kind = Kind::Int;
    c.value = value;
    slots_[c.slot].object.reset();
    ++writes_;
  }
  template <typename T>
  T& SetObject(StatKey key, T value) {
    Cell& c = CellFor(key);
    c.kind = Kind::Object;
    c.value = 0;
    ++writes_;
    return slots_[c.slot].object.template emplace<T>(std::move(value));
  }
  void SetEmpty(StatKey key) {
    Cell& c = CellFor(key);
    c.kind = Kind::Empty;
    c.value = 0;
    slots_[c.slot].object.reset();
    ++writes_;
  }

  size_t size() const { return slots_.size(); }
  // Keys in the order they were first set.
  StatKey KeyAt(size_t i) const { return slots_[i].key; }
  void Clear() {
    slots_.clear();
    cells_.clear();
    ++writes_;
  }

 private:
  // What a read needs, by key index, so that an int read is one bounds test and one load.
  struct Cell {
    int value = 0;
    Kind kind = Kind::Missing;
    uint32_t slot : 24 = 0;  // position in slots_ when present
  };
  static_assert(sizeof(Cell) == 8);
  // The key and object of each present key, in the order the keys were first set.
  struct Slot {
    StatKey key;
    std::any object;
  };

  const Cell& CellOf(StatKey key) const { return CellAt(key.index()); }
  const Cell& CellAt(uint32_t i) const {
    static constexpr Cell kMissing{};
    return i < cells_.size() ? cells_[i] : kMissing;
  }
  Cell& CellFor(StatKey key);

  std::vector<Slot> slots_;
  std::vector<Cell> cells_;  // by key index; Kind::Missing where absent
  uint64_t writes_ = 0;
};
