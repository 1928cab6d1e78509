#pragma once
// The spawn schedule of one wave: which spawn groups fire at each displayed second of the wave
// timer, by their timing, chance and repeat rules. The wave panel (UIMatchInfor) owns one and
// ticks it once per displayed second; it knows nothing of timers, scenes or the spawner, so a
// whole wave can be played through it second by second.
//
// A tick at r whole seconds remaining of a timer of D seconds:
// - a pending group g fires when the difficulty is at least g.min_difficulty and either
//   D − g.spawn_timing >= r or it is forced: a boss group always, a neutral (tree) group during the
//   first five seconds when the player has trees at the wave start. Firing draws v in [0, 1] and
//   spawns the group when v <= spawn_chance (a chance of 0 never spawns); a group with repeats
//   schedules them whether or not it spawned. A group below the difficulty stays pending.
// - then every repeat entry whose NextFireAt >= r fires once: it always spawns, counts down its
//   repeats, and its interval shrinks by the reduction down to the minimum. An entry that fell
//   behind catches up one repeat per tick.
// - a tick at r <= 0 is the timer running out: nothing fires any more, nor after Close().
//
// Groups are kept at fixed addresses for the whole wave, so the spawner may keep a reference to
// the group it is given. Main thread only; a spawn may add groups during a tick (they wait for the
// next tick).
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "data/WaveData.h"

class RandomSource;

// One scheduled repeat of a group; every value is in seconds except the count.
struct RepeatingGroupEntry {
  const WaveGroupData* Group = nullptr;
  int RepeatsLeft = 0;
  int Interval = 0;
  int IntervalReduction = 0;
  int MinInterval = 0;
  // The entry fires at the first tick whose remaining seconds are at most this.
  int NextFireAt = 0;
};

class WaveSchedule {
 public:
  // Spawns a group (repeat = the spawn is a scheduled repeat).
  using SpawnFn = std::function<void(const WaveGroupData& group, bool repeat)>;

  SpawnFn spawn;
  // The draws of the spawn chances; null: the engine's source.
  RandomSource* random = nullptr;
  // Level of the run's difficulty, compared with each group's min_difficulty.
  int DifficultyLevel = 0;

  // A new wave: the groups become the pending list, in order; repeats are dropped and the
  // schedule is open again.
  void Reset(std::span<const WaveGroupData> groups);
  // Appends groups to the pending list; they fire by the same rules, at the next tick at the
  // earliest.
  void Append(std::span<const WaveGroupData> groups);
  void Append(const WaveGroupData& group);
  // Drops every scheduled repeat (the end of a wave).
  void ClearRepeats();
  // Nothing fires any more in this wave (the wave is cut short).
  void Close() { closed_ = true; }
  bool closed() const { return closed_; }

  // One tick at `remaining` whole seconds left of a timer of `duration` seconds;
  // `treesAtStart`: the local player starts the wave with trees.
  void Tick(int remaining, float duration, bool treesAtStart);

  // Groups that have not fired yet, in order.
  size_t PendingCount() const { return pending_.size(); }
  const WaveGroupData& Pending(size_t i) const { return *pending_[i].group; }
  const std::vector<RepeatingGroupEntry>& Repeats() const { return repeats_; }

 private:
  struct PendingGroup {
    const WaveGroupData* group = nullptr;
    bool fired = false;
  };
  void ScheduleRepeatingGroup(const WaveGroupData& group, float duration);
  void FireRepeatGroup(size_t index);
  float Draw() const;
  void Spawn(const WaveGroupData& group, bool repeat) const;

  std::deque<WaveGroupData> groups_;  // every group of the wave; a deque keeps their addresses
  std::vector<PendingGroup> pending_;
  std::vector<RepeatingGroupEntry> repeats_;
  std::vector<bool> finished_;  // by repeat entry, during a tick
  bool closed_ = false;
  uint32_t generation_ = 0;  // counts Reset calls
};
