/*
 * Reads a setting from the process environment on each call, without keeping the result.
 */
#include "ads/AdSettings.h"

#include <cstdlib>

std::string AdSetting::Value() const {
  const char* value = std::getenv(variable);
  return value && *value ? std::string(value) : std::string(standIn);
}

std::string AdSettingValue(const AdSetting* setting) { return setting ? setting->Value() : std::string(); }
