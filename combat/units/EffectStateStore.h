#pragma once
// Per-owner state of applied effects. Effect objects are shared by every card that names them and
// by every player that owns such a card, so an effect keeps nothing of its own between Apply and
// Unapply: what it must remember (the value a replace overwrote, a heal amount, a capped
// effect's running count, a counter it spends) lives here, in the run data that applied it, under
// the key of that one application.
//
// EffectInstanceKey: `owner` names one application of a card (each owned copy of a card, the
// difficulty, a set bonus level gets its own, see PlayerRunData::NewEffectOwner); `slot` is the
// effect's position within what that owner applied. Two copies of one item, or two players with
// one card, therefore never share a slot.
//
// The effect lists of the stat dictionary hold EffectRef<T>: the shared effect plus the key of
// the application that added it, so that a consumer walking a list can reach the state of each
// entry, and an Unapply removes exactly its own entry.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct EffectInstanceKey {
  uint32_t owner = 0;  // 0: no owner (an effect applied outside any card)
  uint32_t slot = 0;

  constexpr bool operator==(const EffectInstanceKey&) const = default;
  constexpr uint64_t packed() const { return (static_cast<uint64_t>(owner) << 32) | slot; }
};

// What one application of an effect remembers. Effects use the members their kind needs.
struct EffectInstanceState {
  int BaseValue = 0;  // the stat value a replace overwrote, restored on unapply
  int Value = 0;      // a value the effect computed when applied (heal amount, added max health)
  int CurValue = 0;   // a capped effect's running total
  int Counter = 0;    // a counter the effect spends
};

template <typename T>
struct EffectRef {
  const T* effect = nullptr;
  EffectInstanceKey instance;

  const T* get() const { return effect; }
  const T& operator*() const { return *effect; }
  const T* operator->() const { return effect; }
  bool operator==(const EffectRef&) const = default;
};

template <typename T>
using EffectList = std::vector<EffectRef<T>>;

// Appends the entry (an effect's Apply).
template <typename T>
void AddToEffectList(EffectList<T>& list, const T* effect, EffectInstanceKey instance) {
  list.push_back({effect, instance});
}
// Removes the entry added by that application; when none matches, the last entry of the same
// effect object (an application made outside the store). False when nothing was removed.
template <typename T>
bool RemoveFromEffectList(EffectList<T>& list, const T* effect, EffectInstanceKey instance) {
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].effect == effect && list[i].instance == instance) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].effect == effect) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

class EffectStateStore {
 public:
  // The state of one application, created zeroed on first use.
  EffectInstanceState& At(EffectInstanceKey key) { return states_[key.packed()]; }
  // Null when that application stored nothing.
  const EffectInstanceState* Find(EffectInstanceKey key) const {
    const auto it = states_.find(key.packed());
    return it == states_.end() ? nullptr : &it->second;
  }
  EffectInstanceState* Find(EffectInstanceKey key) {
    const auto it = states_.find(key.packed());
    return it == states_.end() ? nullptr : &it->second;
  }
  void Drop(EffectInstanceKey key) { states_.erase(key.packed()); }
  // Drops every slot of one owner (a card copy that is gone for good).
  void DropOwner(uint32_t owner);
  void Clear() { states_.clear(); }
  size_t size() const { return states_.size(); }

  // Limits held on one key by several applications at once (a health cap, the most speed that
  // may be removed): each application holds its own, the key shows the lowest or highest of those
  // still held, so taking one off leaves the others in force.
  void HoldLimit(uint32_t keyIndex, EffectInstanceKey who, int value);
  // False when that application held nothing on the key.
  bool ReleaseLimit(uint32_t keyIndex, EffectInstanceKey who);
  // The lowest / highest limit held on the key; `fallback` when none is held.
  int LowestLimit(uint32_t keyIndex, int fallback) const;
  int HighestLimit(uint32_t keyIndex, int fallback) const;

 private:
  struct Held {
    uint32_t keyIndex;
    EffectInstanceKey who;
    int value;
  };
  std::unordered_map<uint64_t, EffectInstanceState> states_;
  std::vector<Held> limits_;
};
