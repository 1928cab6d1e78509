/*
 * Samples the rate in OnUpdate and refreshes the label once per interval, after Start has asked
 * the ShowFrameRate hook, with false as the default, whether to show it at all. The sums restart
 * at each refresh, so a reading covers only its own interval.
 */
#include "framework/FrameRate.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/StartupHooks.h"

void FrameRate::Start() {
  timeLeft_ = updateInterval;
  shown_ = StartupHooks::Ask(StartupHooks::ShowFrameRate, "ShowFrameRate", false);
  if (TextUI) TextUI->gameObject().SetActive(shown_);
}

void FrameRate::OnUpdate() {
  if (!TextUI || !shown_) return;
  const float step = engine::Time::deltaTime();
  if (step == 0.f) return;
  timeLeft_ -= step;
  // Dividing the time scale by the scaled step gives the real rate: scale 2 with a step of 0.04 is
  // 50 frames per second.
  accumulated_ += engine::Time::timeScale() / step;
  ++frames_;
  if (timeLeft_ > 0.f) return;
  frameRate_ = static_cast<int>(std::floor(accumulated_ / static_cast<float>(frames_)));
  shownText_.clear();
  fmt::format_to(std::back_inserter(shownText_), "{}", frameRate_);
  accumulated_ = 0.f;
  frames_ = 0;
  timeLeft_ = updateInterval;
  const engine::Color c = textGradient.Evaluate(static_cast<float>(frameRate_) * 0.017f);
  auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); };
  char hex[8];
  fmt::format_to_n(hex, sizeof hex, "{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
  line_.clear();
  // The format is a run-time string, so a bad one throws here. The label then keeps its former
  // text, and the next interval tries again because the sums are already reset.
  try {
    fmt::format_to(std::back_inserter(line_), fmt::runtime(textFormat), std::string_view(hex, 6), shownText_);
  } catch (const fmt::format_error& e) {
    LOG_WARN_LIMITED("FrameRate: the text format \"{}\" is not usable: {}", textFormat, e.what());
    return;
  }
  TextUI->SetText(line_);
}
