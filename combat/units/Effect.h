#pragma once
// An effect of a card: a stat key, an integer value and a storage mode, applied to and removed
// from one player's run data, and its own description text.
//
// Effect objects are immutable and shared: one live effect is built per effect definition of a
// card (Effect::Of) and referenced by every run that owns the card. They keep NO per-owner state.
// Whatever one application must remember (the value a REPLACE overwrote, a heal amount, a capped
// effect's running total, a counter) lives in the run data that applied it, under the key of that
// application: data.EffectState(key) (see EffectStateStore.h). List effects add
// EffectRef{this, key} to their list and Unapply removes that same entry, so every Apply has an
// exact inverse.
//
//   SUM       (no CustomKey): Key += value;        unapply: Key -= value
//   REPLACE   (no CustomKey): remember Key, Key = value;  unapply: Key = remembered
//   KEY_VALUE or a CustomKey: join the effect list under CustomKey;  unapply: leave it
//
// The kinds: StatEffects.h (stat and stat-list effects), SpecialEffects.h (null, weapon-only,
// list-registering and own-logic effects), BurningEffects.h (burning); the definition record and
// the enumerations are in data/EffectDef.h. EffectFactory builds a live effect from a definition.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combat/units/EffectStateStore.h"
#include "data/EffectDef.h"
#include "framework/StatKey.h"

class CardBase;
class PlayerRunData;
struct BurningData;
struct EquipData;
class ExplodingEffect;

class Effect {
 public:
  Effect() = default;
  // The fields every effect has, from the definition (kind-own fields are read by the kinds).
  explicit Effect(const EffectDef& def);
  virtual ~Effect() = default;
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  // --- fields ---
  int OwnerNumber = 0;
  EffectOwnerType OwnerType = EffectOwnerType::NONE;
  StatKey Key;          // a stat key, or the effect's name; invalid when not written
  std::string TextKey;  // empty: the description uses Key
  int value = 0;
  StatKey CustomKey;    // when valid, the effect joins the list stored under it
  EffectStorage Storage = EffectStorage::SUM;
  EffectSign Sign = EffectSign::FROM_VALUE;
  std::string Remarks;
  std::vector<int> NeedingOperator;
  std::vector<int> NeedingPercent;
  std::vector<EffectCustomArg> CustomArgs;

  EffectKind kind() const { return kind_; }
  // True when the effect is of `kind` or of a kind derived from it.
  bool IsA(EffectKind kind) const;

  // --- run data ---
  virtual void Apply(PlayerRunData& data, EffectInstanceKey key) const;
  virtual void Unapply(PlayerRunData& data, EffectInstanceKey key) const;

  // --- description (data may be null outside a run; card null and level < 0 mean "no card") ---
  virtual int GetValue(const PlayerRunData* data, const CardBase* card, int level, int equipId) const;
  virtual std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                           int equipId) const;
  virtual std::string GetText(const PlayerRunData* data, const CardBase* card, int level, int equipId,
                              bool coloured) const;
  std::string GetArgValue(const PlayerRunData* data, EffectArgValue kind, std::string_view text) const;
  static std::string FormatArg(EffectArgFormat format, std::string_view text, int number);
  // The description key: TextKey when set, else Key's text.
  std::string_view DescriptionKey() const;

  // Links to the text tables and the weapon calculator above this layer; each is optional
  // (unset: the fallback named).
  struct Hooks {
    // UITexts.StatTextKeys: the text key of a stat or effect key (unset or no entry: none).
    std::function<std::optional<std::string>(std::string_view key)> statTextKey;
    // UITexts.CardTypeTextKeys (unset: the type's name).
    std::function<std::string(CardType type)> cardTypeTextKey;
    // UITexts.TierNumerals (unset: the built-in numerals).
    std::function<std::string(int tier)> tierNumeral;
    // Weapon stat texts: one scaling stat ("stat text") and a stats record's scaling stats.
    std::function<std::string(StatKey stat, float scale)> scalingStatText;
    std::function<std::string(const nlohmann::json& stats)> scalingStatsText;
    // The weapon calculator's sum of one scaling stat for the run (unset: 0).
    std::function<float(const PlayerRunData& data, StatKey stat, float scale)> sumScalingStats;
    // The damage of a weapon stats record for the run (ranged: as a projectile; else with the
    // exploding effect as its only effect) (unset: the record's "damage").
    std::function<int(const PlayerRunData* data, const nlohmann::json& stats, bool ranged,
                      const ExplodingEffect* explosion)> weaponDamage;
    // The burning a weapon or item deals for the run (unset: the data unchanged).
    std::function<BurningData(const PlayerRunData* data, const BurningData& burning, bool skipPlayerStats,
                              bool skipRunBurn)> calculateBurningData;
    // An owned equipment piece's level bonus for this effect at the level.
    std::function<float(const EquipData& piece, const Effect& effect, int level)> equipLevelBonus;
  };
  static Hooks& hooks();

  // --- building ---
  // The live effect of a definition, built on first use and kept for the process (null never;
  // a kind that cannot be built falls back to a plain Effect with an error logged).
  static const Effect* Of(const EffectDef& def);
  // A new live effect of the definition's kind (EffectFactory.cpp).
  static std::unique_ptr<Effect> Create(const EffectDef& def);
  // A plain SUM effect made at run time (an equipment piece's rolled line): Key and value only.
  static std::unique_ptr<Effect> MakeRuntime(StatKey key, int value);

 protected:
  explicit Effect(EffectKind kind) : kind_(kind) {}
  Effect(EffectKind kind, const EffectDef& def);
  // Adds / removes EffectRef{this, key} in the effect list stored under listKey, whatever its
  // element class, when this effect is of that class. A missing list, or one of a class this
  // effect is not, is logged and left as it is.
  void JoinList(PlayerRunData& data, StatKey listKey, EffectInstanceKey key) const;
  void LeaveList(PlayerRunData& data, StatKey listKey, EffectInstanceKey key) const;

  // A kind-own field of the definition, or `fallback` when it is absent or of another type
  // (definitions made in code may leave fields out).
  static int IntOr(const EffectDef& def, const char* name, int fallback);
  static float FloatOr(const EffectDef& def, const char* name, float fallback);
  static bool BoolOr(const EffectDef& def, const char* name, bool fallback);
  static std::string TextOr(const EffectDef& def, const char* name, std::string_view fallback);
  static const nlohmann::json& ObjectOr(const EffectDef& def, const char* name);

  EffectKind kind_ = EffectKind::Effect;
};

// An int64 result clamped into int.
constexpr int ClampToInt(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

// The sign shown for a number: POSITIVE above 0, NEUTRAL at 0, NEGATIVE below.
EffectSign SignOf(int number);
