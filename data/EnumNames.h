#pragma once
// Enumerations written by name in data files. Each enumeration numbered from 0 declares its
// names once (EnumNames<E>::kNames, in value order); reading and writing go through the table.
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

template <typename E>
struct EnumNames;  // specialised next to each enumeration: static constexpr std::array kNames

template <typename E>
constexpr std::size_t EnumCount() {
  return EnumNames<E>::kNames.size();
}

// The name of a value; "" for a value outside the table.
template <typename E>
constexpr std::string_view EnumName(E value) {
  const auto i = static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(value));
  return i < EnumNames<E>::kNames.size() ? EnumNames<E>::kNames[i] : std::string_view{};
}

// The value named `name` (exact match); false when the table has no such name.
template <typename E>
constexpr bool ParseEnum(std::string_view name, E& out) {
  const auto& names = EnumNames<E>::kNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}
