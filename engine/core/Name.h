#pragma once
// Interned names: a text key turned once into a small dense id, so hot paths compare and index
// by integer and never hash or build a string. Ids are stable for the life of the process and
// dense from 0, so they can index arrays. Interning takes a lock; lookups of an id's text do not
// allocate. Names are never removed.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Name {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  constexpr Name() = default;
  // Interns `text` (adding it when new).
  explicit Name(std::string_view text) : id_(Intern(text)) {}

  // The id of `text` when it was interned before; an empty Name otherwise (nothing is added).
  static Name Find(std::string_view text);
  static Name FromId(uint32_t id) { Name n; n.id_ = id; return n; }
  static uint32_t Intern(std::string_view text);
  static uint32_t Count();

  uint32_t id() const { return id_; }
  bool valid() const { return id_ != kNone; }
  const std::string& str() const;
  constexpr bool operator==(const Name&) const = default;
  constexpr bool operator<(const Name& o) const { return id_ < o.id_; }

 private:
  uint32_t id_ = kNone;
};

}  // namespace engine

template <>
struct std::hash<engine::Name> {
  size_t operator()(const engine::Name& n) const noexcept { return n.id(); }
};
