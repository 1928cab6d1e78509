/*
 * Feeds values to a progress bar and checks its fill, its visibility and the white flash that
 * follows a drop. The fixture puts the bar, its image and its canvas group on one object.
 * UpdateValue compares with the value before it and starts the flash, and FlashTime counts the
 * flash down by the time passed to it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "framework/UIProgressBar.h"
#include "tests/framework/StartupFixture.h"

namespace {

class UIProgressBarTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    engine::RectTransform& rt = engine::RectTransform::Create("Bar");
    bar = &rt.gameObject().AddComponent<UIProgressBar>();
    bar->ProgressImage = &rt.gameObject().AddComponent<engine::UIImage>();
    bar->CanvasGroup = &rt.gameObject().AddComponent<engine::CanvasGroup>();
    bar->ProgressColor = engine::Color::Red();
    // Runs a frame only after the fields are assigned, so the bar starts with its image and group
    // in place.
    Frames(1);
  }
  bool White() const { return bar->ProgressImage->color() == engine::Color::White(); }

  UIProgressBar* bar = nullptr;
};

TEST_F(UIProgressBarTest, ADropFlashesWhiteForATenthOfASecond) {
  EXPECT_EQ(bar->CanvasGroup->alpha(), 0.f) << "starts hidden";
  bar->UpdateValue(80.f, 100.f);
  // 80 to 50 is a drop, so the flash starts; the fill becomes 50 / 100 = 0.5.
  bar->UpdateValue(50.f, 100.f);
  EXPECT_FLOAT_EQ(bar->ProgressImage->fillAmount(), 0.5f);
  EXPECT_TRUE(White());
  const float frame = 1.f / 60.f;
  float elapsed = 0.f;
  // With a 0.1 s flash, five steps of 1/60 s reach 0.083 s and are still white; the sixth, after
  // the loop, completes it. The 1e-4 absorbs float rounding, which could otherwise let the sixth
  // step into the loop.
  while (elapsed + frame < UIProgressBar::kFlashSeconds - 1e-4f) {
    bar->FlashTime(frame);
    elapsed += frame;
    ASSERT_TRUE(White()) << "after " << elapsed << " s";
  }
  bar->FlashTime(frame);
  EXPECT_EQ(bar->ProgressImage->color(), engine::Color::Red());
}

TEST_F(UIProgressBarTest, TheFirstValueAndRisesNeverFlash) {
  bar->UpdateValue(10.f, 100.f);
  EXPECT_FALSE(White());
  bar->UpdateValue(20.f, 100.f);
  EXPECT_FALSE(White());
  // A maximum of 0 must give an empty bar and not a division by zero; going from 20 to 0 still
  // counts as a drop.
  bar->UpdateValue(0.f, 0.f);
  EXPECT_FLOAT_EQ(bar->ProgressImage->fillAmount(), 0.f);
  EXPECT_TRUE(White());
  // Init ends a running flash without any time passing.
  bar->Init();
  EXPECT_FALSE(White());
  bar->SetShowState(true);
  EXPECT_EQ(bar->CanvasGroup->alpha(), 1.f);
}

}  // namespace
