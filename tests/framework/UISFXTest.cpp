/*
 * Checks which clip the interface sound player uses for a button's kind and how sounds overlap.
 * Click and close sounds play as the audio source's own clip, so a repeated press restarts them,
 * while other clips are added as one-shots on top. The fixture supplies short clips and the player
 * that presses reach through UISFX::Instance().
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "framework/ButtonClickSound.h"
#include "framework/GameSounds.h"
#include "framework/UISFX.h"
#include "tests/framework/StartupFixture.h"

namespace {

class UISFXTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    engine::GameObject& object = engine::GameObject::Create("UISFX");
    sfx = &object.AddComponent<UISFX>();
    sfx->click = Clip("click", 0.05);
    sfx->close = Clip("close", 0.08);
  }
  UISFX* sfx = nullptr;
};

TEST_F(UISFXTest, AButtonPlaysTheSoundOfItsKindAndAQuickSecondClickRestartsIt) {
  engine::RectTransform& rt = engine::RectTransform::Create("CloseButton");
  rt.gameObject().AddComponent<engine::UIImage>();
  engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
  rt.gameObject().AddComponent<ButtonClickSound>(ButtonSfxType::Close);
  // The button gets no pointer to the player, so the fixture's object has to be the current
  // instance before any press.
  ASSERT_EQ(UISFX::Instance(), sfx);

  button.Press();
  EXPECT_EQ(sfx->audioSource->clip(), sfx->close);
  EXPECT_TRUE(sfx->audioSource->isPlaying());
  // The pitch is checked as a range, 10 % either side of normal, and not as one value.
  EXPECT_GE(sfx->audioSource->pitch(), 0.9f);
  EXPECT_LE(sfx->audioSource->pitch(), 1.1f);
  // Moves the playing position off 0; without this the restart below could not be told from the
  // first start.
  Frames(2);
  EXPECT_GT(sfx->audioSource->time(), 0.0);
  button.Press();
  EXPECT_EQ(sfx->audioSource->time(), 0.0) << "restarted";
  EXPECT_TRUE(sfx->audioSource->isPlaying());
}

TEST_F(UISFXTest, OtherClipsPlayOnTopOfAClick) {
  sfx->PlayrAudio(ButtonSfxType::Click);
  sfx->PlayrAudio(ButtonSfxType::Other, Clip("coin", 0.1));
  // The coin must not replace the source's clip, or the click would be cut off.
  EXPECT_EQ(sfx->audioSource->clip(), sfx->click);
  EXPECT_TRUE(sfx->audioSource->isPlaying());
  EXPECT_EQ(sfx->audioSource->oneShotCount(), 1);
  GameSounds::Setup(*sfx);
  // Setup has to leave both button clips filled.
  ASSERT_NE(sfx->click, nullptr);
  ASSERT_NE(sfx->close, nullptr);
  EXPECT_EQ(sfx->click->name(), "click");
}

}  // namespace
