#include "platform/PlatformSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/HttpsSetting.h"

namespace {

template <typename Valid>
std::string TextSetting(const char* variable, const char* fallback, const char* shape, Valid valid) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return fallback;
  if (valid(std::string_view(value))) return value;
  engine::log::Warn("{} is not {}; the stand-in value is used", variable, shape);
  return fallback;
}

bool AllOf(std::string_view text, size_t length, int (*test)(int)) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::string PlatformSettings::TaptapClientId() {
  return TextSetting(kTaptapClientIdVariable, kStandInTaptapClientId, "18 letters and digits",
                     [](std::string_view text) { return AllOf(text, 18, &isalnum); });
}

std::string PlatformSettings::HykbGameId() {
  return TextSetting(kHykbGameIdVariable, kStandInHykbGameId, "five digits",
                     [](std::string_view text) { return AllOf(text, 5, &isdigit); });
}

std::string PlatformSettings::ShareImageLink() { return HttpsSetting(kShareImageVariable, kStandInShareImage); }

std::string PlatformSettings::FeedbackAddress() {
  std::string root = HttpsSetting(kFeedbackVariable, kStandInFeedback);
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root + "/FeedBack?";
}
