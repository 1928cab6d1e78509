#pragma once
// A dictionary from stat keys to values of mixed kinds: an int for scalar stats, or an object (a
// list of effects, an int array, a record...) of any type, or an empty slot. Keys keep the order in
// which they were first set. A read is an array index by the key's dense index: no hashing, no
// string, no allocation.
#include <any>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/StatKey.h"

class StatDictionary {
 public:
  enum class Kind : uint8_t { Missing, Int, Object, Empty };

  Kind KindOf(StatKey key) const {
    const Slot* s = SlotOf(key);
    return s ? s->kind : Kind::Missing;
  }
  bool Contains(StatKey key) const { return SlotOf(key) != nullptr; }

  // The stored int; null when the key is missing or holds something else.
  const int* FindInt(StatKey key) const {
    const Slot* s = SlotOf(key);
    return s && s->kind == Kind::Int ? &s->value : nullptr;
  }
  int* FindInt(StatKey key) { return const_cast<int*>(std::as_const(*this).FindInt(key)); }

  // The stored object when it is a T; null otherwise.
  template <typename T>
  const T* FindObject(StatKey key) const {
    const Slot* s = SlotOf(key);
    return s && s->kind == Kind::Object ? std::any_cast<T>(&s->object) : nullptr;
  }
  template <typename T>
  T* FindObject(StatKey key) {
    return const_cast<T*>(std::as_const(*this).template FindObject<T>(key));
  }

  // Adds the key when absent (at the end), or replaces what it holds.
  void SetInt(StatKey key, int value) {
    Slot& s = SlotFor(key);
    s.kind = Kind::Int;
    s.value = value;
    s.object.reset();
  }
  template <typename T>
  T& SetObject(StatKey key, T value) {
    Slot& s = SlotFor(key);
    s.kind = Kind::Object;
    s.value = 0;
    return s.object.emplace<T>(std::move(value));
  }
  void SetEmpty(StatKey key) {
    Slot& s = SlotFor(key);
    s.kind = Kind::Empty;
    s.value = 0;
    s.object.reset();
  }

  size_t size() const { return slots_.size(); }
  // Keys in the order they were first set.
  StatKey KeyAt(size_t i) const { return slots_[i].key; }
  void Clear() {
    slots_.clear();
    where_.clear();
  }

 private:
  struct Slot {
    StatKey key;
    Kind kind = Kind::Empty;
    int value = 0;
    std::any object;
  };

  const Slot* SlotOf(StatKey key) const {
    const uint32_t i = key.index();
    if (i >= where_.size() || where_[i] == 0) return nullptr;
    return &slots_[where_[i] - 1];
  }
  Slot& SlotFor(StatKey key);

  std::vector<Slot> slots_;
  std::vector<uint32_t> where_;  // by key index: slot position + 1, 0 when absent
};
