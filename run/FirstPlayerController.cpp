/*
 * Carries the local player's body through the run, from its event bindings to its death or revive.
 * StartUp binds it to health and healing events, and Init prepares weapons, look, stats and health
 * at every wave start. After that OnUpdate steers it and updates its weapons, while OnFixUpdate
 * does fixed-step work in the Playing phase. Health changes arrive through OnHealthUpdate and
 * reach the HUD in UpdateLifeBar, using the read-outs SetPlayerBank stored. The clean-up flag
 * shuts out damage and ends the volley routine until Init clears it. A death goes either to the
 * revive offer or straight to FinishDeath.
 */
#include "run/FirstPlayerController.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "combat/arena/ArenaHost.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/WeaponBase.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/DamageVignette.h"
#include "combat/units/HitBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "combat/units/HurtBox.h"
#include "data/AppearanceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Figure.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "framework/UIProgressBar.h"
#include "run/GameManager.h"
#include "engine/core/Log.h"
#include "run/MenuGame.h"
#include "run/PlayerInput.h"
#include "run/UIJoystick.h"

using engine::Vec2;

namespace {

const StatKey kHitProtection{"hit_protection"};
const StatKey kExplodeOnHit{"explode_on_hit"};
const StatKey kAlienEyes{"alien_eyes"};
const StatKey kHpStartNextWave{"hp_start_next_wave"};
const StatKey kStatsNextWave{"stats_next_wave"};
const StatKey kTempStatsOnHit{"temp_stats_on_hit"};

constexpr float kPickupRadius = 30.f;

// Gives null when the player has no run data, so callers test the pointer before they touch the
// list.
template <typename T>
const EffectList<T>* ListOf(const PlayerRunData* data, StatKey key) {
  return data ? data->Stats.FindObject<EffectList<T>>(key) : nullptr;
}

bool IsZero(Vec2 v) { return v.x == 0.f && v.y == 0.f; }

// The text of a whole number, without building a stream.
void SetNumber(engine::Text& text, int value) {
  // Sixteen bytes are enough for a 32-bit int: the longest, -2147483648, takes 11 characters. No
  // terminator is written, because the view carries the length.
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  text.SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

}  // namespace

const engine::Prefab& FirstPlayerController::Template() {
  // Made on the first call; later calls return the same prefab.
  static const engine::Prefab prefab("Player", [](engine::GameObject& o) {
    const BodyParts parts = BuildBodyParts(o);
    // The pickup circle sits on a child object because it needs a layer of its own, apart from the
    // body's.
    engine::GameObject& pickup = engine::GameObject::Create("PickupArea", &o.transform());
    pickup.SetLayer(RunLayers::IndexOf("Player_Reach"));
    pickup.AddComponent<engine::TriggerArea2D>().SetCircle(kPickupRadius);
    OnTriggerEvent& pickupEvents = pickup.AddComponent<OnTriggerEvent>();
    o.AddComponent<PlayerInput>();
    FirstPlayerController& player = o.AddComponent<FirstPlayerController>();
    parts.Bind(player);
    player.ItemPickupArea = &pickupEvents;
  });
  return prefab;
}

// --- creation ---

void FirstPlayerController::StartUp() {
  // The three bindings below must be matched one for one in OnDestroy, with the same functions and
  // the same object.
  PlayerController::StartUp();
  OnHealthUpdate.Add(HealthEvent::DelegateType::Bind<&FirstPlayerController::OnHealthChanged>(this));
  RunEvents::HealRequested += RunEvents::HealEvent::DelegateType::Bind<&FirstPlayerController::OnHealRequested>(this);
  RunEvents::LifeStealHeal += RunEvents::IntEvent::DelegateType::Bind<&FirstPlayerController::OnLifeSteal>(this);
}

// The RunEvents members are shared and outlive this object, so a binding left there would call
// into a destroyed player.
void FirstPlayerController::OnDestroy() {
  OnHealthUpdate.Remove(HealthEvent::DelegateType::Bind<&FirstPlayerController::OnHealthChanged>(this));
  RunEvents::HealRequested.Remove(RunEvents::HealEvent::DelegateType::Bind<&FirstPlayerController::OnHealRequested>(this));
  RunEvents::LifeStealHeal.Remove(RunEvents::IntEvent::DelegateType::Bind<&FirstPlayerController::OnLifeSteal>(this));
  PlayerController::OnDestroy();
}

// --- wave start ---

void FirstPlayerController::Init() {
  PlayerController::Init();
  // Has to be cleared before the volley routine starts below, since that routine ends as soon as
  // it finds the flag set.
  m_CleaningUp = false;
  CanMove = true;
  LifeStealReady = true;
  PendingConsumables.clear();
  EnableHurtBox();
  SetPickRange();
  PlayerRunData* data = RunData();
  HitProtection = data ? data->GetInt(kHitProtection) : 0;
  if (const auto* list = ListOf<ItemExplodingEffect>(data, kExplodeOnHit); list && !list->empty()) InitExplodeOnHit();
  if (const auto* list = ListOf<ProjectileEffect>(data, kAlienEyes); list && !list->empty()) {
    // Init runs again for later waves, so a routine from an earlier one may still be waiting.
    // Stopping it first keeps one volley per interval instead of two.
    StopRoutine(alienEyes_);
    alienEyes_ = StartRoutine(AlienEyesRoutine());
  }
  ApplyItemEffect();
  if (data) {
    // Reset after ApplyItemEffect has run, so a value other than 100 counts for one set-up only.
    if (data->GetInt(kHpStartNextWave) != 100) data->SetStat(kHpStartNextWave, 100);
    // These bonuses last for this wave only. They wait for a wave's start: the set-up at the run's
    // start (a resumed run's shop) would see them cleared with the bonus table when the wave starts.
    const GameManager* run = GameManager::Instance();
    auto* next = !run || run->IsGameStart() ? data->Stats.FindObject<EffectList<Effect>>(kStatsNextWave) : nullptr;
    if (next) {
      for (const EffectRef<Effect>& e : *next)
        if (e.effect) data->Bonus.Add(e->Key, e->value);
      // Emptied once taken, otherwise the next wave's Init would add the same bonuses again.
      next->clear();
    }
  }
  StartRegenTimer();
  UpdateLifeBar(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
}

// The order matters: UpdatePlayerStats comes before the copy at the end, so whatever it changes in
// MaxStats reaches CurrentStats in the same wave.
void FirstPlayerController::ApplyItemEffect() {
  StartWeaponsRoutine();
  ClearAppeareance();
  if (const PlayerRunData* data = RunData()) {
    for (size_t i = data->Appearances.size(); i-- > 0;)
      if (const AppearanceData* piece = data->Appearances[i]) UpdatePlayerSkin(*piece);
  }
  UpdatePlayerStats();
  // Full health at the first wave and after a restored run; otherwise the health carries over.
  const bool refill = PlayerRunData::WaveIndex == 0 || PlayerRunData::LoadedFromSave;
  // Wave index 0 or a loaded save passes false, as Rebirth does for full health; wave index 3
  // without a loaded save passes true and keeps the health. CurHp is then brought in line with the
  // result.
  CurrentStats.CopyFrom(MaxStats, !refill);
  CurHp = CurrentStats.health;
}

// --- per frame ---

void FirstPlayerController::OnUpdate() {
  // A dead player gets no cooldowns, steering or weapon updates until Rebirth clears IsDead.
  if (IsDead) return;
  PlayerController::OnUpdate();
  const float dt = engine::Time::deltaTime();
  // At 0.016 s a frame, the 0.1 s cooldown has 0.004 s left after six frames and ends on the
  // seventh.
  if (LifeStealCooldown > 0.f) {
    LifeStealCooldown -= dt;
    if (LifeStealCooldown <= 0.f) LifeStealReady = true;
  }
  TickCooldown(dt);
  if (LifeBar) LifeBar->FlashTime(dt);
  // Move is called with a zero vector too, so a player who is locked or waiting drops to Idle and
  // its body is stopped.
  const Vec2 v = CanMove && GameManager::GetMatchState() != MatchState::Wait ? GetMovement() : Vec2{};
  Move(v);
  // Walks backwards and checks the bounds again at each step, so the index stays valid if a
  // weapon's update shortens the list.
  for (size_t i = CurrentWeapons.size(); i-- > 0;)
    if (i < CurrentWeapons.size() && CurrentWeapons[i]) CurrentWeapons[i]->OnUpdate();
}

void FirstPlayerController::OnFixUpdate() {
  if (GameManager::GetMatchState() != MatchState::Playing) return;
  PlayerController::OnFixUpdate();
  for (size_t i = CurrentWeapons.size(); i-- > 0;)
    if (i < CurrentWeapons.size() && CurrentWeapons[i]) CurrentWeapons[i]->OnFixedUpdate();
}

// Walking works outside the Playing phase as well, for example in the shop, but temporary stats
// and the moving and standing timers count only while Playing.
void FirstPlayerController::Move(Vec2 v) {
  const bool playing = GameManager::GetMatchState() == MatchState::Playing;
  if (playing) {
    ApplyMovingTempStats(v);
    ApplyStillTempStats(v);
  }
  const bool moving = !IsZero(v);
  if (moving) {
    // Smoke and the walk animation start on the change from standing to moving, not on every
    // moving frame.
    if (CurrentMoveState == MoveState::Idle || CurrentMoveState == MoveState::CutsceneWin) {
      if (RunSmoke) RunSmoke->Play();
      if (Armature) Armature->animation().Play("Walk2", 0);
    }
    CurrentMoveState = MoveState::Move;
    // Straight up or down leaves the facing as it was.
    if (v.x != 0.f) SwitchForward(v.x > 0.f);
  } else {
    if (CurrentMoveState == MoveState::Move) {
      if (RunSmoke) RunSmoke->Stop();
      if (Armature) Armature->animation().Play("Idle", 0);
    }
    CurrentMoveState = MoveState::Idle;
  }
  if (playing) {
    const float dt = engine::Time::deltaTime();
    if (moving) OnMovingTimerTimeout(dt);
    else OnNotMovingTimerTimeout(dt);
  }
  // A negative speed stat counts as 0, so it cannot drive the body against the steering. With v
  // (0.5, 0) and speed 300 the velocity is (150, 0).
  if (Rigidbody) Rigidbody->SetVelocity(v * static_cast<float>(std::max(0, CurrentStats.speed)));
}

// --- damage ---

float FirstPlayerController::HitProtectionTime(int damage) const {
  return ProtectionSeconds(damage, MaxStats.health, PlayerRunData::WaveScaling(-1));
}

std::array<int, 3> FirstPlayerController::TakeDamage(int damage, HitBox* hit, bool attack, bool armourApplies,
                                                     const engine::AudioClip* clip, float effectChance,
                                                     bool bypassProtection) {
  if (m_CleaningUp) return {0, 0, 0};
  return TakePlayerHit(damage, hit, attack, armourApplies, clip, effectChance, bypassProtection);
}

void FirstPlayerController::ApplyTempStatsOnHit() {
  PlayerRunData* data = RunData();
  // A list is found only when data is set, so the loop uses data without a test. Every call adds
  // the bonuses again.
  if (const auto* list = ListOf<StatEffect>(data, kTempStatsOnHit)) {
    for (const EffectRef<StatEffect>& e : *list)
      if (e.effect) data->Bonus.Add(e->Key, e->value);
  }
}

void FirstPlayerController::OnLifeSteal(int amount) {
  // Heals that arrive during the cooldown are dropped, not saved up; OnUpdate counts it down and
  // sets the flag again.
  if (!LifeStealReady) return;
  LifeStealReady = false;
  LifeStealCooldown = kLifeStealCooldown;
  OnHealingEffect(amount, false);
}

// --- loot ---

void FirstPlayerController::OnLootTouched(engine::TriggerArea2D* other) {
  PickupLoot* loot = other ? other->gameObject().GetComponentInParent<PickupLoot>() : nullptr;
  if (!loot) return;
  const bool consumable = loot->PickupType == PickupType::Food || loot->PickupType == PickupType::Box ||
                          loot->PickupType == PickupType::LegendaryBox;
  // Food at 80 of 100 health is drawn in at once, while at 100 of 100 it goes on the pending list.
  // Loot of other kinds is drawn in whatever the health.
  if (!consumable || CurrentStats.health < MaxStats.health) {
    loot->SetConsumablesAttractedBy(&transform());
    return;
  }
  // At full health a consumable waits for the next hurt, or until it leaves the area.
  const engine::Ref<PickupLoot> held(loot);
  // The same loot can touch the area more than once but is listed only once.
  if (std::find(PendingConsumables.begin(), PendingConsumables.end(), held) == PendingConsumables.end()) {
    PendingConsumables.push_back(held);
  }
}

// --- alien eyes ---

engine::Routine FirstPlayerController::AlienEyesRoutine() {
  while (!m_CleaningUp) {
    co_await engine::WaitForSeconds{kAlienEyesInterval};
    // The wave may be cleaned up during the wait, so the flag is tested again before firing. The
    // first volley comes one full interval after the start.
    if (m_CleaningUp) break;
    FireAlienEyes();
  }
}

// --- death and revive ---

void FirstPlayerController::AfterDeath(Unit* killer, Vec2, bool) {
  // The offer needs both a revive left and a listener; without a listener nobody could ever call
  // back and the death would hang.
  if (PlayerRunData::RebirthsLeft > 0 && RunEvents::RebirthOffer.Count() > 0) {
    const engine::Ref<FirstPlayerController> self(this);
    const engine::Ref<Unit> by(killer);
    RunEvents::RaiseRebirthOffer([self, by] {
      // The answer can come much later, so the player is tested before the death goes on.
      if (self) self->FinishDeath(by.get());
    });
    return;
  }
  // No revive left, or nobody to make the offer: the death goes on at once.
  FinishDeath(killer);
}

void FirstPlayerController::FinishDeath(Unit* killer) {
  if (Armature) {
    Armature->animation().SetTimeScale(1.f);
    Armature->animation().Play("Failed", 1);
  }
  RunUnitDeadListeners(killer);
}

void FirstPlayerController::Rebirth() {
  if (LifeBar) LifeBar->SetShowState(true);
  if (MainCollider) MainCollider->SetEnabled(true);
  // OnUpdate returns at once while this is set, so steering and weapons come back only with this
  // line.
  IsDead = false;
  RegenTimer.Cancel();
  LifeStealReady = true;
  CanMove = true;
  CurrentStats.CopyFrom(MaxStats, false);
  CurHp = CurrentStats.health;
  MoveLocked = false;
  CurrentMovement = {};
  transform().SetPosition(kRebirthPosition);
  if (Armature) Armature->animation().Play("Idle", 0);
  SetHintRange(0.f);
  KnockbackVector = {};
  UpdateLifeBar(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
  StartHitProtection(kRebirthProtection);
}

// --- end of wave ---

void FirstPlayerController::CleanUp() {
  PlayerController::CleanUp();
  // Releases a stick still held as the wave ends, so its last direction is not carried on.
  if (UIJoystick* joystick = PlayerInput::HudJoystick()) joystick->Release();
  if (gameObject().activeInHierarchy()) RemoveWeaponsRoutine();
}

// --- HUD ---

void FirstPlayerController::UpdateLifeBar(float current, float maximum) {
  PlayerController::UpdateLifeBar(current, maximum);
  if (m_DamageVignette) m_DamageVignette->UpdateFromHp(current, maximum);
  // A maximum of 0 shows an empty bar instead of dividing by zero; 30 of 120 fills 0.25 of it.
  if (HealthFill) HealthFill->SetFillAmount(maximum > 0.f ? std::max(0.f, current / maximum) : 0.f);
  if (HealthText) SetNumber(*HealthText, engine::math::TruncToInt(std::max(0.f, current)));
  if (DefText) {
    engine::Transform* parent = DefText->transform().parent();
    const bool shield = CurrentStats.def > 0.f;
    // The text's parent is switched, so everything grouped with the number disappears along with
    // it at zero defence.
    if (parent) parent->gameObject().SetActive(shield);
    if (shield) SetNumber(*DefText, engine::math::TruncToInt(CurrentStats.def));
  }
}

void FirstPlayerController::SetPlayerBank(MenuGame& hud) {
  UIPlayerBank* bank = hud.PlayerBank.get();
  // Without a bank the read-outs stay as they were, and UpdateLifeBar skips those that are unset.
  if (!bank) {
    engine::log::Error("the run HUD has no bank; the local player's health is not shown");
    return;
  }
  m_DamageVignette = bank->DamageVignette;
  HealthFill = bank->HealthSlider;
  HealthText = bank->HealthValue;
  DefText = bank->DefValue;
}
