#pragma once
// The static hub of in-run events. Each event is a multicast engine::Event; a raise calls every
// subscriber in the order of subscription (the list as it stood when the raise began: a
// subscriber removed during a raise is still called in it), or nothing when none is subscribed.
// Subscribers add themselves when they start and remove themselves when destroyed or disabled;
// the hub keeps no other state and never clears an event itself. Main thread only; a handler that
// raises another event runs it at once, nested.
//
//   RunEvents::StatChanged += RunEvents::StatChangedEvent::DelegateType::Bind<&Hud::OnStat>(this);
#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/StatKey.h"
#include "framework/MatchState.h"

class CardBase;
class PlayerRunData;
class Unit;
struct UnitStats;

class RunEvents {
 public:
  using MatchStateChangedEvent = engine::Event<MatchState, bool>;
  using VoidEvent = engine::Event<>;
  using SpawnEnemyEvent = engine::Event<const UnitStats*, engine::Vec2>;
  // The monster (a MonsterController).
  using MonsterEvent = engine::Event<Unit*>;
  using HealEvent = engine::Event<int, bool>;
  using IntEvent = engine::Event<int>;
  using FloatEvent = engine::Event<float>;
  using StatChangedEvent = engine::Event<PlayerRunData&, StatKey, int>;
  using ExperienceEvent = engine::Event<float, float>;
  using UnitEvent = engine::Event<Unit*>;
  using CardChangedEvent = engine::Event<CardBase*, bool>;
  using RebirthOfferEvent = engine::Event<const std::function<void()>&>;

  // (new state, whether the previous state was Pause); raised before the new state is stored.
  static inline MatchStateChangedEvent MatchStateChanged;
  static inline VoidEvent LevelUp;
  static inline VoidEvent LanguageChanged;
  static inline SpawnEnemyEvent SpawnEnemyRequested;
  static inline MonsterEvent MonsterBoosted;
  static inline MonsterEvent MonsterHealed;
  // (amount, flag); RaiseHeal always passes false.
  static inline HealEvent HealRequested;
  static inline IntEvent MaterialsChanged;
  static inline FloatEvent WoodChanged;
  static inline FloatEvent SilverChanged;
  static inline FloatEvent GoldChanged;
  static inline StatChangedEvent BonusStatChanged;
  // (current experience, experience of the next level)
  static inline ExperienceEvent ExperienceChanged;
  static inline StatChangedEvent StatChanged;
  static inline IntEvent LifeStealHeal;
  static inline UnitEvent UnitShocked;
  // (card, applied); false = removed
  static inline CardChangedEvent CardChanged;
  // The continuation runs when the revival page is done.
  static inline RebirthOfferEvent RebirthOffer;
  static inline VoidEvent RewardWatched;
  static inline StatChangedEvent StatPopup;
  // The wave panel's end-of-wave (or end-of-run) banner has closed.
  static inline VoidEvent WaveClosed;

  static void RaiseMatchStateChanged(MatchState state, bool wasPaused) { MatchStateChanged(state, wasPaused); }
  static void RaiseLevelUp() { LevelUp(); }
  static void RaiseLanguageChanged() { LanguageChanged(); }
  static void RaiseSpawnEnemy(const UnitStats* unit, engine::Vec2 position) { SpawnEnemyRequested(unit, position); }
  static void RaiseMonsterBoosted(Unit* monster) { MonsterBoosted(monster); }
  static void RaiseMonsterHealed(Unit* monster) { MonsterHealed(monster); }
  static void RaiseHeal(int amount) { HealRequested(amount, false); }
  static void RaiseMaterialsChanged(int total) { MaterialsChanged(total); }
  static void RaiseWoodChanged(float total) { WoodChanged(total); }
  static void RaiseSilverChanged(float total) { SilverChanged(total); }
  static void RaiseGoldChanged(float total) { GoldChanged(total); }
  static void RaiseBonusStatChanged(PlayerRunData& data, StatKey key, int amount) { BonusStatChanged(data, key, amount); }
  static void RaiseExperienceChanged(float current, float next) { ExperienceChanged(current, next); }
  static void RaiseStatChanged(PlayerRunData& data, StatKey key, int delta) { StatChanged(data, key, delta); }
  static void RaiseLifeSteal(int amount) { LifeStealHeal(amount); }
  static void RaiseUnitShocked(Unit* unit) { UnitShocked(unit); }
  static void RaiseCardChanged(CardBase* card, bool applied) { CardChanged(card, applied); }
  static void RaiseRebirthOffer(const std::function<void()>& continuation) { RebirthOffer(continuation); }
  static void RaiseStatPopup(PlayerRunData& data, StatKey key, int amount) { StatPopup(data, key, amount); }
  static void RaiseRewardWatched() { RewardWatched(); }
  static void RaiseWaveClosed() { WaveClosed(); }

  // A rewarded ad was watched to the end: counts it under "WatchRewardProgress" in the persistent
  // store, sets the no-ads switch once the count reaches the configured number, then raises
  // RewardWatched.
  static void CountRewardWatch();
};
