// A new player's first day in the game as it is wired: the start refused at 0 stamina shows its
// toast above the purchase menu it opens (in a screenshot), the stamina comes back on the game's
// clock without a purchase, and the season pass opens from the lobby page and closes back to it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "data/SaveManager.h"
#include "engine/render/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "framework/PrivacyScene.h"
#include "framework/UIMenuToast.h"
#include "framework/UIToastItem.h"
#include "meta/ChoicePageRewards.h"
#include "meta/GamePass.h"
#include "meta/SeasonPass.h"
#include "tests/app/AppFixture.h"
#include "tests/run/ScreenChecks.h"

namespace {

class FirstDayTest : public AppTest {
 protected:
  static void LaunchToLobby() {
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    ASSERT_TRUE(Settle([] { return LobbyShown(); }));
    Frames(30);  // the page has popped in
    // The first start credits full stamina (all the time before it counts as time away); these
    // days begin with a player who has spent it.
    ASSERT_EQ(Profile().StrengthNumber, CurrentSettings::kStrengthCap);
    ASSERT_TRUE(CurrentSettings::Instance()->UpdateStrength(-CurrentSettings::kStrengthCap, false));
  }
  static PlayerSave& Profile() { return SaveManager::Instance()->state; }
  static engine::Rect RectOf(const engine::GameObject& object) {
    engine::RectTransform* rect = engine::RectTransform::Find(object.transform());
    EXPECT_NE(rect, nullptr) << object.name();
    return rect ? rect->WorldRect() : engine::Rect{};
  }
  static engine::Vec2 CentreOf(const engine::GameObject& object) { return RectOf(object).center(); }
  // The lobby's start pressed by a touch.
  static void PressStart() {
    UIChoicePage* page = LobbyPage();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->StartButton.empty());
    Tap(CentreOf(*page->StartButton.front()));
  }
  // Seconds of game time, in frames as long as the loop counts one (a longer frame counts as
  // Time::maximumDeltaTime only).
  static void LobbySeconds(double seconds) {
    const double frame = engine::Time::maximumDeltaTime();
    Frames(static_cast<int>(std::ceil(seconds / frame)), frame);
  }
  static UIMenuBase* Overlay(MenuId id) {
    UIManagers* menus = UIManagers::Instance();
    UIMenuBase* menu = menus->GetMenu<UIMenuBase>(id);
    return menu && menus->IsOverlayMenu(menu) ? menu : nullptr;
  }
  static UIMenuToast* ShownToast() {
    UIMenuToast* toast = UIManagers::Instance()->GetMenu<UIMenuToast>(MenuId::MenuToast);
    return toast && toast->gameObject().activeInHierarchy() ? toast : nullptr;
  }
};

TEST_F(FirstDayTest, AFreshProfilesStaminaComesBackWithoutAPurchase) {
  LaunchToLobby();
  ASSERT_EQ(Profile().StrengthNumber, 0) << "the player has spent all stamina";
  PressStart();
  ASSERT_TRUE(Settle([] { return Overlay(MenuId::MenuBuyStrength) != nullptr; })) << "the start is refused with the offer";
  Overlay(MenuId::MenuBuyStrength)->UIResponse_Close();
  ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  // Twenty minutes and a little of game time in the lobby, nothing bought.
  LobbySeconds(1205.0);
  EXPECT_EQ(Profile().StrengthNumber, 1);
  Navigation* bar = UIManagers::Instance()->GetMenu<Navigation>(MenuId::MenuNavigation);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->TxtStrength->text(), "1") << "the bar shows the point come back";
  EXPECT_GT(SaveManager::Instance()->StrengthCD, 0) << "the next point is on its way";
  LobbySeconds(1205.0);
  EXPECT_EQ(Profile().StrengthNumber, 2);
}

TEST_F(FirstDayTest, TheRefusedStartsToastIsDrawnAboveThePurchaseMenuItOpens) {
  LaunchToLobby();
  PressStart();
  ASSERT_TRUE(Settle([] { return Overlay(MenuId::MenuBuyStrength) != nullptr && ShownToast() != nullptr; }));
  UIMenuToast& toast = *ShownToast();
  // The text key in the game's language (English here), not the key itself.
  EXPECT_EQ(toast.text(), GameUtils::Localize("Txt_Tips_StrengthLow"));
  EXPECT_NE(toast.text(), "Txt_Tips_StrengthLow");
  Frames(20);  // faded in, not yet floating away

  const Screenshot shot = TakeScreenshot("toast_over_menu");
  if (!shot.drawable) GTEST_SKIP() << "no offscreen drawing here";
  ASSERT_TRUE(shot.image.has_value());
  const screencheck::Screen screen{shot.image->width(), shot.image->height()};
  UIToastItem* panel = toast.shownPanel();
  ASSERT_NE(panel, nullptr);
  // The toast lies over the purchase menu's panel, and its own panel and letters are what is drawn.
  UIMenuBase& buy = *Overlay(MenuId::MenuBuyStrength);
  engine::Transform* wrapper = buy.transform().Find("Wrapper");
  ASSERT_NE(wrapper, nullptr);
  const engine::Rect toastRect = RectOf(panel->gameObject()), menuRect = RectOf(wrapper->gameObject());
  EXPECT_TRUE(toastRect.Overlaps(menuRect)) << "the check needs the toast over the menu";
  ASSERT_NE(panel->text.get(), nullptr);
  EXPECT_GT(screen.Ink(*shot.image, *panel->text), 20) << "the toast's text is drawn";
  if (engine::UIImage* image = panel->GetComponent<engine::UIImage>()) {
    // The panel may be see-through: near its corner the screen shows its colour laid over what the
    // same frame draws there without it (the purchase menu), which a panel drawn below the menu
    // would not show.
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    EXPECT_GE(toastRect.x, 0.f);
    EXPECT_GE(toastRect.y, 0.f);
    EXPECT_LE(toastRect.x + toastRect.width, static_cast<float>(screen.width));
    EXPECT_LE(toastRect.y + toastRect.height, static_cast<float>(screen.height));
    const engine::CanvasGroup* group = toast.GetComponent<engine::CanvasGroup>();
    const float alpha = image->color().a * (group ? group->alpha() : 1.f);
    const engine::Color32 colour = screencheck::Of(image->color());
    panel->gameObject().SetActive(false);
    const Screenshot without = TakeScreenshot("toast_hidden_over_menu");
    panel->gameObject().SetActive(true);
    ASSERT_TRUE(without.image.has_value());
    const float x = toastRect.x + 3.f, y = toastRect.y + 3.f;
    const engine::Color32 got = screen.At(*shot.image, x, y), under = screen.At(*without.image, x, y);
    const auto over = [&](uint8_t top, uint8_t below) {
      return static_cast<uint8_t>(std::lround(static_cast<float>(top) * alpha + static_cast<float>(below) * (1.f - alpha)));
    };
    const engine::Color32 expected{over(colour.r, under.r), over(colour.g, under.g), over(colour.b, under.b), 255};
    EXPECT_TRUE(screencheck::Near(got, expected))
        << "the toast's panel: drew " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ", its colour at alpha "
        << alpha << " over " << int(under.r) << "," << int(under.g) << "," << int(under.b) << " gives " << int(expected.r)
        << "," << int(expected.g) << "," << int(expected.b);
    EXPECT_FALSE(screencheck::Near(got, under)) << "the toast's panel changes what the menu shows under it";
  }
}

TEST_F(FirstDayTest, TheSeasonPassOpensFromTheLobbyPageAndClosesBackToIt) {
  LaunchToLobby();
  ChoicePageRewards* rewards = LobbyPage()->Rewards.get();
  ASSERT_NE(rewards, nullptr);
  ASSERT_NE(rewards->BtnPass.get(), nullptr) << "the lobby page has a pass entry";
  EXPECT_TRUE(rewards->BtnPass->activeInHierarchy());
  Tap(CentreOf(*rewards->BtnPass));
  GamePass* pass = nullptr;
  ASSERT_TRUE(Settle([&] {
    pass = dynamic_cast<GamePass*>(UIManagers::Instance()->GetCurrentMenu());
    return pass != nullptr && pass->Built();
  })) << "the pass menu is the current menu";
  EXPECT_EQ(pass->Levels.size(), static_cast<size_t>(SeasonPass::LevelCount()));
  pass->UIResponse_Close();
  EXPECT_TRUE(Settle([] { return LobbyShown(); })) << "closing the pass goes back to the lobby";
}

}  // namespace
