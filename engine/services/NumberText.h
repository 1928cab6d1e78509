#pragma once
// Numbers as text whatever the C or C++ locale: '.' as the decimal mark, no grouping, and floats in
// the shortest form that reads back to the very same value (at most 9 significant digits for float).
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

template <typename T>
  requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
std::string FormatNumber(T value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The whole text must be the number: surrounding blanks and a leading '+' are allowed, nothing else.
// Out-of-range values are refused.
template <typename T>
  requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
bool ParseNumber(std::string_view text, T& out) {
  constexpr std::string_view kBlank = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(kBlank) - first + 1);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace engine
