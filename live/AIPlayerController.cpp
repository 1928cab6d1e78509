/*
 * Drives a simulated player's body: it builds the template, prepares the body at wave start, moves
 * it and its weapons each frame and hides it on death. InstallLinks and Connect fill hooks of the
 * game manager, run data, units and main service; the growth and healing hooks cast to this class
 * and so pass over other bodies. Init grows the run's stats and weapons first, then rebuilds the
 * body from them, and sets the starting health last, because the rebuild fills it up. Die leaves
 * the body hidden and unarmed, and a later Init shows and arms it again.
 */
#include "live/AIPlayerController.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/arena/ArenaLayers.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/arena/WeaponBase.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/HurtBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "data/AppearanceData.h"
#include "data/CharacterCard.h"
#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/motion/Figure.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/AssetFolders.h"
#include "framework/GameSounds.h"
#include "framework/MatchSettings.h"
#include "framework/UIProgressBar.h"
#include "run/GameManager.h"
#include "run/MainService.h"

using engine::Vec2;

namespace {

namespace keys {
const StatKey MaxHp{"stat_max_hp"};
const StatKey PercentDamage{"stat_percent_damage"};
const StatKey AttackSpeed{"stat_attack_speed"};
const StatKey HpRegeneration{"stat_hp_regeneration"};
const StatKey Lifesteal{"stat_lifesteal"};
const StatKey MeleeDamage{"stat_melee_damage"};
const StatKey RangedDamage{"stat_ranged_damage"};
const StatKey ElementalDamage{"stat_elemental_damage"};
const StatKey Engineering{"stat_engineering"};
const StatKey Armor{"stat_armor"};
const StatKey Dodge{"stat_dodge"};
const StatKey WeaponSlot{"weapon_slot"};
// Percent of maximum health that Init gives the body at a wave start.
const StatKey HpStartWave{"hp_start_wave"};
// One-time percent that replaces the one above; 100 means none is pending, and Init puts it back
// to 100 after use.
const StatKey HpStartNextWave{"hp_start_next_wave"};
const StatKey CanAttackWhileMoving{"can_attack_while_moving"};
const StatKey ExplodeOnHit{"explode_on_hit"};
const StatKey AlienEyes{"alien_eyes"};
}  // namespace keys

constexpr float kLifeBarHeight = 60.f;

template <typename T>
bool HasEntries(const PlayerRunData* data, StatKey key) {
  const auto* list = data ? data->Stats.FindObject<EffectList<T>>(key) : nullptr;
  return list && !list->empty();
}

bool IsZero(Vec2 v) { return v.x == 0.f && v.y == 0.f; }

// A share of the maximum health, truncated, never below 1.
int ShareOfHealth(int percent, int maximum) {
  // The product is taken in 64 bits so that a large maximum cannot overflow before the division.
  // For a maximum of 15, 50 percent gives 7, and 1 percent gives 0, which is raised to 1.
  return std::max(1, static_cast<int>(static_cast<int64_t>(percent) * maximum / 100));
}

// Null when the run data has no owner, or when its controller is missing or of another class; the
// hooks below then do nothing.
AIPlayerController* SimulatedBodyOf(PlayerRunData& owner) {
  return owner.Owner ? dynamic_cast<AIPlayerController*>(owner.Owner->Controller) : nullptr;
}

}  // namespace

// --- template ---

const engine::Prefab& AIPlayerController::Template() {
  // Built at the first call and kept, so its address stays valid for the registry entry made in
  // RegisterTemplate.
  static const engine::Prefab prefab("AIPlayer", [](engine::GameObject& o) {
    // The player's layers; a Live rival moves to its own at creation.
    const BodyParts parts = BuildBodyParts(o);
    engine::GameObject& bar = engine::GameObject::Create("LifeBar", &o.transform());
    bar.transform().SetLocalPosition({0.f, kLifeBarHeight});
    UIProgressBar& life = bar.AddComponent<UIProgressBar>();
    life.CanvasGroup = &bar.AddComponent<engine::CanvasGroup>();
    o.AddComponent<TargetRandPosMovementBehavior>();
    AIPlayerController& player = o.AddComponent<AIPlayerController>();
    // Touched loot is only kept: a simulated player has no area that collects.
    parts.Bind(player);
    player.MeleeWeapon = &DefaultWeaponTemplate(false);
    player.RangedWeapon = &DefaultWeaponTemplate(true);
    player.LifeBar = &life;
  });
  return prefab;
}

// The shared pointer passed to the registry is made from an empty owner, so it carries the
// template's address without owning it, and releasing it never deletes the static prefab.
bool AIPlayerController::RegisterTemplate() {
  const GameData* db = GameData::Instance();
  if (!db || db->AIPlayerPrefabe.empty()) {
    engine::log::Error("simulated players: the game database names no template path; none is registered");
    return false;
  }
  // The template lives for the process; the registry only points at it, so registering it again
  // at a later run's set-up changes nothing (a lookup first would log the path as missing).
  UnitTemplates::Register(db->AIPlayerPrefabe, std::shared_ptr<const engine::Prefab>(std::shared_ptr<void>(), &Template()));
  return true;
}

void AIPlayerController::InstallLinks() {
  GameManager::Links& run = GameManager::links();
  run.initAIData = [](PlayerController& body) {
    if (auto* ai = dynamic_cast<AIPlayerController*>(&body)) ai->InitAIData();
  };
  run.playerRoundOver = [](PlayerController& body) { body.GameRoundOver(); };
  PlayerRunData::hooks().otherLifeSteal = [](PlayerRunData& owner, int amount) {
    if (AIPlayerController* ai = SimulatedBodyOf(owner)) ai->OnLifeStealEffect(amount);
  };
  // This heal goes straight to OnHealingEffect, so it neither waits for the life steal lock nor
  // starts it.
  Unit::hooks().healOtherPlayer = [](PlayerRunData& owner, int amount) {
    if (AIPlayerController* ai = SimulatedBodyOf(owner)) ai->OnHealingEffect(amount, false);
  };
}

void AIPlayerController::Connect(MainService& service) {
  // The -1 makes AddAIDataEffects use the wave index current at the time of the call.
  service.links.growSimulatedPlayer = [](PlayerBody& body) {
    if (auto* ai = dynamic_cast<AIPlayerController*>(&body)) ai->AddAIDataEffects(-1);
  };
}

// --- creation ---

void AIPlayerController::StartUp() {
  PlayerController::StartUp();
  OnHealthUpdate.Add(HealthEvent::DelegateType::Bind<&AIPlayerController::OnHealthChanged>(this));
  if (MatchSettings::NeutralAIPlayers) {
    // A rival: its body (and the area that touches loot) on the simulated players' layer, its hurt
    // area where the neutral shots and swings of everyone else reach it.
    const int own = arena_layers::LayerNamed("AIPlayer", gameObject().layer());
    gameObject().SetLayer(own);
    if (ItemAttractArea) ItemAttractArea->gameObject().SetLayer(own);
    if (UnitHurtBox) {
      UnitHurtBox->gameObject().SetLayer(
          arena_layers::LayerNamed(arena_layers::kNeutralProjectiles, UnitHurtBox->gameObject().layer()));
    }
  }
  // Sounds set beforehand win: the defaults are loaded only when both lists are empty.
  if (StepSounds.empty() && AlienSounds.empty() &&
      AssetFolders::Present(AssetFolders::kSounds, "simulated players make no step or alien-eyes sound")) {
    // The statics load each clip once for all bodies; an empty result is kept too and not tried
    // again.
    static const Clip step = engine::AudioClip::Load(GameSounds::Step);
    static const Clip alien = engine::AudioClip::Load(GameSounds::Shot);
    if (step) StepSounds.push_back(step);
    if (alien) AlienSounds.push_back(alien);
  }
}

// --- wave start ---

void AIPlayerController::SetShown(bool shown) {
  // Drawing and trigger areas are switched off one by one while the body's own object is left as
  // it is, so the same body can be shown again by Init. Only the life bar is switched as a whole
  // object.
  std::vector<engine::Drawable*> drawables;
  gameObject().GetComponentsInChildren(drawables, true);
  for (engine::Drawable* d : drawables) d->SetEnabled(shown);
  std::vector<engine::TriggerArea2D*> areas;
  gameObject().GetComponentsInChildren(areas, true);
  for (engine::TriggerArea2D* a : areas) a->SetEnabled(shown);
  if (LifeBar) LifeBar->gameObject().SetActive(shown);
}

void AIPlayerController::Init() {
  // Undoes the hiding done by Die in an earlier wave.
  SetShown(true);
  PlayerController::Init();
  // AlienEyesRoutine loops only while this is false, so it has to be cleared before the routine is
  // started below.
  m_CleaningUp = false;
  CanMove = true;
  CanLifeSteal = true;
  LifeStealLockTime = 0.f;
  PendingConsumables.clear();
  SetPickRange();
  // Has to come before ApplyItemEffect, which builds weapons and body stats from the run data;
  // that way a weapon gained here is already carried in this wave.
  AddAIData();
  PlayerRunData* data = RunData();
  if (HasEntries<ItemExplodingEffect>(data, keys::ExplodeOnHit)) InitExplodeOnHit();
  if (HasEntries<ProjectileEffect>(data, keys::AlienEyes)) {
    // A positive wait that is already set is kept; the constant only fills in for zero or less.
    if (AlienEyesWait <= 0.f) AlienEyesWait = kAlienEyesSeconds;
    // Ends the routine of the previous wave; otherwise both would go on and the volleys would
    // double.
    StopRoutine(alienEyes_);
    alienEyes_ = StartRoutine(AlienEyesRoutine());
  }
  ApplyItemEffect();
  if (data) {
    const int maximum = MaxStats.health;
    // Replaces the full health left by ApplyItemEffect. With a maximum of 40 and a start value of
    // 50 the body begins at 20; a pending next-wave value of 25 then makes it 10, since that share
    // is taken from the maximum and not from the 20.
    CurrentStats.health = ShareOfHealth(data->GetInt(keys::HpStartWave), maximum);
    if (const int next = data->GetInt(keys::HpStartNextWave); next != 100) {
      CurrentStats.health = ShareOfHealth(next, maximum);
      data->SetStat(keys::HpStartNextWave, 100);
    }
    CurHp = CurrentStats.health;
  }
  StartRegenTimer();
  if (LifeBar) LifeBar->Init();
  UpdateLifeBar(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
}

// The list is emptied along with the objects, because the frame loops call through its raw
// pointers.
void AIPlayerController::DestroyWeapons() {
  for (WeaponBase* weapon : CurrentWeapons)
    if (weapon) engine::Destroy(&weapon->gameObject());
  CurrentWeapons.clear();
}

// A full rebuild from the run data, not an update: old weapons and looks go first, so calling it
// again does not pile them up. Without run data the body ends up with neither.
void AIPlayerController::ApplyItemEffect() {
  DestroyWeapons();
  const PlayerRunData* data = RunData();
  if (data) {
    for (const WeaponCard* card : data->Weapons)
      if (card) AddWeapon(*card);
  }
  // Runs after the loop because it places the weapons as a group.
  WeaponStatsCalculator::ArrangeWeapons(CurrentWeapons);
  ClearAppeareance();
  if (data) {
    for (const AppearanceData* piece : data->Appearances)
      if (piece) UpdatePlayerSkin(*piece);
  }
  UpdatePlayerStats();
  // Copied only after UpdatePlayerStats, so the current values start from the new maxima, health
  // included.
  CurrentStats.CopyFrom(MaxStats, false);
  CurHp = CurrentStats.health;
}

void AIPlayerController::AddWeapon(const WeaponCard& card) {
  const bool ranged = card.IsRangedWeapon();
  const engine::Prefab* prefab = ranged ? RangedWeapon : PlayerBody::MeleeWeapon;
  // Covers a body whose own template pointers were left unset.
  if (!prefab) prefab = &DefaultWeaponTemplate(ranged);
  engine::GameObject& object = engine::Instantiate(*prefab, WeaponContainer ? WeaponContainer : &transform());
  WeaponBase* weapon = object.GetComponent<WeaponBase>();
  // A template without a weapon component costs only this card: its object is removed again and
  // the remaining cards are still added.
  if (!weapon) {
    engine::log::Error("simulated player: weapon template {} has no weapon", object.name());
    engine::Destroy(&object);
    return;
  }
  // The weapon joins the list only once it has its owner and card, since the frame loops update
  // whatever the list holds.
  weapon->WeaponEnable(this, &card);
  CurrentWeapons.push_back(weapon);
}

// --- per frame ---

void AIPlayerController::OnUpdate() {
  if (IsDead) return;
  PlayerController::OnUpdate();
  const float dt = engine::Time::deltaTime();
  TickCooldown(dt);
  if (LifeBar) LifeBar->FlashTime(dt);
  // Counts down the lock set by OnLifeStealEffect; life steal works again in the frame where it
  // reaches zero.
  if (LifeStealLockTime > 0.f) {
    LifeStealLockTime -= dt;
    if (LifeStealLockTime <= 0.f) CanLifeSteal = true;
  }
  // Stays zero when the body may not move. Move is still called with it, so the body stops instead
  // of drifting on at its last velocity.
  Vec2 input{};
  if (CanMove) {
    CurrentMovement = GetMovement();
    const PlayerRunData* data = RunData();
    // Without the right to attack while moving it stands where it is and fights from there.
    if (data && data->GetInt(keys::CanAttackWhileMoving) < 1) CurrentMovement = {};
    input = GetMoveInput();
  }
  Move(input);
  // Walks backwards and tests the index again because an update may shorten the list. If the
  // weapon at index 2 of three brings about Die, the list is empty afterwards, and indices 1 and 0
  // fail the test instead of being read.
  for (size_t i = CurrentWeapons.size(); i-- > 0;)
    if (i < CurrentWeapons.size() && CurrentWeapons[i]) CurrentWeapons[i]->OnUpdate();
}

void AIPlayerController::OnFixUpdate() {
  if (IsDead) return;
  PlayerController::OnFixUpdate();
  // Guarded like the loop in OnUpdate, as a weapon's fixed step may change the list as well.
  for (size_t i = CurrentWeapons.size(); i-- > 0;)
    if (i < CurrentWeapons.size() && CurrentWeapons[i]) CurrentWeapons[i]->OnFixedUpdate();
}

void AIPlayerController::Move(Vec2 v) {
  // Only these temporary stats depend on the match state; animation and velocity below are applied
  // in any state, which lets GameRoundOver halt the body.
  if (GameManager::GetMatchState() == MatchState::Playing) {
    ApplyMovingTempStats(v);
    ApplyStillTempStats(v);
  }
  const float dt = engine::Time::deltaTime();
  if (!IsZero(v)) {
    // Smoke and animation change only when going from idle to moving, so the walk is not restarted
    // every frame.
    if (CurrentMoveState == MoveState::Idle) {
      if (RunSmoke) RunSmoke->Play();
      if (Armature) Armature->animation().Play("Walk2", -1);
    }
    CurrentMoveState = MoveState::Move;
    // A purely vertical move keeps the side the body is facing.
    if (v.x != 0.f) SwitchForward(v.x > 0.f);
    OnMovingTimerTimeout(dt);
  } else {
    if (CurrentMoveState == MoveState::Move) {
      if (RunSmoke) RunSmoke->Stop();
      if (Armature) Armature->animation().Play("Idle", -1);
    }
    CurrentMoveState = MoveState::Idle;
    OnNotMovingTimerTimeout(dt);
  }
  // The vector carries the speed already.
  if (Rigidbody) Rigidbody->SetVelocity(v);
}

// A zero vector takes the ordinary path to idle, so smoke, walk animation and velocity all end
// together.
void AIPlayerController::GameRoundOver() { Move({}); }

// --- hurts and heals ---

std::array<int, 3> AIPlayerController::TakeDamage(int damage, HitBox* hit, bool dodgeable, bool armourApplies,
                                                  const engine::AudioClip* clip, float effectChance,
                                                  bool bypassProtection) {
  // Outside play a hit is dropped before any dodge, armour or effect is worked out, and the caller
  // gets three zeros.
  if (GameManager::GetMatchState() != MatchState::Playing) return {0, 0, 0};
  return TakePlayerHit(damage, hit, dodgeable, armourApplies, clip, effectChance, bypassProtection);
}

void AIPlayerController::UpdateLifeBar(float current, float maximum) {
  PlayerController::UpdateLifeBar(current, maximum);
  // The integer copies follow whatever the bar was last given, with fractions cut off: 12.9
  // becomes 12.
  CurHp = engine::math::TruncToInt(current);
  MaxHp = engine::math::TruncToInt(maximum);
}

// The first steal heals and starts the lock; amounts arriving before OnUpdate lifts it are
// dropped, not saved up.
void AIPlayerController::OnLifeStealEffect(int amount) {
  if (!CanLifeSteal) return;
  CanLifeSteal = false;
  LifeStealLockTime = kLifeStealLockSeconds;
  OnHealingEffect(amount, false);
}

void AIPlayerController::OnLootTouched(engine::TriggerArea2D* other) {
  PickupLoot* loot = other ? other->gameObject().GetComponentInParent<PickupLoot>() : nullptr;
  if (!loot || loot->IsPicked() || loot->PickupType == PickupType::Gold) return;
  // Loot is remembered only when it is touched at full health.
  if (CurrentStats.health < MaxStats.health) return;
  // Entries destroyed or picked up since the last touch are cleared here, so the list does not
  // fill with them.
  std::erase_if(PendingConsumables, [](const engine::Ref<PickupLoot>& p) { return !p || p->IsPicked(); });
  const engine::Ref<PickupLoot> held(loot);
  // Touching the same loot twice keeps one entry.
  if (std::find(PendingConsumables.begin(), PendingConsumables.end(), held) == PendingConsumables.end()) {
    PendingConsumables.push_back(held);
  }
}

// --- death ---

void AIPlayerController::Die(Unit* killer, Vec2 knockback, bool cleanUp) {
  if (IsDead) return;
  // The base Die may destroy this object. The reference is then empty, and the method must return
  // without touching any member.
  const engine::Ref<AIPlayerController> self(this);
  PlayerController::Die(killer, knockback, cleanUp);
  if (!self) return;
  // A hidden body fires no more volleys.
  StopRoutine(alienEyes_);
  alienEyes_ = 0;
  // With the list emptied here, a weapon loop in OnUpdate that is still running finds nothing more
  // to call.
  DestroyWeapons();
  ClearAppeareance();
  SetShown(false);
}

// --- alien eyes ---

engine::Routine AIPlayerController::AlienEyesRoutine() {
  // The flag is tested before each wait and not after it, so ending the volleys at once takes
  // StopRoutine, as in Die. The first volley comes after one full wait.
  while (!m_CleaningUp) {
    co_await engine::WaitForSeconds{AlienEyesWait};
    FireAlienEyes();
  }
}

// --- growth ---

void AIPlayerController::InitAIData() {
  PlayerRunData* data = RunData();
  if (!data) return;
  // With WaveIndex 2 in Live mode, the loop applies waves 0 and 1 six times each: 6 * 5 + 6 * 10 =
  // 90 maximum health, and 6 * 1 + 6 * 2 = 18 each of armour and dodge, the armour on top of the
  // flat 20. With WaveIndex 0 it adds nothing.
  if (MatchSettings::mode == GameMode::Live) {
    data->AddStat(keys::PercentDamage, -80);
    data->AddStat(keys::Armor, 20);
    // A newcomer catches up with the waves already played.
    for (int wave = 0; wave < PlayerRunData::WaveIndex; ++wave)
      for (int i = 0; i < 6; ++i) AddAIDataEffects(wave);
  } else {
    data->AddStat(keys::Armor, 20);
    data->AddStat(keys::Dodge, 30);
  }
}

void AIPlayerController::AddAIData() {
  PlayerRunData* data = RunData();
  const int wave = PlayerRunData::WaveIndex;
  // No growth at wave index 0: the body starts with what InitAIData and its run data gave it.
  if (!data || wave <= 0) return;
  const bool live = MatchSettings::mode == GameMode::Live;
  // The Live step widens with the wave: index 3 gives a = 4, so 12 maximum health and 20 percent
  // damage. In other modes a stays 1, which gives 3 and 5, and a weapon step is added. The amounts
  // go on top of those from earlier waves.
  const int a = live ? wave + 1 : 1;
  data->AddStat(keys::MaxHp, 3 * a);
  data->AddStat(keys::PercentDamage, 5 * a);
  data->AddStat(keys::AttackSpeed, 5 * a);
  data->AddStat(keys::HpRegeneration, a);
  data->AddStat(keys::Lifesteal, a);
  data->AddStat(keys::MeleeDamage, 2 * a);
  data->AddStat(keys::RangedDamage, a);
  data->AddStat(keys::ElementalDamage, a);
  data->AddStat(keys::Engineering, a);
  if (!live) GrowWeapons();
}

void AIPlayerController::GrowWeapons() {
  // Needs run data to exist; AddAIData has tested for it before calling.
  PlayerRunData& data = *RunData();
  // One step per call: a free slot is filled first, and cards are upgraded only when no slot is
  // free. With a free slot but no starting weapons to draw from, nothing changes.
  if (static_cast<int64_t>(data.Weapons.size()) < data.GetInt(keys::WeaponSlot)) {
    const CharacterCard* character = data.Character ? data.Character : Info ? Info->Character : nullptr;
    if (!character || character->FirstWeapons.empty()) return;
    const auto n = static_cast<int32_t>(character->FirstWeapons.size());
    // The draw may hit an empty entry, in which case no weapon is added this time.
    if (WeaponCard* weapon = character->FirstWeapons[static_cast<size_t>(engine::Random::Global().Range(0, n))])
      data.AddWeapon(weapon, false);
    return;
  }
  // Cards without a higher level are passed over, and on a tie the earlier one stays: of
  // upgradable levels 2, 1, 1 the second card is chosen.
  WeaponCard* lowest = nullptr;
  for (WeaponCard* card : data.Weapons)
    if (card && card->HigherLevelCard && (!lowest || card->Level() < lowest->Level())) lowest = card;
  if (!lowest) return;
  WeaponCard* higher = lowest->HigherLevelCard;
  // Removed before its successor is added, so the weapon count does not rise above the slots in
  // between.
  data.RemoveWeapon(lowest);
  data.AddWeapon(higher, false);
}

void AIPlayerController::AddAIDataEffects(int wave) {
  PlayerRunData* data = RunData();
  if (!data) return;
  if (wave == -1) wave = PlayerRunData::WaveIndex;
  // Wave 3 gives 5 * 3 + 5 = 20 maximum health and 4 each of armour and dodge; wave 0 still gives
  // 5, 1 and 1.
  data->AddStat(keys::MaxHp, 5 * wave + 5);
  data->AddStat(keys::Armor, wave + 1);
  data->AddStat(keys::Dodge, wave + 1);
  // Body stats and linked values are brought up to date before the weapons are initialised, so
  // whatever InitWeaponStats reads from them already includes this growth.
  UpdatePlayerStats();
  data->Linked.Recompute();
  for (WeaponBase* weapon : CurrentWeapons)
    if (weapon) weapon->InitWeaponStats(this, false);
}
