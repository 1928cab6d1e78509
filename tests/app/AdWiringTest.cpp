// The ads in the game as it is wired: the built-in configuration builds the six Pangle wrappers in
// the configuration scene, a dead player is revived through the stand-in advert (and a screenshot
// shows the advert over the revive dialog), a stamina refill closed early leaves its button
// usable, the no-ads gate of the placement adverts follows the day's watched count, and a
// configuration that puts another rewarded network first revives through that network.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "ads/ADBuyUI.h"
#include "ads/ADMgr.h"
#include "ads/AdShowFacade.h"
#include "ads/AdWrapperFactory.h"
#include "ads/Advertisement.h"
#include "ads/CSJAdWrappers.h"
#include "ads/StandInAdNetwork.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "engine/ui/Button.h"
#include "framework/StartupHooks.h"
#include "meta/MenuBuyStrength.h"
#include "meta/MenuUI.h"
#include "run/FirstPlayerController.h"
#include "run/PlayerController.h"
#include "tests/app/RunSceneFixture.h"

namespace {

// Shared helpers read the watched count from the store and the dialog state and player through the
// MainService singleton. They hold no state of their own, so a test can call them again on each
// poll inside Settle.
class AdWiringTest : public RunSceneTest {
 protected:
  static int Watched() { return engine::Store().GetInt(MenuUI::kWatchRewardProgressKey, 0); }
  // A missing service or dialog counts as not shown, so this can be polled before the run exists.
  // For the same reason a false result alone does not prove that a dialog closed; the tests first
  // wait for true and only then for false.
  static bool DialogShown() {
    const MainService* service = MainService::Instance();
    return service && service->ADBuyUI && service->ADBuyUI->IsShown();
  }
  // The local player takes a blow that kills it.
  static void KillThePlayer() {
    Unit* player = MainService::Instance()->Player;
    // The blow scales with current health: at 250 health it is 250 * 10 + 1000 = 3500. The added
    // 1000 keeps it well above zero even when health is very low.
    player->TakeDamage(player->CurrentStats.health * 10 + 1000, nullptr, false, false, nullptr, 0.f, true);
  }
};

TEST_F(AdWiringTest, TheBuiltInConfigurationBuildsTheSixPangleWrappersInTheConfigurationScene) {
  // Stored before Launch, so the agreement is already in place when startup runs.
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  ASSERT_TRUE(Settle([] { return GameStartup::LobbyShown(); }));
  ADMgr* manager = ADMgr::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(ADMgr::Inited());
  // The comparison is exact: a different order, a missing type or an additional one fails it.
  EXPECT_EQ(manager->loadOrder, (std::vector<int32_t>{401, 402, 403, 404, 405, 406}));
  for (int32_t type : manager->loadOrder) {
    SCOPED_TRACE(type);
    IADManager* wrapper = ADMgr::Registered(type);
    // An ASSERT, because the next check dereferences the pointer.
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->Alive()) << "it outlived the configuration scene";
  }
  ASSERT_NE(StandInAdNetwork::Current(), nullptr);
  EXPECT_TRUE(StandInAdNetwork::Current()->bound);
  EXPECT_TRUE(Settle([] { return CSJRewardADMgr::GetInstance()->HasCached(); })) << "the first load filled";
  EXPECT_EQ(engine::Store().GetInt(CSJRewardADMgr::kPermissionKey), 1);
}

TEST_F(AdWiringTest, ADeadPlayerIsRevivedThroughTheStandInAdvert) {
  StartFirstWave();
  ASSERT_TRUE(Settle([] { return CSJRewardADMgr::GetInstance()->HasCached(); }));
  // Taken before the blow, so the later check compares a difference of one and does not depend on
  // how many revives a run starts with.
  const int revivesBefore = PlayerRunData::RebirthsLeft;
  KillThePlayer();
  ASSERT_TRUE(Settle(&DialogShown)) << "the revive offer did not open";
  MainService::Instance()->ADBuyUI->OnClickYes();
  StandInAdNetwork* network = StandInAdNetwork::Current();
  ASSERT_TRUE(Settle([network] { return network->Showing(); })) << "the advert did not show";

  // The advert over the revive dialog: its backdrop and its red close button on top.
  Frames(2);
  const Screenshot shot = TakeScreenshot("standin_advert_over_revive");
  // Without a drawable screen only the pixel checks are skipped; the revive checks below still
  // run.
  if (shot.drawable) {
    ASSERT_TRUE(shot.image.has_value()) << "no screenshot at " << shot.path;
    const engine::Image& image = *shot.image;
    // Takes y measured from the bottom and turns it into an image row counted from the top. At a
    // height of 1080, y = 40 reads row 1039, and the close button's y of 0.915 * 1080 = 988.2
    // reads row 90, near the top edge.
    const auto at = [&](float x, float y) {
      return image.At(static_cast<int>(x), static_cast<int>(static_cast<float>(image.height()) - 1.f - y));
    };
    const engine::Color32 close = at(0.835f * static_cast<float>(image.width()), 0.915f * static_cast<float>(image.height()));
    EXPECT_GT(close.r, 180) << "the close button";
    EXPECT_LT(close.g, 100);
    const engine::Color32 backdrop = at(40.f, 40.f);
    EXPECT_LT(backdrop.r, 50) << "the backdrop covers the screen";
    EXPECT_LT(backdrop.b, 70);
  }

  // These two checks must come before the next Settle, which runs the game on until the advert has
  // ended and the reward is granted.
  EXPECT_EQ(Watched(), 0) << "nothing is granted before the advert's end";
  EXPECT_TRUE(DialogShown());
  ASSERT_TRUE(Settle([] { return !DialogShown(); })) << "the advert's end did not revive the player";
  EXPECT_FALSE(network->Showing());
  EXPECT_EQ(PlayerRunData::RebirthsLeft, revivesBefore - 1);
  EXPECT_EQ(Watched(), 1);
  EXPECT_FALSE(MainService::Instance()->Player->IsDead);
}

TEST_F(AdWiringTest, AStaminaRefillClosedEarlyLeavesItsButtonUsable) {
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  GameStartup::Launch();
  ASSERT_TRUE(Settle([] { return GameStartup::LobbyShown(); }));
  ASSERT_TRUE(Settle([] { return CSJRewardADMgr::GetInstance()->HasCached(); }));
  StandInAdNetwork* network = StandInAdNetwork::Current();
  UIManagers::Instance()->AddOverlayMenu<UIMenuBase>(MenuId::MenuBuyStrength);
  MenuBuyStrength* menu = UIManagers::Instance()->GetMenu<MenuBuyStrength>(MenuId::MenuBuyStrength);
  // The lambda assigns rather than compares: each poll looks the menu up again and stores it
  // through the reference capture, so the wait ends once the pointer is non-null and menu is
  // usable below.
  ASSERT_TRUE(Settle([&] { return menu = UIManagers::Instance()->GetMenu<MenuBuyStrength>(MenuId::MenuBuyStrength); }));
  const int strengthBefore = SaveManager::Instance()->state.StrengthNumber;

  // Set before the press, so the script is in place when the advert shows.
  network->script.viewer = StandInAdNetwork::Viewer::CloseEarly;
  menu->BtnADFree->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(Settle([network] { return network->Showing(); }));
  // The wait for Showing above has to come first. Before the advert opens, not showing is already
  // true and this wait would pass at once.
  ASSERT_TRUE(Settle([network] { return !network->Showing(); }));
  // Gives a wrongly granted refill two more frames to arrive before the number is compared.
  Frames(2);
  EXPECT_EQ(SaveManager::Instance()->state.StrengthNumber, strengthBefore) << "no refill without the advert's end";

  // The button asks again: the consumed advert is loaded anew, and the next one is watched.
  network->script.viewer = StandInAdNetwork::Viewer::WatchToEnd;
  menu->BtnADFree->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(Settle([] { return CSJRewardADMgr::GetInstance()->HasCached(); }));
  menu->BtnADFree->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(Settle([network] { return network->Showing(); })) << "the button is usable again";
  ASSERT_TRUE(Settle([] { return Watched() == 1; }));
  EXPECT_GT(SaveManager::Instance()->state.StrengthNumber, strengthBefore);
}

TEST_F(AdWiringTest, ThePlacementAdvertsFollowTheDaysWatchedCountAndTheStoredSwitch) {
  // Rows 99 and 98 of 99 pin the boundary: the advert stops when the count reaches the pause
  // number. With a pause number of 0, a count of 0 has already reached it. The last two rows keep
  // the count at 0 of 99, so only the stored switch decides: 1 stops the advert, 2 does not.
  struct Case {
    const char* name;
    int watchedToday;
    int pauseNumber;
    int forever;
    bool runs;
  };
  for (const Case& c : {Case{"99 of 99", 99, 99, 0, false}, Case{"98 of 99", 98, 99, 0, true},
                        Case{"a pause number of 0", 0, 0, 0, false}, Case{"ForverNOAD 1", 0, 99, 1, false},
                        Case{"ForverNOAD 2", 0, 99, 2, true}}) {
    SCOPED_TRACE(c.name);
    ClientStaticConfig config = ClientStaticConfig::Instance();
    config.PauseADNumber = c.pauseNumber;
    ClientStaticConfig::SetInstance(config);
    // Must precede the write of the count. The second reset then finds the same day and has to
    // leave the count alone; were it cleared, the 99 of 99 row would run its advert.
    MenuUI::ResetDailyAdProgress();  // today is the stored day
    engine::Store().SetInt(MenuUI::kWatchRewardProgressKey, c.watchedToday);
    engine::Store().SetInt(Advertisement::kForeverNoAdKey, c.forever);
    MenuUI::ResetDailyAdProgress();  // as the lobby's menu initialises, on the same day
    int ran = 0;
    Advertisement::PlayAD([&ran] { ++ran; });
    EXPECT_EQ(ran, 0) << "not before the frame's end";
    Frames(1);
    EXPECT_EQ(ran, c.runs ? 1 : 0);
    // Wrapping the literal in std::string compares the text; two char pointers would compare
    // addresses.
    if (c.name == std::string("98 of 99")) {
      // The count goes from 98 to 99, so the next PlayAD must not run its callback and ran stays
      // at 1 from the first call.
      RunEvents::CountRewardWatch();  // one more granted reward reaches the number
      Advertisement::PlayAD([&ran] { ++ran; });
      Frames(1);
      EXPECT_EQ(ran, 1);
    }
  }
}

// The game's configuration with one rewarded network first in the order list, and its wrapper the
// one the registry builds.
struct RewardNetwork {
  const char* name;
  const char* wrapperClass;
  // JSON object text, inserted unquoted into the adverts configuration, so it must be valid on its
  // own; "{}" stands for no members.
  const char* members;
  bool asksReady;  // the facade asks it whether it is ready (else it loads at show time)
};

class AdNetworkReviveTest : public AdWiringTest, public ::testing::WithParamInterface<RewardNetwork> {
 protected:
  void SetUp() override {
    AdWiringTest::SetUp();
    const RewardNetwork network = GetParam();
    // The init-capture copies the hook installed so far before the assignment replaces it, so the
    // new hook can call the old one. The network is captured by value because the hook outlives
    // SetUp. The order list is written after the old hook has applied the text, so that the text
    // cannot overwrite it.
    StartupHooks::ApplyConfig = [apply = StartupHooks::ApplyConfig, network](std::string_view text) {
      if (apply) apply(text);
      ClientStaticConfig config = ClientStaticConfig::Instance();
      config.OrderADReward = {network.name};
      ClientStaticConfig::SetInstance(config);
    };
    StartupHooks::InitAds = [init = StartupHooks::InitAds, network](const std::string&) {
      // The received text is dropped and this one passed on. Doubled braces are literal in fmt, so
      // the M233 row gives {"MetaAdVideoADMgr": {"SetPOSID": "meta-802"}}.
      if (init) init(fmt::format(R"({{"{}": {}}})", network.wrapperClass, network.members));
    };
  }
};

TEST_P(AdNetworkReviveTest, ADeadPlayerIsRevivedThroughTheFirstRewardedNetwork) {
  const RewardNetwork network = GetParam();
  StartFirstWave();
  IADManager* wrapper = AdWrapperFactory::Find(network.wrapperClass)();
  ASSERT_NE(ADMgr::Registered(static_cast<int32_t>(wrapper->SDKType())), nullptr) << "the registry built it";
  // Networks that load at show time skip this wait, as they need not have an advert cached before
  // the offer is accepted.
  if (network.asksReady) {
    ASSERT_TRUE(Settle([wrapper] { return wrapper->HasCached(); })) << "the first load filled";
  }
  const int revivesBefore = PlayerRunData::RebirthsLeft;
  KillThePlayer();
  ASSERT_TRUE(Settle(&DialogShown)) << "the revive offer did not open";
  MainService::Instance()->ADBuyUI->OnClickYes();
  StandInAdNetwork* stand = StandInAdNetwork::Current();
  ASSERT_TRUE(Settle([stand] { return stand->Showing(); })) << "the advert did not show";
  EXPECT_EQ(Watched(), 0);
  ASSERT_TRUE(Settle([] { return !DialogShown(); })) << "the advert's end did not revive the player";
  EXPECT_EQ(PlayerRunData::RebirthsLeft, revivesBefore - 1);
  EXPECT_EQ(Watched(), 1);
  EXPECT_FALSE(MainService::Instance()->Player->IsDead);
}

// The last argument names each instance after its network. GoogleTest needs these names to be
// unique and free of spaces and punctuation, which also binds the name of any row added here.
INSTANTIATE_TEST_SUITE_P(
    EachNetwork, AdNetworkReviveTest,
    ::testing::Values(RewardNetwork{"CSJ", "CSJRewardADMgr", "{}", true},
                      RewardNetwork{"M233", "MetaAdVideoADMgr", R"({"SetPOSID": "meta-802"})", true},
                      RewardNetwork{"KS", "KSRewardADMgr", R"({"SetAPPKEY": "ks-app", "SetPOSID": "ks-901"})", false},
                      RewardNetwork{"M4399", "ADUnionVideoADMgr", "{}", true},
                      RewardNetwork{"GDT", "GDTRewardADMgr", R"({"SetAPPKEY": "gdt-app", "SetPOSID": "gdt-701"})", true},
                      RewardNetwork{"HUAWEI", "HuaweiRewardADMgr", R"({"SetPOSID": "hw-1003"})", true},
                      RewardNetwork{"XMI", "XMVideoADMgr", R"({"SetAPPKEY": "xm-app", "SetPOSID": "xm-1103"})", false},
                      RewardNetwork{"GAD", "GADReward", R"({"SetPOSID": "gad-101"})", true}),
    [](const ::testing::TestParamInfo<RewardNetwork>& info) { return std::string(info.param.name); });

}  // namespace
