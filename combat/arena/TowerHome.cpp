/*
 * Runs the home base through a tower-defence run: it fills the hit points, builds the weapons over
 * several frames, then drives them and its own regeneration from the update calls. Damage enters
 * through ReduceHp, where reaching zero sets falling_ and leads either to the revive offer, with
 * the run paused, or to LoseRoutine, which reports the fall to ArenaHost. falling_ stays set until
 * a revive or a Reload, which is what keeps one fall from being handled twice.
 */
#include "combat/arena/TowerHome.h"

#include <algorithm>
#include <string>

#include "combat/arena/MeleeWeapon.h"
#include "combat/arena/MonsterController.h"
#include "combat/arena/RangeWeapon.h"
#include "combat/arena/TowerLevels.h"
#include "combat/arena/WeaponBase.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "ads/AdShowService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerArea2D.h"
#include "framework/UIProgressBar.h"
#include "combat/arena/ArenaHost.h"
#include "combat/units/PlayerEntry.h"

namespace {
constexpr int kExplosionTower = 20026;
const StatKey kExplosionSize{"explosion_size"};
constexpr int kRewardedAd = 3;

PlayerBody* LocalController() { return PlayerBody::Local(); }

const engine::Prefab& BuiltInRanged() {
  static const engine::Prefab prefab("RangedWeapon", [](engine::GameObject& o) { RangeWeapon::BuildTemplate(o); });
  return prefab;
}
const engine::Prefab& BuiltInMelee() {
  static const engine::Prefab prefab("MeleeWeapon", [](engine::GameObject& o) { MeleeWeapon::BuildTemplate(o); });
  return prefab;
}
}  // namespace

TowerHome::Hooks& TowerHome::hooks() {
  static Hooks h;
  return h;
}

TowerHome* TowerHome::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<TowerHome>();
  return instance_.get();
}

void TowerHome::Awake() {
  BehaviourBase::Awake();
  if (!StopArea) StopArea = GetComponent<engine::TriggerArea2D>();
  if (StopArea) {
    using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;
    StopArea->onTriggerEnter += AreaDelegate::Bind<&TowerHome::OnAreaEntered>(this);
    StopArea->onTriggerExit += AreaDelegate::Bind<&TowerHome::OnAreaExited>(this);
  }
}

void TowerHome::Start() { Reload(); }

float TowerHome::GetHomeMaxHp() { return static_cast<float>(TowerLevels::Home(HomeProperty::HP).HP); }
float TowerHome::GetHomeRegen() { return TowerLevels::Home(HomeProperty::AddHP).AddHP; }

void TowerHome::Reload() {
  MaxHP = HP = GetHomeMaxHp();
  falling_ = false;
  if (LifeBar) {
    LifeBar->Init();
    LifeBar->SetShowState(true);
    LifeBar->UpdateValue(HP, MaxHP);
  }
  StartRoutine(BuildWeapons());
}

// Mounts are matched by object name, so card 20026 goes to the mount named 20026; a card with no
// mount gets a null parent.
engine::Transform* TowerHome::MountOf(int cardNumber) const {
  const std::string name = std::to_string(cardNumber);
  for (engine::Transform* mount : WeaponContainer)
    if (mount && mount->gameObject().name() == name) return mount;
  return nullptr;
}

engine::Routine TowerHome::BuildWeapons() {
  const PlayerRunData* mine = PlayerRunData::Mine();
  // Copied because the loop suspends before every card, and the run's own list could change in
  // between.
  const std::vector<WeaponCard*> cards = mine ? mine->Weapons : std::vector<WeaponCard*>{};
  for (WeaponCard* card : cards) {
    co_await engine::NextFrame{};
    if (!card) continue;
    const engine::Prefab& prefab = card->AttackType == AttackType::SHOOT ? (RangedWeapon ? *RangedWeapon : BuiltInRanged())
                                                                         : (MeleeWeapon ? *MeleeWeapon : BuiltInMelee());
    engine::GameObject& object = engine::Instantiate(prefab, MountOf(card->CardNumber));
    WeaponBase* weapon = object.GetComponent<WeaponBase>();
    if (!weapon) {
      engine::log::Error("tower weapon template '{}' has no weapon", prefab.name());
      continue;
    }
    weapon->WeaponEnable(LocalController(), card);
    CurrentWeapons.push_back(weapon);
  }
  // Set only after the last card, so weapons may still be missing from CurrentWeapons while this
  // is false.
  mInit = true;
}

void TowerHome::OnUpdate() { Tick(engine::Time::deltaTime()); }

void TowerHome::Tick(float dt) {
  if (LifeBar) LifeBar->FlashTime(dt);
  for (size_t i = CurrentWeapons.size(); i-- > 0;)
    if (CurrentWeapons[i]) CurrentWeapons[i]->OnUpdate();
  RegenTimer += dt;
  if (RegenTimer < 1.f) return;
  // Restarts at 0 and drops the remainder: frames of 0.4 s heal at 1.2 s and again at 2.4 s.
  RegenTimer = 0.f;
  if (HP < MaxHP) {
    HP = std::min(HP + GetHomeRegen(), MaxHP);
    if (LifeBar) LifeBar->UpdateValue(HP, MaxHP);
  }
}

void TowerHome::OnFixedUpdate() {
  for (size_t i = CurrentWeapons.size(); i-- > 0;)
    if (CurrentWeapons[i]) CurrentWeapons[i]->OnFixedUpdate();
}

void TowerHome::ReduceHp(float amount) {
  HP -= amount;
  if (LifeBar) LifeBar->UpdateValue(HP, MaxHP);
  if (HP > 0.f || falling_) return;
  falling_ = true;
  const PlayerRunData* mine = PlayerRunData::Mine();
  // The run is lost without an offer once a revive was used or the time skill count reaches 3;
  // without run data neither can be checked.
  if (!mine || mine->HomeReviveCount > 0 || mine->TimeSkillCount > 2) {
    StartRoutine(LoseRoutine());
    return;
  }
  if (!hooks().showReviveOffer) {
    engine::log::Warn("the home base fell and no revive offer can be shown; the run is lost");
    StartRoutine(LoseRoutine());
    return;
  }
  // The pause holds until an answer arrives: ReviveRoutine and DeclineRevive each lift it.
  ArenaHost::Current().GamePause(true);
  // The offer may outlive the base, so each answer first checks a reference that turns null with
  // it.
  hooks().showReviveOffer([this, self = engine::Ref<TowerHome>(this)] { if (self) OfferRevive(); },
                          [this, self = engine::Ref<TowerHome>(this)] { if (self) DeclineRevive(); });
}

void TowerHome::OfferRevive() {
  engine::Ref<TowerHome> self(this);
  AdShowService::ShowAd(kRewardedAd, [self] { if (self) self->OnReviveAdWatched(); }, {}, {});
}

void TowerHome::OnReviveAdWatched() {
  StartRoutine(ReviveRoutine());
  if (hooks().closeReviveOffer) hooks().closeReviveOffer();
}

engine::Routine TowerHome::ReviveRoutine() {
  co_await engine::NextFrame{};
  // Full hit points come before falling_ is cleared and the pause is lifted, so the next hit
  // counts from MaxHP rather than from the fallen value.
  HP = MaxHP;
  if (LifeBar) LifeBar->UpdateValue(MaxHP, MaxHP);
  // This count makes the next fall go straight to LoseRoutine.
  if (PlayerRunData* mine = PlayerRunData::Mine()) mine->HomeReviveCount += 1;
  falling_ = false;
  ArenaHost& run = ArenaHost::Current();
  run.GamePause(false);
  co_await run.UseSkill(false);
  // Looked up again because the current host may have changed while UseSkill was awaited.
  ArenaHost::Current().ShowSkillButton();
}

void TowerHome::DeclineRevive() {
  ArenaHost::Current().GamePause(false);
  // falling_ stays true here, so damage during the frame LoseRoutine waits does not start another
  // fall.
  StartRoutine(LoseRoutine());
}

engine::Routine TowerHome::LoseRoutine() {
  co_await engine::NextFrame{};
  ArenaHost::Current().HomeBaseFell();
}

void TowerHome::UpdateStats() {
  const GameData* db = GameData::Instance();
  PlayerRunData* mine = PlayerRunData::Mine();
  const WeaponCard* card = db ? db->FindWeapon(kExplosionTower) : nullptr;
  if (mine && card) {
    const std::array<int, 4> v = db->GetWeaponLevels(kExplosionTower, 0);
    const float u = card->UpgradeValues.size() > 3 ? card->UpgradeValues[3] : 0.f;
    // The fraction is cut off: an upgrade value of 1.5 at level 3 gives 4.5 and stores 4. It is
    // written before the weapons below recompute their stats.
    mine->SetStat(kExplosionSize, engine::math::TruncToInt(u * static_cast<float>(v[3])));
  }
  for (size_t i = CurrentWeapons.size(); i-- > 0;)
    if (CurrentWeapons[i]) CurrentWeapons[i]->InitWeaponStats(LocalController(), false);
}

int TowerHome::GetSkipWave() const { return TowerLevels::Home(HomeProperty::Skip).SkipWave; }

WeaponBase* TowerHome::GetWeaponBase(int cardNumber) const {
  // Null also while BuildWeapons has not reached the card yet.
  for (WeaponBase* w : CurrentWeapons)
    if (w && w->WeaponStats() && w->WeaponStats()->CardNumber == cardNumber) return w;
  return nullptr;
}

void TowerHome::CleanUp() {
  for (size_t i = CurrentWeapons.size(); i-- > 0;)
    if (CurrentWeapons[i]) CurrentWeapons[i]->CleanUp();
}

void TowerHome::OnAreaEntered(engine::TriggerArea2D* other) {
  // The area may sit on a child of the monster, so the controller is looked for up the hierarchy.
  if (auto* monster = other ? other->gameObject().GetComponentInParent<MonsterController>() : nullptr)
    monster->CanMove = false;
}

void TowerHome::OnAreaExited(engine::TriggerArea2D* other) {
  if (auto* monster = other ? other->gameObject().GetComponentInParent<MonsterController>() : nullptr)
    monster->CanMove = true;
}
