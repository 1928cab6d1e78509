#pragma once
// A fresh engine with an offscreen target of the reference size, a main camera at the origin
// (one world unit per reference pixel) and a small generated atlas under a temporary asset root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Assets.h"

namespace rendertest {

constexpr engine::Color32 kRed{255, 0, 0, 255};
constexpr engine::Color32 kGreen{0, 255, 0, 255};
constexpr engine::Color32 kBlue{0, 0, 255, 255};
constexpr engine::Color32 kYellow{255, 255, 0, 255};
constexpr engine::Color kBackground{0.f, 0.f, 0.f, 1.f};

inline bool NearTol(engine::Color32 a, engine::Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
inline bool Near(engine::Color32 a, engine::Color32 b) { return NearTol(a, b, 3); }
// The pixel at the reference screen point `at` is `want` within `tolerance`.
inline ::testing::AssertionResult PixelIs(const engine::OffscreenTarget& target, engine::Vec2 at, engine::Color32 want,
                                          int tolerance = 4) {
  const engine::Color32 got = target.PixelAtScreen(at.x, at.y);
  if (NearTol(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel at (" << at.x << "," << at.y << ") is " << int(got.r) << ","
                                       << int(got.g) << "," << int(got.b) << "; wanted " << int(want.r) << ","
                                       << int(want.g) << "," << int(want.b);
}
inline engine::Color32 Bytes(engine::Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// 96 x 32: "red" all red; "split" green left half, blue right half; "dot" a yellow 16 x 16 square
// in a transparent 32 x 32 cell (for outlines).
inline void WriteTestAtlas(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  engine::Image img(96, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 96; ++x) {
      engine::Color32 c{};
      if (x < 32) c = kRed;
      else if (x < 64) c = x < 48 ? kGreen : kBlue;
      else if (x >= 72 && x < 88 && y >= 8 && y < 24) c = kYellow;
      img.Set(x, y, c);
    }
  ASSERT_TRUE(img.SavePng((folder / "shapes.png").string()));
  std::ofstream(folder / "shapes.json") << R"({ "image": "shapes.png", "pixelsPerUnit": 1, "sprites": {
    "red":   { "x": 0,  "y": 0, "w": 32, "h": 32 },
    "split": { "x": 32, "y": 0, "w": 32, "h": 32 },
    "dot":   { "x": 64, "y": 0, "w": 32, "h": 32 } } })";
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainLoop::ResetForTests();
    engine::RenderSystem::ResetForTests();
    engine::SpriteLibrary::Clear();
    engine::SortingLayers::Reset();
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("render_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    engine::Assets::SetRoot(root_.string());
    WriteTestAtlas(root_ / "Sprites" / "test");
  }
  void TearDown() override {
    engine::MainLoop::ResetForTests();
    engine::RenderSystem::ResetForTests();
    engine::SpriteLibrary::Clear();
    engine::SortingLayers::Reset();
    target_.reset();
    engine::Assets::SetRoot("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Offscreen target, render system and a main camera with a black background.
  void StartDrawing(int width = 640, int height = 1136) {
    target_ = std::make_unique<engine::OffscreenTarget>(width, height);
    ASSERT_TRUE(target_->valid());
    engine::RenderSystem::Install();
    auto& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    camera_ = &cam.AddComponent<engine::Camera>();
    camera_->SetBackgroundColor(kBackground);
  }

  engine::SpriteRenderer& AddSprite(const std::string& sprite, engine::Vec2 at, const char* name = "sprite") {
    auto& go = engine::GameObject::Create(name);
    go.transform().SetPosition(at);
    return go.AddComponent<engine::SpriteRenderer>(engine::SpriteLibrary::Get(sprite));
  }

  void Frame() { engine::MainLoop::RunFrame(1.0 / 60.0); }

  // The pixel under a world point, through the main camera.
  engine::Color32 PixelAtWorld(engine::Vec2 world) const {
    const engine::Vec2 s = camera_->WorldToScreenPoint(world);
    return target_->PixelAtScreen(s.x, s.y);
  }

  std::filesystem::path root_;
  std::unique_ptr<engine::OffscreenTarget> target_;
  engine::Camera* camera_ = nullptr;
};

}  // namespace rendertest
