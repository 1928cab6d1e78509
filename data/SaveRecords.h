#pragma once
// The small records inside the profile and run saves. Each lists its stored members in the order
// they appear in the XML text.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/services/XmlArchive.h"

// Pads a fixed-size array read back shorter with zeros; longer arrays are kept whole.
inline void PadToSize(std::vector<int32_t>& values, size_t size) {
  if (values.size() < size) values.resize(size, 0);
}

// A list of shared records (objects that others hold on to while the list changes) stored like a
// list of plain records. Writing copies the entries out; reading makes new objects.
template <typename A, typename T>
void SharedListField(A& a, const char* name, std::vector<std::shared_ptr<T>>& list) {
  if constexpr (std::is_same_v<A, engine::XmlTextWriter>) {
    a.SharedList(name, list);  // written from the shared records themselves, not from copies
    return;
  }
  std::vector<T> values;
  values.reserve(list.size());
  for (const auto& entry : list) {
    if (entry) values.push_back(*entry);
  }
  a.Field(name, values);
  if constexpr (!std::is_same_v<A, engine::XmlWriter>) {
    list.clear();
    for (T& value : values) list.push_back(std::make_shared<T>(std::move(value)));
  }
}

// A stat key with an int value (equipment stat lines, saved run stats).
struct StatPair {
  static constexpr const char* kXmlName = "PairOfStringInt";
  std::string Item1;
  int32_t Item2 = 0;

  bool operator==(const StatPair&) const = default;
  template <typename A>
  void Fields(A& a) {
    a.Field("Item1", Item1);
    a.Field("Item2", Item2);
  }
};

// A kept shop good of a saved run: kind (0 weapon, 1 prop, 2 other), card ID, wave value.
struct IntTriple {
  static constexpr const char* kXmlName = "TripleOfIntIntInt";
  int32_t Item1 = 0;
  int32_t Item2 = 0;
  int32_t Item3 = 0;

  bool operator==(const IntTriple&) const = default;
  template <typename A>
  void Fields(A& a) {
    a.Field("Item1", Item1);
    a.Field("Item2", Item2);
    a.Field("Item3", Item3);
  }
};

// A permanent stat bonus earned in the meta-game.
struct PassDataValue {
  static constexpr const char* kXmlName = "PassDataValue";
  std::string Key;
  int32_t Value = 0;

  bool operator==(const PassDataValue&) const = default;
  template <typename A>
  void Fields(A& a) {
    a.Field("Key", Key);
    a.Field("Value", Value);
  }
};

// Fragments of one weapon, by its ItemName.
struct WeaponDebris {
  static constexpr const char* kXmlName = "WeaponDebris";
  std::string Name;
  int32_t Count = 0;

  bool operator==(const WeaponDebris&) const = default;
  template <typename A>
  void Fields(A& a) {
    a.Field("Name", Name);
    a.Field("Count", Count);
  }
};

// An open gift offer.
struct GiftData {
  static constexpr const char* kXmlName = "GiftData";
  int32_t Id = 0;           // GiftConfig.Id
  int64_t ExpireTime = 0;   // Unix seconds
  int32_t Value = 0;        // price or amount the offer was made with

  bool operator==(const GiftData&) const = default;
  template <typename A>
  void Fields(A& a) {
    a.Field("Id", Id);
    a.Field("ExpireTime", ExpireTime);
    a.Field("Value", Value);
  }
};

// One shape placed in the backpack grid of a saved run.
struct SaveDragItem {
  static constexpr const char* kXmlName = "SaveDragItem";
  int32_t PlaceId = 0;             // the cell the shape is anchored on
  int32_t CardNumber = 0;          // its weapon
  std::vector<int32_t> BagItems;   // the cells it covers

  bool operator==(const SaveDragItem&) const = default;
  template <typename A>
  void Fields(A& a) {
    a.Field("PlaceId", PlaceId);
    a.Field("CardNumber", CardNumber);
    a.Field("BagItems", BagItems);
  }
};
