/*
 * Fills the callback tables of the run's classes with small lambdas, so that those classes can
 * reach each other without direct calls. The lambdas look their target up when they are called,
 * not when they are connected, so the wiring can be done before the scene objects exist and
 * outlasts any one of them. A target that is absent then usually turns the call into nothing.
 * ConnectShared fills tables that belong to classes, while Connect fills the one inside a given
 * service, so each new service object needs its own Connect.
 */
#include "run/RunLinks.h"

#include <string>

#include "ads/ADBuyUI.h"
#include "ads/AdShowService.h"
#include "ads/Advertisement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "framework/AdTipsKind.h"
#include "framework/UIManagers.h"
#include "run/CameraController.h"
#include "run/CameraFollow.h"
#include "run/EnterNextLevel.h"
#include "run/FirstPlayerController.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/MapMananger.h"
#include "run/MenuGame.h"
#include "run/MenuGameOver.h"
#include "run/UIGameFinish.h"
#include "run/UIGameReward.h"
#include "run/PlayerController.h"
#include "run/RunShop.h"
#include "run/ScreenShark.h"
#include "run/TipManager.h"
#include "run/UIBackPack.h"
#include "run/UIMatchInfor.h"
#include "run/UIMenuWeaponInfo.h"
#include "run/UIWeaponInfoItem.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"

namespace {

// Null when the body is not a PlayerController; the handlers below test for that and ignore such
// bodies.
PlayerController* Controller(PlayerBody& body) { return dynamic_cast<PlayerController*>(&body); }

// Runs the given function on the current manager, or skips it when there is none. Going through
// here spares each handler its own null test.
template <typename F>
void OnManager(F&& f) {
  if (GameManager* manager = GameManager::Instance()) f(*manager);
}

}  // namespace

// The backpack shop's popup: a tapped weapon shape or the offered bag opens MenuWeaponInfo, whose
// bag advert lifts the bag's lock in the shop.
void RunLinks::ConnectShopPopups() {
  // Shared opener for both kinds of popup. The filler is captured by value, so the menu's callback
  // owns a copy and does not lean on this call's locals. It may be handed a null menu, in which
  // case nothing is filled in.
  const auto open = [](auto fill) {
    UIManagers* menus = UIManagers::Instance();
    if (!menus) {
      engine::log::Warn("shop: no menus; the popup is not shown");
      return;
    }
    menus->AddOverlayMenu<UIMenuWeaponInfo>(MenuId::MenuWeaponInfo, [fill](UIMenuWeaponInfo* info) {
      if (info) fill(*info);
    });
  };
  UIBackPack::links().showCardDetails = [open](const CardBase* card) {
    // A card that is not a weapon opens no popup.
    const auto* weapon = dynamic_cast<const WeaponCard*>(card);
    if (!weapon) return;
    open([weapon](UIMenuWeaponInfo& info) { info.SetData(weapon); });
  };
  // The argument's type picks the SetData overload: an int here makes it the bag offer, a card
  // pointer above makes it the weapon view.
  RunShop::links().showBagOffer = [open](int bagIndex) {
    open([bagIndex](UIMenuWeaponInfo& info) { info.SetData(bagIndex); });
  };
  UIMenuWeaponInfo::links().unlockBag = [] {
    if (RunShop* shop = RunShop::Instance()) shop->SetBagAdUnLock();
  };
  UIMenuWeaponInfo::links().fillInfoRows = [](UIMenuWeaponInfo& info, const WeaponCard& weapon) {
    // The path is relative to the popup's own root, so renaming one of these nodes in the layout
    // costs the stat rows and leaves just the warning.
    if (engine::Transform* area = info.transform().Find("Wrapper/Weapon/Infos")) UIWeaponInfoItem::FillRows(*area, weapon);
    else engine::log::Warn("weapon popup: no Wrapper/Weapon/Infos area; the stat rows are not shown");
  };
}

void RunLinks::ConnectShared() {
  ConnectShopPopups();
  PlayerController::links().showHealthText = [](int amount, engine::Vec2 position) {
    if (TipManager* tips = TipManager::Instance()) tips->ShowTip(TipType::Health, amount, position, nullptr);
  };
  GameManager::Links& run = GameManager::links();
  // Makes the player's object from its template at a default position and gathers the references
  // the manager needs. The camera point is searched for by name in the scene; when it is not
  // found, CameraFollow keeps its default, which is why resetCameraFollow tests it before use.
  run.spawnLocalPlayer = [](GameManager&) {
    PlayerReferences refs;
    engine::GameObject& body = engine::Instantiate(FirstPlayerController::Template(), engine::Vec2{});
    refs.FirstPlayer = body.GetComponent<FirstPlayerController>();
    refs.transform = &body.transform();
    if (engine::GameObject* point = engine::SceneManager::Find(GameManager::kCameraFollowName))
      refs.CameraFollow = point->GetComponent<CameraFollow>();
    return refs;
  };
  run.loadMap = [](GameManager& manager, const DifficultyCard& difficulty) -> engine::Routine {
    // The Live circle is a Live-only object: elsewhere its area would cost the player health for
    // leaving a ring nobody sees.
    if (MapMananger* map = MapMananger::LoadForDifficulty(&difficulty, manager.MapContainer)) map->RandomSpawnMap();
    // Nothing is awaited, yet this statement has to stay: it is what makes the lambda a coroutine
    // that can return a Routine.
    co_return;
  };
  // Awaiting the service makes the caller's wait last until its UI has been spawned. Without a
  // service there is nothing to wait for.
  run.spawnUI = []() -> engine::Routine {
    if (MainService* service = MainService::Instance()) co_await service->SpawnUI();
  };
  run.onWaveEnter = [] { if (MainService* s = MainService::Instance()) s->OnWaveEnter(); };
  run.onWaveTimerTimeout = [] { if (MainService* s = MainService::Instance()) s->OnWaveTimerTimeout(); };
  run.clearServiceCache = [] { if (MainService* s = MainService::Instance()) s->ClearCache(); };
  run.addAIPlayerDead = [] { if (MainService* s = MainService::Instance()) s->AddAIPlayerDead(); };
  run.onGameResumed = [] { if (MainService* s = MainService::Instance()) s->OnGameResumed(); };
  run.initMatchInfo = [](const DifficultyCard& card) { if (UIMatchInfor* p = UIMatchInfor::Instance()) p->InitData(&card); };
  run.enterWaveMatchInfo = [](const WaveData& wave) { if (UIMatchInfor* p = UIMatchInfor::Instance()) p->EnterLevel(wave); };
  run.levelOver = [] { if (UIMatchInfor* p = UIMatchInfor::Instance()) p->LevelOver(); };
  run.finishMatchInfo = [](bool won) { if (UIMatchInfor* p = UIMatchInfor::Instance()) p->GameFinish(won); };
  run.playCutscene = [](PlayerController& player, MoveState kind) { return player.PlayCutscene(kind, 1); };
  // The local player's running smoke takes the map's colour.
  run.setPlayerParticleColour = [](engine::Color colour) {
    GameManager* manager = GameManager::Instance();
    // The body is looked up only when there is a manager, and the smoke only when there is a body,
    // so the colour is dropped if any of the three is absent.
    if (PlayerController* body = manager ? manager->LocalBody() : nullptr; body && body->RunSmoke)
      body->RunSmoke->settings().startColor = colour;
  };
  run.resetCameraFollow = [] {
    if (GameManager* manager = GameManager::Instance())
      if (manager->PlayerReferences.CameraFollow) manager->PlayerReferences.CameraFollow->ResetPosition();
  };
  run.resetForNextLevel = [] {
    if (CameraController* camera = CameraController::Instance()) camera->ResetPosiont();
  };
  run.startSkillEffect = [] { if (MenuGame* hud = MenuGame::Instance()) hud->StartSkillEffect(); };
  // The placement adverts through the no-ads gate, shown at the end of the frame.
  run.playAd = [](int kind) {
    // The kind is captured by value because the inner lambda is handed to the gate, which decides
    // whether and when to run it.
    Advertisement::PlayAD([kind] { AdShowService::ShowAd(kind, nullptr, nullptr, nullptr); });
  };

  UIMatchInfor::Links& panel = UIMatchInfor::links();
  panel.gameRoundOver = [] { OnManager([](GameManager& m) { m.GameRoundOver(); }); };
  panel.startPlayGame = [] { OnManager([](GameManager& m) { m.StartPlayGame(); }); };
  panel.gameOverOpened = [](UIMenuBase& page, int type) {
    // The panel knows the page only by its base class. The type can be set on a MenuGameOver
    // alone, so any other page is reported in the log.
    if (auto* rewards = dynamic_cast<MenuGameOver*>(&page)) rewards->SetTypeId(type);
    else engine::log::Error("the game-over page is not the run's reward page; no reward is shown (type {})", type);
  };

  // Copies the handler assigned above, so this line must stay below that assignment. Replacing
  // run.playAd later would not reach this copy.
  UIGameFinish::playAd = run.playAd;

  // After the diamond lottery: the level-up choices when some wait, else the run's next step.
  UIGameReward::continueRun = [] {
    MainService* service = MainService::Instance();
    // Either queue is enough: one waiting box and no upgrades still opens the choice menu, and
    // CompleteWork is then not called from here. Only with both queues empty does the run move on
    // at once.
    if (service && (!service->BoxItems.empty() || !service->UpgradesToProcess.empty())) {
      if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuSelectProp);
      return;
    }
    OnManager([](GameManager& m) { m.CompleteWork(); });
  };

  MapMananger::links().setInMoveArea = [](PlayerController& player, bool inside) { player.SetInMoveArea(inside); };

  EnterNextLevel::Links& portal = EnterNextLevel::links();
  portal.goNextLevel = [](std::function<void()> onDone) {
    // The callback runs even when there is no manager to pass it to, so a portal waiting for it is
    // not left hanging. It is moved on one path and called on the other, never both.
    if (GameManager* manager = GameManager::Instance()) manager->GoNextLevel(std::move(onDone));
    else if (onDone) onDone();
  };
  // Two separate signals of the portal to the manager; goNextLevel above is the only one of its
  // links that carries a completion callback.
  portal.readEnterNextLevel = [] { OnManager([](GameManager& m) { m.ReadEnterNextLevel(); }); };
  portal.completeWork = [] { OnManager([](GameManager& m) { m.CompleteWork(); }); };

  // Too little silver for a reroll: the tip whose OK shows the silver advert.
  RunShop::links().notEnoughSilver = [] {
    // The shop is looked up again inside the callback, because OK is tapped some time after the
    // tip was opened and the shop may have gone by then.
    UIManagers* menus = UIManagers::Instance();
    if (!menus) return;
    menus->ShowAdToast(AdTipsKind::NotSliver, {}, [] {
      if (RunShop* shop = RunShop::Instance()) shop->WatchAdForSilver();
    });
  };
  // While the shop is open the bank's health read-out stands beside it, showing the health the
  // wave left.
  RunShop::links().shown = [] {
    MenuGame* hud = MenuGame::Instance();
    if (!hud || !hud->PlayerBank) return;
    // The read-out is moved first and then given the local body's current and maximum health.
    // Without a local body it is moved but keeps the numbers it had.
    hud->PlayerBank->SetHealthCanvasMove(true);
    if (const PlayerBody* body = PlayerBody::Local())
      hud->PlayerBank->UpdateHealthUI(body->CurrentStats.health, body->MaxStats.health);
  };
  // Undoes the move made by the shown handler, so the two must stay a pair.
  RunShop::links().hidden = [] {
    if (MenuGame* hud = MenuGame::Instance(); hud && hud->PlayerBank) hud->PlayerBank->SetHealthCanvasMove(false);
  };
  RunShop::links().updatePlayerStats = [] {
    if (MainService* service = MainService::Instance())
      if (service->Player) service->Player->UpdatePlayerStats();
  };
}

void RunLinks::Connect(MainService& service) {
  // These links live in the service object itself. The handlers still do not capture it; the one
  // that needs the service asks for the current instance.
  MainService::Links& l = service.links;
  l.showHarvestTip = [](int amount, engine::Vec2 position) {
    if (TipManager* tips = TipManager::Instance()) tips->ShowTip(TipType::Harvest, amount, position, nullptr);
  };
  l.gameFinish = [](bool won) { OnManager([won](GameManager& m) { m.GameFinish(won); }); };
  l.cleanUpWaveRoom = [] {
    if (UIMatchInfor* panel = UIMatchInfor::Instance()) panel->CleaupRoom();
  };
  l.endWaveTimerNow = [] {
    if (UIMatchInfor* panel = UIMatchInfor::Instance()) panel->SetGameTimeDownToOver();
  };
  l.addSpawnGroups = [](std::vector<WaveGroupData> groups) {
    if (UIMatchInfor* panel = UIMatchInfor::Instance()) panel->AddGroups(groups);
  };
  l.setMapSize = [](float size) {
    if (MapMananger* map = MapMananger::Instance()) map->SetMapSize(size);
  };
  l.setLiveCircleSize = [](float factor) {
    if (MapMananger* map = MapMananger::Instance()) map->SetLiveModeCircleSize(factor);
  };
  // Swaps the map for the one at the address. The old one is taken down first, even when there is
  // no manager, so an empty address means "remove the map and load none".
  l.switchMap = [](std::string_view address) {
    GameManager* manager = GameManager::Instance();
    if (MapMananger* old = MapMananger::Instance()) {
      engine::Destroy(&old->gameObject());
      // Clearing the instance by hand keeps Instance from handing out the map being destroyed
      // until a new one has been loaded.
      MapMananger::ClearInstance();
    }
    if (address.empty() || !manager) return;
    MapMananger* map = MapMananger::Load(address, manager->MapContainer);
    if (map) map->RandomSpawnMap();
    // The portal belongs to the map just loaded, so a switch made during the Shoping state has to
    // show it here. In any other state it is left as it was loaded.
    if (map && GameManager::GetMatchState() == MatchState::Shoping && map->EnterNextLevel) map->EnterNextLevel->Show();
  };
  l.openBackpackShop = [] {
    if (RunShop* shop = RunShop::Instance()) shop->Show(false);
  };
  l.cleanUpPlayer = [](PlayerBody& body) {
    if (PlayerController* player = Controller(body)) player->CleanUp();
  };
  l.updatePlayerStats = [](PlayerBody& body) {
    if (PlayerController* player = Controller(body)) player->UpdatePlayerStats();
  };
  l.handleStatDamages = [](PlayerBody& body, StatKey key) {
    if (PlayerController* player = Controller(body)) player->HandleStatDamages(key);
  };
  l.rebirthPlayer = [](PlayerBody& body) {
    // Only a FirstPlayerController can be revived; the handlers around this one accept any
    // PlayerController.
    if (auto* player = dynamic_cast<FirstPlayerController*>(&body)) player->Rebirth();
  };
  l.resumedGameSetStats = [](PlayerBody& body) {
    if (PlayerController* player = Controller(body)) player->ResumedGameSetStats();
  };
  // Found once: the holder sits on the scene's camera for the whole run.
  l.screenShake = [shake = engine::Ref<ScreenShark>()](float dt) mutable {
    if (!shake) shake = engine::FindObjectOfType<ScreenShark>();
    if (shake) shake->OnUpdate(dt);
  };
  l.onMenuGameLoaded = [] {
    MainService* run = MainService::Instance();
    MenuGame* hud = MenuGame::Instance();
    if (!run || !hud) return;
    if (run->Player) run->Player->SetPlayerBank(*hud);
    // The revive dialog sits on the HUD, above the fight.
    if (!run->ADBuyUI) run->ADBuyUI = ADBuyUI::Create(&hud->transform());
  };
  l.setBankPageState = [](int alpha) {
    // The link passes a whole number and the bank takes a float, hence the cast.
    if (MenuGame* hud = MenuGame::Instance(); hud && hud->PlayerBank) hud->PlayerBank->SetPlayerPageState(static_cast<float>(alpha));
  };
}
