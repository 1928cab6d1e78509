/*
 * Plays a run without a person, by giving the game the input and the choices a player would give.
 * Observe reads the fight and leaves a direction in way_, which FeedInput turns into a finger on
 * the joystick, so Observe has to run first for the finger to follow the current fight. Outside
 * the fight, other methods pick upgrade cards, buy from the NPC, fill the backpack, close dialogs
 * and answer the revive offer. Cards are compared through CardValue, which weighs defence higher
 * when the player is hurt.
 */
#include "run/RunPilot.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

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
#include "run/UIWarehouse.h"
#include "combat/arena/NPCManager.h"
#include "ads/ADBuyUI.h"
#include "ads/AdShowFacade.h"
#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/PropCard.h"
#include "data/ShopItem.h"
#include "data/WeaponCard.h"

using engine::Vec2;

namespace {

// Also false when there is no service or no player, so choices then use the healthy weights.
bool LocalPlayerHurt() {
  const MainService* service = MainService::Instance();
  return service && service->Player && RunPilot::Hurt(*service->Player);
}

}  // namespace

// Adds up a push away from each near threat, a pull to the nearest drop and a pull back inside the
// arena, then scales the sum to length 1. The result is never zero, so a player steered by it
// keeps moving.
Vec2 RunPilot::Steer(Vec2 player, std::span<const Vec2> threats, std::span<const Vec2> drops, const Arena& arena,
                     float dropReach) {
  Vec2 way{};
  float nearestThreat = std::numeric_limits<float>::max();
  for (const Vec2& t : threats) {
    const Vec2 away = player - t;
    const float d = away.Magnitude();
    // Updated before the reach test, so the drop rule below also sees the distance of threats too
    // far away to push.
    nearestThreat = std::min(nearestThreat, d);
    if (d >= kThreatReach) continue;
    // On top of a threat any way out will do: take a fixed one.
    const Vec2 unit = d > 1e-3f ? away / d : Vec2{1.f, 0.f};
    const float closeness = 1.f - d / kThreatReach;
    // The push grows with the square of the closeness: 1 at half of kThreatReach, 2.25 at a
    // quarter of it and 4 at contact. One close threat therefore outweighs several distant ones.
    way += unit * (closeness * closeness * 4.f);
  }

  // Beyond half the reach a single threat pushes with less than 1, so the drop's pull of length 1
  // can win. Any threat nearer than that switches the drops off.
  if (nearestThreat > kThreatReach * 0.5f) {
    float best = dropReach;
    Vec2 pull{};
    for (const Vec2& drop : drops) {
      const Vec2 to = drop - player;
      const float d = to.Magnitude();
      // Starting from dropReach, only a strictly nearer drop replaces the best. One right under
      // the player is skipped, as dividing by its distance would give no usable direction.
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
  // A radius of 0 stands for an unknown arena and gives no pull. Otherwise it rises from 0 at the
  // edge of the inner share to 3 at the rim, and further outside. The divisor is at least 1, so a
  // very thin band cannot blow it up.
  if (arena.radius > 0.f && fromCentre > safe) {
    const float depth = (fromCentre - safe) / std::max(arena.radius - safe, 1.f);
    way += out * (-3.f * depth / fromCentre);
  }

  const float length = way.Magnitude();
  // Pushes that nearly cancel out give no dependable direction, so a sum shorter than 0.05 is
  // replaced by circling. Standing at (2, 0) from the centre, the way becomes (0, 1).
  if (length >= 0.05f) return way / length;
  // Circle the centre, counter-clockwise.
  return fromCentre > 1e-3f ? Vec2{-out.y / fromCentre, out.x / fromCentre} : Vec2{1.f, 0.f};
}

// Describes the arena as the largest circle around the zone's centre that touches no edge of its
// outline. Without a zone, or with fewer than two points, the default Arena is returned.
RunPilot::Arena RunPilot::ArenaOfMap() {
  Arena arena;
  SpawnZone* zone = SpawnZone::Instance();
  if (!zone || zone->Points.size() < 2) return arena;
  const float scale = MapMananger::MapScale;
  arena.centre = zone->Center;
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < zone->Points.size(); ++i) {
    const Vec2 a = zone->Points[i] * scale;
    // The modulo closes the outline: with four points the last edge runs from point 3 back to
    // point 0.
    const Vec2 b = zone->Points[(i + 1) % zone->Points.size()] * scale;
    const Vec2 edge = b - a;
    const float lengthSquared = edge.SqrMagnitude();
    // Finds where on the edge the centre projects, with 0 at a and 1 at b. For a = (0, 0), b = (4,
    // 0) and a centre at (6, 3) this is 1.5, clamped to 1, so the distance is taken to b. An edge
    // of no length counts as its point a.
    float t = lengthSquared > 0.f ? ((arena.centre - a).x * edge.x + (arena.centre - a).y * edge.y) / lengthSquared : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    nearest = std::min(nearest, Vec2::Distance(arena.centre, a + edge * t));
  }
  arena.radius = nearest;
  return arena;
}

void RunPilot::Observe() {
  // Cleared before any early return, so when there is nothing to steer FeedInput finds no
  // direction and lifts the finger.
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
    // Healthy means at least half of full health, so 50 of 100 still counts. Below that the pilot
    // closes in only when no more than kLastFew enemies are left.
    const bool closeIn = healthy || threats_.size() <= kLastFew;
    const float stopAt = closeIn ? CloseInDistance(*service->Player) : kStandOffDistance;
    way_ = Hunt(at, threats_, stopAt);
    // A zero way means the nearest enemy is within the stopping distance. Then the pilot stands
    // still and lets its weapons work, except when it is keeping its distance and an enemy is too
    // close: only that case goes on to the steering below.
    if (way_.SqrMagnitude() > 0.f || closeIn || !TooClose(at, threats_)) return;
  }
  const Arena arena = ArenaOfMap();
  Vec2 npc;
  UIWarehouse* npcPanel = UIWarehouse::Instance();
  // The walk to the shop NPC starts only while the panel shows no NPC, the NPC is in the arena and
  // it has something affordable that is worth buying. Once nothing is wanted, the pilot returns to
  // collecting drops.
  if (npcPanel && npcPanel->Model().Mode() == NPCType::None && ShopNpcInArena(arena, npc) &&
      WantedGood(npcPanel->Model(), Hurt(*player)) >= 0) {
    // The NPC is passed as the only drop, with unlimited reach. Steer thus still dodges on the way
    // and gives the walk up for as long as a threat is near.
    const Vec2 target[] = {npc};
    way_ = Steer(at, threats_, target, arena, std::numeric_limits<float>::max());
    return;
  }
  way_ = Steer(at, threats_, drops_, arena);
}

// Writes the NPC's position as soon as an active one is found, so the output may be set even when
// the answer is false.
bool RunPilot::ShopNpcInArena(const Arena& arena, Vec2& at) {
  const NPCManager* npcs = NPCManager::Instance();
  const NPCBase* npc = npcs ? npcs->GetNPC<NPCBase>(NPCType::ShopNPC) : nullptr;
  if (!npc || !npc->gameObject().activeInHierarchy()) return false;
  at = npc->transform().position();
  // Out of sight it waits far above the arena.
  return arena.radius > 0.f && Vec2::Distance(at, arena.centre) <= arena.radius * 1.5f;
}

// Index of the most valuable good that can be bought now, or -1. The search starts at 0 and needs
// a strictly higher value, so worthless or harmful goods are never wanted and the first of equals
// wins.
int RunPilot::WantedGood(const NpcShop& shop, bool hurt) {
  const PlayerRunData* run = PlayerRunData::Mine();
  if (!run) return -1;
  int best = -1;
  float bestValue = 0.f;
  for (size_t i = 0; i < shop.Goods().size(); ++i) {
    const ShopItem& good = shop.Goods()[i];
    if (!good.Card || good.IsBought) continue;
    if (shop.CanBuy(*good.Card, shop.PriceOf(*good.Card, good.WaveValue)) != NpcShop::Refusal::None) continue;
    float value = 0.f;
    if (const WeaponCard* weapon = good.Card->AsWeapon()) {
      // HasFreeWeaponSlot is asked with true for a melee weapon and false for a ranged one. A
      // weapon without a free slot, or of the Money type, stays at 0 and is passed over.
      if (weapon->WeaponType != WeaponType::Money && run->HasFreeWeaponSlot(!weapon->IsRangedWeapon()))
        value = kWeaponWorthPerTier * static_cast<float>(weapon->Level());
    } else {
      value = CardValue(*good.Card, hurt);
    }
    if (value > bestValue) {
      bestValue = value;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void RunPilot::BuyFromNpc() {
  UIWarehouse* panel = UIWarehouse::Instance();
  PlayerRunData* run = PlayerRunData::Mine();
  if (!panel || !run || panel->Model().Mode() != NPCType::ShopNPC) return;
  NpcShop& shop = panel->Model();
  const bool hurt = LocalPlayerHurt();
  // The wanted good is worked out again after each purchase, since the last one changed the money,
  // the slots and what is left in the row.
  for (int slot = WantedGood(shop, hurt); slot >= 0; slot = WantedGood(shop, hurt)) {
    const int before = run->Materials;
    shop.OnItemClicked(slot);
    // ShopBuyCard takes no slot and buys what the click before it selected, so the two calls
    // belong together. Stopping at a refusal matters, because the same good would be wanted again
    // without end.
    if (shop.ShopBuyCard() != NpcShop::Refusal::None) break;
    // Going from 100 to 70 materials adds 30. A purchase that leaves the player with more than
    // before adds 0 instead of lowering the total.
    purchases_.materialsSpent += std::max(0, before - run->Materials);
    ++purchases_.itemsBought;
  }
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
  // Returns zero for "stay here" when there is no threat or the nearest is within stopAt. Past
  // this test the distance is above stopAt, so the division is sound for any stopAt from 0 up.
  if (!nearest || best <= stopAt) return {};
  return (*nearest - player) / best;
}

float RunPilot::CloseInDistance(const PlayerBody& player) {
  // Near enough for the shortest weapon, since a monster that follows stops short of the player.
  float reach = kHuntDistance;
  // Each weapon asks for 80 percent of its range, so a range of 5 allows stopping at 4. The
  // smallest such distance wins, starting from kHuntDistance and never going below kClosestHunt.
  for (const WeaponBase* weapon : player.CurrentWeapons)
    if (weapon) reach = std::min(reach, static_cast<float>(weapon->GetMaxRange()) * 0.8f);
  return std::max(reach, kClosestHunt);
}

bool RunPilot::TooClose(Vec2 player, std::span<const Vec2> threats) {
  return std::any_of(threats.begin(), threats.end(),
                     [&](const Vec2& t) { return Vec2::Distance(player, t) < kHuntDistance * 1.5f; });
}

// Centred across the screen and a quarter of its height up the y axis: (540, 480) on a screen of
// 1080 by 1920.
Vec2 RunPilot::JoystickAnchor() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.25f}; }

void RunPilot::FeedInput() {
  if (way_.SqrMagnitude() == 0.f) {
    Release();
    return;
  }
  const Vec2 anchor = JoystickAnchor();
  // Pressing and dragging happen in separate calls: the first only puts the finger down on the
  // anchor, the next begins to move it.
  if (!fingerDown_) {
    engine::Input::PointerDown(kFinger, anchor);
    fingerDown_ = true;
    return;
  }
  // The offset is taken from the anchor, not from the last position, so a way of length 1 always
  // means a drag of kDragPixels.
  engine::Input::PointerMove(kFinger, anchor + way_ * kDragPixels);
}

void RunPilot::Release() {
  // The direction is dropped even when no finger is down, and the lift is sent only for a finger
  // that was pressed.
  way_ = {};
  if (!fingerDown_) return;
  engine::Input::PointerUp(kFinger, JoystickAnchor());
  fingerDown_ = false;
}

namespace {

// How much one step of a stat is worth to the pilot: `step` is the size of a first-tier card's
// step of that stat, the weights what a step gives when hurt and when not.
struct StatWorth {
  std::string_view key;
  float step;
  float hurt;
  float healthy;
};

// CardValue looks stats up here by key; a stat that is not listed counts as nothing. A negative
// weight turns an increase into a cost.
constexpr std::array kStatWorth = {
    StatWorth{"stat_max_hp", 3.f, 3.f, 1.f},
    StatWorth{"stat_hp_regeneration", 1.f, 3.f, 1.f},
    StatWorth{"stat_lifesteal", 1.f, 2.f, 1.f},
    StatWorth{"stat_armor", 1.f, 2.f, 1.f},
    StatWorth{"stat_dodge", 3.f, 1.5f, 0.5f},
    StatWorth{"stat_percent_damage", 4.f, 1.f, 3.f},
    StatWorth{"stat_attack_speed", 5.f, 1.f, 3.f},
    StatWorth{"stat_melee_damage", 2.f, 1.f, 2.f},
    StatWorth{"stat_ranged_damage", 1.f, 1.f, 2.f},
    StatWorth{"stat_crit_chance", 2.f, 0.5f, 1.5f},
    StatWorth{"stat_elemental_damage", 1.f, 0.3f, 0.5f},
    StatWorth{"stat_engineering", 1.f, 0.3f, 0.5f},
    StatWorth{"stat_speed", 3.f, 0.5f, 0.5f},
    StatWorth{"stat_range", 15.f, 0.3f, 0.5f},
    StatWorth{"stat_harvesting", 3.f, 0.3f, 0.5f},
    StatWorth{"stat_luck", 5.f, 0.3f, 0.3f},
    // Stronger enemies and a health drain are drawbacks.
    StatWorth{"enemy_health", 5.f, -1.f, -1.f},
    StatWorth{"enemy_damage", 5.f, -1.5f, -1.f},
    StatWorth{"lose_hp_per_second", 1.f, -3.f, -2.f},
};

}  // namespace

float RunPilot::CardValue(const CardBase& card, bool hurt) {
  float value = 0.f;
  for (const EffectDef& effect : card.Effects) {
    if (effect.Kind != EffectKind::Effect && effect.Kind != EffectKind::StatEffect) continue;
    if (!effect.Key.valid()) continue;
    const std::string_view key = effect.Key.str();
    for (const StatWorth& worth : kStatWorth) {
      if (worth.key != key) continue;
      // A stat_percent_damage of 8 is two steps of 4: worth 6 when healthy and 2 when hurt.
      // Negative effect values lower the sum in the same way.
      value += static_cast<float>(effect.value) / worth.step * (hurt ? worth.hurt : worth.healthy);
      break;
    }
  }
  return value;
}

// Unlike WantedGood this always names a choice, even if every card has a negative value. Entries
// without a card cannot win over one that has a card, ties go to the earlier one, and an empty
// list gives 0.
size_t RunPilot::BestChoice(std::span<const ShopItem> choices, bool hurt) {
  size_t best = 0;
  float bestValue = -std::numeric_limits<float>::max();
  for (size_t i = 0; i < choices.size(); ++i) {
    const float value = choices[i].Card ? CardValue(*choices[i].Card, hurt) : -std::numeric_limits<float>::max();
    if (value > bestValue) {
      bestValue = value;
      best = i;
    }
  }
  return best;
}

bool RunPilot::Hurt(const Unit& player) {
  return static_cast<float>(player.CurrentStats.health) < kHurtShare * static_cast<float>(player.MaxStats.health);
}

void RunPilot::ChooseAll(PropChoice& choice, bool hurt) {
  while (choice.IsOpen()) {
    bool taken = false;
    if (choice.view() == PropChoice::View::Box) {
      const PropCard* box = choice.CurrentBox();
      // Only a box whose card is worth less than 0 is dropped; one worth exactly 0 is taken.
      taken = box && CardValue(*box, hurt) < 0.f ? choice.DropBox() : choice.TakeBox();
    } else {
      taken = choice.Choose(BestChoice(choice.Choices(), hurt));
    }
    // A step that was refused would be tried again in the same way forever, so it ends the loop
    // although choices are still open.
    if (!taken) break;
  }
}

void RunPilot::Choose() {
  MenuSelectProp* menu = MenuSelectProp::Instance();
  PropChoice* choice = menu ? menu->Choice() : nullptr;
  if (choice && choice->IsOpen()) ChooseAll(*choice, LocalPlayerHurt());
}

void RunPilot::Shop() {
  RunShop* shop = RunShop::Instance();
  MainService* service = MainService::Instance();
  PlayerRunData* run = PlayerRunData::Mine();
  if (!shop || !shop->isOpen() || !service || !run) return;
  if (!service->UpgradesToProcess.empty() || !service->BoxItems.empty()) {
    // Works directly on the service's two queues, so boxes and upgrades still waiting are settled
    // before any goods are placed.
    PropChoice choice(service->BoxItems, service->UpgradesToProcess);
    if (choice.Open()) ChooseAll(choice, LocalPlayerHurt());
  }
  PlaceGoods(*shop, *run);
  RerollAndPlace(*shop, *run);
  // Comes last because it ends the visit: what is still in the row at this point is left behind.
  shop->StartGame();
}

int RunPilot::RerollAndPlace(RunShop& shop, const PlayerRunData& run) {
  int rerolls = 0;
  // Reroll stands last in the condition because it is the part that acts and can cost silver; the
  // tests before it only look. A row that still holds a placeable weapon is never rerolled away.
  while (rerolls < kRerollsPerVisit && !RowOffersAPlace(shop, run) && CanPayReroll(shop, run) && shop.Reroll()) {
    ++rerolls;
    PlaceGoods(shop, run);
  }
  return rerolls;
}

bool RunPilot::CanPayReroll(const RunShop& shop, const PlayerRunData& run) {
  // One free refresh is enough whatever the silver; otherwise the silver must cover the whole
  // price.
  return run.FreeRefreshes >= 1 || run.Silver >= static_cast<float>(shop.RerollPrice());
}

namespace {

bool IsMoney(const RunShop::Shape& good) { return good.Weapon() && good.Weapon()->WeaponType == WeaponType::Money; }

// The placed weapon an identical good merges into, or null.
RunShop::Shape* MergeTarget(BagGrid& grid, const RunShop::Shape& good) {
  // Callers pass goods that hold a weapon, so a match also proves that the placed piece has one. A
  // weapon with no HigherLevelCard is at its top and takes no merge.
  for (RunShop::Shape* placed : grid.Placed())
    if (placed->Weapon() == good.Weapon() && placed->Weapon()->HigherLevelCard) return placed;
  return nullptr;
}

// The first anchor whose cells hold the good and are all free, or none.
int FreeAnchor(BagGrid& grid, const RunShop::Shape& good) {
  const int cellCount = grid.layout().CellCount();
  for (int anchor = 1; anchor <= cellCount; ++anchor) {
    const std::vector<int> cells = grid.CellsUnder(good, anchor);
    // A different number of cells means the shape does not fit on the grid whole from this anchor.
    if (cells.size() != good.Cells().size()) continue;
    if (std::none_of(cells.begin(), cells.end(), [&](int c) { return grid.Occupant(c) != nullptr; })) return anchor;
  }
  return BagGrid::kNone;
}

}  // namespace

bool RunPilot::RowOffersAPlace(RunShop& shop, const PlayerRunData& run) {
  BagGrid& grid = shop.Grid();
  for (const RunShop::Shape* good : shop.Goods()) {
    if (!good->Weapon() || IsMoney(*good)) continue;
    // A merge is enough by itself, as it goes into a weapon already placed. A new weapon needs
    // both a free slot of its class and free cells.
    if (MergeTarget(grid, *good)) return true;
    if (run.HasFreeWeaponSlot(!good->Weapon()->IsRangedWeapon()) && FreeAnchor(grid, *good) != BagGrid::kNone)
      return true;
  }
  return false;
}

int RunPilot::PlaceGoods(RunShop& shop, const PlayerRunData& run) {
  BagGrid& grid = shop.Grid();
  const int cellCount = grid.layout().CellCount();
  // The offered bag first, on the first locked cells it can open: more room for the weapons.
  if (RunShop::Shape* bag = shop.CurBag(); bag && !bag->AdLocked()) {
    // Anchors count from 1. The bag is dropped once, on the first spot where all its cells can be
    // unlocked, and is not part of the returned count.
    for (int anchor = 1; anchor <= cellCount; ++anchor) {
      const std::vector<int> cells = grid.CellsUnder(*bag, anchor);
      if (cells.size() != bag->Cells().size() || !grid.CanUnlock(cells)) continue;
      shop.Drop(*bag, anchor);
      break;
    }
  }
  // Each weapon on the first free cells that hold it, or into an identical placed one that can
  // go up a tier; the row shrinks as goods are taken.
  int takenCount = 0;
  for (size_t i = 0; i < shop.Goods().size();) {
    RunShop::Shape* good = const_cast<RunShop::Shape*>(shop.Goods()[i]);
    bool taken = false;
    if (good->Weapon() && !IsMoney(*good)) {
      // Merging is tried first, because it uses up neither a weapon slot nor free cells. Only the
      // outcomes Merged and Placed count as taken.
      if (RunShop::Shape* target = MergeTarget(grid, *good))
        taken = shop.DropOn(*good, *target).outcome == BagGrid::Outcome::Merged;
      if (!taken && run.HasFreeWeaponSlot(!good->Weapon()->IsRangedWeapon())) {
        const int anchor = FreeAnchor(grid, *good);
        taken = anchor != BagGrid::kNone && shop.Drop(*good, anchor).outcome == BagGrid::Outcome::Placed;
      }
    }
    // The index moves on only when the good stays. After A is taken from [A, B, C], B sits at
    // index 0, and stepping forward would skip it.
    if (taken) ++takenCount;
    else ++i;
  }
  return takenCount;
}

void RunPilot::ReadOnDialog() {
  const UIManagers* menus = UIManagers::Instance();
  UIMenuBase* dialog = menus ? menus->GetMenu<UIMenuBase>(MenuId::MenuDialog) : nullptr;
  if (!dialog || !dialog->gameObject().activeInHierarchy()) return;
  // A finger that went down on the dialog never reached the joystick: lifted, it presses the
  // joystick afresh once the dialog has closed.
  Release();
  // The OK button is looked for in two places, since it may sit under a Wrapper node or directly
  // under the dialog. It is pressed through its component, without using the pilot's finger.
  engine::Transform* ok = dialog->transform().Find("Wrapper/BtnOK");
  if (!ok) ok = dialog->transform().Find("BtnOK");
  if (engine::Button* button = ok ? ok->gameObject().GetComponent<engine::Button>() : nullptr) button->Press();
}

void RunPilot::AnswerReviveOffer() {
  MainService* service = MainService::Instance();
  ADBuyUI* dialog = service ? service->ADBuyUI : nullptr;
  if (!dialog || !dialog->IsShown()) {
    // A value of -1 means that no yes is outstanding. Resetting it while the dialog is hidden
    // makes the next offer start afresh.
    watchedAtYes_ = -1;
    return;
  }
  if (revivePolicy_ == RevivePolicy::Decline) {
    dialog->OnClickNo();
    return;
  }
  // After yes the advert is watched to its end, as a player does; a revive it paid for closes the
  // dialog by itself.
  if (watchedAtYes_ >= 0 && (PlayerRunData::RebirthsLeft < revivesAtYes_ || AdShowFacade::RewardPending())) return;
  // Says yes to a new offer, and again each time another advert has been watched since the last
  // yes. If Watched was 0 then and is 1 now, the next advert is started; if it is still 0 and no
  // reward is pending, the advert brought nothing and the code goes on to decline.
  if (watchedAtYes_ < 0 || dialog->Watched() > watchedAtYes_) {
    watchedAtYes_ = dialog->Watched();
    revivesAtYes_ = PlayerRunData::RebirthsLeft;
    dialog->OnClickYes();
    return;
  }
  watchedAtYes_ = -1;
  dialog->OnClickNo();
}
