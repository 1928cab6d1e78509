/*
 * Decides, tick by tick, which spawn groups of a wave fire, and hands them to the spawn callback.
 * Append copies groups into a deque and queues pointers to them; Tick fires the due ones, turns
 * their repeats into entries, fires the due entries, and only then compacts both lists. The
 * callback may append, clear, close or reset in the middle of a tick, so the loops work by index
 * and check the generation after a spawn.
 */
#include "run/WaveSchedule.h"

#include <algorithm>

#include "data/RandomSource.h"
#include "engine/core/Math.h"

void WaveSchedule::Reset(std::span<const WaveGroupData> groups) {
  pending_.clear();
  repeats_.clear();
  finished_.clear();
  groups_.clear();
  closed_ = false;
  ++generation_;
  Append(groups);
}

void WaveSchedule::Append(std::span<const WaveGroupData> groups) {
  for (const WaveGroupData& group : groups) Append(group);
}

void WaveSchedule::Append(const WaveGroupData& group) {
  groups_.push_back(group);
  pending_.push_back({&groups_.back(), false});
  // Room for a repeat entry of every group that has not fired yet, so a tick adds none.
  const size_t room = repeats_.size() + pending_.size();
  if (repeats_.capacity() < room) {
    // At least doubles, so appending groups one at a time doesn't reallocate at each call:
    // capacity 8 with room needed for 9 becomes 16.
    repeats_.reserve(std::max(room, 2 * repeats_.capacity()));
    finished_.reserve(repeats_.capacity());
  }
}

void WaveSchedule::ClearRepeats() {
  repeats_.clear();
  finished_.clear();
}

void WaveSchedule::Tick(int remaining, float duration, bool treesAtStart) {
  if (closed_ || remaining <= 0) return;
  const float r = static_cast<float>(remaining);
  const uint32_t generation = generation_;

  // Groups added by a spawn during this tick wait for the next one.
  const size_t pendingCount = pending_.size();
  for (size_t i = 0; i < pendingCount && i < pending_.size() && !closed_; ++i) {
    if (pending_[i].fired) continue;
    const WaveGroupData& g = *pending_[i].group;
    bool forced = false;
    if (g.is_boss) forced = true;
    else if (g.is_neutral) forced = treesAtStart && duration - 5.f <= r;
    // Tested before the forced flag takes effect, so even a boss group waits for its difficulty.
    if (DifficultyLevel < g.min_difficulty) continue;
    if (!(duration - static_cast<float>(g.spawn_timing) >= r || forced)) continue;
    // Marked before the draw: a group gets one chance, and a failed draw uses it up.
    pending_[i].fired = true;
    const float v = Draw();
    if (g.spawn_chance > 0.f && v <= g.spawn_chance) {
      Spawn(g, false);
      // Must come before g is read again, since Reset has emptied the deque that g refers to.
      if (generation != generation_) return;  // a new wave began inside the spawn
    }
    if (g.repeating >= 1) ScheduleRepeatingGroup(g, duration);
  }

  // Counted after the first loop, so a repeat scheduled in this tick can fire in it if already
  // due.
  const size_t repeatCount = repeats_.size();
  for (size_t i = 0; i < repeatCount && i < repeats_.size() && !closed_; ++i) {
    if (finished_[i]) continue;
    if (repeats_[i].NextFireAt >= remaining) FireRepeatGroup(i);
    if (generation != generation_) return;
  }

  // Removal waits until here because the loops above rely on stable indices.
  std::erase_if(pending_, [](const PendingGroup& p) { return p.fired; });
  size_t kept = 0;
  for (size_t i = 0; i < repeats_.size(); ++i) {
    if (finished_[i]) continue;
    repeats_[kept] = repeats_[i];
    finished_[kept] = false;
    ++kept;
  }
  repeats_.resize(kept);
  finished_.resize(kept);
}

void WaveSchedule::ScheduleRepeatingGroup(const WaveGroupData& group, float duration) {
  RepeatingGroupEntry e;
  e.Group = &group;
  e.RepeatsLeft = group.repeating;
  e.Interval = group.repeating_interval;
  e.IntervalReduction = group.reduce_repeating_interval;
  e.MinInterval = group.min_repeating_interval;
  // Due an interval after the group's scheduled second, not after the tick it fired at.
  e.NextFireAt = engine::math::TruncToInt(duration) - group.spawn_timing - group.repeating_interval;
  repeats_.push_back(e);
  finished_.push_back(false);
}

void WaveSchedule::FireRepeatGroup(size_t index) {
  // The spawn may append entries: read the entry again by index afterwards.
  Spawn(*repeats_[index].Group, true);
  if (index >= repeats_.size()) return;
  RepeatingGroupEntry& e = repeats_[index];
  if (--e.RepeatsLeft <= 0) finished_[index] = true;
  // The interval shrinks before it is subtracted: from 45 with interval 10, reduction 3 and
  // minimum 5, the next firings are due at 38, 33 and 28.
  e.Interval = std::max(e.MinInterval, e.Interval - e.IntervalReduction);
  e.NextFireAt -= e.Interval;
}

float WaveSchedule::Draw() const { return (random ? *random : RandomSource::Global()).Value(); }

void WaveSchedule::Spawn(const WaveGroupData& group, bool repeat) const {
  if (spawn) spawn(group, repeat);
}
