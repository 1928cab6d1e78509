/*
 * Runs a fighting unit through its life: set-up of its child objects, scaling of its stats by
 * wave, hits, burning, death and the frame step. StartUp finds or makes the parts the other
 * methods use, and Init then resets the state of one spawn. A hit area entering the unit leads to
 * TakeDamage, which settles dodge, protection, crit, shield and health in that order and calls Die
 * when health runs out. Burning feeds the same path: the frame step counts BurnTimer down and each
 * tick calls TakeDamage without a hit area. Handlers may destroy a hit area or change a list
 * midway, so hit areas are held as refs and checked again, and lists are walked as copies.
 */
#include "combat/units/Unit.h"

#include <algorithm>
#include <cmath>

#include "combat/units/BurningParticles.h"
#include "combat/units/EffectPoolManager.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "combat/units/UnitMovementSource.h"
#include "data/DifficultyCard.h"
#include "data/UnitStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::Vec2;
using engine::math::RoundToInt;
using engine::math::TruncToInt;

// A copy of a list that the handlers it is walked for may change, kept on a stack that keeps its
// room: taking it allocates nothing once warmed up, and a copy taken inside a handler stacks above.
// Items are read by value, as the stack may move when a handler takes a copy of its own.
template <typename T>
class ScratchCopy {
 public:
  // begin_ is read before the insert, so it marks where this copy starts. With an outer copy of 3
  // items alive, an inner one of 2 takes slots 3 and 4, and its own index 0 reads slot 3.
  explicit ScratchCopy(const std::vector<T>& list) : begin_(Stack().size()) {
    Stack().insert(Stack().end(), list.begin(), list.end());
    end_ = Stack().size();
  }
  // Cuts the stack back to where this copy began. That is right only if copies end in the reverse
  // order of their making, so keep them as local variables and never store one.
  ~ScratchCopy() { Stack().resize(begin_); }
  // Room for `n` items, made before the fight.
  static void Reserve(size_t n) { Stack().reserve(n); }
  // A second object with the same begin_ would cut the stack twice, dropping items that another
  // copy may have put there since.
  ScratchCopy(const ScratchCopy&) = delete;
  ScratchCopy& operator=(const ScratchCopy&) = delete;
  size_t size() const { return end_ - begin_; }
  T operator[](size_t i) const { return Stack()[begin_ + i]; }

 private:
  static std::vector<T>& Stack() {
    static std::vector<T> stack;
    return stack;
  }
  size_t begin_, end_;
};

const StatKey kBurningCooldownReduction{"burning_cooldown_reduction"};
const StatKey kEnemyHealth{"enemy_health"};
const StatKey kEnemyDamage{"enemy_damage"};
const StatKey kEnemySpeed{"enemy_speed"};
const StatKey kDodgeCap{"dodge_cap"};
const StatKey kGoldOnCritKill{"gold_on_crit_kill"};
const StatKey kHealOnCritKill{"heal_on_crit_kill"};
const engine::Name kHintRange{"_hint_range"};

// The local player's stored int, 0 without a run.
int MineValue(StatKey key) {
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) return 0;
  const int* v = mine->Stats.FindInt(key);
  return v ? *v : 0;
}
float MineStat(StatKey key) {
  const PlayerRunData* mine = PlayerRunData::Mine();
  return mine ? mine->GetStat(key) : 0.f;
}

// The product of two ints fits in 64 bits, so it is exact before the clamp brings it back into int
// range.
int MulClamped(int a, int b) { return ClampToInt(int64_t{a} * b); }

}  // namespace

// --- LiveStats ---

void LiveStats::SetFromUnitStats(const UnitStats& stats) {
  health = stats.Health;
  speed = stats.Speed;
  damage = stats.Damage;
}

void LiveStats::CopyFrom(const LiveStats& source, bool keepHealth) {
  if (!keepHealth) health = source.health;
  speed = source.speed;
  damage = source.damage;
  armor = source.armor;
  dodge = source.dodge;
}

// --- Unit ---

Unit::Hooks& Unit::hooks() {
  static Hooks h;
  return h;
}

// A test of the form Roll() < chance therefore never passes at a chance of 0 and passes at every
// draw at a chance of 1.
float Unit::Roll() {
  // 24 random bits: every value is exact in a float and 1 is never reached.
  return static_cast<float>(engine::Random::Global().NextUInt() >> 8) * (1.f / 16777216.f);
}

Unit* Unit::OwnerOf(engine::TriggerArea2D& area) {
  if (Unit* owner = area.owner<Unit>()) return owner;
  return area.gameObject().GetComponentInParent<Unit>();
}

void Unit::StartUp() {
  Entity::StartUp();
  // The copies a death or a hit takes of its listeners and effects (handlers may nest a few deep).
  constexpr size_t kScratchRoom = 64;
  ScratchCopy<UnitDeadListener>::Reserve(kScratchRoom);
  ScratchCopy<const Effect*>::Reserve(kScratchRoom);
  engine::GameObject& object = gameObject();

  std::vector<engine::Body2D*> bodies;
  object.GetComponentsInChildren(bodies, true);
  Rigidbody = bodies.empty() ? nullptr : bodies.front();
  std::vector<engine::TriggerArea2D*> areas;
  object.GetComponentsInChildren(areas, true);
  Colliders.assign(areas.begin(), areas.end());
  // An area below a nested unit has that unit as its nearest parent and is not claimed here. This
  // runs before the particle children are made, so the area of the flames does not end up in
  // Colliders.
  for (engine::TriggerArea2D* area : areas)
    if (area->gameObject().GetComponentInParent<Unit>() == this) area->SetOwner<Unit>(this);
  MainCollider = areas.empty() ? nullptr : areas.front();
  std::vector<engine::Component*> components;
  object.GetComponentsInChildren(components, true);
  Movement = nullptr;
  for (engine::Component* c : components) {
    if (auto* source = dynamic_cast<UnitMovementSource*>(c)) {
      Movement = source;
      break;
    }
  }
  std::vector<HurtBox*> hurtBoxes;
  object.GetComponentsInChildren(hurtBoxes, true);
  UnitHurtBox = hurtBoxes.empty() ? nullptr : hurtBoxes.front();

  MakeParticleChildren();
  SetupArmature();

  // Added ahead of the hook's listeners, so those come after it in the event's list.
  OnTookDamage.Add(TookDamageEvent::DelegateType::Function(&EffectPoolManager::ForwardUnitTookDamage));
  if (hooks().addDamageListeners) hooks().addDamageListeners(*this);
}

// Makes the flames and the frost as children of the unit, from a template if the hook gives one,
// else in code. A burning template without BurningParticles leaves BurningFx null, which is why
// its users test it first.
void Unit::MakeParticleChildren() {
  engine::Transform* self = &transform();
  const engine::Prefab* burning = hooks().burningTemplate ? hooks().burningTemplate() : nullptr;
  engine::GameObject* fx = nullptr;
  if (burning) {
    fx = &engine::Instantiate(*burning, self);
  } else {
    fx = &engine::GameObject::Create("BurningParticles", self);
    fx->AddComponent<engine::ParticleSystem>();
    engine::TriggerArea2D& area = fx->AddComponent<engine::TriggerArea2D>();
    area.SetCircle(60.f);
    fx->AddComponent<BurningParticles>();
  }
  fx->transform().SetLocalPosition({0.f, 40.f});
  BurningFx = fx->GetComponent<BurningParticles>();
  if (!BurningFx) engine::log::Error("unit '{}': the burning template has no BurningParticles", name());
  else BurningFx->Owner = this;

  const engine::Prefab* freezing = hooks().freezingTemplate ? hooks().freezingTemplate() : nullptr;
  engine::GameObject* frost = freezing ? &engine::Instantiate(*freezing, self) : &engine::GameObject::Create("FreezingParticle", self);
  frost->transform().SetLocalPosition({0.f, 0.f});
  engine::ParticleSystem* ice = frost->GetComponent<engine::ParticleSystem>();
  if (!ice) ice = &frost->AddComponent<engine::ParticleSystem>();
  m_FreezingParticle = ice;
  // Only this particle system reports back when it plays. OnUpdate compares against this pointer
  // before it stops looking, since a system put in its place later would start without clearing
  // freezingIdle_.
  watchedFreezing_ = ice;
  freezingIdle_ = false;
  burningSpreadIdle_ = false;
  // The callback holds a ref and not a bare this, so a particle that plays after the unit is gone
  // finds null and does nothing.
  const engine::Ref<Unit> unitRef(this);
  ice->SetPlayedCallback([unitRef](engine::ParticleSystem&) {
    if (Unit* unit = unitRef.get()) unit->freezingIdle_ = false;
  });
}

// Takes the figure from the hook, or builds it from DataName if the factory knows that name. With
// neither, Armature stays null and the unit gets no frame events, so nothing here reports the end
// of its death animation.
void Unit::SetupArmature() {
  engine::Figure* figure = nullptr;
  if (hooks().buildArmature) {
    figure = hooks().buildArmature(*this);
  } else if (!DataName.empty() && engine::FigureFactory::GetData(DataName)) {
    engine::GameObject* parent = BoneContainer ? BoneContainer.get() : &gameObject();
    figure = engine::FigureFactory::BuildFigure({}, DataName, parent);
  }
  Armature = figure;
  if (!figure) return;
  figure->events(engine::FigureEventType::FrameEvent)
      .Add(engine::Delegate<const engine::FigureEvent&>::Bind<&Unit::OnFigureFrameEvent>(this));
}

void Unit::OnFigureFrameEvent(const engine::FigureEvent& event) { AnimationListener("frameEvent", event); }

// Turns named frame events of the figure into calls. The names must match the animation data
// letter for letter, spelling included, and an unknown name is ignored.
void Unit::AnimationListener(std::string_view eventType, const engine::FigureEvent& event) {
  if (eventType != "frameEvent") return;
  if (event.eventName == "DeathAniamtionFinished") DeathAniamtionFinished();
  else if (event.eventName == "DeactivateBurningSpread") DeactivateBurningSpread();
}

// Resets the unit for a spawn and can run again on a pooled one. It needs the parts found by
// StartUp, and turns back on the colliders and the movement that Die turned off.
void Unit::Init() {
  Entity::Init();
  static uint64_t serials = 0;
  SpawnSerial = ++serials;
  // A negative timer means that no flash is running; TickHitFlash returns at once on it.
  HitFlashTimer = -1.f;
  KnockbackVector = {};
  if (Armature) {
    Armature->animation().SetTimeScale(IdlePlaybackSpeed);
    Armature->animation().Play("Idle", -1);
  }
  SetSlotsMaterial(hooks().flashMaterial ? hooks().flashMaterial() : nullptr);

  DecayingSpeed = 0.f;
  if (UnitHurtBox) UnitHurtBox->EnableCollider();
  CanDropLoot = true;
  if (BurningFx) BurningFx->InitData();
  CanMove = true;
  if (MainCollider) MainCollider->SetEnabled(true);

  const float r = static_cast<float>(MineValue(kBurningCooldownReduction));
  // Half a second between ticks, shortened by the stat in percent: 0 gives 0.5 s, 40 gives 0.3 s,
  // and from 80 upward the floor of 0.1 s holds. Without the floor, 100 would give an interval of
  // 0, which TickCooldown takes as stopped.
  BurnTickInterval = std::max(0.1f, (1.f - r * 0.01f) * 0.5f);
  BurnTimer = 0.f;

  const int spread = Stats ? Stats->SpeedRandomization : 0;
  SpeedOffset = engine::Random::Global().Range(-spread, spread);

  FrozenSlowDownSpeed = 0;
  FrozenTime = 0.f;
  if (m_FreezingParticle) m_FreezingParticle->Stop();
}

// Sets full health for the current wave, then has ScaleCombatStats fill in the rest.
// PlayerRunData's wave and difficulty must be set before the call. Without Stats it logs an error
// and leaves the old values standing.
void Unit::InitCurrentStats() {
  if (!Stats) {
    engine::log::Error("unit '{}': no stats to scale", name());
    return;
  }
  MaxStats.SetFromUnitStats(*Stats);
  const float w = static_cast<float>(PlayerRunData::WaveIndex);
  const DifficultyCard* d = PlayerRunData::Difficulty;
  int eachWave = 1, increase = 1;
  if (d) {
    eachWave = IsBoss() ? d->BossHPEachWaveIncrease : d->EnemyHPEachWaveIncrease;
    increase = IsBoss() ? d->BossHPIncrease : d->EnemyHPIncrease;
  } else {
    engine::log::Warn("unit '{}': no difficulty; health is not scaled by it", name());
  }
  const float ws = PlayerRunData::WaveScaling(-1);
  const float e = MineStat(kEnemyHealth);
  const float s = hooks().enemyHealthScaling ? hooks().enemyHealthScaling() : 1.f;
  // Example with Health 10, a gain of 2 each wave, both difficulty factors 1 and wave index 5: 2 *
  // 1 * 5 + 10 = 20. An enemy health stat of 50 with a scaling of 1 makes that 30, and a wave
  // scaling of 0.25 then gives 1.5 * 30 = 45.
  const float base = Stats->HealthIncreaseEachWave * static_cast<float>(eachWave) * w +
                     static_cast<float>(MulClamped(Stats->Health, increase));
  const int hp = RoundToInt(base * (e * 0.01f + s));
  MaxStats.health = RoundToInt((2.f * ws + 1.f) * static_cast<float>(hp));
  MaxHp = CurHp = MaxStats.health;
  CurrentStats.CopyFrom(MaxStats, false);
  ScaleCombatStats(0.f, 0.f, 0.f);
}

// Works out damage, speed and armor afresh from the stat asset, so repeated calls do not pile up.
// The arguments are extra shares: 0 leaves a value alone and 1 doubles it. Health is not touched.
void Unit::ScaleCombatStats(float dm, float sm, float am) {
  if (!Stats) return;
  const float w = static_cast<float>(PlayerRunData::WaveIndex);
  const float ws = PlayerRunData::WaveScaling(-1);
  const float d = MineStat(kEnemyDamage);
  const float v = static_cast<float>(MineValue(kEnemySpeed));
  const float speed = static_cast<float>(Stats->Speed);
  CurrentStats.damage = RoundToInt((dm + 1.f) * (Stats->DamageIncreaseEachWave * w + static_cast<float>(Stats->Damage)) *
                                   (d * 0.01f + 1.f + ws));
  // The wave part of speed grows by a tenth of the wave scaling and stops at 1.75, reached at
  // 17.5. Example: Speed 200 with an enemy speed stat of 10 is 220, and a wave scaling of 5 makes
  // it 220 * 1.5 = 330.
  CurrentStats.speed = RoundToInt((sm + 1.f) * (v * 0.01f * speed + speed) * (std::min(1.75f, ws / 10.f) + 1.f));
  CurrentStats.armor = RoundToInt((am + 1.f) * (Stats->ArmorIncreaseEachWave * w + static_cast<float>(Stats->Armor)));
  // The maximum block takes over the new values but keeps its own health, which InitCurrentStats
  // set.
  MaxStats.CopyFrom(CurrentStats, true);
}

void Unit::UpdateStats(float h, float dm, float sm) {
  CurrentStats.health = MulClamped(MaxStats.health, RoundToInt(1.f + h));
  ScaleCombatStats(dm, sm, 0.f);
}

// Armor takes off a flat amount but leaves at least 1: damage 5 against armor 8 still costs 1. The
// subtraction is done in 64 bits so that extreme values cannot overflow.
int Unit::ReduceByArmor(int damage, bool armourApplies, bool) {
  if (!armourApplies) return damage;
  return std::max(1, ClampToInt(int64_t{damage} - CurrentStats.armor));
}

void Unit::PlayHitSound(HitFeedbackType kind, const engine::AudioClip* clip) {
  if (!hooks().playHitSound) return;
  hooks().playHitSound(clip ? HitFeedbackType::CUSTOM : kind, transform().position(), always_play_hurt_sound, clip,
                       IsLocalPlayerController());
}

// Settles one hit and tells the listeners about it. A null hitArea, as burning ticks pass, means
// no knockback, no crit chance and no killer. A dead unit returns zeros before any event or sound.
std::array<int, 3> Unit::TakeDamage(int damage, HitBox* hitArea, bool dodgeable, bool armourApplies,
                                    const engine::AudioClip* clip, float effectChance, bool) {
  if (IsDead) return {0, 0, 0};
  const engine::Ref<HitBox> hit(hitArea);
  Vec2 direction;
  float amount = 0.f, critChance = 0.f, critDamage = 0.f;
  if (hit) {
    direction = hit->Knockback_direction;
    amount = hit->Knockback_amount;
    critChance = hit->Crit_chance;
    critDamage = hit->Crit_damage;
  }

  int a = ReduceByArmor(damage, armourApplies, false);
  bool dodged = false, isProtected = false, crit = false;
  HitFeedbackType sound = HitFeedbackType::HURT;
  // The cap is a percentage from the local player's stats: dodge 0.8 under a cap of 60 counts as
  // 0.6. Without a run the cap is 0 and nobody dodges. Dodge is drawn before HitProtection is
  // looked at, so a dodged hit uses up no protection.
  if (dodgeable && Roll() < std::min(CurrentStats.dodge, static_cast<float>(MineValue(kDodgeCap)) * 0.01f)) {
    a = 0;
    dodged = true;
    sound = HitFeedbackType::DODGE;
  } else if (HitProtection >= 1) {
    --HitProtection;
    a = 0;
    isProtected = true;
    sound = HitFeedbackType::DODGE;
  } else {
    HitFlashTimer = kHitFlashTime;
    if (a == 0) {
      sound = HitFeedbackType::DODGE;
    } else if (Roll() < critChance) {
      crit = true;
      if (hit) hit->CriticallyHitSomething(this);
      // Starts again from the raw damage, so armor is taken off once, after the multiplier: damage
      // 10, crit 2 and armor 3 give 17, where doubling the reduced 7 would give 14.
      a = ReduceByArmor(RoundToInt(critDamage * static_cast<float>(damage)), true, true);
      sound = HitFeedbackType::CRIT;
    }
  }
  PlayHitSound(sound, clip);

  int d = 0;
  // The shield takes damage first. With 10 damage, a shield of 4.5 and 3 health, the shield counts
  // as 4 and is emptied, and 6 go on to health. Health loses the 3 it has, so the method returns
  // 10 taken and 7 actually lost.
  float& shield = CurrentStats.def;
  if (shield > 0.f && shield >= static_cast<float>(a)) {
    shield -= static_cast<float>(a);
    d = a;
    a = 0;
  } else if (shield > 0.f && shield < static_cast<float>(a)) {
    d = TruncToInt(shield);
    shield = 0.f;
    a -= d;
  }

  const int before = CurrentStats.health;
  // Measured before health changes, and limited to the health that was there, so overkill is not
  // counted as health lost.
  const int f = std::clamp(a, 0, std::max(0, before));
  CurrentStats.health = std::max(0, ClampToInt(int64_t{before} - a));
  CurHp = CurrentStats.health;

  const Vec2 push = direction * amount;
  KnockbackVector = {0.f, push.y};
  OnHealthUpdate(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));

  DamageRewardKind reward = DamageRewardKind::NORMAL;
  if (CurrentStats.health < 1) {
    if (hit) hit->KilledSomething(this);
    Unit* killer = hit ? hit->From.get() : nullptr;
    // A weak hit still throws the dying unit with at least the minimum amount: 4 becomes 15. Die
    // overwrites the KnockbackVector set above.
    Die(killer, direction * std::max(amount, MIN_DEATH_KNOCKBACK_AMOUNT), false);
    if (crit) reward = PayCritKill(killer, hit);
  }

  // Sent last so that the reward kind is known. Listeners may therefore receive a unit whose Die
  // has already run.
  OnTookDamage(this, a + d, direction, amount, crit, dodged, dodged, isProtected, effectChance, reward);
  return {a + d, f + d, dodged ? 1 : 0};
}

// Each gold entry, in the owner's stats and on the hit area, is drawn for separately and adds one
// material on success, so two entries of 50 pay 0, 1 or 2. A killer without RunOwner earns
// nothing. The heal has its own draw and does not change the reward kind.
DamageRewardKind Unit::PayCritKill(Unit* killer, const engine::Ref<HitBox>& hit) {
  PlayerRunData* owner = killer ? killer->RunOwner : nullptr;
  if (!owner) return DamageRewardKind::NORMAL;
  int c = 0;
  if (const auto* list = owner->Stats.FindObject<EffectList<StatEffect>>(kGoldOnCritKill)) {
    for (const EffectRef<StatEffect>& ref : *list) {
      if (engine::Random::Global().Value() <= static_cast<float>(ref->value) * 0.01f) ++c;
    }
  }
  if (hit) {
    for (const Effect* effect : hit->Effects) {
      if (effect && effect->Key == kGoldOnCritKill &&
          engine::Random::Global().Value() <= static_cast<float>(effect->value) * 0.01f) {
        ++c;
      }
    }
  }
  DamageRewardKind reward = DamageRewardKind::NORMAL;
  if (c >= 1) {
    owner->AddMaterials(c);
    reward = DamageRewardKind::GOLD_ON_CRIT_KILL;
  }
  const int* heal = owner->Stats.FindInt(kHealOnCritKill);
  if (heal && *heal >= 1 && engine::Random::Global().Value() <= static_cast<float>(*heal) * 0.01f) {
    if (owner->IsLocal()) RunEvents::RaiseHeal(1);
    else if (hooks().healOtherPlayer) hooks().healOtherPlayer(*owner, 1);
  }
  return reward;
}

// Shuts down effects, colliders and movement before AfterDeath, so dead listeners see the unit
// already switched off. DeadActions come later, from DeathAniamtionFinished, when the figure's
// frame event arrives.
void Unit::Die(Unit* killer, Vec2 knockback, bool cleanUp) {
  if (IsDead) return;
  Entity::Die(killer, knockback, cleanUp);
  if (Armature) {
    // Undoes the IdlePlaybackSpeed that Init set, so the death animation runs at normal speed.
    Armature->animation().SetTimeScale(1.f);
    Armature->animation().Play("Die", 1);
  }
  if (BurningFx) BurningFx->StopEmitting();
  if (m_FreezingParticle) m_FreezingParticle->Stop();
  KnockbackVector = {0.f, knockback.y};
  if (MainCollider) MainCollider->SetEnabled(false);
  CanMove = false;
  if (UnitHurtBox) UnitHurtBox->DisableCollider();
  if (BurningFx) BurningFx->DeactivateSpread();
  AfterDeath(killer, knockback, cleanUp);
}

void Unit::AfterDeath(Unit* killer, Vec2, bool) { RunUnitDeadListeners(killer); }

void Unit::RunUnitDeadListeners(Unit* killer) {
  // Since the walk is over the copy, a listener removed during it is still called this time, and
  // one added during it is not.
  const ScratchCopy<UnitDeadListener> listeners(UnitDeadListeners);  // a listener may change the list
  for (size_t i = listeners.size(); i-- > 0;) listeners[i](this, killer);
}

// Takes out only the latest matching entry, so a listener added twice must be removed twice. One
// that is not in the list is ignored.
void Unit::RemoveUnitDead(const UnitDeadListener& listener) {
  for (size_t i = UnitDeadListeners.size(); i-- > 0;) {
    if (UnitDeadListeners[i] == listener) {
      UnitDeadListeners.erase(UnitDeadListeners.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void Unit::DeathAniamtionFinished() {
  DeadActions(this);
  Entity::DeathAniamtionFinished();
}

void Unit::DeactivateBurningSpread() {
  if (!BurningFx) return;
  BurningFx->StopEmitting();
  BurningFx->DeactivateSpread();
}

// Sets the boost; it does not add to a running one. At speed 100, a boost below -80 is cleared to
// 0, a smaller negative one becomes a twentieth of the value, and otherwise the value is taken
// whole.
void Unit::AddDecayingSpeed(float value) {
  if (DecayingSpeed < -0.8f * static_cast<float>(CurrentStats.speed)) DecayingSpeed = 0.f;
  else if (DecayingSpeed < 0.f) DecayingSpeed = value * 0.05f;
  else DecayingSpeed = value;
}

Vec2 Unit::GetMovement() {
  // A locked unit keeps the vector it last had, though OnUpdate clears that vector while CanMove
  // is false.
  if (MoveLocked) return CurrentMovement;
  return Movement ? Movement->GetMovement() : Vec2{};
}

Vec2 Unit::GetMoveInput() const {
  // FrozenSlowDownSpeed is added, so it has to be negative to slow the unit. Speed 300, offset -20
  // and slowdown -80 give 200. A DecayingSpeed of -250 would take that below zero, and the floor
  // at 0 keeps the unit from walking backwards.
  const int64_t ints = int64_t{CurrentStats.speed} + BonusSpeed + SpeedOffset + FrozenSlowDownSpeed;
  const float speed = std::max(0.f, DecayingSpeed + static_cast<float>(ClampToInt(ints)));
  return CurrentMovement.Normalized() * speed;
}

Vec2 Unit::GetKnockBackValue() const {
  const float resistance = Stats ? Stats->knockback_resistance : 0.f;
  // The stored push is scaled to a speed here: resistance 0 multiplies it by 100, 0.25 by 75, and
  // 1 cancels it.
  return KnockbackVector * (100.f - resistance * 100.f);
}

void Unit::TickHitFlash(float dt) {
  if (HitFlashTimer < 0.f) return;
  // The exact float comparison works because TakeDamage assigns this very constant, so it holds on
  // the first tick after a hit. With frames of 0.04 s the timer goes 0.06, 0.02, -0.02, and the
  // flash ends on the third.
  if (HitFlashTimer == kHitFlashTime) SetHintRange(0.5f);
  HitFlashTimer -= dt;
  if (HitFlashTimer < 0.f) SetHintRange(0.f);
}

void Unit::TickCooldown(float dt) {
  if (BurnTimer <= 0.f) return;
  BurnTimer -= dt;
  // A timer that lands exactly on 0 ticks too; left at 0 it would never run again.
  if (BurnTimer <= 0.f) {
    // Reloaded before the call, because OnBurningTimerTimeout sets the timer to 0 when the fire
    // ends; reloading afterwards would start it again.
    BurnTimer = BurnTickInterval;
    OnBurningTimerTimeout();
  }
}

// The burn tick comes before movement, so a unit killed by it has CanMove false and does not walk
// in the same frame.
void Unit::OnUpdate() {
  const float dt = engine::Time::deltaTime();
  TickHitFlash(dt);
  TickCooldown(dt);
  // The flames act only with a unit in their area; a unit entering it wakes this call again.
  if (!burningSpreadIdle_) {
    if (BurningParticles* fx = BurningFx.get()) {
      fx->OnUpdate();
      burningSpreadIdle_ = fx->unitsInRange().empty() && fx->Owner == this;
    }
  }
  CurrentMovement = CanMove ? GetMovement() : Vec2{};
  Vec2 velocity = GetMoveInput();
  // No push left takes nothing off the walk (and leaves the stats' resistance unread).
  if (KnockbackVector != Vec2{}) velocity = velocity - GetKnockBackValue();
  // Takes a tenth off the push at each call, whatever the frame time: 10, 9, 8.1. The velocity
  // above used the value from before this step.
  KnockbackVector = KnockbackVector + (Vec2{} - KnockbackVector) * 0.1f;
  if (FrozenTime > 0.f) {
    FrozenTime -= dt;
    // A frozen unit drops its push for good, so it does not slide off on thawing. CurrentMovement
    // is left alone, so UpdateFacing still follows the input.
    KnockbackVector = {};
    velocity = {};
  } else if (!freezingIdle_) {
    if (engine::ParticleSystem* ice = m_FreezingParticle.get()) {
      if (ice->isPlaying()) ice->Stop();
      freezingIdle_ = ice == watchedFreezing_ && !ice->isPlaying();
    }
  }
  if (Rigidbody) Rigidbody->SetVelocity(velocity);
  engine::Transform& t = CachedTransform();
  if (t.position().y < -1500.f) t.SetPosition({0.f, 0.f});
  UpdateFacing(CurrentMovement);
  // Moves the boost toward 0 by 60 a second, so a boost of 30 lasts about half a second.
  if (DecayingSpeed > 0.f) DecayingSpeed -= 60.f * dt;
  else if (DecayingSpeed < 0.f) DecayingSpeed += 60.f * dt;
}

void Unit::SetHintRange(float value) {
  // Remembered here as well, so that SetSlotsMaterial can put it back after refilling the
  // material.
  hintRange_ = value;
  if (slotsMaterial_) slotsMaterial_->SetFloat(kHintRange, value);
}

void Unit::SetSlotsMaterial(const std::shared_ptr<engine::Material>& material) {
  // Each unit flashes on its own: the slots get this unit's copy of the material. The copy is made
  // once and filled again on later calls, so a pooled unit set up again allocates nothing.
  static const engine::Material kFlash("flash");
  const engine::Material& source = material ? *material : kFlash;
  if (!slotsMaterial_) slotsMaterial_ = std::make_shared<engine::Material>(source);
  else if (slotsMaterial_.get() != &source) *slotsMaterial_ = source;
  // The flash then changes a value the copy holds rather than adding one in the fight.
  slotsMaterial_->SetFloat(kHintRange, hintRange_);
  if (Armature) Armature->SetMaterial(slotsMaterial_);
}

// Handles a hit area touching this unit. The unit's own hits are skipped unless they come from a
// structure. An area that deals no damage still gets HitSomething.
void Unit::OnHurtBoxAreaEntered(HitBox& hitArea) {
  if (!hitArea.Active) return;
  const engine::Ref<HitBox> hit(&hitArea);
  if (hit->Ignores(this) || (hit->From == this && !hit->IsFromStructure)) return;
  if (hit->Deals_damage) {
    const Vec2 position = transform().position();
    bool exploded = false;
    const ScratchCopy<const Effect*> effects(hit->Effects);  // a handler may change the list
    for (size_t k = 0; k < effects.size(); ++k) {
      const auto* exploding = dynamic_cast<const ExplodingEffect*>(effects[k]);
      // Each exploding effect draws for itself, so several can go off on one hit. Once one has,
      // the direct damage and the burning below are skipped, and the explosion hook is left to do
      // the harm.
      if (!exploding || Roll() >= exploding->Chance) continue;
      exploded = true;
      if (hooks().spawnExplosion && hit) hooks().spawnExplosion(hit->From.get(), *exploding, position, *hit);
    }
    if (!exploded && hit) {
      TakeDamage(hit->Damage, hit.get(), true, true, nullptr, 1.f, false);
      if (hit && hit->Burning_data && !hit->is_healing && Roll() < hit->Burning_data->Chance) {
        ApplyBurning(*hit->Burning_data);
      }
    }
    if (hit && hit->ProjectilesOnHit && hooks().spawnProjectileFromUnit) {
      // Copied out because the spawn hook could destroy the hit area while the loop still needs
      // the data.
      const ProjectileSpawnData data = *hit->ProjectilesOnHit;
      Unit* from = hit->From.get();
      Unit* playerSource = from && from->IsLocalPlayerController() ? from : nullptr;
      for (int i = 0; i < data.Count; ++i) hooks().spawnProjectileFromUnit(playerSource, *this, data);
    }
    OnHurt();
  }
  if (hit) hit->HitSomething(this);
}

// --- burning ---

void Unit::ApplyBurning(const ::BurningData& data) {
  if (BurningFx) BurningFx->BurningData = data.Clone();
  if (BurningData) {
    // Must be tested before Damage is raised below, or the new fire would never count as the
    // stronger one and the type would not change.
    if (BurningData->Damage < data.Damage) {
      BurningData->BurningType = data.BurningType;
      if (BurningFx) BurningFx->UpdateColor();
    }
    BurningData->Chance = std::max(BurningData->Chance, data.Chance);
    BurningData->Damage = std::max(BurningData->Damage, data.Damage);
    BurningData->Duration = std::max(BurningData->Duration, data.Duration);
    BurningData->Spread = std::max(BurningData->Spread, data.Spread);
  } else {
    if (hooks().playHitSound) {
      hooks().playHitSound(HitFeedbackType::BURN, transform().position(), always_play_hurt_sound, nullptr, false);
    }
    if (BurningFx) BurningFx->StartEmitting();
    BurningData = data.Clone();
    BurnTimer = BurnTickInterval;
  }
  if (BurningData->Spread > 0 && BurningFx) BurningFx->ActivateSpread();
}

void Unit::OnBurningTimerTimeout() {
  if (!BurningData) return;
  const engine::AudioClip* clip = hooks().burnClip ? hooks().burnClip() : nullptr;
  // Burn ticks can be neither dodged nor reduced by armor, but HitProtection still stops one and
  // loses a charge for it.
  TakeDamage(RoundToInt(BurningData->Damage), nullptr, false, false, clip, 0.1f, false);
  if (!BurningData) return;  // a handler of the tick put the fire out
  // Duration counts ticks, not seconds: 3 at an interval of 0.5 s burns for 1.5 s, with the first
  // tick one interval after lighting.
  BurningData->Duration -= 1;
  if (BurningData->Duration < 1) {
    BurnTimer = 0.f;
    BurningData.reset();
    if (BurningFx) {
      BurningFx->StopEmitting();
      BurningFx->DeactivateSpread();
    }
  } else if (BurningData->Spread <= 0 && BurningFx) {
    BurningFx->DeactivateSpread();
  }
}

void Unit::OnDestroy() {
  if (Armature) {
    // Remove needs a delegate bound to the same method and object as the one SetupArmature added;
    // otherwise the figure could keep calling a destroyed unit.
    Armature->events(engine::FigureEventType::FrameEvent)
        .Remove(engine::Delegate<const engine::FigureEvent&>::Bind<&Unit::OnFigureFrameEvent>(this));
  }
  Entity::OnDestroy();
}
