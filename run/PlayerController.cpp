/*
 * Turns the numbers kept in a player's run data into a body that fights, heals, collects loot and
 * carries weapons for one wave. UpdatePlayerStats converts the run data into MaxStats and
 * CurrentStats, which the hit, healing and timer code then works on. A hurt goes through
 * TakePlayerHit, which calls on the dodge reactions, the hit protection, the explosion and the
 * regeneration timer; each regeneration tick comes back through OnHealingEffect and AddHealth.
 * Timers and routines run between frames, so they look the run data up again when they resume, and
 * m_CleaningUp holds off their late effects once CleanUp has begun.
 */
#include "run/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/arena/ArenaHost.h"
#include "combat/arena/Behavior.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/MeleeWeapon.h"
#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/RangeWeapon.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/WeaponBase.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/BagShape.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "data/AppearanceData.h"
#include "data/CharacterCard.h"
#include "data/GameData.h"
#include "data/UnitStats.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/motion/Figure.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/ArmatureBuilder.h"
#include "framework/AudioManager.h"
#include "framework/GameUtils.h"
#include "framework/UIProgressBar.h"
#include "run/GameManager.h"
#include "run/MenuGame.h"

using engine::Vec2;
using engine::math::TruncToInt;

// Defined here and merely declared in the header, so the set of keys can change without touching
// the files that include it.
struct PlayerController::Keys {
  static inline const StatKey MaxHp{"stat_max_hp"};
  static inline const StatKey DmgOnDodge{"dmg_on_dodge"};
  static inline const StatKey HealOnDodge{"heal_on_dodge"};
  static inline const StatKey AlienEyes{"alien_eyes"};
  static inline const StatKey HpCap{"hp_cap"};
  static inline const StatKey Speed{"stat_speed"};
  static inline const StatKey Armor{"stat_armor"};
  static inline const StatKey Dodge{"stat_dodge"};
  static inline const StatKey DodgeCap{"dodge_cap"};
  static inline const StatKey HpRegeneration{"stat_hp_regeneration"};
  static inline const StatKey Torture{"torture"};
  static inline const StatKey DoubleHpRegen{"double_hp_regen"};
  static inline const StatKey DoubleHpRegenBelowHalf{"double_hp_regen_below_half_health"};
  static inline const StatKey LoseHpPerSecond{"lose_hp_per_second"};
  static inline const StatKey ExplodeOnHit{"explode_on_hit"};
  static inline const StatKey TempWhileMoving{"temp_stats_while_moving"};
  static inline const StatKey TempWhileNotMoving{"temp_stats_while_not_moving"};
  static inline const StatKey PercentMaterials{"percent_materials"};
  static inline const StatKey StatMaterials{"stat_materials"};
  static inline const StatKey DmgWhenHeal{"dmg_when_heal"};
  static inline const StatKey PickupRange{"pickup_range"};
};

namespace {

// The character figure every player body shows (one body display per character).
constexpr std::string_view kCharacterFigure = "Character_001";
constexpr int kCharacterFigureScale = 25;
// The scaling stats an item's explosion may name, kept room for in its stats record.
constexpr size_t kExplosionScalingRoom = 4;

// Gives 0 both without a record and for an absent key, so callers can compare with 1 or more
// without a check of their own.
int StoredInt(const PlayerRunData* data, StatKey key) {
  if (!data) return 0;
  const int* v = data->Stats.FindInt(key);
  return v ? *v : 0;
}

// Null without run data or when no such list is stored; a list that is found may still be empty,
// which is why callers test both.
template <typename T>
const EffectList<T>* ListOf(const PlayerRunData* data, StatKey key) {
  return data ? data->Stats.FindObject<EffectList<T>>(key) : nullptr;
}

bool IsConsumable(const PickupLoot& loot) {
  return loot.PickupType == PickupType::Food || loot.PickupType == PickupType::Box ||
         loot.PickupType == PickupType::LegendaryBox;
}

// The collider may sit on a child of the loot object, so the search goes up through the parents.
PickupLoot* LootOf(engine::TriggerArea2D* area) {
  return area ? area->gameObject().GetComponentInParent<PickupLoot>() : nullptr;
}

}  // namespace

// The loot area gets a layer of its own, apart from the one shared by the root and the hurt box.
// No pickup area is made here, so ItemPickupArea stays as the template set it and Start skips it
// when it is null.
PlayerController::BodyParts PlayerController::BuildBodyParts(engine::GameObject& o) {
  constexpr float kHurtRadius = 25.f;
  const int layer = RunLayers::IndexOf("Player");
  o.SetLayer(layer);
  o.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
  engine::GameObject& hurt = engine::GameObject::Create("HurtBox", &o.transform());
  hurt.SetLayer(layer);
  hurt.AddComponent<engine::TriggerArea2D>().SetCircle(kHurtRadius);
  hurt.AddComponent<HurtBox>();
  BodyParts parts;
  parts.appearance = &engine::GameObject::Create("Appearance", &o.transform());
  parts.weapons = &engine::GameObject::Create("Weapons", &o.transform()).transform();
  engine::GameObject& loot = engine::GameObject::Create("AttractArea", &o.transform());
  loot.SetLayer(RunLayers::IndexOf("Player_Reach"));
  loot.AddComponent<engine::TriggerArea2D>().SetCircle(kBasePickRadius);
  parts.lootArea = &loot.AddComponent<OnTriggerEvent>();
  return parts;
}

// AppearanceRoot and BoneContainer end up on the same object, so a figure built under the
// container is mirrored together with the appearance sprites.
void PlayerController::BodyParts::Bind(PlayerController& player) const {
  player.AppearanceRoot = &appearance->transform();
  player.BoneContainer = appearance;
  player.WeaponContainer = weapons;
  player.ItemAttractArea = lootArea;
}

// Both templates are built at the first call and live until the program ends, so the returned
// reference stays valid for every caller.
const engine::Prefab& PlayerController::DefaultWeaponTemplate(bool ranged) {
  static const engine::Prefab melee("MeleeWeapon", [](engine::GameObject& o) { MeleeWeapon::BuildTemplate(o); });
  static const engine::Prefab range("RangedWeapon", [](engine::GameObject& o) { RangeWeapon::BuildTemplate(o); });
  return ranged ? range : melee;
}

// One set of links shared by all players, made at first use.
PlayerController::Links& PlayerController::links() {
  static Links l;
  return l;
}

PlayerRunData* PlayerController::RunData() const { return Info ? Info->RunData.get() : nullptr; }

// The clock is zeroed at the step from inside to outside. Reporting "outside" again leaves it
// running; otherwise a report every frame would keep it from ever reaching a second.
void PlayerController::SetInMoveArea(bool inside) {
  if (!inside && inMoveArea_) OutOfAreaTime = 0.f;
  inMoveArea_ = inside;
}

// --- start-up ---

void PlayerController::StartUp() {
  PlayerBody::StartUp();
  if (!AppearanceRoot) AppearanceRoot = &transform();
  // Has to follow the fallback for AppearanceRoot above: without a root this would set the facing
  // flag and mirror nothing.
  SwitchForward(true);
  if (Movement) {
    if (auto* behaviour = dynamic_cast<Behavior*>(Movement)) behaviour->Init(this);
  }
  // A template may bring its own smoke; the emitter made here sits 35 units below the body's
  // origin.
  if (!RunSmoke) {
    engine::GameObject& smoke = engine::GameObject::Create("RunSmoke", &transform());
    smoke.transform().SetLocalPosition({0.f, -35.f});
    RunSmoke = &smoke.AddComponent<engine::ParticleSystem>();
  }
  RunSmoke->MakePool();  // it plays at the first step the body takes
}

// The base class builds the figure when a build hook is installed or the unit names its own data.
// The shared character figure and the frame event binding belong to the remaining case, and
// OnDestroy tests the same condition before it unbinds.
void PlayerController::SetupArmature() {
  if (Unit::hooks().buildArmature || !DataName.empty()) {
    Unit::SetupArmature();
    return;
  }
  // The most specific parent wins: the bone container, then the appearance root, then the player's
  // own object.
  engine::GameObject* parent = BoneContainer ? BoneContainer.get() : AppearanceRoot ? &AppearanceRoot->gameObject()
                                                                                     : &gameObject();
  Armature = ArmatureBuilder::BuildArmature(kCharacterFigure, *parent, kCharacterFigureScale, false, true, "Player", 0);
  if (Armature) {
    // The delegate holds a bare pointer to this player, so it must be taken off again in OnDestroy
    // while the figure still exists.
    Armature->events(engine::FigureEventType::FrameEvent)
        .Add(engine::Delegate<const engine::FigureEvent&>::Bind<&PlayerController::OnArmatureEvent>(this));
  }
}

void PlayerController::OnArmatureEvent(const engine::FigureEvent& event) { AnimationListener("frameEvent", event); }

void PlayerController::Start() {
  PlayerBody::Start();
  RegenAmount = 1;
  if (Armature) {
    const PlayerRunData* data = RunData();
    // The character chosen in the run data goes before the one in the player's info.
    const CharacterCard* character = data && data->Character ? data->Character : Info ? Info->Character : nullptr;
    // The card's ID serves directly as the display index, so the displays in the Body slot must be
    // ordered by character ID.
    if (engine::FigureSlot* body = Armature->GetSlot("Body"); body && character) body->SetDisplayIndex(character->ID);
  }
  // The listeners capture a checked reference instead of the bare pointer, so a trigger event that
  // arrives after the player is gone does nothing.
  const engine::Ref<PlayerController> self(this);
  if (ItemAttractArea) {
    ItemAttractArea->AddTriggerEnterListener(this, [self](engine::TriggerArea2D* other) {
      if (self) self->OnLootTouched(other);
    });
    ItemAttractArea->AddTriggerExitListener([self](engine::TriggerArea2D* other) {
      if (self) self->OnAttractAreaExit(other);
    });
  }
  if (ItemPickupArea) {
    ItemPickupArea->AddTriggerEnterListener(this, [self](engine::TriggerArea2D* other) {
      if (self) self->OnPickupAreaEnter(other);
    });
  }
}

void PlayerController::OnDestroy() {
  // The timer callbacks capture this player, so they are cancelled before the body goes away.
  RegenTimer.Cancel();
  LoseHpTimer.Cancel();
  HitProtectionTimer.Cancel();
  if (Armature && DataName.empty() && !Unit::hooks().buildArmature) {
    Armature->events(engine::FigureEventType::FrameEvent)
        .Remove(engine::Delegate<const engine::FigureEvent&>::Bind<&PlayerController::OnArmatureEvent>(this));
  }
  PlayerBody::OnDestroy();
}

// --- wave ---

void PlayerController::ComputeRegen() {
  const PlayerRunData* data = RunData();
  if (!data) return;
  RegenInterval = PlayerRunData::GetRegenInterval(TruncToInt(data->GetStat(Keys::HpRegeneration)));
  // Torture of 2 or more replaces the interval worked out from regeneration with one second;
  // torture of 1 keeps that interval.
  if (data->GetInt(Keys::Torture) >= 2) RegenInterval = 1.f;
  if (data->GetInt(Keys::DoubleHpRegen) >= 1) RegenAmount = 2;
}

// Sets the body up for a wave: it clears the movement clocks and the protection flag, shows the
// life bar and starts the steady health loss when the stats ask for one.
void PlayerController::Init() {
  PlayerBody::Init();
  StillTime = MovingTime = 0.f;
  MovingStatsApplied = StillStatsApplied = false;
  IsHitProtected = false;
  if (LifeBar) LifeBar->SetShowState(true);
  ComputeRegen();
  // Prepared ahead so that InitExplodeOnHit can move this record into place during the fight
  // instead of allocating. Once ExplodeOnHitStats exists it is reused, and no spare is needed.
  if (!ExplodeOnHitStats && !ExplodeOnHitRoom) {
    ExplodeOnHitRoom = std::make_unique<WeaponStats>();
    ExplodeOnHitRoom->ScalingStats.reserve(kExplosionScalingRoom);
  }
  const PlayerRunData* data = RunData();
  const int lose = data ? data->GetInt(Keys::LoseHpPerSecond) : 0;
  // Cancelled even when the new loss is 0, so a drain from an earlier wave neither goes on nor
  // runs beside the new one.
  LoseHpTimer.Cancel();
  if (lose >= 1) {
    // The loss is captured by value, so a change of the stat during the wave counts from the next
    // Init. The hit can be neither dodged nor lowered by armour, and as an undodgeable hit it
    // starts no protection time.
    LoseHpTimer = engine::Timers::Register(
        1.f,
        [this, lose] { TakeDamage(lose, nullptr, false, false, nullptr, 1.f, true); },
        nullptr, true, false, this);
  }
}

void PlayerController::UpdatePlayerStats() {
  PlayerRunData* data = RunData();
  if (!data) return;
  const int before = MaxStats.health;
  const float cap = static_cast<float>(data->GetInt(Keys::HpCap));
  // The upper bound is raised to at least 1 because clamp needs its bounds in order. A stat of 35
  // under a cap of 20 gives 20; a cap of 0 gives 1, so the maximum health does not fall below 1.
  MaxStats.health = TruncToInt(std::clamp(data->GetStat(Keys::MaxHp), 1.f, std::max(1.f, cap)));
  const UnitStats* base = Stats;
  // Without stats of its own the body takes the base speed from the game-wide player stats, and 0
  // when neither is there.
  if (!base && GameData::Instance()) base = &GameData::Instance()->PlayerStats;
  const float baseSpeed = base ? static_cast<float>(base->Speed) : 0.f;
  // The stat is a percentage on top of the base speed: 50 with a base of 300 gives 450.
  MaxStats.speed = TruncToInt((data->GetStat(Keys::Speed) * 0.01f + 1.f) * baseSpeed);
  MaxStats.armor = TruncToInt(data->GetStat(Keys::Armor));
  // Dodge is kept as a fraction: a stat of 80 under a cap of 60 becomes 0.6.
  MaxStats.dodge = std::min(static_cast<float>(data->GetInt(Keys::DodgeCap)) * 0.01f, data->GetStat(Keys::Dodge) * 0.01f);
  MaxHp = MaxStats.health;
  if (const auto* list = ListOf<ItemExplodingEffect>(data, Keys::ExplodeOnHit); list && !list->empty()) InitExplodeOnHit();
  CurrentStats.CopyFrom(MaxStats, true);
  if (MaxStats.health != before) UpdateLifeBar(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
  // A raised maximum can leave the current health below it, so regeneration may have work again
  // even though nobody was hurt.
  StartRegenTimer();
}

// Copies the stats a second time with the other flag, which is what fills the health up. A
// regeneration timer started by the first step ends itself at its first tick, when it finds
// nothing missing.
void PlayerController::ResumedGameSetStats() {
  UpdatePlayerStats();
  CurrentStats.CopyFrom(MaxStats, false);
  CurHp = CurrentStats.health;
}

// Takes the first entry of the list as the explosion. The record keeps its address once made,
// since later calls compute into it again.
void PlayerController::InitExplodeOnHit() {
  PlayerRunData* data = RunData();
  const auto* list = ListOf<ItemExplodingEffect>(data, Keys::ExplodeOnHit);
  if (!list || list->empty() || !list->front().effect) return;
  // Computed again into the same record at every reload of the stats, which may come in the fight.
  if (!ExplodeOnHitStats) ExplodeOnHitStats = ExplodeOnHitRoom ? std::move(ExplodeOnHitRoom) : std::make_unique<WeaponStats>();
  WeaponStatsCalculator::CalculateItemExplosionInto(*ExplodeOnHitStats, data, list->front()->WeaponStats);
}

// --- regeneration ---

void PlayerController::StartRegenTimer() {
  // Comes before the early returns so that a timer already running picks up a new RegenAmount at
  // its next tick. A new interval takes effect when the next timer is registered.
  ComputeRegen();
  const PlayerRunData* data = RunData();
  if (!data) return;
  // Torture heals by itself, so it is enough even when the regeneration stat is zero or negative.
  if (data->GetInt(Keys::Torture) <= 0 && data->GetStat(Keys::HpRegeneration) <= 0.f) return;
  // A running timer is left alone: this is called after every damaging hit, and starting over each
  // time would keep pushing the next tick away.
  if (RegenTimer && !RegenTimer.IsCancelled() && !RegenTimer.IsDone()) return;
  if (CurrentStats.health >= MaxStats.health || m_CleaningUp) return;
  RegenTimer = engine::Timers::Register(RegenInterval, [this] { RegenTick(); }, nullptr, true, false, this);
}

void PlayerController::RegenTick() {
  const PlayerRunData* data = RunData();
  int amount = RegenAmount;
  // The half is a whole-number division: with a maximum of 15 it is 7, so the doubling starts at 6
  // health. It multiplies with the other doubling, turning an amount of 2 into 4.
  if (StoredInt(data, Keys::DoubleHpRegenBelowHalf) >= 1 && CurrentStats.health < MaxStats.health / 2) amount *= 2;
  const int t = data ? data->GetInt(Keys::Torture) : 0;
  // Torture's value replaces the normal amount instead of adding to it. The result is cut to what
  // is missing: at 18 of 20 health an amount of 4 heals 2.
  const int heal = std::max(0, std::min(t >= 1 ? t : amount, MaxStats.health - CurrentStats.health));
  // Torture's own healing has to pass the torture check in AddHealth, hence the flag.
  OnHealingEffect(heal, t >= 1);
  // At full health the timer stops; the next hurt brings it back through StartRegenTimer.
  if (CurrentStats.health >= MaxStats.health) RegenTimer.Cancel();
}

// Sets no upper limit itself, so the amount must already be cut to the missing health, as
// OnHealingEffect does. CurHp repeats the health in CurrentStats and has to change with it.
int PlayerController::AddHealth(int amount, bool ignoreTorture) {
  if (IsDead) return 0;
  if (!ignoreTorture && StoredInt(RunData(), Keys::Torture) >= 1) return 0;
  CurrentStats.health += amount;
  CurHp = CurrentStats.health;
  return amount;
}

void PlayerController::OnHealingEffect(int amount, bool ignoreTorture) {
  amount = std::min(amount, MaxStats.health - CurrentStats.health);
  // When nothing was added, at full health, dead or under torture, there is no sound, no text and
  // no damage from "dmg_when_heal".
  if (AddHealth(amount, ignoreTorture) <= 0) return;
  // Faster regeneration plays more quietly because it sounds more often: an interval of 0.5 s
  // lowers the volume by 0.2, 2 s by 0.1, and 5 s leaves it unchanged.
  PlayRandom(HpRegenSounds, RegenInterval < 1.f ? -0.2f : RegenInterval < 2.5f ? -0.1f : 0.f);
  UpdateLifeBar(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
  if (amount != 0 && links().showHealthText) links().showHealthText(amount, transform().position());
  HandleStatDamages(Keys::DmgWhenHeal);
}

void PlayerController::PlayRandom(const std::vector<Clip>& clips, float volumeOffset) {
  if (clips.empty()) return;
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  const Clip& clip = clips[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(clips.size())))];
  audio->Play2D(clip, volumeOffset, 0.1f, false);
}

void PlayerController::PlayStepSound() { PlayRandom(StepSounds, -0.6f); }

// --- chance damages ---

void PlayerController::HandleStatDamages(StatKey listKey) {
  PlayerRunData* data = RunData();
  const auto* list = ListOf<ChanceStatDamageEffect>(data, listKey);
  if (!list || list->empty()) return;
  ::EntitySpawnerManager* spawner = ArenaHost::Current().Spawner();
  // Checked before the rolls, as there would be nobody to take the damage.
  if (!spawner || spawner->Enemies().empty()) return;
  int total = 0;
  for (const EffectRef<ChanceStatDamageEffect>& e : *list) {
    // Each entry rolls for itself; a chance of 25 passes when the roll is below 0.25.
    if (!e.effect || Roll() >= static_cast<float>(e->Chance) * 0.01f) continue;
    // The value is a percentage of the named stat: 25 with a stat of 80 gives 20. At least 1 goes
    // into the percent damage step, even when the stat is zero or negative.
    total += data->ApplyPercentDamage(std::max(1.f, static_cast<float>(e->value) * 0.01f * data->GetStat(e->Key)));
  }
  Unit* enemy = spawner->GetRandEnemy(static_cast<const Unit*>(nullptr));
  if (total > 0 && enemy) enemy->TakeDamage(total, nullptr, true, true, nullptr, 1.f, false);
}

// --- per frame ---

void PlayerController::OnUpdate() {
  const float dt = engine::Time::deltaTime();
  TickHitFlash(dt);
  if (inMoveArea_) return;
  OutOfAreaTime += dt;
  // The clock restarts from zero instead of keeping the surplus, so a long frame hurts once. The
  // damage grows with the wave: at wave index 4 it is 5 a second.
  if (OutOfAreaTime >= 1.f) {
    OutOfAreaTime = 0.f;
    TakeDamage(PlayerRunData::WaveIndex + 1, nullptr, false, false, nullptr, 1.f, true);
  }
}

void PlayerController::ChangeTempStats(StatKey listKey, bool add) {
  PlayerRunData* data = RunData();
  const auto* list = ListOf<StatEffect>(data, listKey);
  if (!list) return;
  for (const EffectRef<StatEffect>& e : *list) {
    // The materials entries of the same list are no stat bonus; HandleGoldStat pays them out once
    // a second.
    if (!e.effect || e->Key == Keys::PercentMaterials) continue;
    if (add) data->Bonus.Add(e->Key, e->value);
    else data->Bonus.Subtract(e->Key, e->value);
  }
}

// Acts on a change alone, so it can be called every frame without adding a bonus twice.
void PlayerController::SwitchTempStats(StatKey listKey, bool& applied, bool wanted) {
  if (applied == wanted) return;
  if (wanted) {
    const auto* list = ListOf<StatEffect>(RunData(), listKey);
    // The flag stays false while the list is empty, so an item gained later in the wave is noticed
    // at the next call.
    if (!list || list->empty()) return;
  }
  applied = wanted;
  ChangeTempStats(listKey, wanted);
  ClampWeaponCooldowns();
}

void PlayerController::ApplyMovingTempStats(Vec2 v) {
  // One non-zero component is enough to count as moving. ApplyStillTempStats tests the exact
  // opposite, so both should be given the same vector to keep the two lists from being in force
  // together.
  SwitchTempStats(Keys::TempWhileMoving, MovingStatsApplied, v.x != 0.f || v.y != 0.f);
}

void PlayerController::ApplyStillTempStats(Vec2 v) {
  SwitchTempStats(Keys::TempWhileNotMoving, StillStatsApplied, v.x == 0.f && v.y == 0.f);
}

void PlayerController::ClampWeaponCooldowns() {
  for (WeaponBase* weapon : CurrentWeapons) {
    if (!weapon || !weapon->CardAsset()) continue;
    // The remaining time is cut to the card's cooldown and then becomes the full length too: 40
    // left with a card value of 25 makes both 25, and 10 left makes both 10.
    const float t = std::min(weapon->CurrentCooldown, static_cast<float>(weapon->CardAsset()->coolDown));
    weapon->CurrentCooldown = weapon->MaxCooldown = t;
  }
}

// Adds up the time it is handed and pays out at most once a call; what goes beyond the second is
// dropped.
void PlayerController::OnMovingTimerTimeout(float dt) {
  MovingTime += dt;
  if (MovingTime < 1.f) return;
  MovingTime = 0.f;
  HandleGoldStat(Keys::TempWhileMoving);
}

// Same clock as for moving, but with its own counter, so time spent still does not bring the
// moving payout closer.
void PlayerController::OnNotMovingTimerTimeout(float dt) {
  StillTime += dt;
  if (StillTime < 1.f) return;
  StillTime = 0.f;
  HandleGoldStat(Keys::TempWhileNotMoving);
}

void PlayerController::HandleGoldStat(StatKey listKey) {
  PlayerRunData* data = RunData();
  const auto* list = ListOf<StatEffect>(data, listKey);
  if (!list) return;
  for (const EffectRef<StatEffect>& e : *list) {
    if (!e.effect || e->Key != Keys::PercentMaterials) continue;
    // The entry is a percentage of the materials held, and its sign tells gain from loss: -50 with
    // 30 materials is a loss of 15. A gain of 1 percent on 40 would be 0.4 and is raised to 1.
    const float a = static_cast<float>(e->value) * 0.01f * static_cast<float>(data->Materials);
    float b = std::max(1.f, std::abs(a));
    // The limit is applied after the minimum of 1, so an entry's maximum below 1 has the last
    // word.
    if (const auto* capped = dynamic_cast<const StatWithMaxEffect*>(e.effect)) {
      b = std::min(b, static_cast<float>(capped->MaxValue));
    }
    const int n = TruncToInt(b);
    if (a < 0.f) {
      data->SpendMaterials(n);
    } else {
      data->AddMaterials(n);
      // The popup is for the local player's gains; losses and other players change the count
      // without it.
      if (data->IsLocal()) RunEvents::RaiseStatPopup(*data, Keys::StatMaterials, n);
    }
  }
}

// --- loot ---

void PlayerController::SetPickRange() {
  if (!ItemAttractArea || !ItemAttractArea->Collider2D()) return;
  const PlayerRunData* data = RunData();
  const float range = data ? data->GetStat(Keys::PickupRange) : 0.f;
  // The stat is a percentage on the base radius of 150: 50 gives 225, while -100 would give 0 and
  // is held at 30.
  ItemAttractArea->Collider2D()->SetCircle(std::max(kMinPickRadius, (range * 0.01f + 1.f) * kBasePickRadius));
}

void PlayerController::OnAttractAreaExit(engine::TriggerArea2D* other) {
  PickupLoot* loot = LootOf(other);
  // Other kinds of loot stay on the pending list when they leave the area.
  if (!loot || !IsConsumable(*loot)) return;
  std::erase_if(PendingConsumables, [loot](const engine::Ref<PickupLoot>& p) { return p.get() == loot; });
}

void PlayerController::OnPickupAreaEnter(engine::TriggerArea2D* other) {
  PickupLoot* loot = LootOf(other);
  if (!loot) return;
  // Taken before the pickup, because the loot may be gone afterwards. The clean-up below then
  // drops this entry as well as those whose loot no longer exists.
  const engine::Ref<PickupLoot> held(loot);
  loot->Pickup();
  std::erase_if(PendingConsumables, [&held](const engine::Ref<PickupLoot>& p) { return !p || p == held; });
}

// --- hurts ---

int PlayerController::ReduceByArmor(int damage, bool armourApplies, bool) {
  if (!armourApplies) return damage;
  const float f = PlayerRunData::GetArmorFactor(CurrentStats.armor);
  // The minimum comes before the rounding: with a factor of 0.5, damage 1 becomes 0.5 and counts
  // as 1, and damage 5 becomes 2.5 and rounds to 2.
  return GameUtils::ConvertToInt(std::max(1.f, f * static_cast<float>(damage)));
}

// A maximum health below 1 counts as 1, which avoids a division by zero, and a scale below 1
// counts as 1, so protection cannot grow beyond the normal bounds.
float PlayerController::ProtectionSeconds(int damage, int maximumHealth, float scale) {
  const float s = std::max(1.f, scale);
  const float maximum = static_cast<float>(std::max(1, maximumHealth));
  // With 20 maximum health and scale 1, damage 1 gives 0.134 and is raised to 0.2 s, damage 2
  // gives 0.268 s, and damage 3 gives 0.402 and is cut to 0.4 s. Scale 2 halves the result and
  // both bounds.
  return std::clamp(static_cast<float>(damage) / maximum * (0.4f / s) * 6.7f, 0.2f / s, 0.4f / s);
}

float PlayerController::HitProtectionTime(int damage) const { return ProtectionSeconds(damage, MaxStats.health, 1.f); }

// In the returned numbers the second is read as the damage taken, and a third above 0 as a dodge.
std::array<int, 3> PlayerController::TakePlayerHit(int damage, HitBox* hit, bool dodgeable, bool armourApplies,
                                                   const engine::AudioClip* clip, float effectChance,
                                                   bool bypassProtection) {
  // Stands before the protection check, so healing hits still work on a protected player; torture
  // blocks them all the same.
  if (hit && hit->is_healing) {
    OnHealingEffect(damage, false);
    return {0, 0, 0};
  }
  if (IsHitProtected && !bypassProtection) return {0, 0, 0};
  // The base class's hit handling may destroy the hit box, so the attacker is looked up through
  // this reference afterwards; without it the dodge has nobody to strike back at.
  const engine::Ref<HitBox> hitRef(hit);
  const std::array<int, 3> r = PlayerBody::TakeDamage(damage, hit, dodgeable, armourApplies, clip, effectChance, false);
  if (r[2] > 0) ReactToDodge(hitRef ? hitRef->From.get() : nullptr);
  if (r[1] > 0) {
    std::erase_if(PendingConsumables, [](const engine::Ref<PickupLoot>& p) { return !p || p->IsPicked(); });
    // Walks from the end by index, so an entry removed from the list during the call does not
    // shift those still to be visited.
    for (size_t i = PendingConsumables.size(); i-- > 0;)
      if (PickupLoot* loot = PendingConsumables[i].get()) loot->SetConsumablesAttractedBy(&transform());
  }
  // A dodged hit protects as well: its damage of 0 gives the shortest time, 0.2 s. Undodgeable
  // damage leaves the hurt box on, so a steady drain does not shield the player from enemies.
  if (dodgeable) {
    DisableHurtBox();
    StartHitProtection(HitProtectionTime(r[1]));
  }
  // Everything below is for a hit that really cost health.
  if (r[1] <= 0) return r;

  PlayerRunData* data = RunData();
  if (const auto* list = ListOf<ItemExplodingEffect>(data, Keys::ExplodeOnHit); list && !list->empty() && list->front().effect) {
    // Covers an exploding item that joined the list after the stats were last updated.
    if (!ExplodeOnHitStats) InitExplodeOnHit();
    if (const WeaponStats* s = ExplodeOnHitStats.get()) {
      WeaponStatsCalculator::SpawnExplosion(this, *list->front(), transform().position(), s->damage, s->accuracy,
                                            s->critChance, s->critDamage, s->BurningData, false, {}, nullptr);
    }
  }
  ApplyTempStatsOnHit();
  StartRegenTimer();
  return r;
}

void PlayerController::ReactToDodge(Unit* attacker) {
  PlayerRunData* data = RunData();
  if (!data) return;
  const auto* strike = ListOf<ChanceStatDamageEffect>(data, Keys::DmgOnDodge);
  // The attacker is null when the damage had no hit box or its source is gone; the healing part
  // below still runs.
  if (strike && !strike->empty() && attacker && !attacker->IsDead) {
    int total = 0;
    for (const EffectRef<ChanceStatDamageEffect>& e : *strike) {
      if (!e.effect || Roll() >= static_cast<float>(e->Chance) * 0.01f) continue;
      total += data->ApplyPercentDamage(std::max(1.f, static_cast<float>(e->value) * 0.01f * data->GetStat(e->Key)));
    }
    // Nothing rolled deals nothing: a strike of 0 would still come through armour as 1.
    if (total > 0) attacker->TakeDamage(total, nullptr, true, true, nullptr, 1.f, false);
  }
  // The rolled values are added up and healed in one go, giving one sound and one text. When
  // nothing rolled, the sum of 0 ends inside OnHealingEffect.
  if (const auto* heal = ListOf<ChanceStatDamageEffect>(data, Keys::HealOnDodge); heal && !heal->empty()) {
    int sum = 0;
    for (const EffectRef<ChanceStatDamageEffect>& e : *heal)
      if (e.effect && Roll() < static_cast<float>(e->Chance) * 0.01f) sum += e->value;
    OnHealingEffect(sum, false);
  }
}

// --- alien eyes ---

void PlayerController::FireAlienEyes() {
  PlayerRunData* data = RunData();
  const auto* list = ListOf<ProjectileEffect>(data, Keys::AlienEyes);
  if (!list || list->empty() || !list->front().effect) return;
  // The whole volley uses the weapon stats of the first entry; the others add their number of
  // shots and their own targeting flag.
  const auto asset = WeaponStats::FromJson(list->front()->WeaponStats, WeaponStats::Kind::Ranged);
  const std::shared_ptr<const RangedWeaponStats> stats = WeaponStatsCalculator::CalculateRangedStats(
      data, static_cast<const RangedWeaponStats*>(asset.get()), -1, nullptr, nullptr, false, nullptr);
  PlayRandom(AlienSounds, 0.f);
  int n = 0;
  for (const EffectRef<ProjectileEffect>& e : *list)
    if (e.effect) n += std::max(0, e->value);
  // Without shots there is no angle to work out, and the division below would be by zero.
  if (n == 0) return;
  ::EntitySpawnerManager* spawner = ArenaHost::Current().Spawner();
  const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(n);
  // Runs on across the entries so that no direction is used twice: entries of 3 and 5 shots fill
  // steps 0 to 7, each 45 degrees apart. Negative values count for nothing in the sum and in the
  // loop alike.
  int i = 0;
  for (const EffectRef<ProjectileEffect>& e : *list) {
    if (!e.effect) continue;
    for (int k = 0; k < e->value; ++k, ++i)
      WeaponStatsCalculator::SpawnProjectileFromUnit(this, *this, stats, e->AutoTargetEnemy, spawner, step * static_cast<float>(i));
  }
}

// --- hit protection ---

void PlayerController::StartHitProtection(float seconds) {
  // Without this the timer of an earlier hit could end the new protection too soon.
  HitProtectionTimer.Cancel();
  IsHitProtected = true;
  HitProtectionTimer = engine::Timers::Register(seconds, [this] { EndHitProtection(); }, nullptr, false, false, this);
}

void PlayerController::EndHitProtection() {
  // CleanUp leaves this timer running, so during the tear-down the check keeps the hurt box from
  // being switched on again.
  if (m_CleaningUp) return;
  EnableHurtBox();
  IsHitProtected = false;
}

void PlayerController::DisableHurtBox() {
  if (UnitHurtBox) UnitHurtBox->DisableCollider();
}

void PlayerController::EnableHurtBox() {
  if (UnitHurtBox) UnitHurtBox->EnableCollider();
}

// --- appearance ---

void PlayerController::ClearAppeareance() {
  // The sprites are emptied but the renderers stay in the map, ready for the next
  // UpdatePlayerSkin.
  for (auto& [position, renderer] : AppearanceRenderers)
    if (renderer) renderer->SetSprite(nullptr);
}

void PlayerController::UpdatePlayerSkin(const AppearanceData& data) {
  // A reference into the map, so the renderer made below is stored under its position at once; a
  // later piece for the same position replaces the sprite.
  engine::SpriteRenderer*& renderer = AppearanceRenderers[data.Position];
  if (!renderer) {
    engine::Transform* parent = AppearanceRoot ? AppearanceRoot : &transform();
    engine::GameObject& layer = AppeareancePrefabe ? engine::Instantiate(*AppeareancePrefabe, parent)
                                                   : engine::GameObject::Create(data.Position, parent);
    renderer = layer.GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = &layer.AddComponent<engine::SpriteRenderer>();
  }
  // An empty path clears the layer instead of looking a sprite up.
  renderer->SetSprite(data.SpritePath.empty() ? nullptr : engine::SpriteLibrary::Get(data.SpritePath));
  renderer->SetSortingOrder(data.Depth);
}

void PlayerController::SwitchForward(bool right) {
  FaceRight = right;
  if (!AppearanceRoot) return;
  // Turning half a turn about the vertical axis mirrors the flat body.
  const Vec2 scale = AppearanceRoot->localScale();
  // Built from the absolute width, so facing the same way twice does not flip the body back: 1.2
  // turned left is -1.2 however often it is set.
  AppearanceRoot->SetLocalScale({right ? std::abs(scale.x) : -std::abs(scale.x), scale.y});
}

// --- animations ---

void PlayerController::AnimationListener(std::string_view eventType, const engine::FigureEvent& event) {
  // Other event types end here and do not reach the base class; frame events with another name do.
  if (eventType != "frameEvent") return;
  if (event.eventName == "PlayStepSound") PlayStepSound();
  else PlayerBody::AnimationListener(eventType, event);
}

float PlayerController::PlayCutscene(MoveState kind, int playTimes) {
  std::string_view name;
  if (kind == MoveState::CutsceneWin) name = "Win_02_Hand";
  else if (kind == MoveState::CutsceneEnd)
    name = EndAnimations[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(EndAnimations.size())))];
  else if (kind == MoveState::CutsceneStart)
    name = StartAnimations[static_cast<size_t>(
        engine::Random::Global().Range(0, static_cast<int32_t>(StartAnimations.size())))];
  // CurrentMoveState changes when the animation really exists on the figure. Otherwise the body
  // idles and the caller gets the fallback length to wait for.
  if (Armature && !name.empty() && Armature->animation().HasAnimation(name)) {
    Armature->animation().Play(name, playTimes);
    CurrentMoveState = kind;
    return Armature->animation().Duration(name);
  }
  if (Armature) Armature->animation().Play("Idle", -1);
  return kCutsceneFallbackSeconds;
}

// --- weapons ---

void PlayerController::StartWeaponsRoutine() { StartRoutine(WeaponsRoutine()); }

namespace {

// Both pointers are borrowed from the run data, so a value should not be kept beyond the step that
// built it.
struct ArmedWeapon {
  WeaponCard* card;
  BagShape* shape;  // null for a weapon gained outside the backpack
};

// Placed weapons come first. With cards A, A and B held and one shape carrying A, the result is A
// with its shape, then A and B without one.
std::vector<ArmedWeapon> ArmedWeapons(const PlayerRunData& data) {
  std::vector<ArmedWeapon> armed;
  // The weapons the run holds without a shape are what is left of its list once every placed
  // shape has taken its own weapon (a card may be held more than once).
  std::vector<WeaponCard*> loose = data.Weapons;
  for (BagShape* shape : data.BagShapes) {
    WeaponCard* card = shape ? shape->Weapon() : nullptr;
    if (!card) continue;
    armed.push_back({card, shape});
    // Removes a single match, so a second copy of the same card stays loose and is still armed.
    if (const auto it = std::find(loose.begin(), loose.end(), card); it != loose.end()) loose.erase(it);
  }
  for (WeaponCard* card : loose)
    if (card) armed.push_back({card, nullptr});
  return armed;
}

}  // namespace

// One weapon body a frame: the placed shapes' weapons in placing order, then the weapons gained
// outside the backpack (from items).
engine::Routine PlayerController::WeaponsRoutine() {
  // The list is built anew at each step because the run data may change between frames; the index
  // moves on by one each time, also past a template that failed.
  for (size_t i = 0;; ++i) {
    const PlayerRunData* data = RunData();
    if (!data || i >= ArmedWeapons(*data).size()) break;
    co_await engine::NextFrame{};
    // The pointer read before the wait may be out of date, so the record and the list are fetched
    // and checked again.
    data = RunData();
    if (!data) break;
    const std::vector<ArmedWeapon> armed = ArmedWeapons(*data);
    if (i >= armed.size()) break;
    BagShape* shape = armed[i].shape;
    WeaponCard* card = armed[i].card;
    // A template set on the player goes first; the one built in code fills in when none is set.
    const engine::Prefab* prefab = card->IsRangedWeapon() ? RangedWeapon : PlayerBody::MeleeWeapon;
    if (!prefab) prefab = &DefaultWeaponTemplate(card->IsRangedWeapon());
    engine::GameObject& object = engine::Instantiate(*prefab, WeaponContainer ? WeaponContainer : &transform());
    WeaponBase* weapon = object.GetComponent<WeaponBase>();
    if (!weapon) {
      engine::log::Error("player weapon template {} has no weapon", object.name());
      engine::Destroy(&object);
      continue;
    }
    // Set before WeaponEnable, so the shape is already in place when the weapon starts up.
    weapon->DragItem = shape;
    weapon->WeaponEnable(this, card);
    CurrentWeapons.push_back(weapon);
  }
  // Done once after the loop, when the number of weapons is final.
  WeaponStatsCalculator::ArrangeWeapons(CurrentWeapons);
  if (MenuGame* hud = MenuGame::Instance(); hud && IsLocalPlayerController()) hud->InitWeapon(CurrentWeapons);
}

void PlayerController::RemoveWeaponsRoutine() { StartRoutine(RemoveWeaponsOneByOne()); }

engine::Routine PlayerController::RemoveWeaponsOneByOne() {
  while (!CurrentWeapons.empty()) {
    co_await engine::NextFrame{};
    // The list may have been emptied by something else during the wait.
    if (CurrentWeapons.empty()) break;
    WeaponBase* weapon = CurrentWeapons.back();
    // Taken off the list before it is destroyed, so CurrentWeapons does not hold on to a weapon
    // that is going away.
    CurrentWeapons.pop_back();
    if (weapon) engine::Destroy(&weapon->gameObject());
  }
}

// --- end of wave ---

void PlayerController::CleanUp() {
  if (LifeBar) LifeBar->SetShowState(false);
  // Raised before the timers are cancelled: from here on StartRegenTimer registers no new timer
  // and EndHitProtection leaves the hurt box alone.
  m_CleaningUp = true;
  RegenTimer.Cancel();
  LoseHpTimer.Cancel();
  if (RunSmoke) RunSmoke->Stop();
  CanMove = false;
  // A last zero movement lets an overriding Move bring its velocity to rest.
  Move({});
  MoveLocked = false;
  CurrentMovement = {};
  // Also ends a weapon routine that is still partway through its list.
  StopAllRoutines();
  SetHintRange(0.f);
  // A dead player keeps the failed pose instead of joining the win animation.
  if (IsDead) {
    if (Armature) Armature->animation().Play("Failed_Hand", -1);
  } else {
    PlayCutscene(MoveState::CutsceneWin, 0);
  }
}

void PlayerController::UpdateLifeBar(float current, float maximum) {
  if (LifeBar) LifeBar->UpdateValue(current, maximum);
}
