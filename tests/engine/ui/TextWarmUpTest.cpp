// Texts laid out ahead: every text run that a label measures when it later shows a warmed text was
// measured by the warm-up, at the same size and style (so the text cache holds its shaped width), and the
// label is left showing what it showed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/TextWarmUp.h"

using namespace engine;

namespace {

using MeasuredRun = std::tuple<std::string, float, bool>;
std::set<MeasuredRun>* g_seen = nullptr;

Vec2 RecordingMeasure(std::string_view text, float size, bool bold) {
  if (g_seen) g_seen->insert({std::string(text), size, bold});
  return uitest::FixedWidthMeasure(text, size, bold);
}

class TextWarmUpTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Text::SetMeasure(&RecordingMeasure);
  }
  void TearDown() override {
    g_seen = nullptr;
    UiTest::TearDown();
  }

  // What the label measures to show `text` as the interface's passes do: its preferred sizes, then
  // its layout in its rectangle.
  static std::set<MeasuredRun> MeasuredToShow(Text& label, std::string_view text) {
    std::set<MeasuredRun> seen;
    g_seen = &seen;
    label.SetText(text);
    label.CalculateLayoutInputHorizontal();
    label.CalculateLayoutInputVertical();
    (void)label.layout();
    g_seen = nullptr;
    return seen;
  }
};

TEST_F(TextWarmUpTest, ShowingAWarmedTextMeasuresOnlyWhatTheWarmUpMeasured) {
  struct Case {
    const char* name;
    float size;
    bool bold;
    bool wrap;
    bool bestFit;
    std::vector<std::string_view> texts;
  };
  const std::vector<Case> cases = {
      {"a level label", 24.f, false, false, false, {"LV.12", "LV.13", "LV.100"}},
      {"a bold price", 18.f, true, false, false, {"Reroll - 12", "Buy 40 HP"}},
      {"a wrapped name", 22.f, false, true, false, {"LV.2 Rocket Launcher", "Slingshot", "Boomerang of the long night"}},
      {"a name fitted to its box", 30.f, false, true, true, {"Crossbow", "Shuriken thrown twice over"}},
      {"rich text", 20.f, false, false, false, {"<b>X2</b> Coin", "<color=red>Wave</color> 7"}},
  };
  Canvas& canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rt = Child(canvas, c.name, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {120.f, 60.f});
    Text& label = rt.gameObject().AddComponent<Text>();
    label.SetFontSize(c.size);
    label.SetBold(c.bold);
    label.SetSupportRichText(true);
    label.SetHorizontalOverflow(c.wrap ? Text::HorizontalOverflow::Wrap : Text::HorizontalOverflow::Overflow);
    label.SetResizeTextForBestFit(c.bestFit);
    label.SetResizeTextRange(8.f, c.size);
    label.SetText("shown before");
    label.CalculateLayoutInputHorizontal();
    const Vec2 before{label.preferredWidth(), label.layout().size.y};

    std::set<MeasuredRun> warmed;
    g_seen = &warmed;
    WarmUpText(label, c.texts);
    g_seen = nullptr;

    // The label shows what it showed, measured as before.
    EXPECT_EQ(label.text(), "shown before");
    label.CalculateLayoutInputHorizontal();
    EXPECT_EQ(label.preferredWidth(), before.x);
    EXPECT_EQ(label.layout().size.y, before.y);

    for (const std::string_view text : c.texts) {
      SCOPED_TRACE(text);
      for (const MeasuredRun& run : MeasuredToShow(label, text))
        EXPECT_TRUE(warmed.contains(run)) << "not measured ahead: \"" << std::get<0>(run) << "\" at "
                                            << std::get<1>(run) << (std::get<2>(run) ? " bold" : "");
    }
  }
}

TEST_F(TextWarmUpTest, WarmingATreeLaysOutItsHiddenTextsToo) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = Child(canvas, "panel", {0.f, 0.f}, {1.f, 1.f}, {}, {});
  RectTransform& shown = Child(panel, "shown", {0.f, 0.f}, {1.f, 1.f}, {}, {});
  RectTransform& hidden = Child(panel, "hidden", {0.f, 0.f}, {1.f, 1.f}, {}, {});
  Text& on = shown.gameObject().AddComponent<Text>();
  on.SetText("Pick one");
  Text& off = hidden.gameObject().AddComponent<Text>();
  off.SetText("You gained a level!");
  off.SetFontSize(31.f);
  hidden.gameObject().SetActive(false);

  std::set<MeasuredRun> warmed;
  g_seen = &warmed;
  WarmUpTexts(panel.gameObject());
  g_seen = nullptr;
  EXPECT_TRUE(warmed.contains(MeasuredRun{"gained", 31.f, false}));
  // A twin of each, shown with its text, measures nothing the warm-up did not.
  for (const Text* text : {&on, &off}) {
    Text& twin = Child(canvas, "twin", {0.f, 0.f}, {1.f, 1.f}, {}, {}).gameObject().AddComponent<Text>();
    twin.SetFontSize(text->fontSize());
    const std::set<MeasuredRun> shownRuns = MeasuredToShow(twin, text->text());
    EXPECT_FALSE(shownRuns.empty());
    for (const MeasuredRun& run : shownRuns) EXPECT_TRUE(warmed.contains(run)) << std::get<0>(run);
  }
}

// A strip whose group shows the cells it lists: the one passes look at, with the list's storage.
class Strip : public GridLayoutGroup {
 public:
  const RectTransform* const* listed() const { return rectChildren().data(); }
  size_t count() const { return rectChildren().size(); }
};

// Cells added to a warmed strip (an item taken between waves) are placed as in a strip never
// warmed, and its layout pass collects them into the list it already had.
TEST_F(TextWarmUpTest, AWarmedGroupListsTheChildrenAddedLaterWithoutGrowingItsList) {
  Canvas& canvas = MakeCanvas();
  struct Row {
    RectTransform* rect;
    Strip* strip;
  };
  auto makeRow = [&](const char* name) {
    RectTransform& rect = Child(canvas, name, {0.f, 0.f}, {1.f, 0.f}, {}, {0.f, 400.f});
    Strip& strip = rect.gameObject().AddComponent<Strip>();
    strip.SetCellSize({30.f, 30.f});
    for (int i = 0; i < 3; ++i) Child(rect, "cell", {0.f, 0.f}, {0.f, 0.f}, {}, {30.f, 30.f});
    return Row{&rect, &strip};
  };
  const Row warmed = makeRow("warmed"), cold = makeRow("cold");
  WarmUpTexts(warmed.rect->gameObject());
  Frame();
  const RectTransform* const* before = warmed.strip->listed();
  ASSERT_EQ(warmed.strip->count(), 3u);
  for (const Row& row : {warmed, cold})
    for (int i = 0; i < 16; ++i) Child(*row.rect, "cell", {0.f, 0.f}, {0.f, 0.f}, {}, {30.f, 30.f});
  Frame();
  ASSERT_EQ(warmed.strip->count(), 19u);
  EXPECT_EQ(warmed.strip->listed(), before) << "the list grew in the layout pass";
  const auto& got = warmed.rect->transform().children();
  const auto& want = cold.rect->transform().children();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    uitest::ExpectRect(RectTransform::Find(*got[i])->rect(), RectTransform::Find(*want[i])->rect());
}

}  // namespace
