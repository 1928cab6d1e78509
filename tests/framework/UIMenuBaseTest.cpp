/*
 * Checks how a menu closes itself, how its wrapper pops in and how it gives back the template file
 * it came from. RecordingMenu writes its lifecycle events to a shared journal that Take returns
 * and empties, so each check sees just the events since the previous Take. The closing test goes
 * through overlays, a menu inside the stack, the top and a menu no longer shown. The other tests
 * replace the shop's template, once with code that adds a wrapper and once with a JSON file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/AssetLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"
#include "tests/framework/UIManagersFixture.h"

namespace {

using Journal = std::vector<std::string>;

class UIMenuBaseTest : public StackedMenuTest {
 protected:
  std::vector<UIMenuBase*> Stack() {
    // Pops everything and pushes it back without hiding: the stack from the bottom.
    std::vector<UIMenuBase*> menus;
    while (manager->GetNumMenusInStack() > 0) {
      // Menus come off from the top down, so each goes in at the front to leave the bottom one
      // first.
      menus.insert(menus.begin(), manager->GetCurrentMenu());
      manager->PopMenu(false);
    }
    for (UIMenuBase* m : menus) manager->PushMenu(m, false);
    // Drops the events of this popping and pushing, which would otherwise turn up in the caller's
    // next journal check.
    RecordingMenu::Take();
    return menus;
  }
};

TEST_F(UIMenuBaseTest, ClosingAMenuClosesThatMenuWhereverItIs) {
  RecordingMenu* lobby = Push(MenuId::MenuUI);
  RecordingMenu* shop = Push(MenuId::MenuShop);
  RecordingMenu* pause = Push(MenuId::MenuPause);
  RecordingMenu* gift = Overlay(MenuId::MenuGift);
  RecordingMenu* daily = Overlay(MenuId::MenuDailyTask);
  RecordingMenu::Take();

  // The topmost overlay: removed, the overlay before it resumes.
  daily->UIResponse_Close();
  // The comparison includes the order: the closing menu cleans up before the one beneath it
  // resumes.
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuDailyTask.Cleanup", "MenuGift.Resume"}));
  // An overlay below nothing else: removed, the stack's top resumes.
  gift->UIResponse_Close();
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuGift.Cleanup", "MenuPause.Resume"}));

  // A menu below the top closes itself; the top stays in use and the others keep their order.
  shop->UIResponse_Close();
  // No Resume follows, because the menu on top has not changed.
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuShop.Cleanup"}));
  EXPECT_FALSE(shop->gameObject().activeInHierarchy());
  EXPECT_EQ(manager->GetCurrentMenu(), pause);
  EXPECT_TRUE(pause->gameObject().activeInHierarchy());
  EXPECT_FALSE(manager->IsMenu(shop));
  // Stack empties the journal, so the events of the close are checked before this call.
  EXPECT_EQ(Stack(), (std::vector<UIMenuBase*>{lobby, pause}));

  // The top: popped, the one below resumes.
  pause->UIResponse_Close();
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuPause.Cleanup", "MenuUI.Resume"}));
  EXPECT_EQ(manager->GetCurrentMenu(), lobby);

  // A menu the manager does not show: nothing.
  shop->UIResponse_Close();
  EXPECT_TRUE(RecordingMenu::Take().empty());
  EXPECT_EQ(manager->GetCurrentMenu(), lobby);
}

TEST_F(UIMenuBaseTest, TheWrapperPopsInOnRealTime) {
  // Replaces the shop's template before its first load, giving it the child that wrapper() finds.
  engine::UITemplates::Register("MenuShop.prefab", [](engine::GameObject& o) {
    engine::RectTransform::Of(o);
    o.AddComponent<RecordingMenu>().MenuID = MenuId::MenuShop;
    engine::RectTransform::Create("Wrapper", &o.transform());
  });
  for (const float timeScale : {1.f, 0.f}) {
    SCOPED_TRACE(timeScale);
    engine::Time::SetTimeScale(timeScale);
    manager->GetMenu<RecordingMenu>(MenuId::MenuShop, {});
    RecordingMenu* shop = Loaded<RecordingMenu>(MenuId::MenuShop);
    ASSERT_NE(shop->wrapper(), nullptr);
    manager->PushMenu(shop, true);
    engine::Transform& wrapper = shop->wrapper()->transform();
    // A scale that is neither 0 nor 1 shows that starting the animation sets 0 at once, whatever
    // was there before.
    wrapper.SetLocalScale({0.7f, 0.7f});
    shop->PlayOpenAnimation();
    EXPECT_EQ(wrapper.localScale(), (engine::Vec2{0.f, 0.f}));
    float peak = 0.f;
    // Measured on unscaled time: at time scale 0 game time stands still and the loop below would
    // never end.
    const double start = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() - start < 0.24) {
      Frames(1);
      // The overshoot lies between frames of the animation, so the largest scale is kept over all
      // samples instead of reading just the end.
      peak = std::max(peak, wrapper.localScale().x);
    }
    EXPECT_GT(peak, 1.f) << "overshoots";
    RunFor(0.05);
    EXPECT_FLOAT_EQ(wrapper.localScale().x, 1.f);
    // Played again midway, it starts over from 0.
    shop->PlayOpenAnimation();
    RunFor(0.1);
    shop->PlayOpenAnimation();
    EXPECT_EQ(wrapper.localScale(), (engine::Vec2{0.f, 0.f}));
    // Takes the shop off the stack so that the next pass can push it again.
    manager->PopMenu(true);
  }
  // Without a wrapper there is nothing to animate.
  RecordingMenu* lobby = Push(MenuId::MenuUI);
  EXPECT_EQ(lobby->wrapper(), nullptr);
  lobby->PlayOpenAnimation();
}

TEST_F(UIMenuBaseTest, AMenuReleasesTheTemplateFileItWasLoadedFromWhenUnloaded) {
  const TempAssets assets;
  // Lets the JSON template below name RecordingMenu as a component type.
  engine::UITemplates::RegisterComponent("RecordingMenu", [](engine::GameObject& o, const nlohmann::json&,
                                                             const engine::UITemplates::Resolve&) {
    o.AddComponent<RecordingMenu>().MenuID = MenuId::MenuShop;
  });
  // With the code template gone, the shop has to come from the file written next.
  engine::UITemplates::Unregister("MenuShop.prefab");
  assets.Write("UI/MenuShop.json", R"({"name": "MenuShop", "components": [{"type": "RecordingMenu"}]})");
  RecordingMenu* shop = Push(MenuId::MenuShop);
  ASSERT_NE(shop, nullptr);
  const AddressableHandle handle = shop->templateHandle();
  ASSERT_TRUE(handle.valid());
  ASSERT_TRUE(RunUntil([&] { return handle.isDone(); }));
  EXPECT_EQ(handle.address(), "UI/MenuShop.json");
  EXPECT_EQ(GameUtils::LoadedHandles().size(), 1u);
  // Checked only as above zero; what matters is that it falls to 0 once the menu is destroyed.
  EXPECT_GT(engine::AssetLoader::HandleCount("UI/MenuShop.json"), 0);

  manager->PopAllMenus();
  manager->DestroyAllUI();
  EXPECT_TRUE(GameUtils::LoadedHandles().empty());
  EXPECT_EQ(engine::AssetLoader::HandleCount("UI/MenuShop.json"), 0);

  // A template built in code has no file and no handle.
  RecordingMenu* lobby = Push(MenuId::MenuUI);
  EXPECT_FALSE(lobby->templateHandle().valid());
  // Unloading with an invalid handle has to do nothing; the test passes by getting through the
  // call.
  lobby->UnLoad();
}

}  // namespace
