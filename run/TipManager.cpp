/*
 * Turns hits, heals, level-ups, harvest results and stat gains into texts that float over the
 * arena. Hits come in through ForwardUnitTookDamage, the rest through ShowTip and ShowTipPromote,
 * partly by way of the run events bound in Awake. Each path picks a text, fills it in and hands it
 * to FloatTip, whose tween completions lead on to ShakeThenHide and then free the text. active_
 * counts the floats in flight over all kinds and is checked before a new one starts, so each count
 * FloatTip adds must be given back when the shrink ends.
 */
#include "run/TipManager.h"

#include <cmath>

#include "combat/arena/PlayerBody.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Localization.h"
#include "run/FirstPlayerController.h"
#include "run/FloatingText.h"
#include "run/MainService.h"

namespace {

constexpr int kTextOrder = 1000;  // above units and their effects
// A floating text runs two tweens at once (its growth and its rise, then its shake and its shrink),
// and holds a third for a moment: the shake starts in the rise's completion, before the rise's
// record is given back.
constexpr int kTweensPerTip = 3;
constexpr float kShakeStrength = 5.f;
constexpr float kLightShakeStrength = 4.f;
constexpr float kShakeRandomness = 90.f;  // degrees a shake step may turn off the way back

const char* NameOf(TipType type) {
  switch (type) {
    case TipType::Health: return "HealthTip";
    case TipType::Damage: return "DamageTip";
    case TipType::LevelUp: return "LevelUpTip";
    case TipType::Dodge: return "DodgeTip";
    case TipType::Harvest: return "HarvestTip";
    default: return "PromoteTip";
  }
}

engine::TextAlign SideOf(const PlayerBody* player) {
  return !player || player->FaceRight ? engine::TextAlign::Left : engine::TextAlign::Right;
}

}  // namespace

// For the local player the damage alone decides: 0 gives the dodge text even when dodged is false,
// 7 gives a red 7 with a minus, and a crit changes nothing. For other units the dodged flag counts
// only for a simulated player; an enemy's hit stays a number whatever the flag says, yellow for a
// crit.
TipManager::HitLook TipManager::LookOfHit(bool localPlayer, bool simulatedPlayer, int damage, bool crit,
                                          bool dodged) {
  if (localPlayer) {
    if (damage < 1) return {TipType::Dodge, engine::Color::White(), false};
    return {TipType::Damage, engine::Color::Red(), true};
  }
  if (dodged && simulatedPlayer) return {TipType::Dodge, engine::Color::White(), false};
  return {TipType::Damage, crit ? engine::Color::Yellow() : engine::Color::White(), false};
}

// The level-up and harvest texts are made here because ShowTip uses levelUp_ and coin_ without a
// null check.
void TipManager::Awake() {
  levelUp_ = MakeTip(TipType::LevelUp);
  coin_ = MakeTip(TipType::Harvest);
  RunEvents::LevelUp += RunEvents::VoidEvent::DelegateType::Bind<&TipManager::OnLevelUp>(this);
  RunEvents::StatChanged += RunEvents::StatChangedEvent::DelegateType::Bind<&TipManager::OnStatGained>(this);
  RunEvents::StatPopup += RunEvents::StatChangedEvent::DelegateType::Bind<&TipManager::OnStatGained>(this);
}

// Each subscription of Awake needs its match here, or the events would go on calling a destroyed
// object. The stored instance is cleared only when it is this one, so a manager that has taken its
// place stays.
void TipManager::OnDestroy() {
  RunEvents::LevelUp -= RunEvents::VoidEvent::DelegateType::Bind<&TipManager::OnLevelUp>(this);
  RunEvents::StatChanged -= RunEvents::StatChangedEvent::DelegateType::Bind<&TipManager::OnStatGained>(this);
  RunEvents::StatPopup -= RunEvents::StatChangedEvent::DelegateType::Bind<&TipManager::OnStatGained>(this);
  if (instance_.get() == this) instance_.reset();
}

std::unique_ptr<TipManager::Tip> TipManager::MakeTip(TipType type) {
  auto tip = std::make_unique<Tip>();
  engine::GameObject& object = engine::GameObject::Create(NameOf(type), &transform());
  tip->transform = &object.transform();
  // Scale zero is what TakeFromPool reads as idle, so a new text can be taken at once and shows
  // nothing until it grows.
  tip->transform->SetLocalScale({0.f, 0.f});
  tip->text = &object.AddComponent<FloatingText>();
  tip->text->SetSortingOrder(kTextOrder);
  switch (type) {
    case TipType::LevelUp:
      tip->text->color = engine::Color::Yellow();
      tip->text->fontSize = 36.f;
      break;
    case TipType::Promote: {
      // Only this kind gets an icon, and ShowTipPromote uses it unchecked, so tips must not move
      // between pools. The icon sits 28 to the left and the left-aligned text runs away from it.
      engine::GameObject& icon = engine::GameObject::Create("Icon", tip->transform);
      icon.transform().SetLocalPosition({-28.f, 0.f});
      tip->icon = &icon.AddComponent<engine::SpriteRenderer>();
      tip->icon->SetSortingOrder(kTextOrder);
      tip->icon->SetPlaceholderSize({32.f, 32.f});
      tip->text->align = engine::TextAlign::Left;
      tip->text->color = engine::Color::Green();
      break;
    }
    default: break;
  }
  return tip;
}

// A key without a translation is shown as it stands.
void TipManager::SetWords(FloatingText& text, const char* key) const {
  const std::string* words = engine::Localization::Main().Find(key);
  text.SetText(words ? std::string_view(*words) : std::string_view(key));
}

TipManager::Tip& TipManager::TakeFromPool(size_t& cursor, Pool& pool, TipType type) {
  // Idle: shrunk to nothing and not just taken (its growth starts at the next tween step, so two
  // hits in one frame must not share a text). The texts finish in the order they started, so the
  // one at the cursor is nearly always idle; the others are tried before the pool grows.
  for (size_t tried = 0; tried < pool.size(); ++tried, ++cursor) {
    if (cursor >= pool.size()) cursor = 0;
    const Tip& tip = *pool[cursor];
    // Both tests are needed: a delayed gain text keeps scale zero until its growth starts, and
    // only floats shows that it is taken. The cursor moves past the tip and may then equal the
    // size; the wrap above handles that on the next call.
    if (tip.floats == 0 && tip.transform->localScale().x == 0.f) return *pool[cursor++];
  }
  if (!pool.empty()) cursor %= pool.size();  // back where it started
  // The pool holds pointers, so growing it leaves each Tip where it is; running tweens keep raw
  // Tip pointers and rely on that.
  pool.push_back(MakeTip(type));
  return *pool.back();
}

void TipManager::MakeTextsAhead() {
  while (damagePool_.size() < static_cast<size_t>(kMaxActive) + 1) damagePool_.push_back(MakeTip(TipType::Damage));
  // Heals (regeneration, life steal) and dodges float far fewer at once.
  while (healthPool_.size() < static_cast<size_t>(kFewAhead)) healthPool_.push_back(MakeTip(TipType::Health));
  while (dodgePool_.size() < static_cast<size_t>(kFewAhead)) dodgePool_.push_back(MakeTip(TipType::Dodge));
  // Room for the tweens of as many texts as may float at once.
  engine::Tweens::Reserve(kTweensPerTip * (kMaxActive + 1));
}

size_t TipManager::poolSize(TipType type) const {
  switch (type) {
    case TipType::Damage: return damagePool_.size();
    case TipType::Dodge: return dodgePool_.size();
    case TipType::Health: return healthPool_.size();
    case TipType::Promote: return promotePool_.size();
    case TipType::LevelUp: return levelUp_ ? 1 : 0;
    case TipType::Harvest: return coin_ ? 1 : 0;
    default: return 0;
  }
}

std::vector<const FloatingText*> TipManager::texts(TipType type) const {
  std::vector<const FloatingText*> out;
  const auto add = [&out](const Pool& pool) {
    for (const auto& tip : pool) out.push_back(tip->text);
  };
  switch (type) {
    case TipType::Damage: add(damagePool_); break;
    case TipType::Dodge: add(dodgePool_); break;
    case TipType::Health: add(healthPool_); break;
    case TipType::Promote: add(promotePool_); break;
    case TipType::LevelUp: if (levelUp_) out.push_back(levelUp_->text); break;
    case TipType::Harvest: if (coin_) out.push_back(coin_->text); break;
    default: break;
  }
  return out;
}

void TipManager::OnUnitTookDamage(Unit* unit, int damage, engine::Vec2, float, bool crit, bool dodged, bool, bool,
                                  float, DamageRewardKind) {
  // Checked before a pool is touched, so a dropped hit neither grows the pool nor moves its
  // cursor. With exactly 100 in flight a hit still floats and makes it 101.
  if (!unit || active_ > kMaxActive) return;
  const auto* player = dynamic_cast<const PlayerBody*>(unit);
  const HitLook look = LookOfHit(unit->IsLocalPlayerController(), player && player->IsSimulatedPlayer(), damage,
                                 crit, dodged);
  Tip* tip = nullptr;
  if (look.type == TipType::Dodge) {
    tip = &TakeFromPool(dodgeCursor_, dodgePool_, TipType::Dodge);
    SetWords(*tip->text, kDodgeKey);  // in the language of the moment
    tip->text->align = SideOf(player);
  } else {
    tip = &TakeFromPool(damageCursor_, damagePool_, TipType::Damage);
    tip->text->SetNumber(look.minus ? "-" : "", damage);
  }
  tip->text->color = look.color;
  const engine::Vec2 at = unit->transform().position();
  FloatTip(*tip, at, at + engine::Vec2{0.f, kRise}, kShakeStrength, 0.f);
}

void TipManager::ForwardUnitTookDamage(Unit* unit, int damage, engine::Vec2 direction, float knockback, bool crit,
                                       bool dodged, bool dodgedAgain, bool isProtected, float effectChance,
                                       DamageRewardKind reward) {
  if (TipManager* tips = Instance())
    tips->OnUnitTookDamage(unit, damage, direction, knockback, crit, dodged, dodgedAgain, isProtected, effectChance,
                           reward);
}

void TipManager::ShowTip(TipType type, int value, engine::Vec2 position, const PlayerBody* player) {
  if (active_ > kMaxActive) return;
  switch (type) {
    case TipType::Harvest:
      // Zero counts as a bad harvest: it is red and plays HarvestNegSounds, and only 1 or more is
      // green with a plus. This text moves down by kRise, unlike the others.
      if (value < 1) {
        Play(HarvestNegSounds, -0.08f);
        coin_->text->SetNumber("", value);
        coin_->text->color = engine::Color::Red();
      } else {
        Play(PosSounds, -0.03f);
        coin_->text->SetNumber("+", value);
        coin_->text->color = engine::Color::Green();
      }
      FloatTip(*coin_, position, position - engine::Vec2{0.f, kRise}, kLightShakeStrength, 0.f);
      break;
    case TipType::LevelUp:
      SetWords(*levelUp_->text, kLevelUpKey);
      levelUp_->text->align = SideOf(player);
      FloatTip(*levelUp_, position, position + engine::Vec2{0.f, kRise}, kShakeStrength, 0.f);
      break;
    case TipType::Health: {
      Tip& tip = TakeFromPool(healthCursor_, healthPool_, TipType::Health);
      tip.text->SetNumber("+", value);
      tip.text->color = engine::Color::Green();
      FloatTip(tip, position, position + engine::Vec2{0.f, kRise}, kShakeStrength, 0.f);
      break;
    }
    default: break;
  }
}

// Play is called at once while the text waits kPromoteDelay, and the text takes one of the active
// places during the wait too. The sprite pointer is wrapped with no owner, so nothing here keeps
// the icon alive and it must outlast its display.
void TipManager::ShowTipPromote(float amount, engine::Vec2 position, const engine::Sprite* icon) {
  if (active_ > kMaxActive) return;
  Tip& tip = TakeFromPool(promoteCursor_, promotePool_, TipType::Promote);
  Play(PosSounds, -0.03f);
  tip.text->SetNumber("+", amount);
  // The icon is the game's own sprite; the renderer only looks at it.
  tip.icon->SetSprite(std::shared_ptr<const engine::Sprite>(std::shared_ptr<const engine::Sprite>{}, icon));
  FloatTip(tip, position, position + engine::Vec2{0.f, kRise}, kLightShakeStrength, kPromoteDelay);
}

// Without a run or a player the text floats at the world origin rather than being skipped.
void TipManager::OnLevelUp() {
  const MainService* run = MainService::Instance();
  const FirstPlayerController* player = run ? run->Player : nullptr;
  const engine::Vec2 at = player ? player->transform().position() : engine::Vec2{};
  ShowTip(TipType::LevelUp, 0, at, player);
}

void TipManager::OnStatGained(PlayerRunData& data, StatKey key, int amount) {
  // Losses and other players' gains show nothing. The first entry for the stat decides, even when
  // it has no icon, so a second entry for the same stat is not reached.
  if (amount < 1 || &data != PlayerRunData::Mine()) return;
  for (const StatTipSpriteName& entry : StatTipSpriteNames) {
    if (!(entry.StatName == key)) continue;
    if (!entry.Icon) return;
    const MainService* run = MainService::Instance();
    const engine::Vec2 at = run && run->Player ? run->Player->transform().position() : engine::Vec2{};
    ShowTipPromote(static_cast<float>(amount), at, entry.Icon);
    return;
  }
}

void TipManager::Play(const AudioManager::Clip& clip, float volumeOffset) const {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(clip, volumeOffset, 0.2f, true);
}

// Growth and rise share delay and length, so they end together; only the rise carries the
// completion, or the shake would start twice. With the 0.6 s gain delay a text is held for 0.6 +
// 0.3 + 0.4 + 0.3 = 1.6 s.
void TipManager::FloatTip(Tip& tip, engine::Vec2 start, engine::Vec2 end, float shakeStrength, float delay) {
  ++active_;
  // A count and not a flag: the level-up and harvest texts skip the pool and can be started again
  // while still floating.
  ++tip.floats;
  tip.transform->SetPosition(start);
  tip.rest = end;
  tip.strength = shakeStrength;
  Tip* t = &tip;
  engine::Tweens::Scale(*tip.transform, 1.f, kGrowTime).SetDelay(delay);
  engine::Tweens::Move(*tip.transform, end, kGrowTime).SetDelay(delay).OnComplete([this, t] { ShakeThenHide(*t); });
}

void TipManager::ShakeThenHide(Tip& tip) {
  // Each step swings back across the rest point, turned by up to the randomness, and fades out.
  engine::Random& random = engine::Random::Global();
  float angle = random.Range(0.f, 360.f);
  for (int i = 0; i < kShakeVibrato; ++i) {
    // Strength 5 gives steps of 5, 4.5, 4 and so on down to 0.5. The angle turns by 90 to 270
    // degrees each time, so a step at 30 degrees is followed by one between 120 and 300.
    const float fade = 1.f - static_cast<float>(i) / kShakeVibrato;
    const float radians = angle * engine::math::kDeg2Rad;
    tip.shakeSteps[i] = engine::Vec2{std::cos(radians), std::sin(radians)} * (tip.strength * fade);
    angle += 180.f + random.Range(-kShakeRandomness, kShakeRandomness);
  }
  // The tween reads its start value through the getter, so a reused tip must go back to 0 or its
  // shake would begin at the end.
  tip.shake = 0.f;
  Tip* t = &tip;
  engine::Tweens::To([t] { return t->shake; }, [t](float progress) { ApplyShake(*t, progress); }, 1.f, kShakeTime,
                     tip.transform)
      .OnComplete([this, t] {
        engine::Tweens::Scale(*t->transform, 0.f, kShrinkTime).OnComplete([this, t] {
          --active_;
          --t->floats;
        });
      });
}

void TipManager::ApplyShake(Tip& tip, float progress) {
  tip.shake = progress;
  // From rest through each step and back to rest, each leg an equal share of the time.
  constexpr int kLegs = kShakeVibrato + 1;
  // Ten steps make 11 legs of about 0.036 s. At progress 0.5, at is 5.5: leg 5, half way from
  // shakeSteps[4] to shakeSteps[5]. Points 0 and 11 are the rest point. At progress 1 the leg is
  // held at 10 with blend 1, which lands on point 11, so the text ends where the rise left it.
  const auto point = [&tip](int k) { return k <= 0 || k >= kLegs ? engine::Vec2{} : tip.shakeSteps[k - 1]; };
  const float at = engine::math::Clamp01(progress) * kLegs;
  const int leg = std::min(static_cast<int>(at), kLegs - 1);
  const float blend = at - static_cast<float>(leg);
  const engine::Vec2 from = point(leg);
  tip.transform->SetPosition(tip.rest + from + (point(leg + 1) - from) * blend);
}
