#pragma once
// The nickname tables: the Chinese names that simulated players carry and that a new profile is
// given, and the English personal names (which nothing reads yet). Both come from the data asset
// Singletons/RandomNames, read once, on first use.
#include <cstdint>
#include <string>
#include <vector>

class RandomNames {
 public:
  static constexpr const char* kAsset = "Singletons/RandomNames";

  static const std::vector<std::string>& RandomNameArray();
  static const std::vector<std::string>& RandomNameArray_En();

  // One entry of the Chinese table, drawn uniformly through the game's random source; empty when
  // the table could not be read (logged once).
  static std::string GetRandomName();
  // The entry at `id` modulo the table's size (`id` not negative); empty as above.
  static std::string GetRandomName(int64_t id);
};
