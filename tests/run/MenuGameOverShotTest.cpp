// The run's reward page drawn headless from its template: the title, the reward cells with their
// amounts, the double and claim buttons are on screen, drawn, and readable in the screenshot
// (written to the test's temporary folder).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/DifficultyCard.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/MenuGameOver.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using engine::Color32;

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

class MenuGameOverShotTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    target = std::make_unique<engine::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->valid());
    engine::RenderSystem::Install();
    RewardPageTest::SetUp();
    MenuGameOver::RegisterTemplateReaders();
    PlayerRunData::Difficulty = shipped->AllDifficulty.at(1);
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    texts.AddLanguage("en", {{"Txt_GameUI_Tip_RunWon", "Run Won!"},
                             {"Txt_BackpackGameUI_Remaintime", "{0} left today"},
                             {"Txt_BackpackGameUI_Get", "Claim"}});
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  }
  void TearDown() override {
    engine::Localization::Main().Clear();
    PlayerRunData::Difficulty = nullptr;
    RewardPageTest::TearDown();
    engine::RenderSystem::ResetForTests();
    target.reset();
  }

  static Color32 Of(engine::Color c) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.f)); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
  }
  static bool Near(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
  }
  Color32 At(const engine::Image& shot, float x, float y) const {
    return shot.At(static_cast<int>(x), static_cast<int>(kHeight - 1 - y));
  }
  // The object is shown, lies on the screen, and (for an image) its colour is drawn at its centre.
  void ExpectDrawn(const engine::Image& shot, engine::GameObject& object, const char* what) {
    EXPECT_TRUE(object.activeInHierarchy()) << what;
    auto* rt = object.GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr) << what;
    const engine::Rect r = rt->WorldRect();
    EXPECT_GE(r.x, 0.f) << what;
    EXPECT_GE(r.y, 0.f) << what;
    EXPECT_LE(r.x + r.width, static_cast<float>(kWidth)) << what;
    EXPECT_LE(r.y + r.height, static_cast<float>(kHeight)) << what;
    EXPECT_GT(r.width * r.height, 0.f) << what;
    if (auto* image = object.GetComponent<engine::UIImage>()) {
      // sample a corner of the image, away from the text drawn on it
      const Color32 got = At(shot, r.x + 3.f, r.y + 3.f);
      EXPECT_TRUE(Near(got, Of(image->color()))) << what << ": drew " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
  }
  // Letters of the text drawn on the colour behind it: pixels of its rect in the text's colour,
  // which must stand out from that background.
  int Ink(const engine::Image& shot, engine::Text& text, engine::Color behind) {
    const engine::Rect r = text.gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    const Color32 ink = Of(text.color());
    EXPECT_FALSE(Near(ink, Of(behind))) << text.gameObject().name() << " is drawn in its background's colour";
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && Near(At(shot, static_cast<float>(x), static_cast<float>(y)), ink)) ++n;
    return n;
  }

  std::unique_ptr<engine::OffscreenTarget> target;
};

TEST_F(MenuGameOverShotTest, TheRewardPageShowsItsTitleCellsAndButtons) {
  MenuGameOver* page = Open<MenuGameOver>(MenuId::MenuGameOver);
  ASSERT_NE(page, nullptr);
  page->SetTypeId(MenuGameOver::kFullReward);
  Frames(3);
  const std::string path = dir / "reward_page.png";
  ASSERT_TRUE(target->renderer().SaveScreenshot(path));
  auto shot = engine::Image::Load(path);
  ASSERT_TRUE(shot);

  ASSERT_TRUE(page->TitleObjects[0] && page->TitleObjects[1]);
  EXPECT_FALSE(page->TitleObjects[1]->activeInHierarchy()) << "the lost title is hidden";
  engine::Text* title = page->TitleObjects[0]->GetComponent<engine::Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->text().empty());
  ExpectDrawn(*shot, *page->TitleObjects[0], "title");
  const engine::Color backdrop = page->transform().Find("Background")->gameObject().GetComponent<engine::UIImage>()->color();
  EXPECT_GT(Ink(*shot, *title, backdrop), 20) << "the title's letters";

  ExpectDrawn(*shot, *page->BtnGet, "claim button");
  ExpectDrawn(*shot, *page->BtnDouble, "double button");
  ASSERT_TRUE(page->TxtDoubelTimes);
  EXPECT_EQ(page->TxtDoubelTimes->text(), "10 left today");
  EXPECT_GT(Ink(*shot, *page->TxtDoubelTimes, page->BtnDouble->GetComponent<engine::UIImage>()->color()), 5)
      << "the doubles left";

  ASSERT_GE(page->Rewards.size(), 2u);
  for (size_t i = 0; i < page->Rewards.size(); ++i) {
    engine::GameObject& cell = *page->ItemViews.at(i);
    ExpectDrawn(*shot, cell, ("cell " + std::to_string(i)).c_str());
    engine::Text* num = cell.transform().Find("Num")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(num->text(), "x" + std::to_string(page->Rewards[i].Amount));
    EXPECT_GT(Ink(*shot, *num, cell.GetComponent<engine::UIImage>()->color()), 5) << "cell " << i << "'s amount";
  }
  EXPECT_FALSE(page->MarkupObj->activeInHierarchy()) << "no reward bonus, no badge";
}

}  // namespace
