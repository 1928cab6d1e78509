#pragma once
// Plain records that name their own fields, for the XML and JSON readers and writers. A record
// lists its members once, in the order they are stored:
//
//   struct GiftData {
//     static constexpr const char* kXmlName = "GiftData";  // element name as a list entry or root
//     int Id = 0;
//     int64_t ExpireTime = 0;
//     template <typename A> void Fields(A& a) {
//       a.Field("Id", Id);
//       a.Field("ExpireTime", ExpireTime);
//     }
//   };
//
// Field types: integers, floats, bool, std::string, std::optional of these (absent when empty),
// std::vector of any of them, nested records and vectors of records.
#include <optional>
#include <type_traits>
#include <vector>

namespace engine {

struct FieldProbe {
  template <typename V>
  void Field(const char*, V&) {}
};

template <typename T>
concept Record = std::is_class_v<T> && requires(T& t, FieldProbe& p) { t.Fields(p); };

namespace record_detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace record_detail

template <typename T>
inline constexpr bool kIsVector = record_detail::IsVector<T>::value;
template <typename T>
inline constexpr bool kIsOptional = record_detail::IsOptional<T>::value;
template <typename T>
inline constexpr bool kIsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

}  // namespace engine
