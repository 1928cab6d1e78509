#pragma once
// The short texts that float up from units in the arena: every unit's damage numbers, dodge
// texts, the local player's heals, the level-up text, the harvest result at the end of a wave, and
// "+amount" gain texts with an icon (stat gains, wood and tower gold deliveries).
//
// One per run scene; Instance() is the stored one or the first found in the loaded scenes. Texts
// are pooled per kind (damage, dodge, health, gain; the level-up and harvest texts are single
// objects) and at most 101 are in flight: while more than 100 float, new ones are dropped. A text
// grows and rises for 0.3 s, shakes for 0.4 s and shrinks for 0.3 s back to scale zero, which
// returns it to its pool; its tweens come from the tween pool, so a hit allocates nothing once the
// pools have grown to what the fight needs.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/units/Unit.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/AudioManager.h"
#include "framework/StatKey.h"

namespace engine {
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace engine

class FloatingText;
class PlayerBody;
class PlayerRunData;

enum class TipType : uint8_t { Health = 0, Damage = 1, LevelUp = 2, Dodge = 3, Harvest = 4, Promote = 5, GameGold = 6, Wood = 7 };

class TipManager : public engine::Component {
 public:
  static constexpr int kMaxActive = 100;
  static constexpr float kRise = 60.f;
  static constexpr float kGrowTime = 0.3f;
  static constexpr float kShakeTime = 0.4f;
  static constexpr float kShrinkTime = 0.3f;
  static constexpr float kPromoteDelay = 0.6f;
  static constexpr int kShakeVibrato = 10;
  static constexpr const char* kDodgeKey = "Txt_Tip_Dodge";
  static constexpr const char* kLevelUpKey = "Txt_Tip_LevelUp";

  // A stat whose gains show a gain text, and its icon.
  struct StatTipSpriteName {
    StatKey StatName;
    const engine::Sprite* Icon = nullptr;
  };

  // Editor values.
  std::vector<StatTipSpriteName> StatTipSpriteNames;
  AudioManager::Clip PosSounds;
  AudioManager::Clip HarvestNegSounds;

  static TipManager* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<TipManager>();
    return instance_.get();
  }
  static void ClearInstance() { instance_.reset(); }

  // What a hit shows: a dodge text or a damage number, its colour, and whether a minus sign leads.
  struct HitLook {
    TipType type = TipType::Damage;
    engine::Color color = engine::Color::White();
    bool minus = false;
  };
  static HitLook LookOfHit(bool localPlayer, bool simulatedPlayer, int damage, bool crit, bool dodged);

  void Awake() override;
  void OnDestroy() override;

  // The ten arguments of Unit::OnTookDamage.
  void OnUnitTookDamage(Unit* unit, int damage, engine::Vec2 direction, float knockback, bool crit, bool dodged,
                        bool dodgedAgain, bool isProtected, float effectChance, DamageRewardKind reward);
  // Each unit's OnTookDamage listener: forwards to the scene's manager, when there is one.
  static void ForwardUnitTookDamage(Unit* unit, int damage, engine::Vec2 direction, float knockback, bool crit,
                                    bool dodged, bool dodgedAgain, bool isProtected, float effectChance,
                                    DamageRewardKind reward);
  // Harvest, LevelUp and Health texts; the other kinds show nothing. `player` gives the level-up
  // text's side (may be null).
  void ShowTip(TipType type, int value, engine::Vec2 position, const PlayerBody* player);
  // A "+amount" text with its icon at a world position, 0.6 s from now.
  virtual void ShowTipPromote(float amount, engine::Vec2 position, const engine::Sprite* icon);

  // Makes as many damage numbers as can float at once (before a fight), so that a crowded fight
  // makes none, and a few heal and dodge numbers.
  void MakeTextsAhead();
  static constexpr int kFewAhead = 16;

  int activeTips() const { return active_; }
  // Objects made for a kind so far (Damage, Dodge, Health, Promote; 1 for LevelUp and Harvest).
  size_t poolSize(TipType type) const;
  // The texts of a kind, for looking at what is shown.
  std::vector<const FloatingText*> texts(TipType type) const;

 private:
  struct Tip {
    FloatingText* text = nullptr;
    engine::Transform* transform = nullptr;
    engine::SpriteRenderer* icon = nullptr;  // gain texts only
    engine::Vec2 rest;                       // where the shake centres
    float strength = 0.f;
    float shake = 0.f;
    int floats = 0;  // floats started and not yet finished
    std::array<engine::Vec2, kShakeVibrato> shakeSteps{};
  };
  using Pool = std::vector<std::unique_ptr<Tip>>;

  Tip& TakeFromPool(size_t& cursor, Pool& pool, TipType type);
  std::unique_ptr<Tip> MakeTip(TipType type);
  // Grows and moves the tip from start to end (after `delay`), then shakes and shrinks it.
  void FloatTip(Tip& tip, engine::Vec2 start, engine::Vec2 end, float shakeStrength, float delay);
  void ShakeThenHide(Tip& tip);
  static void ApplyShake(Tip& tip, float progress);
  void OnLevelUp();
  void OnStatGained(PlayerRunData& data, StatKey key, int amount);
  void SetWords(FloatingText& text, const char* key) const;
  void Play(const AudioManager::Clip& clip, float volumeOffset) const;

  Pool damagePool_, dodgePool_, healthPool_, promotePool_;
  size_t damageCursor_ = 0, dodgeCursor_ = 0, healthCursor_ = 0, promoteCursor_ = 0;
  std::unique_ptr<Tip> levelUp_, coin_;
  int active_ = 0;

  static inline engine::Ref<TipManager> instance_;
};
