#include "run/RunPilot.h"

#include <algorithm>
#include <limits>

#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/SpawnZone.h"
#include "combat/arena/WeaponBase.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/render/Screen.h"
#include "framework/MatchState.h"
#include "framework/UIManagers.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/FirstPlayerController.h"
#include "run/MapMananger.h"
#include "run/MenuSelectProp.h"
#include "run/PropChoice.h"
#include "run/RunShop.h"
#include "run/UIMatchInfor.h"
#include "ads/ADBuyUI.h"
#include "ads/AdShowFacade.h"
#include "combat/units/PlayerRunData.h"
#include "data/WeaponCard.h"

using engine::Vec2;

Vec2 RunPilot::Steer(Vec2 player, std::span<const Vec2> threats, std::span<const Vec2> drops, const Arena& arena) {
  Vec2 way{};
  float nearestThreat = std::numeric_limits<float>::max();
  for (const Vec2& t : threats) {
    const Vec2 away = player - t;
    const float d = away.Magnitude();
    nearestThreat = std::min(nearestThreat, d);
    if (d >= kThreatReach) continue;
    // On top of a threat any way out will do: take a fixed one.
    const Vec2 unit = d > 1e-3f ? away / d : Vec2{1.f, 0.f};
    const float closeness = 1.f - d / kThreatReach;
    way += unit * (closeness * closeness * 4.f);
  }

  if (nearestThreat > kThreatReach * 0.5f) {
    float best = kDropReach;
    Vec2 pull{};
    for (const Vec2& drop : drops) {
      const Vec2 to = drop - player;
      const float d = to.Magnitude();
      if (d < best && d > 1e-3f) {
        best = d;
        pull = to / d;
      }
    }
    way += pull;
  }

  const Vec2 out = player - arena.centre;
  const float fromCentre = out.Magnitude();
  const float safe = arena.radius * kSafeShare;
  if (arena.radius > 0.f && fromCentre > safe) {
    const float depth = (fromCentre - safe) / std::max(arena.radius - safe, 1.f);
    way += out * (-3.f * depth / fromCentre);
  }

  const float length = way.Magnitude();
  if (length >= 0.05f) return way / length;
  // Circle the centre, counter-clockwise.
  return fromCentre > 1e-3f ? Vec2{-out.y / fromCentre, out.x / fromCentre} : Vec2{1.f, 0.f};
}

RunPilot::Arena RunPilot::ArenaOfMap() {
  Arena arena;
  SpawnZone* zone = SpawnZone::Instance();
  if (!zone || zone->Points.size() < 2) return arena;
  const float scale = MapMananger::MapScale;
  arena.centre = zone->Center;
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < zone->Points.size(); ++i) {
    const Vec2 a = zone->Points[i] * scale;
    const Vec2 b = zone->Points[(i + 1) % zone->Points.size()] * scale;
    const Vec2 edge = b - a;
    const float lengthSquared = edge.SqrMagnitude();
    float t = lengthSquared > 0.f ? ((arena.centre - a).x * edge.x + (arena.centre - a).y * edge.y) / lengthSquared : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    nearest = std::min(nearest, Vec2::Distance(arena.centre, a + edge * t));
  }
  arena.radius = nearest;
  return arena;
}

void RunPilot::Observe() {
  way_ = {};
  if (GameManager::GetMatchState() != MatchState::Playing) return;
  GameManager* run = GameManager::Instance();
  MainService* service = MainService::Instance();
  Unit* player = service ? service->Player : nullptr;
  if (!run || !run->EntitySpawnerManager || !player || player->IsDead) return;

  threats_.clear();
  for (const Entity* enemy : run->EntitySpawnerManager->GetllAllEnemies())
    if (enemy && !enemy->IsDead) threats_.push_back(enemy->transform().position());
  drops_.clear();
  for (const engine::Ref<PickupLoot>& loot : service->Loot.Active())
    if (loot) drops_.push_back(loot->transform().position());
  const Vec2 at = player->transform().position();
  const UIMatchInfor* panel = UIMatchInfor::Instance();
  if (panel && panel->WaitingForClear && !threats_.empty()) {
    // Hurt and facing more than the last few, the pilot only closes to its weapons' reach and
    // otherwise keeps away: the enemies that follow it walk into its fire.
    const bool healthy = player->CurrentStats.health * 2 >= player->MaxStats.health;
    const bool closeIn = healthy || threats_.size() <= kLastFew;
    const float stopAt = closeIn ? CloseInDistance(*service->Player) : kStandOffDistance;
    way_ = Hunt(at, threats_, stopAt);
    if (way_.SqrMagnitude() > 0.f || closeIn || !TooClose(at, threats_)) return;
  }
  way_ = Steer(at, threats_, drops_, ArenaOfMap());
}

Vec2 RunPilot::Hunt(Vec2 player, std::span<const Vec2> threats, float stopAt) {
  const Vec2* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Vec2& t : threats) {
    const float d = Vec2::Distance(player, t);
    if (d < best) {
      best = d;
      nearest = &t;
    }
  }
  if (!nearest || best <= stopAt) return {};
  return (*nearest - player) / best;
}

float RunPilot::CloseInDistance(const PlayerBody& player) {
  // Near enough for the shortest weapon, since a monster that follows stops short of the player.
  float reach = kHuntDistance;
  for (const WeaponBase* weapon : player.CurrentWeapons)
    if (weapon) reach = std::min(reach, static_cast<float>(weapon->GetMaxRange()) * 0.8f);
  return std::max(reach, kClosestHunt);
}

bool RunPilot::TooClose(Vec2 player, std::span<const Vec2> threats) {
  return std::any_of(threats.begin(), threats.end(),
                     [&](const Vec2& t) { return Vec2::Distance(player, t) < kHuntDistance * 1.5f; });
}

Vec2 RunPilot::JoystickAnchor() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.25f}; }

void RunPilot::FeedInput() {
  if (way_.SqrMagnitude() == 0.f) {
    Release();
    return;
  }
  const Vec2 anchor = JoystickAnchor();
  if (!fingerDown_) {
    engine::Input::PointerDown(kFinger, anchor);
    fingerDown_ = true;
    return;
  }
  engine::Input::PointerMove(kFinger, anchor + way_ * kDragPixels);
}

void RunPilot::Release() {
  way_ = {};
  if (!fingerDown_) return;
  engine::Input::PointerUp(kFinger, JoystickAnchor());
  fingerDown_ = false;
}

namespace {

// Every box is taken and every level takes its first card, until the choice closes.
void TakeEveryChoice(PropChoice& choice) {
  while (choice.IsOpen()) {
    const bool taken = choice.view() == PropChoice::View::Box ? choice.TakeBox() : choice.Choose(0);
    if (!taken) break;
  }
}

}  // namespace

void RunPilot::Choose() {
  MenuSelectProp* menu = MenuSelectProp::Instance();
  PropChoice* choice = menu ? menu->Choice() : nullptr;
  if (choice && choice->IsOpen()) TakeEveryChoice(*choice);
}

void RunPilot::Shop() {
  RunShop* shop = RunShop::Instance();
  MainService* service = MainService::Instance();
  PlayerRunData* run = PlayerRunData::Mine();
  if (!shop || !shop->isOpen() || !service || !run) return;
  if (!service->UpgradesToProcess.empty() || !service->BoxItems.empty()) {
    PropChoice choice(service->BoxItems, service->UpgradesToProcess);
    if (choice.Open()) TakeEveryChoice(choice);
  }
  PlaceGoods(*shop, *run);
  shop->StartGame();
}

void RunPilot::PlaceGoods(RunShop& shop, const PlayerRunData& run) {
  BagGrid& grid = shop.Grid();
  const int cellCount = grid.layout().CellCount();
  // The offered bag first, on the first locked cells it can open: more room for the weapons.
  if (RunShop::Shape* bag = shop.CurBag(); bag && !bag->AdLocked()) {
    for (int anchor = 1; anchor <= cellCount; ++anchor) {
      const std::vector<int> cells = grid.CellsUnder(*bag, anchor);
      if (cells.size() != bag->Cells().size() || !grid.CanUnlock(cells)) continue;
      shop.Drop(*bag, anchor);
      break;
    }
  }
  // Each weapon on the first free cells that hold it, or into an identical placed one that can
  // go up a tier; the row shrinks as goods are taken.
  for (size_t i = 0; i < shop.Goods().size();) {
    RunShop::Shape* good = const_cast<RunShop::Shape*>(shop.Goods()[i]);
    const bool melee = good->Weapon() && !good->Weapon()->IsRangedWeapon();
    bool taken = false;
    for (RunShop::Shape* placed : grid.Placed()) {
      if (placed->Weapon() != good->Weapon() || !placed->Weapon()->HigherLevelCard) continue;
      taken = shop.DropOn(*good, *placed).outcome == BagGrid::Outcome::Merged;
      break;
    }
    for (int anchor = 1; !taken && run.HasFreeWeaponSlot(melee) && anchor <= cellCount; ++anchor) {
      const std::vector<int> cells = grid.CellsUnder(*good, anchor);
      if (cells.size() != good->Cells().size()) continue;
      if (std::any_of(cells.begin(), cells.end(), [&](int c) { return grid.Occupant(c) != nullptr; })) continue;
      taken = shop.Drop(*good, anchor).outcome == BagGrid::Outcome::Placed;
    }
    if (!taken) ++i;
  }
}

void RunPilot::ReadOnDialog() {
  const UIManagers* menus = UIManagers::Instance();
  UIMenuBase* dialog = menus ? menus->GetMenu<UIMenuBase>(MenuId::MenuDialog) : nullptr;
  if (!dialog || !dialog->gameObject().activeInHierarchy()) return;
  // A finger that went down on the dialog never reached the joystick: lifted, it presses the
  // joystick afresh once the dialog has closed.
  Release();
  engine::Transform* ok = dialog->transform().Find("Wrapper/BtnOK");
  if (!ok) ok = dialog->transform().Find("BtnOK");
  if (engine::Button* button = ok ? ok->gameObject().GetComponent<engine::Button>() : nullptr) button->Press();
}

void RunPilot::AnswerReviveOffer() {
  MainService* service = MainService::Instance();
  ADBuyUI* dialog = service ? service->ADBuyUI : nullptr;
  if (!dialog || !dialog->IsShown()) {
    watchedAtYes_ = -1;
    return;
  }
  // After yes the advert is watched to its end, as a player does; a revive it paid for closes the
  // dialog by itself.
  if (watchedAtYes_ >= 0 && (PlayerRunData::RebirthsLeft < revivesAtYes_ || AdShowFacade::RewardPending())) return;
  if (watchedAtYes_ < 0 || dialog->Watched() > watchedAtYes_) {
    watchedAtYes_ = dialog->Watched();
    revivesAtYes_ = PlayerRunData::RebirthsLeft;
    dialog->OnClickYes();
    return;
  }
  watchedAtYes_ = -1;
  dialog->OnClickNo();
}
