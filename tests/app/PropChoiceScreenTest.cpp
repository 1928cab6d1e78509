// The prop box and level-up choice as the game wires it: a level gained in the run opens the menu
// from its template over the run (a second level gained while it loads waits its turn), the three
// choice cards are drawn on screen (headless screenshot), and tapping a card takes it until the
// queue is empty and the menu has closed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "run/MainService.h"
#include "run/MenuSelectProp.h"
#include "run/PlayerManager.h"
#include "tests/app/RunMenusFixture.h"

namespace {

constexpr engine::Color32 kPanel{0x2E, 0x3B, 0x52, 255};
constexpr engine::Color32 kRerollButton{0x3B, 0x5E, 0x8A, 255};
constexpr engine::Color32 kTakeAllButton{0x8A, 0x6A, 0x2F, 255};

class PropChoiceScreenTest : public RunMenusTest {
 protected:
  void SetUp() override {
    RunMenusTest::SetUp();
    // The tutorial dialog of the first showing has been seen (tests/app/TeachWiringTest.cpp).
    SaveManager::TeachProp.Set(true);
    shot = (std::filesystem::temp_directory_path() / ("prop_choice_" + std::to_string(::getpid()) + ".png")).string();
    std::filesystem::remove(shot);
  }
  void TearDown() override {
    if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove(shot);
    PlayerRunData::hooks().openLevelUpChoice = nullptr;
    RunMenusTest::TearDown();
  }
  // One more level for the local player.
  static void GainLevel(PlayerRunData& run) {
    run.AddExperience(static_cast<int>(run.NextLevelExperience - run.Experience) + 1);
  }
  // The reference pixel of a panel's point (fractions of its rectangle).
  static engine::Vec2 At(const engine::RectTransform& rect, float x, float y) {
    const engine::Rect r = rect.WorldRect();
    return {r.x + x * r.width, r.y + y * r.height};
  }

  std::string shot;
};

TEST_F(PropChoiceScreenTest, ALevelGainedShowsThreeChoiceCardsAndTappingThemEmptiesTheQueue) {
  auto target = std::make_unique<engine::OffscreenTarget>(640, 1136);
  ASSERT_TRUE(target->valid());
  engine::RenderSystem::Install();
  StartRunMenus();
  ASSERT_NE(service, nullptr);

  // Two levels: the second arrives while the menu's template is still loading.
  ASSERT_TRUE(PlayerRunData::hooks().openLevelUpChoice) << "the game installs the level-up choice";
  GainLevel(*run);
  GainLevel(*run);
  ASSERT_EQ(service->UpgradesToProcess.size(), 2u);
  const int first = service->UpgradesToProcess[0];
  MenuSelectProp* menu = nullptr;
  ASSERT_TRUE(Settle([&] {
    menu = MenuSelectProp::Instance();
    return menu && menus->IsOverlayMenu(menu) && menu->Choice() && menu->Choice()->IsOpen();
  }));
  PropChoice& choice = *menu->Choice();
  EXPECT_EQ(choice.view(), PropChoice::View::Level);
  EXPECT_EQ(choice.CurrentLevel(), first) << "the first level gained comes first";
  ASSERT_EQ(choice.Choices().size(), 3u);
  ASSERT_EQ(menu->LevelItemPanel.size(), 3u);
  ASSERT_TRUE(menu->LevelItem && menu->LevelItem->activeInHierarchy());
  EXPECT_FALSE(menu->BoxItem && menu->BoxItem->activeInHierarchy());
  Frames(30);  // the opening animation

  ASSERT_TRUE(target->renderer().SaveScreenshot(shot));
  const std::optional<engine::Image> image = engine::Image::Load(shot);
  ASSERT_TRUE(image.has_value()) << "no screenshot at " << shot;
  const auto pixel = [&](engine::Vec2 at) {
    return image->At(static_cast<int>(at.x), static_cast<int>(1136.f - 1.f - at.y));
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("choice " + std::to_string(i + 1));
    ItemStatsPanel& panel = *menu->LevelItemPanel[i];
    ASSERT_TRUE(panel.gameObject().activeInHierarchy());
    EXPECT_EQ(panel.CurrentCard(), choice.Choices()[i].Card);
    ASSERT_TRUE(panel.ItemName && panel.InforText);
    EXPECT_EQ(panel.ItemName->text(), panel.Texts().Name);
    EXPECT_FALSE(panel.Texts().Name.empty());
    const auto* rect = panel.gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(lobbyshot::Near(pixel(At(*rect, 0.12f, 0.08f)), kPanel)) << "the card's face is drawn";
    // The name is written on the card: some of its pixels differ from the card's face.
    int ink = 0;
    for (float x = 0.3f; x < 0.6f; x += 0.01f)
      for (float y = 0.8f; y < 0.92f; y += 0.02f) ink += !lobbyshot::Near(pixel(At(*rect, x, y)), kPanel, 20);
    EXPECT_GT(ink, 5) << "the card's name is drawn";
  }
  EXPECT_TRUE(lobbyshot::Near(pixel({0.12f * 640.f, 0.07f * 1136.f}), kRerollButton));
  EXPECT_TRUE(lobbyshot::Near(pixel({0.88f * 640.f, 0.07f * 1136.f}), kTakeAllButton));

  // A tap on a card takes it; the second level follows, then the menu closes.
  const CardBase* tapped = choice.Choices()[1].Card;
  const auto* second = menu->LevelItemPanel[1]->gameObject().GetComponent<engine::RectTransform>();
  Tap(At(*second, 0.5f, 0.1f));
  EXPECT_NE(std::find(run->Items.begin(), run->Items.end(), tapped), run->Items.end());
  ASSERT_EQ(service->UpgradesToProcess.size(), 1u);
  EXPECT_EQ(choice.CurrentLevel(), first + 1);
  Tap(At(*second, 0.5f, 0.1f));
  EXPECT_TRUE(service->UpgradesToProcess.empty());
  EXPECT_FALSE(choice.IsOpen());
  EXPECT_FALSE(menus->IsOverlayMenu(menu));
}

}  // namespace
