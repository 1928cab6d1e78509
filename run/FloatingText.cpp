/*
 * Fills a fixed text buffer and draws it as bold words with a shadow behind them. SetText and both
 * SetNumber forms restart the buffer and go through Append, which cuts whatever does not fit and
 * keeps the terminator in place.
 */
#include "run/FloatingText.h"

#include <charconv>
#include <cmath>

#include "engine/core/Transform.h"

void FloatingText::Append(std::string_view part) {
  // With 45 bytes held, a 3-byte character has room for only 2. Its byte at index 2 is a
  // continuation byte, so n steps back to 0 and the character is left out whole.
  size_t n = std::min(part.size(), kCapacity - length_);
  // Never cut a multi-byte character in two.
  if (n < part.size())
    while (n > 0 && (static_cast<unsigned char>(part[n]) & 0xC0) == 0x80) --n;
  part.copy(buffer_.data() + length_, n);
  length_ += n;
  buffer_[length_] = '\0';
}

void FloatingText::SetText(std::string_view words) {
  length_ = 0;
  Append(words);
}

void FloatingText::SetNumber(std::string_view prefix, int value) {
  std::array<char, 16> digits;
  const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  SetText(prefix);
  if (ec == std::errc{}) Append({digits.data(), static_cast<size_t>(end - digits.data())});
}

void FloatingText::SetNumber(std::string_view prefix, float value) {
  std::array<char, 32> digits;
  const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  SetText(prefix);
  if (ec == std::errc{}) Append({digits.data(), static_cast<size_t>(end - digits.data())});
}

void FloatingText::Draw(const engine::DrawContext& context) {
  // The absolute value lets a mirrored object, with negative x scale, still show its text.
  const float scale = std::fabs(transform().lossyScale().x);
  if (scale <= 0.f || length_ == 0 || color.a <= 0.f) return;
  engine::TextStyle style;
  style.size = fontSize * scale * context.unitsToScreen;
  style.bold = true;
  style.align = align;
  style.vAlign = engine::TextVAlign::Middle;
  const engine::Vec2 at = context.ToScreen(transform().position());
  // A dark shadow keeps the words readable over any ground.
  style.color = engine::Color{0.f, 0.f, 0.f, color.a * 0.8f};
  // Size 50 gives an offset of 3, while size 10 would give 0.6 and is raised to 1.
  const float offset = std::max(1.f, style.size * 0.06f);
  context.renderer.DrawText(text(), at + engine::Vec2{offset, offset}, style);
  style.color = color;
  context.renderer.DrawText(text(), at, style);
}
