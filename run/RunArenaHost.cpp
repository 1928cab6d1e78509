/*
 * Answers the arena's questions about the run by looking up the run scene's singletons at the
 * moment of each call. It keeps no pointers between calls, so a manager or panel that appears or
 * goes away is noticed on the next one. Commands sent while their target is absent are dropped,
 * and queries then give null, false, an empty optional or a default value.
 */
#include "run/RunArenaHost.h"

#include <algorithm>

#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/MapMananger.h"
#include "run/MenuGame.h"
#include "run/TipManager.h"
#include "run/UIMatchInfor.h"
#include "run/UIWarehouse.h"

engine::Transform* RunArenaHost::PlayerTransform() {
  GameManager* run = GameManager::Instance();
  return run ? run->PlayerReferences.transform : nullptr;
}

EntitySpawnerManager* RunArenaHost::Spawner() {
  GameManager* run = GameManager::Instance();
  return run ? run->EntitySpawnerManager : nullptr;
}

engine::Camera* RunArenaHost::MainCamera() {
  GameManager* run = GameManager::Instance();
  return run ? run->MainRenderCamera : nullptr;
}

engine::Scene* RunArenaHost::CreateCacheScene(const std::string& name) {
  GameManager* run = GameManager::Instance();
  return run ? run->CreateCacheScene(name) : nullptr;
}

MatchState RunArenaHost::GetMatchState() { return GameManager::GetMatchState(); }

void RunArenaHost::GamePause(bool pause) {
  if (GameManager* run = GameManager::Instance()) run->GamePause(pause);
}

// Awaiting the manager's routine keeps this one running until the skill routine has ended; without
// a manager it ends having awaited nothing.
engine::Routine RunArenaHost::UseSkill(bool addTime) {
  if (GameManager* run = GameManager::Instance()) co_await run->UseSkill(addTime);
}

void RunArenaHost::ShowSkillButton() {
  if (MenuGame* hud = MenuGame::Instance()) hud->ShowSkillBtn();
}

std::optional<ArenaHost::WaveClock> RunArenaHost::Clock() {
  const UIMatchInfor* timer = UIMatchInfor::Instance();
  // An empty optional lets the caller tell a missing timer from a clock that reads 0.
  if (!timer) return std::nullopt;
  return WaveClock{timer->GetCurrentTime(), timer->GameWaitTime};
}

void RunArenaHost::SpawnGardenFruit(engine::Vec2 position) {
  if (MainService* run = MainService::Instance()) run->OnStructureWantedToSpawnFruit(position);
}

void RunArenaHost::HomeBaseFell() {
  if (MainService* run = MainService::Instance()) run->OnPlayerDied();
}

void RunArenaHost::BoxItemUsed(PropCard* card) {
  MainService* run = MainService::Instance();
  if (!run) return;
  auto& pending = run->BoxItems;
  // Takes out the first matching entry only, so a card queued twice stays pending once: using A
  // turns [A, B, A] into [B, A]. A card that is not queued changes nothing.
  if (const auto it = std::find(pending.begin(), pending.end(), card); it != pending.end()) pending.erase(it);
}

void RunArenaHost::ShowCardInfo(CardBase* card, int level, std::string_view source, PickupItem* pickup) {
  if (UIWarehouse* panel = UIWarehouse::Instance()) panel->ShowCardInfor(card, level, source, pickup);
}

void RunArenaHost::HideCardInfo(CardBase* card) {
  if (UIWarehouse* panel = UIWarehouse::Instance()) panel->HideCardInfor(card);
}

void RunArenaHost::ShowNpcPanel(NPCType type) {
  if (UIWarehouse* panel = UIWarehouse::Instance()) panel->ShowItems(type);
}

void RunArenaHost::HideNpcPanel() {
  if (UIWarehouse* panel = UIWarehouse::Instance()) panel->HideItems();
}

void RunArenaHost::ShowGainTip(float amount, engine::Vec2 position, GainKind kind) {
  TipManager* tips = TipManager::Instance();
  if (!tips) return;
  const MainService* run = MainService::Instance();
  const engine::Sprite* icon = nullptr;
  // Any kind other than Wood gets the gold sprite. Without a run service the icon stays null and
  // the tip is still shown.
  if (run) icon = kind == GainKind::Wood ? run->WoodSprite : run->GameGoldSprite;
  tips->ShowTipPromote(amount, position, icon);
}

// Read from a static, so it needs no map instance.
float RunArenaHost::MapScale() { return MapMananger::MapScale; }

bool RunArenaHost::HasLiveCircle() { return MapMananger::Instance() != nullptr; }

bool RunArenaHost::IsInLiveCircle(engine::Vec2 point) {
  const MapMananger* map = MapMananger::Instance();
  // False means either outside the circle or no map at all; HasLiveCircle tells the two apart.
  return map && map->IsInLiveModeCircleArea(point);
}

engine::Vec2 RunArenaHost::RandomPointInLiveCircle() {
  const MapMananger* map = MapMananger::Instance();
  // Without a map this is a default vector, not a point picked in any circle.
  return map ? map->GetRandPosInLiveModeCircleArea() : engine::Vec2{};
}
