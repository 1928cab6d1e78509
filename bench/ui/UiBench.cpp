// Per-frame cost of the UI: a canvas of 500 elements (a masked scroll list of 100 rows, each a
// button background, a radial-filled icon, a rich-text label, a toggle and its check mark) laid
// out from scratch, brought up to date when nothing changed, and drawn on an offscreen target.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "bench/common/AllocationCounter.h"


namespace {

using namespace engine;

constexpr int kRows = 100;  // 5 graphics each

RectTransform& Make(const std::string& name, Transform& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 pos) {
  auto& rt = RectTransform::Create(name, &parent);
  rt.SetAnchors(aMin, aMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

// The canvas of the benchmarks; returns the number of graphics. `radialIcons` false gives the
// icons a plain fill instead of the radial one (drawn as a polygon).
int BuildCanvas(bool radialIcons = true) {
  MainLoop::ResetForTests();
  auto& root = RectTransform::Create("Canvas");
  root.gameObject().AddComponent<Canvas>();
  auto& view = Make("List", root.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -200}, {0, 0});
  view.gameObject().AddComponent<UIImage>().SetColor({0.1f, 0.1f, 0.1f, 1});
  view.gameObject().AddComponent<RectMask2D>();
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  auto& content = Make("Content", view.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
  column.SetSpacing(8);
  column.SetPadding({10, 10, 10, 10});
  column.SetChildForceExpand(true, false);
  content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&content);
  for (int i = 0; i < kRows; ++i) {
    auto& row = RectTransform::Create("Row", &content.transform());
    row.gameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, 90);
    row.gameObject().AddComponent<UIImage>().SetColor({0.25f, 0.3f, 0.4f, 1});
    row.gameObject().AddComponent<Button>();
    auto& icon = Make("Icon", row.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {70, 70}, {10, 0});
    auto& img = icon.gameObject().AddComponent<UIImage>();
    if (radialIcons) {
      img.SetType(UIImage::Type::Filled);
      img.SetFillAmount(0.6f);
    }
    auto& label = Make("Label", row.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {-200, 0}, {90, 0});
    auto& text = label.gameObject().AddComponent<Text>();
    text.SetText("<b>Item " + std::to_string(i) + "</b> <color=#ffcc00>x" + std::to_string(i * 7) + "</color>");
    text.SetFontSize(26);
    text.SetAlignment(TextAnchor::MiddleLeft);
    auto& box = Make("Toggle", row.transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {50, 50}, {-10, 0});
    box.gameObject().AddComponent<UIImage>();
    auto& check = Make("Check", box.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 30}, {0, 0});
    auto& checkImg = check.gameObject().AddComponent<UIImage>();
    checkImg.SetColor({0.2f, 0.9f, 0.3f, 1});
    box.gameObject().AddComponent<Toggle>().SetGraphic(&checkImg);
  }
  UISystem::Update();
  return UISystem::lastStats().graphics;
}

// Heap calls of the timed part of each iteration: blocks asked for (operator new and the C heap,
// which SDL, SDL_ttf and FreeType call directly) and blocks given back.
struct HeapCalls {
  uint64_t allocations = 0, frees = 0;
  uint64_t a0 = 0, f0 = 0;
  void Begin() {
    a0 = bench::Allocations();
    f0 = bench::Frees();
  }
  void End() {
    allocations += bench::Allocations() - a0;
    frees += bench::Frees() - f0;
  }
};

void Report(benchmark::State& state, const HeapCalls& heap) {
  state.counters["graphics"] = UISystem::lastStats().graphics;
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(heap.allocations), benchmark::Counter::kAvgIterations);
  state.counters["frees/iter"] = benchmark::Counter(static_cast<double>(heap.frees), benchmark::Counter::kAvgIterations);
}

// Every element laid out again (layout groups, fitter, text sizes) and the draw list rebuilt.
void BM_UiFullLayout(benchmark::State& state) {
  BuildCanvas();
  HeapCalls heap;
  for (auto _ : state) {
    LayoutRebuilder::MarkDirty();
    heap.Begin();
    UISystem::Update();
    heap.End();
  }
  Report(state, heap);
}
BENCHMARK(BM_UiFullLayout)->Unit(benchmark::kMicrosecond);

// A frame where nothing changed: rectangles synced, layout checked, draw list rebuilt, input routed.
void BM_UiSteadyUpdate(benchmark::State& state) {
  BuildCanvas();
  HeapCalls heap;
  for (auto _ : state) {
    heap.Begin();
    UISystem::Update();
    EventSystem::Process();
    heap.End();
  }
  Report(state, heap);
}
BENCHMARK(BM_UiSteadyUpdate)->Unit(benchmark::kMicrosecond);

// Update and draw of the whole canvas on a 640 x 1136 software target (the visible rows draw;
// the masked ones are clipped by the device). Argument 1: the icons are radial fills, whose
// polygons go through SDL's software geometry path; 0: plain fills, so that what is left of the
// heap calls is the rest of the canvas (texts, boxes, masks).
void BM_UiDraw(benchmark::State& state) {
  BuildCanvas(state.range(0) != 0);
  OffscreenTarget target(640, 1136);
  if (!target.valid()) {
    state.SkipWithError("no offscreen target");
    return;
  }
  Renderer& r = target.renderer();
  for (int i = 0; i < 3; ++i) {  // warm the text cache
    r.BeginFrame();
    UISystem::Draw(r);
    r.EndFrame();
  }
  HeapCalls heap;
  for (auto _ : state) {
    r.BeginFrame();
    heap.Begin();
    UISystem::Draw(r);
    heap.End();
    r.EndFrame();
  }
  Report(state, heap);
}
BENCHMARK(BM_UiDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
