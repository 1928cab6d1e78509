#pragma once
// Typed access to one plain key of the persistent store, read and written at once. A key that is
// absent, or holds a value that cannot be read as its type, reads as the fallback.
#include <cstdint>
#include <string>
#include <string_view>

namespace prefs {

int32_t GetInt(std::string_view key, int32_t fallback);
bool SetInt(std::string_view key, int32_t value);
float GetFloat(std::string_view key, float fallback);
bool SetFloat(std::string_view key, float value);
// 64-bit integers kept as decimal text; text that is not such a number reads as the fallback.
int64_t GetInt64Text(std::string_view key, int64_t fallback);
bool SetInt64Text(std::string_view key, int64_t value);

}  // namespace prefs

struct IntPref {
  const char* key;
  int32_t fallback;
  int32_t Get() const { return prefs::GetInt(key, fallback); }
  bool Set(int32_t value) const { return prefs::SetInt(key, value); }
  bool Add(int32_t delta) const { return Set(Get() + delta); }
};

// An int key read as true when it equals 1.
struct FlagPref {
  const char* key;
  bool Get() const { return prefs::GetInt(key, 0) == 1; }
  bool Set(bool value) const { return prefs::SetInt(key, value ? 1 : 0); }
};

struct FloatPref {
  const char* key;
  float fallback;
  float Get() const { return prefs::GetFloat(key, fallback); }
  bool Set(float value) const { return prefs::SetFloat(key, value); }
};

struct Int64TextPref {
  const char* key;
  int64_t fallback;
  int64_t Get() const { return prefs::GetInt64Text(key, fallback); }
  bool Set(int64_t value) const { return prefs::SetInt64Text(key, value); }
};
