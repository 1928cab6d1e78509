// Drawing cost on the offscreen (software) target: 5,000 sprites from one atlas per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using namespace engine;

constexpr int kSprites = 5000;

// A 256 x 256 atlas of sixteen 64 x 64 cells, each a different opaque colour with a soft edge.
std::vector<std::shared_ptr<const Sprite>> MakeAtlas() {
  // Four bytes a pixel, row by row: 256 * 256 * 4 = 262,144 bytes.
  std::vector<uint8_t> px(256 * 256 * 4);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // Cells are numbered left to right, then down: x = 130, y = 70 gives 1 * 4 + 2 = 6.
      const int cell = (y / 64) * 4 + x / 64;
      const int dx = x % 64 - 32, dy = y % 64 - 32;
      uint8_t* p = &px[(y * 256 + x) * 4];
      // The factors keep each channel within a byte; the last cell, 15, gets 240, 75 and 105.
      p[0] = static_cast<uint8_t>(cell * 16);
      p[1] = static_cast<uint8_t>(255 - cell * 12);
      p[2] = static_cast<uint8_t>(cell * 7);
      // Alpha is either 255 or 0: an opaque disc of radius 30 around the cell's centre with clear
      // corners, so sprites have both kinds of pixel.
      p[3] = dx * dx + dy * dy < 30 * 30 ? 255 : 0;
    }
  auto tex = std::shared_ptr<Texture>(Texture::FromRgba(256, 256, px.data(), "bench_atlas"));
  std::vector<std::shared_ptr<const Sprite>> sprites;
  // Uses the same numbering as the pixel loop: i = 6 starts at x = 128, y = 64. All sixteen
  // sprites share the one texture.
  for (int i = 0; i < 16; ++i)
    sprites.push_back(Sprite::Create(tex, {static_cast<float>(i % 4 * 64), static_cast<float>(i / 4 * 64), 64, 64}));
  return sprites;
}

struct Placement {
  Vec2 at;
  float rotation;
};
// The seed is fixed, so each call with the same argument returns the same list. Turned sprites
// draw a third number each, so from the second sprite on their positions differ from the upright
// list's.
std::vector<Placement> Placements(bool rotated) {
  std::vector<Placement> out;
  uint32_t s = 12345;
  auto next = [&] {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
    s = s * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result is at least 0 and always
    // below 1.
    return static_cast<float>(s >> 8) / 16777216.f;
  };
  // Braced initialisers are evaluated left to right, which fixes the order of draws as x, y, then
  // rotation.
  for (int i = 0; i < kSprites; ++i) out.push_back({{next() * 640.f, next() * 1136.f}, rotated ? next() * 360.f : 0.f});
  return out;
}

// Direct renderer calls: the device's cost alone.
// Arg: 0 upright at 48 px (scaled), 1 turned at 48 px, 2 upright at the atlas size (64 px, unscaled).
void BM_DrawSprites5000(benchmark::State& state) {
  const bool rotated = state.range(0) == 1;
  const float size = state.range(0) == 2 ? 64.f : 48.f;
  OffscreenTarget target(640, 1136);
  auto sprites = MakeAtlas();
  const auto places = Placements(rotated);
  Renderer& r = target.renderer();
  for (auto _ : state) {
    r.BeginFrame(Color::Black());
    for (int i = 0; i < kSprites; ++i)
      r.DrawSprite(*sprites[i % 16], places[i].at, {size, size}, places[i].rotation);
    r.EndFrame();
    // Reading a pixel back puts the finished frame to use; the read is part of the measured time.
    benchmark::DoNotOptimize(target.PixelAt(320, 568));
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  state.SetLabel(state.range(0) == 0 ? "upright 48px" : state.range(0) == 1 ? "rotated 48px" : "upright 64px unscaled");
}
BENCHMARK(BM_DrawSprites5000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A whole frame of the render system: 5,000 sprite renderers collected, sorted and drawn.
void BM_RenderSystemFrame5000(benchmark::State& state) {
  MainLoop::ResetForTests();
  OffscreenTarget target(640, 1136);
  auto sprites = MakeAtlas();
  const auto places = Placements(false);
  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  for (int i = 0; i < kSprites; ++i) {
    auto& go = GameObject::Create("s");
    // Moves the origin from the target's corner to its middle: 0..640 by 0..1136 becomes -320..320
    // by -568..568.
    go.transform().SetPosition(places[i].at - Vec2{320.f, 568.f});
    // 0.75 of a 64 px cell is 48, the size used by the upright 48 px case above.
    go.transform().SetLocalScale({0.75f, 0.75f});
    auto& sr = go.AddComponent<SpriteRenderer>(sprites[i % 16]);
    // Neighbours in creation order get different sorting orders, so the sort has real work to do.
    sr.SetSortingOrder(i % 7);
  }
  for (auto _ : state) {
    RenderSystem::DrawFrame(target.renderer());
    benchmark::DoNotOptimize(target.PixelAt(320, 568));
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  MainLoop::ResetForTests();
}
BENCHMARK(BM_RenderSystemFrame5000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Collecting and sorting 5,000 drawables alone (no drawing).
void BM_CollectSorted5000(benchmark::State& state) {
  // CollectSorted takes only the output list and finds the drawables itself, so the scene is reset
  // before this benchmark adds its own.
  MainLoop::ResetForTests();
  for (int i = 0; i < kSprites; ++i) {
    auto& go = GameObject::Create("s");
    // Depth repeats every 13 objects and sorting order every 7, giving 91 distinct pairs; i = 100
    // gets depth 9 and order 2. With 5,000 objects each pair occurs 54 or 55 times, so the sort
    // also meets many ties.
    go.transform().SetZ(static_cast<float>(i % 13));
    go.AddComponent<SpriteRenderer>().SetSortingOrder(i % 7);
  }
  // Declared outside the loop so that its storage can be reused between iterations.
  std::vector<Drawable*> order;
  for (auto _ : state) {
    Drawable::CollectSorted(order);
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  MainLoop::ResetForTests();
}
BENCHMARK(BM_CollectSorted5000)->Unit(benchmark::kMicrosecond);
}  // namespace
