// The game's wiring of the lower layers' hooks: every slot the framework, the data, the units and the
// arena declare is filled by the game's start-up once the run scene is loaded, except the ones
// listed below with the subsystem whose work fills them. And the filled ones do what the run asks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdShowFacade.h"
#include "ads/AdShowService.h"
#include "app/RunWiring.h"
#include "run/ItemStatsPanel.h"
#include "run/RunShop.h"
#include "run/UIBackPack.h"
#include "run/UIMenuWeaponInfo.h"
#include "combat/arena/ArenaHost.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/MenuPropertyAddition.h"
#include "combat/arena/MonsterController.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/TowerHome.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/arena/MapDescription.h"
#include "combat/units/Effect.h"
#include "combat/units/EffectPoolManager.h"
#include "combat/units/LinkedStatTable.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/Unit.h"
#include "data/CurrentSettings.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/PassLevelData.h"
#include "data/ProgressData.h"
#include "data/GameSave.h"
#include "data/SaveManager.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "framework/PaymentService.h"
#include "framework/ArmatureBuilder.h"
#include "framework/AudioManager.h"
#include "framework/GameUtils.h"
#include "framework/InitGame.h"
#include "framework/MenuSettings.h"
#include "framework/PrivacyScene.h"
#include "framework/StartupHooks.h"
#include "framework/StartupScenes.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuAdTips.h"
#include "framework/UIPropertyItem.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/MenuGame.h"
#include "run/RunArenaHost.h"
#include "run/MenuGameOver.h"
#include "run/UISettlement.h"
#include "run/UIMatchInfor.h"
#include "meta/ChoicePageRewards.h"
#include "meta/UIMenuGift.h"
#include "platform/AnalyticsLog.h"
#include "data/ClientStaticConfig.h"
#include "tests/app/RunSceneFixture.h"

namespace {

// One hook slot: whether it holds something, and how to empty it. `notYet` names who fills a slot
// that the game's start-up leaves empty today; empty for the slots it must fill.
struct Slot {
  // Doubles as the key for spotting a slot listed twice and as the trace label when a check fails,
  // so it has to be unique in the list.
  std::string name;
  // Evaluated when it is called, not when the list is built, so it reports the slot as it stands
  // at that moment.
  std::function<bool()> installed;
  // Called for every listed slot before the wiring, the ones with a note included, so it must cope
  // with a slot that is already empty or whose owner does not exist yet.
  std::function<void()> clear;
  // Any text here turns the slot's check from a test failure into, at most, a printed note.
  std::string notYet;
};

// Builds the entry for a slot that can be tested as a bool and emptied by assigning nullptr, such
// as a std::function. Slots that lack either, such as those behind an Install call, are written
// out by hand in the list.
template <typename F>
Slot Hook(std::string name, F& slot, std::string notYet = {}) {
  // Both lambdas capture the hook that the parameter refers to, not a copy and not the parameter
  // itself. They stay valid after this function returns, for as long as the hook lives, and
  // clearing through them empties the real slot.
  return {std::move(name), [&slot] { return static_cast<bool>(slot); }, [&slot] { slot = nullptr; }, std::move(notYet)};
}

// Lists the slots by layer and is built anew on each call: WireFromNothing uses one list to empty
// the slots, and the first test uses another to check them. The list is kept by hand, so a hook
// added to a layer is covered only once it has an entry here.
std::vector<Slot> EverySlot() {
  using H = StartupHooks;
  // These must be references. With copies, the entries would point into locals that end with this
  // function, and clearing them would leave the real hooks filled.
  Unit::Hooks& unit = Unit::hooks();
  Effect::Hooks& effect = Effect::hooks();
  PlayerRunData::Hooks& run = PlayerRunData::hooks();
  UIManagers::Links& menus = UIManagers::links();
  MenuSettings::Links& settings = MenuSettings::links();
  return {
      // --- framework ---
      Hook("StartupHooks::CheckConfig", H::CheckConfig),
      Hook("StartupHooks::ApplyConfig", H::ApplyConfig),
      Hook("StartupHooks::InitAds", H::InitAds),
      Hook("StartupHooks::InitPay", H::InitPay),
      Hook("StartupHooks::StartupFinished", H::StartupFinished),
      Hook("StartupHooks::OpenLevelUp", H::OpenLevelUp),
      Hook("StartupHooks::GetPlayerName", H::GetPlayerName),
      Hook("StartupHooks::SetPlayerName", H::SetPlayerName),
      Hook("StartupHooks::GetRandomName", H::GetRandomName),
      Hook("StartupHooks::IsNewPlayer", H::IsNewPlayer),
      Hook("StartupHooks::SetUpNewPlayer", H::SetUpNewPlayer),
      Hook("StartupHooks::GetRegisterTime", H::GetRegisterTime),
      Hook("StartupHooks::SetRegisterTime", H::SetRegisterTime),
      Hook("StartupHooks::GetDailyRefresh", H::GetDailyRefresh),
      Hook("StartupHooks::WriteDailyReset", H::WriteDailyReset),
      Hook("StartupHooks::ResetDailyMissions", H::ResetDailyMissions),
      Hook("StartupHooks::ReportMission", H::ReportMission),
      Hook("StartupHooks::InitMyPlayer", H::InitMyPlayer),
      Hook("StartupHooks::HasSavedRun", H::HasSavedRun),
      Hook("StartupHooks::DeleteGameData", H::DeleteGameData),
      Hook("StartupHooks::TakeProfileResetNotice", H::TakeProfileResetNotice),
      Hook("StartupHooks::GameResume", H::GameResume),
      Hook("StartupHooks::ShowFrameRate", H::ShowFrameRate),
      Hook("StartupScenes::extendConfigScene", StartupScenes::extendConfigScene),
      Hook("StartupScenes::extendMenuScene", StartupScenes::extendMenuScene),
      Hook("UIManagers::links().getBuyGoldsLevel", menus.getBuyGoldsLevel),
      Hook("UIManagers::links().setBuyGoldsLevel", menus.setBuyGoldsLevel),
      Hook("UIManagers::links().updateGolds", menus.updateGolds),
      Hook("UIManagers::links().autoAdKind", menus.autoAdKind),
      Hook("UIManagers::links().showAd", menus.showAd),
      Hook("MenuSettings::links().savedLanguage", settings.savedLanguage),
      Hook("MenuSettings::links().chooseLanguage", settings.chooseLanguage),
      Hook("GameUtils::runCamera", GameUtils::runCamera),
      Hook("ArmatureBuilder::look", ArmatureBuilder::look),
      Hook("UIPropertyItem::isGameRun", UIPropertyItem::isGameRun,
           "the tower upgrade panel sets it for itself when it first opens"),
      Hook("PrivacyScene::openUrl", PrivacyScene::openUrl, "none needed: the desktop browser opens the page"),
      Hook("InitGame::today", InitGame::today, "none needed: the meta clock"),
      // --- data ---
      Hook("EquipData::initEffectHook", EquipData::initEffectHook),
      Hook("EquipData::createEffectHook", EquipData::createEffectHook),
      Hook("ItemData::grant", ItemData::grant),
      Hook("CurrentSettings::isLanguageOffered", CurrentSettings::isLanguageOffered),
      Hook("CurrentSettings::systemLanguage", CurrentSettings::systemLanguage,
           "none needed: the locale gives the language"),
      Hook("SaveManager::clock", SaveManager::clock, "none needed: the meta clock"),
      Hook("SaveManager::cardCounts", SaveManager::cardCounts, "none needed: the database counts the cards"),
      Hook("SaveManager::bagLayout", SaveManager::bagLayout),
      Hook("GameData::runTowerLevels", GameData::runTowerLevels,
           "the local player's run data sets it when its run starts"),
      Hook("GameData::giftPresenter", GameData::giftPresenter),
      // --- units ---
      Hook("Effect::hooks().statTextKey", effect.statTextKey),
      Hook("Effect::hooks().cardTypeTextKey", effect.cardTypeTextKey),
      Hook("Effect::hooks().tierNumeral", effect.tierNumeral),
      Hook("Effect::hooks().scalingStatText", effect.scalingStatText),
      Hook("Effect::hooks().scalingStatsText", effect.scalingStatsText),
      Hook("Effect::hooks().sumScalingStats", effect.sumScalingStats),
      Hook("Effect::hooks().weaponDamage", effect.weaponDamage),
      Hook("Effect::hooks().calculateBurningData", effect.calculateBurningData),
      Hook("Effect::hooks().equipLevelBonus", effect.equipLevelBonus),
      Hook("LinkedStatTable::LivingEnemyCount", LinkedStatTable::LivingEnemyCount),
      Hook("PlayerRunData::hooks().otherLifeSteal", run.otherLifeSteal),
      Hook("PlayerRunData::hooks().showUnpickedCoins", run.showUnpickedCoins),
      Hook("PlayerRunData::hooks().playSilverParticle", run.playSilverParticle),
      Hook("PlayerRunData::hooks().openLevelUpChoice", run.openLevelUpChoice),
      Hook("PlayerRunData::hooks().equipThis", run.equipThis),
      Hook("PlayerRunData::hooks().discardThis", run.discardThis),
      Hook("PlayerRunData::hooks().spawnItemExplosion", run.spawnItemExplosion),
      Hook("PlayerRunData::hooks().upgradesToProcess", run.upgradesToProcess),
      Hook("PlayerRunData::hooks().boxItems", run.boxItems),
      Hook("PlayerRunData::hooks().warehouseState", run.warehouseState),
      Hook("EffectPoolManager::createCacheScene", EffectPoolManager::createCacheScene),
      Hook("Unit::hooks().playHitSound", unit.playHitSound),
      Hook("Unit::hooks().burnClip", unit.burnClip),
      Hook("Unit::hooks().addDamageListeners", unit.addDamageListeners),
      Hook("Unit::hooks().buildArmature", unit.buildArmature,
           "none needed: the figure factory builds the unit's figure"),
      Hook("Unit::hooks().burningTemplate", unit.burningTemplate, "none needed: the particles are built in code"),
      Hook("Unit::hooks().freezingTemplate", unit.freezingTemplate, "none needed: the particles are built in code"),
      Hook("Unit::hooks().flashMaterial", unit.flashMaterial),
      Hook("Unit::hooks().enemyHealthScaling", unit.enemyHealthScaling),
      Hook("Unit::hooks().spawnExplosion", unit.spawnExplosion),
      Hook("Unit::hooks().spawnProjectileFromUnit", unit.spawnProjectileFromUnit),
      Hook("Unit::hooks().healOtherPlayer", unit.healOtherPlayer),
      // --- arena ---
      {"ArenaHost::Install", [] { return ArenaHost::IsInstalled(); }, [] { ArenaHost::Install(nullptr); }, {}},
      Hook("EntitySpawnerManager::hooks().applyCooldownReduction", EntitySpawnerManager::hooks().applyCooldownReduction),
      Hook("MonsterController::hooks().outlineMaterial", MonsterController::hooks().outlineMaterial),
      Hook("WeaponStatsCalculator::hooks().getRandEnemy", WeaponStatsCalculator::hooks().getRandEnemy,
           "none needed: the spawner picks the enemy"),
      Hook("TowerHome::hooks().showReviveOffer", TowerHome::hooks().showReviveOffer),
      Hook("TowerHome::hooks().closeReviveOffer", TowerHome::hooks().closeReviveOffer),
      Hook("MenuPropertyAddition::hooks().showGoldNotEnough", MenuPropertyAddition::hooks().showGoldNotEnough),
      // --- run ---
      Hook("GameManager::links().reportStatMissions", GameManager::links().reportStatMissions),
      Hook("GameManager::links().screenRecord", GameManager::links().screenRecord),
      Hook("MenuGame::links().reportRewardAd", MenuGame::links().reportRewardAd),
      Hook("GameManager::links().initAIData", GameManager::links().initAIData),
      Hook("GameManager::links().playerRoundOver", GameManager::links().playerRoundOver),
      {"MainService links.growSimulatedPlayer",
       [] {
         // These links belong to the service object and are not static, so the service is looked
         // up on each call. Without a service the slot counts as not installed.
         const MainService* service = MainService::Instance();
         return service && static_cast<bool>(service->links.growSimulatedPlayer);
       },
       [] {
         // With no service there is no slot to empty. A service created later by the scene load
         // brings its own links.
         if (MainService* service = MainService::Instance()) service->links.growSimulatedPlayer = nullptr;
       },
       {}},
      {"UnitTemplates: the simulated players' template",
       [] {
         // The slot is a registry entry, not a function: it counts as filled when a template is
         // found under the path the database gives. Emptying it clears the whole registry, so a
         // template found afterwards was registered after the clearing.
         const GameData* db = GameData::Instance();
         return db && UnitTemplates::Find(db->AIPlayerPrefabe) != nullptr;
       },
       [] { UnitTemplates::Clear(); }, {}},
      Hook("ItemStatsPanel::pieceText", ItemStatsPanel::pieceText),
      Hook("UIBackPack::links().showCardDetails", UIBackPack::links().showCardDetails),
      Hook("RunShop::links().showBagOffer", RunShop::links().showBagOffer),
      Hook("UIMenuWeaponInfo::links().unlockBag", UIMenuWeaponInfo::links().unlockBag),
      Hook("UISettlement::book", UISettlement::book),
      {"PaymentService::Install", [] { return PaymentService::Installed() != nullptr; }, [] { PaymentService::Install(nullptr); }, {}},
      Hook("UIMenuWeaponInfo::links().fillInfoRows", UIMenuWeaponInfo::links().fillInfoRows),
      // --- meta: the short-video platform's sidebar ---
      Hook("ChoicePageRewards::sidebar.check", ChoicePageRewards::sidebar.check),
      Hook("ChoicePageRewards::sidebar.launchedFromSidebar", ChoicePageRewards::sidebar.launchedFromSidebar),
      Hook("ChoicePageRewards::sidebar.navigate", ChoicePageRewards::sidebar.navigate),
      Hook("ChoicePageRewards::sidebar.setLaunchCallback", ChoicePageRewards::sidebar.setLaunchCallback),
      // --- ads ---
      {"AdShowService::Install", [] { return AdShowService::Installed(); }, [] { AdShowService::Install(nullptr); }, {}},
      Hook("AdShowFacade::links().countRewardWatch", AdShowFacade::links().countRewardWatch),
      // --- platform ---
      {"AnalyticsLog::Install", [] { return AnalyticsLog::Installed(); }, [] { AnalyticsLog::Install(nullptr); }, {}},
  };
}

// Each test calls WireFromNothing first, so what it finds comes from the game's own wiring and not
// from hooks an earlier test or the fixture left behind. The templates and maps that the scene
// load registers are emptied again by the base class's TearDown.
class RunWiringTest : public RunSceneTest {
 protected:
  // Every slot emptied, then the game wired and its run scene loaded, as the executable does.
  static void WireFromNothing() {
    // Emptying comes first: a slot still filled from before would pass the check even if the
    // start-up no longer filled it.
    for (const Slot& slot : EverySlot()) slot.clear();
    // The wiring precedes the load, so the hooks are in place by the time the scene's objects are
    // set up and may call them.
    GameStartup::Wire();
    engine::SceneManager::LoadScene(StartupScenes::kRunIndex);
    // A frame is played before the active scene is read, so the checks below do not depend on the
    // switch being made within the LoadScene call.
    Frames(1);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), StartupScenes::kRunScene);
  }
};

// Builds the list a second time after the wiring and sorts each slot by its note: no note means it
// must be filled, while a noted slot passes either way. Expectations are used instead of
// assertions, so one run reports every slot that is missing.
TEST_F(RunWiringTest, TheGameFillsEveryHookSlotButTheListedOnes) {
  WireFromNothing();
  std::set<std::string> names;
  for (const Slot& slot : EverySlot()) {
    SCOPED_TRACE(slot.name);
    // The second member of insert's result is false when the name was already in the set, which
    // catches an entry copied without being renamed.
    EXPECT_TRUE(names.insert(slot.name).second) << "listed twice";
    if (slot.notYet.empty()) {
      EXPECT_TRUE(slot.installed()) << slot.name << " is not installed by the game's start-up";
    } else if (slot.installed()) {
      // Filled now: its entry's note can go.
      std::cout << "[ note ] " << slot.name << " is now installed (listed as: " << slot.notYet << ")\n";
    }
  }
}

// Calls the hooks as the lower layers would and compares what they give with the data or scene
// object behind them. The first test shows only that the slots are filled; this one shows that
// they lead to the right place.
TEST_F(RunWiringTest, TheInstalledLinksReadTheGamesDataAndTheRunScene) {
  WireFromNothing();

  // The enemies' health follows the shipped scaling record.
  const ProgressData* progress = ProgressData::Instance();
  ASSERT_NE(progress, nullptr);
  // Compared with the record and not with a fixed number, so a change to the shipped scaling does
  // not break the test.
  EXPECT_FLOAT_EQ(Unit::hooks().enemyHealthScaling(), progress->EnemyScaling.Health);

  // The materials carry the database's names and a look the renderer draws.
  const GameData* db = GameData::Instance();
  ASSERT_NE(db, nullptr);
  const auto flash = Unit::hooks().flashMaterial();
  const auto outline = MonsterController::hooks().outlineMaterial();
  // Both are dereferenced below, so a missing material has to end the test here.
  ASSERT_TRUE(flash && outline);
  EXPECT_EQ(flash->name(), db->FlashMaterial);
  EXPECT_EQ(outline->name(), db->OutLineMaterial);
  // Without these two checks, an empty database name matched by an unnamed material would pass the
  // comparisons above.
  EXPECT_FALSE(db->FlashMaterial.empty());
  EXPECT_FALSE(db->OutLineMaterial.empty());
  EXPECT_GT(outline->GetFloat(engine::Material::OutlineWidth()), 0.f);

  // The arena reaches the run through the run's own implementation: the run scene's manager
  // makes the cache scenes and holds the camera.
  ASSERT_TRUE(ArenaHost::IsInstalled());
  // Casting the address gives null for a host of another class, so a wrong host is a plain test
  // failure; a cast of the reference would throw instead. Current is only asked for once the
  // assertion above has shown that a host is installed.
  EXPECT_NE(dynamic_cast<RunArenaHost*>(&ArenaHost::Current()), nullptr);
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  engine::Scene* effects = EffectPoolManager::createCacheScene("EffectScene");
  ASSERT_NE(effects, nullptr);
  // The scene just made is expected as the last entry of the manager's list. Comparing the
  // pointers shows that the hook went through this manager and did not make a scene elsewhere.
  EXPECT_EQ(manager->CacheScenes().back().second, effects);
  EXPECT_EQ(GameUtils::runCamera(), manager->MainRenderCamera);

  // Hit sounds go to the run scene's sound manager: a burn is queued, a custom clip the manager
  // does not hold is dropped, the burn clip the units draw is its own and is queued.
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  // The burn cases below need at least one burn sound to queue or draw.
  ASSERT_FALSE(audio->burn_sounds.empty());
  // The counts are taken relative to this one, so sounds already waiting do not matter. Starting
  // from 0, the three calls below leave 1, 1 and 2.
  const size_t before = audio->pendingCount();
  Unit::hooks().playHitSound(HitFeedbackType::BURN, {}, true, nullptr, false);
  EXPECT_EQ(audio->pendingCount(), before + 1);
  const engine::AudioClip foreign("foreign", 0.1, 44100, 1);
  Unit::hooks().playHitSound(HitFeedbackType::CUSTOM, {}, true, &foreign, false);
  // The count stays where the burn left it: the foreign clip added nothing.
  EXPECT_EQ(audio->pendingCount(), before + 1);
  const engine::AudioClip* burn = Unit::hooks().burnClip();
  ASSERT_NE(burn, nullptr);
  // The same CUSTOM type as the foreign clip, but with a clip the manager holds. It shows that the
  // clip decides whether the sound is queued, not the type.
  Unit::hooks().playHitSound(HitFeedbackType::CUSTOM, {}, true, burn, false);
  EXPECT_EQ(audio->pendingCount(), before + 2);

  // A run save's bag offer and cells are held to the backpack the run's shop builds.
  RunShop* shop = RunShop::Instance();
  ASSERT_NE(shop, nullptr);
  const int cells = shop->Grid().layout().CellCount();  // the shop's layout and bags, loaded
  // The hook's answer is compared with the shop itself, since a save checked against other limits
  // could be refused although the shop can hold it, or accepted although it cannot.
  const GameSave::BagLayout bag = SaveManager::bagLayout();
  EXPECT_EQ(bag.templates, shop->BagTemplates.size());
  // The last cell's id equals the number of cells, not one less: a layout of 30 cells would give
  // 30 here, not 29.
  EXPECT_EQ(bag.lastCellId, cells);
  // Keeps an empty layout from passing, where the comparison above would hold as 0 against 0.
  EXPECT_GT(bag.lastCellId, 0);
}

// Takes the offer through its three outcomes: no menus to show it, shown and waiting, and closed
// from outside. The expected declines are 1 after the first and still 1 after the other two, with
// no acceptance while the offer waits.
TEST_F(RunWiringTest, TheTowerBasesReviveOfferIsTheSkillsAdTips) {
  WireFromNothing();
  // Counters and not flags, so that a callback run twice would show.
  int accepted = 0, declined = 0;
  // No menus: the offer is declined at once, so the run does not stay paused.
  ASSERT_EQ(UIManagers::Instance(), nullptr);
  // No frame is played between this call and the check, so the decline has to come from within the
  // call itself.
  TowerHome::hooks().showReviveOffer([&] { ++accepted; }, [&] { ++declined; });
  EXPECT_EQ(declined, 1);

  UIManagers& menus = AddMenuManager();
  Frames(1);
  TowerHome::hooks().showReviveOffer([&] { ++accepted; }, [&] { ++declined; });
  // The menu may need several frames to open, so the test waits for the condition and not for a
  // fixed number of frames.
  ASSERT_TRUE(Settle([&] { return menus.IsOverlayMenu(MenuId::MenuAdTips); }));
  EXPECT_EQ(accepted, 0);
  // Still the decline from the offer made without menus; merely showing the second offer must
  // answer neither way.
  EXPECT_EQ(declined, 1);
  TowerHome::hooks().closeReviveOffer();
  // Waits until the menu is gone before the declines are read again, so a callback run while it
  // closes would be counted too.
  EXPECT_TRUE(Settle([&] { return !menus.IsOverlayMenu(MenuId::MenuAdTips); }));
  EXPECT_EQ(declined, 1) << "closing after the ad paid out is not a decline";
}

// Follows three links to what the player gets from them: the gold in the save, the reward on the
// game-over page and the gift menu. The menu manager is added only after the grant, which needs no
// menus.
TEST_F(RunWiringTest, RewardsAreGrantedAndTheGameOverPageIsTheRunsRewardPage) {
  WireFromNothing();
  SaveManager& saves = *SaveManager::Instance();
  // Read before the grant, so the check holds for any starting amount: from 0 the balance must be
  // 5, from 100 it must be 105.
  const int gold = saves.state.GoldsNumber;
  const GoodsEntry got = ItemData::grant({RewardKind::Golds, 5});
  EXPECT_EQ(got.Kind, RewardKind::Golds);
  EXPECT_EQ(saves.state.GoldsNumber, gold + 5);

  UIManagers& menus = AddMenuManager();
  Frames(1);
  // Checked before use, because the callback below calls this link and calling an empty
  // std::function throws.
  ASSERT_TRUE(UIMatchInfor::links().gameOverOpened);
  MenuGameOver* page = nullptr;
  menus.AddOverlayMenu<UIMenuBase>(MenuId::MenuGameOver, [&](UIMenuBase* m) {
    // The menu is asked for by its base class and cast here, so a page of another class leaves the
    // pointer null and the wait below fails instead of reading a wrong type.
    page = dynamic_cast<MenuGameOver*>(m);
    // The link takes the page by reference, so it is called only for a page that exists. The test
    // calls it by hand with the won outcome, and the rewards checked below are read after that
    // call.
    if (m) UIMatchInfor::links().gameOverOpened(*m, UIMatchInfor::kGameOverWon);
  });
  // The pointer is set inside the callback, which may run in a later frame, so the page must not
  // be read before this wait succeeds.
  ASSERT_TRUE(Settle([&] { return page != nullptr; }));
  EXPECT_FALSE(page->Rewards.empty()) << "the page shows the run's reward";

  bool offered = false;
  // An empty presenter would throw when called below, so it ends the test here.
  ASSERT_TRUE(GameData::giftPresenter);
  GiftConfig gift;
  gift.Id = 3;
  gift.LimitTime = -1;
  GameData::giftPresenter(gift, [&](int) { offered = true; });
  ASSERT_TRUE(Settle([&] { return menus.IsOverlayMenu(MenuId::MenuGift); }));
  // The wait above goes by the menu's id alone; this also asks for it as the gift menu's class.
  EXPECT_NE(menus.GetMenu<UIMenuGift>(MenuId::MenuGift), nullptr);
  // The gift menu has only been opened and nothing in it was pressed, so the presenter's callback
  // must not have run yet.
  EXPECT_FALSE(offered);
}

}  // namespace
