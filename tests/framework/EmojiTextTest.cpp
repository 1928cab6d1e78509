#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/Assets.h"
#include "framework/EmojiText.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

std::unordered_map<std::string, EmojiEntry> Table() {
  return {{"[1]", {0.f, 0.f, 0.125f}}, {"[2]", {0.125f, 0.f, 0.125f}}, {"[12]", {0.5f, 0.25f, 0.25f}}};
}

}  // namespace

TEST(EmojiTextTest, TagsBecomeTwoLettersAndKnownOnesLandOnTheirFirstLetter) {
  struct Case {
    const char* text;
    const char* laidOut;
    std::vector<size_t> indices;
  };
  const Case cases[] = {
      {"a [1] b [2]", "a\u00A0XX\u00A0b\u00A0XX", {2, 7}},
      {"[99] [1]", "XX\u00A0XX", {3}},  // an unknown tag still counts as two letters
      {"<color=red>[12]</color>x[1]", "<color=red>XX</color>xXX", {0, 3}},
      {"a\r\n[1]", "a\r\nXX", {2}},  // CR LF counts as one letter
      {"[1x] []", "[1x]\u00A0[]", {}},
      // Positions count characters, not bytes: each Chinese character is three bytes.
      {"你好[1]", "你好XX", {2}},
      {"你[1]好[2]", "你XX好XX", {1, 4}},
      {"<b>金币</b> [12]", "<b>金币</b>\u00A0XX", {3}},
  };
  const auto table = Table();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EmojiText::LayoutText(c.text), c.laidOut);
    std::vector<size_t> got;
    for (const auto& p : EmojiText::FindPlacements(c.text, table)) got.push_back(p.charIndex);
    EXPECT_EQ(got, c.indices);
  }
}

TEST(EmojiTextTest, TableSkipsHeaderEmptyAndBadLines) {
  std::unordered_map<std::string, EmojiEntry> t;
  EmojiText::ParseTable("id\ttag\tname\tx\ty\tsize\n\n1\t[1]\ts\t0.5\t0.25\t0.125\r\n2\t[2]\ts\tbad\t0\t0\n3\t[3]\n", t);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_FLOAT_EQ(t.at("[1]").X, 0.5f);
  EXPECT_FLOAT_EQ(t.at("[1]").Y, 0.25f);
  EXPECT_FLOAT_EQ(t.at("[1]").Size, 0.125f);

  engine::Assets::SetRoot(GAME_ASSETS_DIR);
  EXPECT_TRUE(EmojiText::EmojiTable().contains("[12]"));
  engine::Assets::SetRoot("");
}

TEST(EmojiTextTest, EmojiQuadGrowsFromTheGlyphAndSamplesTheInsetAtlasSquare) {
  // A 10 x 12 glyph: S = 14, d = 1, u = 4.2, r = 8.2.
  const EmojiText::Vertex glyph[4] = {
      {{0, 12}, {0.1f, 0.2f}, {}}, {{10, 12}, {}, {}}, {{10, 0}, {}, {}}, {{0, 0}, {}, {}}};
  EmojiText::Vertex q[4];
  EmojiText::EmojiQuad(glyph, {0.5f, 0.25f, 0.25f}, 0.5f, q);
  const engine::Vec2 pos[4] = {{2.1f, 5.5f}, {9.1f, 5.5f}, {9.1f, 0.5f}, {2.1f, 0.5f}};
  const float h = 0.25f * 0.03125f * 0.5f;
  const engine::Vec2 uv[4] = {{0.5f + h, 0.25f + h}, {0.75f - h, 0.25f + h}, {0.75f - h, 0.5f - h}, {0.5f + h, 0.5f - h}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(q[i].position.x, pos[i].x, 1e-4f);
    EXPECT_NEAR(q[i].position.y, pos[i].y, 1e-4f);
    EXPECT_NEAR(q[i].uv1.x, uv[i].x, 1e-6f);
    EXPECT_NEAR(q[i].uv1.y, uv[i].y, 1e-6f);
  }
  EXPECT_FLOAT_EQ(q[0].uv0.x, 0.1f);  // the glyph's own texture set is kept
}

namespace {

class EmojiMeshTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
  }
  void TearDown() override {
    engine::Assets::SetRoot("");
    UiTest::TearDown();
  }
  // A 400 x 100 text centred on the screen (x 120..520, top 618), 20 px letters 10 px wide.
  EmojiText& MakeText(const char* text) {
    engine::Canvas& canvas = MakeCanvas();
    auto& rt = Child(canvas, "emoji", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& t = rt.gameObject().AddComponent<EmojiText>();
    t.SetFontSize(20.f);
    t.SetText(text);
    return t;
  }
};

}  // namespace

TEST_F(EmojiMeshTest, KnownTagsBecomeOneEmojiQuadOverTheirTwoPlaceholders) {
  struct Case {
    const char* text;
    bool rich;
    std::vector<bool> emoji;  // per quad of the mesh
    float firstEmojiLeft;     // local x of the first emoji's corner 0 (-1: none)
  };
  // Letters start at local x -200: the i-th letter's left edge is -200 + 10 i; u = 14 x 0.3.
  const Case cases[] = {
      {"a [1] b [2]", true, {false, false, true, false, false, false, true}, -200.f + 20.f + 4.2f},
      {"[99] [1]", true, {false, false, false, true}, -200.f + 30.f + 4.2f},
      {"[1]", false, {false, false}, -1.f},  // without rich text every tag stays XX
      {"你好[1]", true, {false, false, true}, -200.f + 20.f + 4.2f},
      {"你[1]好[2]", true, {false, true, false, true}, -200.f + 10.f + 4.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    EmojiText& t = MakeText(c.text);
    t.SetSupportRichText(c.rich);
    Frame();
    const auto& mesh = t.BuildMesh();
    std::vector<bool> kinds;
    for (const auto& q : mesh) kinds.push_back(q.emoji);
    EXPECT_EQ(kinds, c.emoji);
    for (const auto& q : mesh) {
      if (!q.emoji) continue;
      EXPECT_NEAR(q.v[0].position.x, c.firstEmojiLeft, 1e-3f);
      EXPECT_NEAR(q.v[1].position.x - q.v[0].position.x, 14.f, 1e-3f);
      break;
    }
  }
}

TEST_F(EmojiMeshTest, PreferredWidthIsThatOfTheLaidOutText) {
  EmojiText& t = MakeText("a [12] b");
  t.SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
  Frame();
  // "a XX b": six letters of 10 px.
  EXPECT_FLOAT_EQ(t.preferredWidth(), 60.f);
}
