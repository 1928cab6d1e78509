/*
 * Reads a duration from an environment variable, falling back silently when it is unset or empty.
 */
#include "framework/MillisecondsSetting.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

std::chrono::milliseconds MillisecondsSetting(const char* variable, std::chrono::milliseconds fallback) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return fallback;
  const std::string_view text(value);
  int64_t ms = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  // The end check rejects trailing text: "250ms" yields 250 but parsing stops at the m, so the
  // fallback is returned.
  if (error == std::errc() && end == text.data() + text.size() && ms > 0) return std::chrono::milliseconds(ms);
  engine::log::Warn("{} is not a whole number of milliseconds above 0 (\"{}\"); {} ms are used", variable, text,
                    fallback.count());
  return fallback;
}
