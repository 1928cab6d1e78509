#include "app/RunWiring.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/arena/ArenaHost.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/MonsterController.h"
#include "combat/arena/TowerHome.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/Effect.h"
#include "combat/units/EffectPoolManager.h"
#include "combat/units/EquipRules.h"
#include "combat/units/Unit.h"
#include "data/BagLayout.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/PassLevelData.h"
#include "data/RewardEntry.h"
#include "data/ProgressData.h"
#include "data/SaveManager.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "framework/AdTipsKind.h"
#include "framework/AudioManager.h"
#include "framework/GameUtils.h"
#include "framework/MenuId.h"
#include "framework/PaymentService.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuAdTips.h"
#include "combat/units/LinkedStatTable.h"
#include "combat/units/PlayerRunData.h"
#include "meta/SeasonPass.h"
#include "meta/UIMenuGift.h"
#include "platform/PayMgr.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/ItemStatsPanel.h"
#include "run/MenuGame.h"
#include "run/MenuCardList.h"
#include "run/MenuSelectProp.h"
#include "run/UIMenuWeaponInfo.h"
#include "run/RunArenaHost.h"
#include "run/TipManager.h"
#include "run/UIBackPack.h"
#include "run/UISettlement.h"
#include "run/ArenaShop.h"
#include "run/UIWarehouse.h"

namespace {

// The manager's own handle of a clip it hands out, so that a queued sound keeps it alive; empty
// when the manager does not hold it.
AudioManager::Clip HeldClip(const AudioManager& audio, const engine::AudioClip* clip) {
  if (!clip) return {};
  for (const std::vector<AudioManager::Clip>* list :
       {&audio.burn_sounds, &audio.crit_sounds, &audio.hurt_sounds, &audio.player_hurt_sounds, &audio.dodge_sounds})
    for (const AudioManager::Clip& held : *list)
      if (held.get() == clip) return held;
  return {};
}

std::string MaterialName(std::string GameData::*field, const char* fallback) {
  const GameData* db = GameData::Instance();
  return db && !(db->*field).empty() ? db->*field : std::string(fallback);
}

void InstallRunUnitHooks() {
  // The calculator's links (effect texts, hit areas' explosions and shots, item explosions) are
  // there from the start, not only once a weapon or the shot pool has woken.
  WeaponStatsCalculator::InstallUnitHooks();
  Unit::Hooks& hooks = Unit::hooks();
  hooks.playHitSound = [](HitFeedbackType kind, engine::Vec2 position, bool always, const engine::AudioClip* clip,
                          bool isLocalPlayer) {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    audio->PlayUnitHitSound(kind, position, 0.f, 0.2f, always, HeldClip(*audio, clip), isLocalPlayer);
  };
  hooks.burnClip = []() -> const engine::AudioClip* {
    const AudioManager* audio = AudioManager::Instance();
    if (!audio || audio->burn_sounds.empty()) return nullptr;
    return GameUtils::RandomElement(audio->burn_sounds).get();
  };
  // Every unit's hits show floating numbers (and dodge texts) through the run scene's tips.
  hooks.addDamageListeners = [](Unit& unit) {
    unit.OnTookDamage.Add(Unit::TookDamageEvent::DelegateType::Function(&TipManager::ForwardUnitTookDamage));
  };
  hooks.enemyHealthScaling = [] {
    const ProgressData* progress = ProgressData::Instance();
    return progress ? progress->EnemyScaling.Health : 1.f;
  };
  hooks.flashMaterial = &RunWiring::FlashMaterial;
  MonsterController::hooks().outlineMaterial = &RunWiring::OutlineMaterial;
}

void InstallRunServiceHooks(ArenaHost& host) {
  EffectPoolManager::createCacheScene = [&host](const char* name) { return host.CreateCacheScene(name); };
  EntitySpawnerManager::hooks().applyCooldownReduction = [](float cooldown, const EffectList<Effect>& effects) {
    return engine::math::TruncToInt(MainService::ApplyCooldownReduction(cooldown, effects));
  };
  GameUtils::runCamera = [&host]() -> const engine::Camera* { return host.MainCamera(); };
  LinkedStatTable::LivingEnemyCount = &MainService::LivingEnemyCount;
  PlayerRunData::Hooks& run = PlayerRunData::hooks();
  run.upgradesToProcess = &MainService::UpgradesToSave;
  run.boxItems = &MainService::BoxItemsToSave;
  run.warehouseState = [](GameSave& save) {
    // A resumed run's panel takes its state back at the next wave; a save made before keeps it.
    if (ArenaShop::KeepSavedPanelState(save)) return;
    if (UIWarehouse* panel = UIWarehouse::Instance()) panel->Model().SaveTo(save);
  };
  run.combatTime = [] { return GameManager::GameCombatTime; };
  // A level gained opens the prop box and level-up choice (it waits in the queue while one is open).
  run.openLevelUpChoice = &MenuSelectProp::OpenChoices;
  run.playSilverParticle = [] {
    if (UIBackPack* page = UIBackPack::Instance()) page->SetSilverParticle();
  };
  run.showUnpickedCoins = [](int coins) {
    if (MenuGame* hud = MenuGame::Instance(); hud && hud->PlayerBank) hud->PlayerBank->UpdateNoPickCoins(coins);
  };
}

// Owned equipment pieces: their rolled lines (the save system rolls and rebuilds them, so these
// are in place before the profile is read), their level bonus and their effect on a run.
void InstallEquipmentRules() {
  EquipData::createEffectHook = &EquipRules::CreateEffect;
  EquipData::initEffectHook = &EquipRules::InitEffect;
  Effect::hooks().equipLevelBonus = &EquipRules::GetLevelUpProp;
  PlayerRunData::hooks().equipThis = &EquipRules::EquipThis;
  PlayerRunData::hooks().discardThis = &EquipRules::DiscardThis;
  ItemStatsPanel::pieceText = &EquipRules::GetStatsText;
}

// The tower base's revive: the ad tips overlay of the skill, whose accept shows the rewarded ad;
// with no menus to show it on, the offer is declined at once so the run does not stay paused.
void InstallReviveOffer() {
  TowerHome::Hooks& hooks = TowerHome::hooks();
  hooks.showReviveOffer = [](std::function<void()> accept, std::function<void()> cancel) {
    UIManagers* menus = UIManagers::Instance();
    if (!menus) {
      engine::log::Warn("no menus to offer the tower base's revive on; the offer is declined");
      if (cancel) cancel();
      return;
    }
    menus->ShowAdToast(AdTipsKind::UseSkill, {}, std::move(accept), std::move(cancel));
  };
  hooks.closeReviveOffer = [] {
    UIManagers* menus = UIManagers::Instance();
    if (UIMenuAdTips* tips = menus ? menus->GetMenu<UIMenuAdTips>(MenuId::MenuAdTips) : nullptr) tips->SetCloseUI();
  };
}

// The run's end books its combat time into the pass; the advanced pass is bought through the
// payment dispatcher, and its goods are registered for a purchase that outlives the pass menu (the
// game closed before the store's answer came).
void InstallSeasonPass() {
  UISettlement::book = [](float seconds) -> std::optional<UISettlement::Progress> {
    const SeasonPass::Settlement s = SeasonPass::Settle(seconds);
    if (!s.booked) return std::nullopt;
    return UISettlement::Progress{s.isMax, s.startLevel, s.fillBefore, s.fillAfter};
  };
  PaymentService::Install(PayMgr::Instance());
  PaymentService::RegisterGoods(SeasonPass::kAdvancedPassProduct, &SeasonPass::OnPurchaseResult);
}

}  // namespace

std::shared_ptr<engine::Material> RunWiring::FlashMaterial() {
  // Each unit copies it, so one shared look serves them all.
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>(MaterialName(&GameData::FlashMaterial, "HitFlash"));
    m->SetFloat(engine::Material::HitFlash(), 0.f);
    m->SetColor(engine::Material::FlashColor(), engine::Color::White());
    return m;
  }();
  return material;
}

std::shared_ptr<engine::Material> RunWiring::OutlineMaterial() {
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>(MaterialName(&GameData::OutLineMaterial, "Outline"));
    m->SetFloat(engine::Material::OutlineWidth(), 2.f);
    m->SetColor(engine::Material::OutlineColor(), engine::Color{1.f, 0.2f, 0.2f, 1.f});
    return m;
  }();
  return material;
}

void RunWiring::Install() {
  static RunArenaHost host;
  ArenaHost::Install(&host);
  InstallRunUnitHooks();
  InstallRunServiceHooks(host);
  InstallEquipmentRules();
  InstallReviveOffer();
  MenuSelectProp::RegisterTemplateReaders();
  UIMenuWeaponInfo::RegisterTemplateReaders();
  MenuCardList::RegisterTemplateReaders();
  ItemData::grant = &reward::GrantItem;
  GameData::giftPresenter = &UIMenuGift::Present;
  // A run save's bag offer and cells are held to the backpack the shop builds.
  SaveManager::bagLayout = [] {
    const BagLayout layout = BagLayout::Load();
    return GameSave::BagLayout{layout.Bags.size(), layout.CellCount()};
  };
  InstallSeasonPass();
}
