#pragma once
// Checks of a headless screenshot of a menu: an object is shown, lies on the screen and its image
// colour is drawn; a text's letters are drawn in its colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace screencheck {

inline engine::Color32 Of(engine::Color c) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.f)); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}
inline bool Near(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

struct Screen {
  int width = 0;
  int height = 0;

  // The pixel at a screen point (y upward).
  engine::Color32 At(const engine::Image& shot, float x, float y) const {
    return shot.At(static_cast<int>(x), static_cast<int>(static_cast<float>(height) - 1.f - y));
  }
  // The object is shown, lies on the screen, and (for an image) its colour is drawn near a corner,
  // away from any text drawn on it.
  void ExpectDrawn(const engine::Image& shot, engine::GameObject& object, const std::string& what) const {
    EXPECT_TRUE(object.activeInHierarchy()) << what;
    auto* rt = object.GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr) << what;
    const engine::Rect r = rt->WorldRect();
    EXPECT_GE(r.x, 0.f) << what;
    EXPECT_GE(r.y, 0.f) << what;
    EXPECT_LE(r.x + r.width, static_cast<float>(width)) << what;
    EXPECT_LE(r.y + r.height, static_cast<float>(height)) << what;
    EXPECT_GT(r.width * r.height, 0.f) << what;
    if (auto* image = object.GetComponent<engine::UIImage>()) {
      const engine::Color32 got = At(shot, r.x + 3.f, r.y + 3.f);
      EXPECT_TRUE(Near(got, Of(image->color()))) << what << ": drew " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
  }
  // How many colours the object's rect is drawn in (each channel in steps of 16): one for a plain
  // tinted square, several for a picture.
  size_t Colours(const engine::Image& shot, engine::GameObject& object) const {
    const engine::Rect r = object.GetComponent<engine::RectTransform>()->WorldRect();
    std::set<int> seen;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const engine::Color32 c = At(shot, static_cast<float>(x), static_cast<float>(y));
        seen.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
      }
    return seen.size();
  }
  // Letters of the text: pixels of its rect in the text's colour, which must stand out from the
  // colour behind it when that is given.
  int Ink(const engine::Image& shot, engine::Text& text, std::optional<engine::Color> behind = {}) const {
    const engine::Rect r = text.gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Color32 ink = Of(text.color());
    if (behind) {
      EXPECT_FALSE(Near(ink, Of(*behind))) << text.gameObject().name() << " is drawn in its background's colour";
    }
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < width && y < height && Near(At(shot, static_cast<float>(x), static_cast<float>(y)), ink)) ++n;
    return n;
  }
};

}  // namespace screencheck
