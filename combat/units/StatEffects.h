#pragma once
// Effects whose only job is to change or register stats. Each overrides only what differs from
// the base Effect; per-application state lives in the run data (see Effect.h).
#include <string>
#include <vector>

#include "combat/units/Effect.h"
#include "data/ItemPoolKey.h"

// Joins the StatEffect list under EffectKey.
class StatEffect : public Effect {
 public:
  explicit StatEffect(const EffectDef& def) : StatEffect(EffectKind::StatEffect, def) {}
  StatKey EffectKey;

  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;

 protected:
  StatEffect(EffectKind kind, const EffectDef& def);
};

// A stat effect with a cap: joins the StatEffect list under CustomKey. Its running total is the
// CurValue of the application's state, never a member.
class StatWithMaxEffect : public StatEffect {
 public:
  explicit StatWithMaxEffect(const EffectDef& def);
  int MaxValue = 0;

  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Adds its card `value` times to the card list under Key; removes it as many times.
class StartingItemEffect : public Effect {
 public:
  explicit StartingItemEffect(const EffectDef& def);
  ItemPoolKey ItemType = ItemPoolKey::ALL_ITEMS;
  int ItemNumber = 0;
  const CardBase* Item = nullptr;

  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// "gain_" + s += value for every stat s of StatsModified.
class StatGainsModificationEffect : public Effect {
 public:
  explicit StatGainsModificationEffect(const EffectDef& def);
  std::string StatDisplayed;
  std::vector<StatKey> StatsModified;
  std::vector<StatKey> GainKeys;  // "gain_" + each of StatsModified, in order

  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// Joins the list under "stat_links", read by the linked stat table.
class GainStatForEveryStatEffect : public Effect {
 public:
  explicit GainStatForEveryStatEffect(const EffectDef& def);
  int NumberStatScaled = 0;
  StatKey StatScaled;

  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
  // The amount this link scales from, for the run (materials, structures, living enemies, or
  // the stat's base plus its bonus-table value).
  float ScaledAmount(const PlayerRunData& data) const;
};
