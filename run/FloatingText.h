#pragma once
// One floating text of the arena: a short line drawn at its object's world position, sized by the
// object's scale (nothing is drawn at scale zero). The words live in a fixed buffer, so changing
// them (a damage number on every hit) allocates nothing.
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"

class FloatingText : public engine::Drawable {
 public:
  static constexpr size_t kCapacity = 47;  // bytes of words kept; longer words are cut

  std::string_view text() const { return {buffer_.data(), length_}; }
  // The words, cut to the capacity (at a character boundary).
  void SetText(std::string_view words);
  // `prefix` followed by the number in plain digits ("-12", "+3").
  void SetNumber(std::string_view prefix, int value);
  // `prefix` followed by the number's shortest form ("+1.5", "+2").
  void SetNumber(std::string_view prefix, float value);

  engine::Color color = engine::Color::White();
  engine::TextAlign align = engine::TextAlign::Center;
  float fontSize = 30.f;  // world units at scale 1

  void Draw(const engine::DrawContext& context) override;

 private:
  void Append(std::string_view part);
  std::array<char, kCapacity + 1> buffer_{};
  size_t length_ = 0;
};
