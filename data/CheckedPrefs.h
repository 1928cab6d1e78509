#pragma once
// Integer lists kept as text ("3|0|12") under a key K, beside the upper-case MD5 of that text under
// K + "MD5". A list whose digest does not match, or that does not read as integers, reads as [0].
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CheckedPrefs {
 public:
  static bool HasKey(std::string_view key);
  // Stores the list and its digest together; false (nothing stored) for an empty list or a
  // failed write.
  static bool SetIntArray(std::string_view key, const std::vector<int32_t>& values);
  // Empty when K is absent.
  static std::vector<int32_t> GetIntArray(std::string_view key);

  static std::string Digest(std::string_view text);
};
