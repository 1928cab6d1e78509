#include "framework/HttpsSetting.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

std::string HttpsSetting(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return fallback;
  if (std::string_view(value).starts_with("https://")) return value;
  if (*fallback) engine::log::Warn("{} is not an https address; {} is used", variable, fallback);
  else engine::log::Warn("{} is not an https address; it is not used", variable);
  return fallback;
}
