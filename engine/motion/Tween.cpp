/*
 * Runs tweens of numbers, vectors, colours and transforms, and sequences of them, from one shared
 * pool of records. A factory call takes a record through Create and hands back its index and
 * generation; the chained setters then fill the record in. Once per frame Step passes the running
 * top-level tweens to Advance, which works out the value through Goto or, for a sequence,
 * SequenceGoto, and then runs the callbacks. Callbacks may kill tweens or start new ones, so
 * records are looked up again with Get after a call. Delay and loops must be set before a tween
 * joins a sequence, because its length is fixed at that moment.
 */
#include "engine/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Float, Vector and Colour work through getter and setter functions; Move to Path work on a
// Transform and share the default branch in Capture. A new kind needs its case in Apply, and in
// TransformValue if it moves a Transform.
enum class Kind : uint8_t { Float, Vector, Colour, Move, LocalMove, Scale, Rotate, LocalRotate, Path, Sequence };
// Bit flags: Apply tests each axis on its own, so a tween of one axis leaves the other as it finds
// it.
enum Axis : uint8_t { kAxisX = 1, kAxisY = 2, kAxisBoth = 3 };

constexpr int kPathSamples = 10;  // samples per curve segment for the even-speed table
constexpr double kEpsilon = 1e-6;  // summed frame times within this of an end count as the end

// One entry of a sequence's timeline. `at` counts from the start of a loop, without the sequence's
// own delay; `length` is the child's whole run, its delay and loops included.
struct SeqItem {
  float at = 0.f;
  float length = 0.f;
  uint32_t child = 0;
  uint32_t childGeneration = 0;  // 0: a callback item
  std::function<void()> callback;
};

// One tween or sequence. Records are reused, so a new field needs a reset in Create or Recycle, or
// it carries over from the tween that had the record before.
struct Record {
  uint32_t generation = 1;
  bool used = false;
  bool started = false;     // start values taken
  bool fromSet = false;
  bool realTime = false;
  bool inSequence = false;
  bool seqDone = false;     // a child that reached its end in the current pass of its sequence
  bool orphaned = false;    // a child whose target died: its sequence skips it
  Kind kind = Kind::Float;
  uint8_t axis = kAxisBoth;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int completedLoops = 0;
  float duration = 0.f;
  float delay = 0.f;
  // Counts the delay and runs on across loops without wrapping. A child's own value is not
  // advanced, as its sequence passes the time in.
  double elapsed = 0.0;
  int64_t id = 0;
  const void* target = nullptr;
  // Shared, so it can still be asked about the target after the target is gone. `transform` is a
  // plain pointer and must be used only after TargetAlive said yes.
  std::shared_ptr<const detail::Life> life;
  Transform* transform = nullptr;
  // Numbers and angles use slot 0, vectors slots 0 and 1, colours all four as r, g, b, a.
  float from[4]{}, to[4]{};
  std::function<float()> getF;
  std::function<void(float)> setF;
  std::function<Vec2()> getV;
  std::function<void(Vec2)> setV;
  std::function<Color()> getC;
  std::function<void(Color)> setC;
  std::function<void()> onComplete, onUpdate, onStep, onKill;
  // Sequences.
  std::vector<SeqItem> items;
  // Length of one loop, and the place where Append puts the next tween.
  float seqEnd = 0.f;
  // Start of the tween added last, which Join uses. Intervals and callbacks do not change it.
  float seqLastStart = 0.f;
  // Paths: the points (start first) and the summed lengths of the samples along the curve.
  std::vector<Vec2> path;
  std::vector<float> pathLengths;
};

// A reference to a record that may be outdated; it must go through Get before use.
struct Entry {
  uint32_t index;
  uint32_t generation;
};

constexpr uint32_t kRecordBlock = 64;

// The state shared by all tweens. `active` may hold entries of freed records and of tweens since
// moved into a sequence until the end of the next Step, so readers have to filter it.
struct Pool {
  std::deque<Record> records;  // a deque: records keep their address as the pool grows
  std::vector<uint32_t> freeList;
  std::vector<Entry> active;   // top-level tweens in start order
  bool hooked = false;
};

Pool& P() {
  static Pool p;
  return p;
}

// Called by each Create but adds the hook once. The flag outlives ResetForTests; otherwise Step
// would run twice per frame after a reset.
void EnsureHook() {
  Pool& p = P();
  if (p.hooked) return;
  p.hooked = true;
  p.active.reserve(256);
  MainLoop::AddHook(LoopPhase::PreUpdate, [] { Tweens::Step(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

// Turns an index and generation into a record, or null if that tween has ended. Example: a handle
// with generation 1 finds nothing once its record was freed and went to generation 2, even if
// another tween now uses it.
Record* Get(uint32_t index, uint32_t generation) {
  Pool& p = P();
  if (generation == 0 || index >= p.records.size()) return nullptr;
  Record& r = p.records[index];
  return r.used && r.generation == generation ? &r : nullptr;
}

// A block of new records, free; the lowest of them is taken first.
void GrowBlock(Pool& p) {
  const auto first = static_cast<uint32_t>(p.records.size());
  for (uint32_t k = 0; k < kRecordBlock; ++k) p.records.emplace_back();
  p.freeList.reserve(p.records.size());
  // Pushed from high to low because Create takes from the back.
  for (uint32_t k = kRecordBlock; k-- > 0;) p.freeList.push_back(first + k);
  if (p.active.capacity() < p.records.size()) p.active.reserve(p.records.size());
}

// A tween without an owner has no life and counts as alive for good. An object on its way to
// destruction already counts as gone.
bool TargetAlive(const Record& r) { return !r.life || (r.life->alive && !r.life->destroying); }

// Takes a free record, sets it to defaults and lists it as running. A negative duration becomes 0.
uint32_t Create(Kind kind, const void* target, const Object* owner, float duration) {
  EnsureHook();
  Pool& p = P();
  // The pool grows a block of records at a time, so a fight that goes past its busiest moment so
  // far makes a new record once in a block, not with each tween.
  if (p.freeList.empty()) GrowBlock(p);
  const uint32_t index = p.freeList.back();
  p.freeList.pop_back();
  Record& r = p.records[index];
  const uint32_t generation = r.generation;
  r.used = true;
  r.started = r.fromSet = r.realTime = r.inSequence = r.seqDone = r.orphaned = false;
  r.kind = kind;
  r.axis = kAxisBoth;
  r.ease = kDefaultEase;
  r.loopType = LoopType::Restart;
  r.loops = 1;
  r.completedLoops = 0;
  r.duration = std::max(0.f, duration);
  r.delay = 0.f;
  r.elapsed = 0.0;
  r.id = 0;
  r.target = target;
  r.life = owner ? owner->life() : nullptr;
  r.transform = nullptr;
  r.seqEnd = r.seqLastStart = 0.f;
  // Each tween starts out as top-level. One that is later put in a sequence is skipped by Step and
  // swept from the list at its end.
  p.active.push_back({index, generation});
  (void)generation;
  return index;
}

// Frees the record: no callback runs here.
void Recycle(uint32_t index) {
  Pool& p = P();
  Record& r = p.records[index];
  if (!r.used) return;
  r.used = false;
  // The new generation makes old handles and entries invalid. 0 is skipped on wrap-around because
  // Get refuses it and SeqItem uses it for callbacks.
  if (++r.generation == 0) r.generation = 1;
  r.getF = nullptr;
  r.setF = nullptr;
  r.getV = nullptr;
  r.setV = nullptr;
  r.getC = nullptr;
  r.setC = nullptr;
  r.onComplete = r.onUpdate = r.onStep = r.onKill = nullptr;
  r.life.reset();
  r.transform = nullptr;
  r.target = nullptr;
  // Children are freed along with their sequence. None of their callbacks run.
  if (!r.items.empty()) {
    std::vector<SeqItem> items;
    items.swap(r.items);
    for (SeqItem& item : items) {
      if (item.childGeneration && Get(item.child, item.childGeneration)) Recycle(item.child);
    }
    items.clear();
    p.records[index].items.swap(items);  // keep the capacity for reuse
  }
  p.records[index].path.clear();
  p.records[index].pathLengths.clear();
  p.freeList.push_back(index);
}

// --- values ---

Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  // The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend.
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
         0.5f;
}

// Indices past either end are clamped, so the first and last points stand in for their missing
// neighbours.
Vec2 PathPoint(const std::vector<Vec2>& pts, int segment, float t) {
  const int n = static_cast<int>(pts.size());
  auto at = [&](int i) { return pts[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
  return CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), t);
}

// Entry k is the length along the curve up to sample k, so 3 points give 2 segments and 21 entries
// starting with 0. It must be built again when the start point changes.
void BuildPathTable(Record& r) {
  r.pathLengths.clear();
  const int segments = static_cast<int>(r.path.size()) - 1;
  r.pathLengths.push_back(0.f);
  Vec2 prev = r.path.front();
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= kPathSamples; ++k) {
      const Vec2 q = PathPoint(r.path, s, static_cast<float>(k) / kPathSamples);
      r.pathLengths.push_back(r.pathLengths.back() + Vec2::Distance(prev, q));
      prev = q;
    }
  }
}

// Finds the point at a share of the path's length, which keeps the speed even where points are
// unevenly spaced. The share is clamped, so an ease that overshoots stops at the ends of the path.
Vec2 PathAt(const Record& r, float fraction) {
  const int segments = static_cast<int>(r.path.size()) - 1;
  if (segments <= 0) return r.path.empty() ? Vec2{} : r.path.front();
  const float total = r.pathLengths.back();
  // All points coincide, and dividing the length up makes no sense.
  if (total <= 0.f) return r.path.back();
  const float want = std::clamp(fraction, 0.f, 1.f) * total;
  const auto it = std::lower_bound(r.pathLengths.begin(), r.pathLengths.end(), want);
  // At least 1, because the code below reads entry k - 1; a wanted length of 0 finds entry 0.
  size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - r.pathLengths.begin()));
  k = std::min(k, r.pathLengths.size() - 1);
  const float a = r.pathLengths[k - 1], b = r.pathLengths[k];
  const float within = b > a ? (want - a) / (b - a) : 0.f;
  // With k = 14 and halfway between the samples, u is (13 + 0.5) / 10 = 1.35: segment 1 at t =
  // 0.35.
  const float u = (static_cast<float>(k - 1) + within) / kPathSamples;  // curve parameter, 0..segments
  // At the very end u equals the number of segments, so the last segment is used with t = 1.
  const int segment = std::min(static_cast<int>(u), segments - 1);
  return PathPoint(r.path, segment, u - static_cast<float>(segment));
}

// The shorter way round, as a signed turn. From 350 to 10 the remainder is -340, which becomes
// +20.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return d;
}

Vec2 TransformValue(const Record& r) {
  switch (r.kind) {
    case Kind::Move: return r.transform->position();
    case Kind::LocalMove:
    case Kind::Path: return r.transform->localPosition();
    case Kind::Scale: return r.transform->localScale();
    case Kind::Rotate: return {r.transform->rotation(), 0.f};
    case Kind::LocalRotate: return {r.transform->localRotation(), 0.f};
    default: return {};
  }
}

// Start values, taken when the delay is over.
void Capture(Record& r) {
  // A start value given through From is kept; otherwise the current value is read, so a delayed
  // tween starts from where its target is by then.
  r.started = true;
  if (!r.fromSet) {
    switch (r.kind) {
      case Kind::Float: r.from[0] = r.getF ? r.getF() : 0.f; break;
      case Kind::Vector: {
        const Vec2 v = r.getV ? r.getV() : Vec2{};
        r.from[0] = v.x;
        r.from[1] = v.y;
        break;
      }
      case Kind::Colour: {
        const Color c = r.getC ? r.getC() : Color{};
        r.from[0] = c.r;
        r.from[1] = c.g;
        r.from[2] = c.b;
        r.from[3] = c.a;
        break;
      }
      case Kind::Sequence: break;
      default: {
        const Vec2 v = TransformValue(r);
        r.from[0] = v.x;
        r.from[1] = v.y;
      }
    }
  }
  // The end is rewritten relative to the start so that plain interpolation turns the shorter way:
  // 350 to 10 runs from 350 to 370. Running this again is harmless, since the end stays the same
  // angle.
  if (r.kind == Kind::Rotate || r.kind == Kind::LocalRotate) r.to[0] = r.from[0] + DeltaAngle(r.from[0], r.to[0]);
  if (r.kind == Kind::Path) {
    r.path.front() = {r.from[0], r.from[1]};
    BuildPathTable(r);
  }
}

// Writes the value at eased ratio `e`, which is not clamped here, so it may go past the end
// values.
void Apply(Record& r, float e) {
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = r.from[i] + (r.to[i] - r.from[i]) * e;
  switch (r.kind) {
    case Kind::Float: if (r.setF) r.setF(v[0]); break;
    case Kind::Vector: if (r.setV) r.setV({v[0], v[1]}); break;
    case Kind::Colour: if (r.setC) r.setC({v[0], v[1], v[2], v[3]}); break;
    case Kind::Move:
    case Kind::LocalMove: {
      // The position is read afresh so that MoveX and MoveY tweens can run on one transform
      // together without undoing each other.
      Vec2 p = r.kind == Kind::Move ? r.transform->position() : r.transform->localPosition();
      if (r.axis & kAxisX) p.x = v[0];
      if (r.axis & kAxisY) p.y = v[1];
      if (r.kind == Kind::Move) r.transform->SetPosition(p);
      else r.transform->SetLocalPosition(p);
      break;
    }
    case Kind::Scale: r.transform->SetLocalScale({v[0], v[1]}); break;
    case Kind::Rotate: r.transform->SetRotation(v[0]); break;
    case Kind::LocalRotate: r.transform->SetLocalRotation(v[0]); break;
    case Kind::Path: r.transform->SetLocalPosition(PathAt(r, e)); break;
    case Kind::Sequence: break;
  }
}

// The delay counts once, not per loop. Endless tweens give infinity, so the end test in Advance is
// never true for them.
double TotalLength(const Record& r, float oneLoop) {
  return r.loops < 0 ? std::numeric_limits<double>::infinity() : r.delay + static_cast<double>(oneLoop) * r.loops;
}

// Puts a plain tween at `time` seconds of its own (delay included).
void Goto(Record& r, double time) {
  // Nothing is read or written during the delay. A tween that has started goes back to its start
  // value instead.
  if (time < r.delay && !r.started) return;
  if (!r.started) Capture(r);
  const double t = std::max(0.0, time - r.delay);
  float fraction = 1.f;
  int loop = 0;
  if (r.duration > 0.f) {
    const double total = r.loops < 0 ? std::numeric_limits<double>::infinity() : double(r.duration) * r.loops;
    // The end must be caught first: with duration 2 and 3 loops, time 6 would otherwise count as
    // loop 3 at ratio 0 and jump back to the start. Here it is loop 2 at ratio 1.
    if (t + kEpsilon >= total) {
      loop = r.loops - 1;
      fraction = 1.f;
    } else {
      loop = static_cast<int>(t / r.duration);
      fraction = static_cast<float>((t - double(loop) * r.duration) / r.duration);
    }
  } else {
    // A tween without duration goes straight to its last loop at ratio 1.
    loop = std::max(0, r.loops - 1);
  }
  // Odd loops run backwards. The ratio is mirrored before easing, so the way back retraces the
  // same curve: duration 2 at time 3.5 is loop 1, ratio 0.75, shown as 0.25.
  if (r.loopType == LoopType::Yoyo && (loop & 1)) fraction = 1.f - fraction;
  Apply(r, Evaluate(r.ease, fraction));
}

// Delay 1 and loop length 2 at time 5.5 give 4.5 / 2, so 2 loops. An endless tween of no length
// reports 1, which avoids a division by zero.
int LoopsDone(const Record& r, double time, float oneLoop) {
  if (time + kEpsilon < r.delay) return 0;
  if (oneLoop <= 0.f) return r.loops < 0 ? 1 : r.loops;
  const int done = static_cast<int>((time - r.delay + kEpsilon) / oneLoop);
  return r.loops < 0 ? done : std::min(done, r.loops);
}

float OneLoop(const Record& r) { return r.kind == Kind::Sequence ? r.seqEnd : r.duration; }

bool Valid(uint32_t index, uint32_t generation) { return Get(index, generation) != nullptr; }

// Runs a callback if there is one and tells whether the tween named by index and generation still
// exists. On false the caller must stop, as the record may already belong to another tween.
bool Call(const std::function<void()>& fn, uint32_t index, uint32_t generation) {
  if (fn) {
    const std::function<void()> copy = fn;  // the callback may kill its own tween
    copy();
  }
  return Valid(index, generation);
}

// --- sequences ---

void GotoChild(Record& child, double time) {
  if (child.orphaned) return;
  if (!TargetAlive(child)) {
    child.orphaned = true;
    return;
  }
  // Goto would put a child without duration at its end value even at time 0, so going back to the
  // start is done here.
  if (time <= 0.0 && child.started) {
    Apply(child, Evaluate(child.ease, 0.f));
    return;
  }
  Goto(child, time);
}

// Runs the sequence's timeline from local time `a` to `b` (within one loop). False when a
// callback removed the sequence.
bool RunSegment(uint32_t seqIndex, uint32_t seqGen, double a, double b, bool inclusiveStart) {
  // Items run in the order they were added, not by time, so when two children drive the same value
  // the later added one wins.
  Pool& p = P();
  const size_t count = p.records[seqIndex].items.size();
  if (b >= a) {
    for (size_t i = 0; i < count; ++i) {
      Record& seq = p.records[seqIndex];
      SeqItem& item = seq.items[i];
      if (!item.childGeneration) {
        // The start is left out, because a callback lying exactly where two steps meet already ran
        // in the earlier one. The first step and each new forward loop include it, or a callback
        // at 0 would never run.
        const bool crossed = (item.at > a || (inclusiveStart && item.at >= a)) && item.at <= b + kEpsilon;
        if (crossed && !Call(item.callback, seqIndex, seqGen)) return false;
        continue;
      }
      Record* child = Get(item.child, item.childGeneration);
      // A finished child is not written again in this pass, which leaves its target free for other
      // tweens and keeps onComplete from repeating.
      if (!child || b + kEpsilon < item.at || child->seqDone) continue;
      const double end = double(item.at) + item.length;
      // Time is cut at the child's end so that it lands on its final value: start 1, length 2 and
      // b = 3.4 give local time 2.
      GotoChild(*child, std::min(b, end) - item.at);
      // The validity check is for the sequence, not the child, since it is the sequence that owns
      // this loop.
      if (child->onUpdate && !child->orphaned && !Call(child->onUpdate, seqIndex, seqGen)) return false;
      child = Get(item.child, item.childGeneration);
      if (child && b + kEpsilon >= end) {
        child->seqDone = true;
        if (!child->orphaned && !Call(child->onComplete, seqIndex, seqGen)) return false;
      }
    }
  } else {
    // Backwards the order is reversed too, so the child added first has the last word on a shared
    // value. Children's onUpdate and onComplete are not called on this way.
    for (size_t i = count; i-- > 0;) {
      Record& seq = p.records[seqIndex];
      SeqItem& item = seq.items[i];
      if (!item.childGeneration) {
        if (item.at < a && item.at + kEpsilon >= b && !Call(item.callback, seqIndex, seqGen)) return false;
        continue;
      }
      Record* child = Get(item.child, item.childGeneration);
      if (!child || a < item.at) continue;
      const double end = double(item.at) + item.length;
      GotoChild(*child, std::max(b, double(item.at)) - item.at);
      // Lets the child play again in the next forward pass.
      if (b < end) child->seqDone = false;
    }
  }
  return true;
}

// Puts started children back to their start values before a Restart loop. Reverse order matters:
// after moves 0 to 5 and 5 to 9 on one target, it ends at 0.
void RewindChildren(Record& seq) {
  for (size_t i = seq.items.size(); i-- > 0;) {
    SeqItem& item = seq.items[i];
    if (!item.childGeneration) continue;
    if (Record* child = Get(item.child, item.childGeneration)) {
      child->seqDone = false;
      if (child->started) GotoChild(*child, 0.0);
    }
  }
}

// Moves a sequence from `prev` to `now` (its own seconds, delay included).
bool SequenceGoto(uint32_t index, uint32_t generation, double prev, double now) {
  Pool& p = P();
  Record& seq = p.records[index];
  const double d = seq.seqEnd;
  double pt = prev - seq.delay, nt = now - seq.delay;
  if (nt < 0.0) return true;
  const bool first = !seq.started;
  seq.started = true;
  if (first || pt < 0.0) pt = 0.0;
  // A sequence without length has all its items at 0 and runs them once.
  if (d <= 0.0) return first ? RunSegment(index, generation, 0.0, 0.0, true) : true;
  const double total = seq.loops < 0 ? std::numeric_limits<double>::infinity() : d * seq.loops;
  nt = std::min(nt, total);
  int pLoop = static_cast<int>(pt / d);
  int nLoop = static_cast<int>((nt + kEpsilon) / d);
  if (seq.loops > 0) {
    // At the very end the division gives one loop too many: 6 / 2 is 3 with 3 loops. Capping it
    // keeps the end in the last loop, played up to its full length.
    pLoop = std::min(pLoop, seq.loops - 1);
    nLoop = std::min(nLoop, seq.loops - 1);
  }
  for (int loop = pLoop; loop <= nLoop; ++loop) {
    const double s = loop == pLoop ? pt - loop * d : 0.0;
    const double e = loop == nLoop ? std::clamp(nt - loop * d, s, d) : d;
    const bool backwards = seq.loopType == LoopType::Yoyo && (loop & 1);
    if (loop > pLoop && !backwards && seq.loopType == LoopType::Restart) RewindChildren(p.records[index]);
    const bool inclusive = first && loop == pLoop;
    // A backward loop mirrors the segment: with length 2, 0.5 to 1 of the loop runs the timeline
    // from 1.5 to 1.
    const bool ok = backwards ? RunSegment(index, generation, d - s, d - e, false)
                              : RunSegment(index, generation, s, e, inclusive || loop > pLoop);
    if (!ok) return false;
  }
  return true;
}

// --- stepping and removal ---

void Finish(uint32_t index, uint32_t generation, bool complete) {
  Record* r = Get(index, generation);
  if (!r) return;
  if (!TargetAlive(*r)) {
    Recycle(index);
    return;
  }
  if (complete) {
    const float oneLoop = OneLoop(*r);
    double end = TotalLength(*r, oneLoop);
    if (!std::isfinite(end)) end = r->delay + double(oneLoop) * (LoopsDone(*r, r->elapsed, oneLoop) + 1);
    const double prev = r->elapsed;
    r->elapsed = end;
    if (r->kind == Kind::Sequence) {
      if (!SequenceGoto(index, generation, prev, end)) return;
    } else {
      Goto(*r, end);
    }
    r = Get(index, generation);
    // The setter or a sequence callback may have killed the tween during the jump.
    if (!r || !Call(r->onComplete, index, generation)) return;
    r = Get(index, generation);
  }
  if (r->onKill && !Call(r->onKill, index, generation)) return;
  Recycle(index);
}

// One frame of a top-level tween whose record the caller has checked. The order is value,
// onUpdate, onStep, onComplete, onKill, and the record is freed last; a callback that kills the
// tween ends the rest.
void Advance(uint32_t index, uint32_t generation, double seconds) {
  Record* r = &P().records[index];
  const double prev = r->elapsed;
  const double now = prev + seconds;
  r->elapsed = now;
  if (now + kEpsilon < r->delay) return;
  const float oneLoop = OneLoop(*r);
  const double total = TotalLength(*r, oneLoop);
  const bool done = now + kEpsilon >= total;
  if (r->kind == Kind::Sequence) {
    if (!SequenceGoto(index, generation, prev, done ? total : now)) return;
  } else {
    Goto(*r, done ? total : now);
  }
  r = Get(index, generation);
  if (!r || !Call(r->onUpdate, index, generation)) return;
  r = Get(index, generation);
  const int loopsDone = LoopsDone(*r, done ? total : now, oneLoop);
  // onStep runs at most once per frame, even if several loops passed: loops of 0.1 s and a step of
  // 0.35 s raise the count by 3 with one call.
  if (loopsDone > r->completedLoops) {
    r->completedLoops = loopsDone;
    if (!Call(r->onStep, index, generation)) return;
    r = Get(index, generation);
  }
  if (!done) return;
  if (!Call(r->onComplete, index, generation)) return;
  r = Get(index, generation);
  if (r->onKill && !Call(r->onKill, index, generation)) return;
  Recycle(index);
}

// Ends the matching top-level tweens and returns how many. Children of sequences are left out,
// because the sequence still refers to them.
template <typename Match>
int KillMatching(Match match, bool complete) {
  Pool& p = P();
  int n = 0;
  // Index loop over what was running when the call began; callbacks may start new tweens.
  const size_t count = p.active.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, since a callback that starts a tween can make the list move in memory.
    const Entry e = p.active[i];
    Record* r = Get(e.index, e.generation);
    if (!r || r->inSequence || !match(*r)) continue;
    ++n;
    Finish(e.index, e.generation, complete);
  }
  return n;
}

}  // namespace

// --- Tween handle ---

bool Tween::IsActive() const { return Get(index_, generation_) != nullptr; }

// One loop without the delay, unlike Elapsed, which counts both the delay and all loops so far. A
// handle whose tween has ended answers 0.
float Tween::Duration() const {
  const Record* r = Get(index_, generation_);
  return r ? OneLoop(*r) : 0.f;
}

float Tween::Elapsed() const {
  const Record* r = Get(index_, generation_);
  return r ? static_cast<float>(r->elapsed) : 0.f;
}

int Tween::CompletedLoops() const {
  const Record* r = Get(index_, generation_);
  return r ? r->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease) {
  if (Record* r = Get(index_, generation_)) r->ease = ease;
  return *this;
}

// Has no effect on the length a sequence has already noted for this tween.
Tween& Tween::SetDelay(float seconds) {
  if (Record* r = Get(index_, generation_)) r->delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (Record* r = Get(index_, generation_)) {
    // A negative count means endless; 0 is raised to 1.
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  // Step reads this for top-level tweens only; a child runs on the clock of its sequence.
  if (Record* r = Get(index_, generation_)) r->realTime = realTime;
  return *this;
}

Tween& Tween::SetId(int64_t id) {
  if (Record* r = Get(index_, generation_)) r->id = id;
  return *this;
}

// Sets the start value and shows it at once, even if a delay is still to come. A scale takes the
// number for both axes.
Tween& Tween::From(float value) {
  Record* r = Get(index_, generation_);
  if (!r || r->kind == Kind::Sequence || !TargetAlive(*r)) return *this;
  const bool yOnly = r->axis == kAxisY;
  if (r->kind == Kind::Scale) {
    return From(Vec2{value, value});
  }
  if (!r->fromSet) {
    // Unset parts start from the target's own value.
    Capture(*r);
    // Capture was needed only for the values, so the tween still has to start properly later, when
    // angles are worked out against the new start.
    r->started = false;
  }
  r->from[yOnly ? 1 : 0] = value;
  r->fromSet = true;
  Apply(*r, 0.f);
  return *this;
}

Tween& Tween::From(Vec2 value) {
  Record* r = Get(index_, generation_);
  if (!r || r->kind == Kind::Sequence || r->kind == Kind::Float || !TargetAlive(*r)) return *this;
  // Two numbers cover only red and green, so blue and alpha are read from the target first.
  if (!r->fromSet && r->kind == Kind::Colour) {
    Capture(*r);
    r->started = false;
  }
  r->from[0] = value.x;
  r->from[1] = value.y;
  r->fromSet = true;
  Apply(*r, 0.f);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (Record* r = Get(index_, generation_)) r->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (Record* r = Get(index_, generation_)) r->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (Record* r = Get(index_, generation_)) r->onStep = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (Record* r = Get(index_, generation_)) r->onKill = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  Record* r = Get(index_, generation_);
  if (!r) return;
  if (r->inSequence) {
    LOG_WARN_LIMITED("Tween: a tween inside a sequence is run by the sequence; kill the sequence");
    return;
  }
  Finish(index_, generation_, complete);
}

// --- Sequence ---

namespace {
// Makes a tween part of a sequence. It then has no clock of its own, and its onStep and onKill are
// not called any more. Refused are ended tweens, those already in a sequence, and the sequence
// itself.
bool Adopt(Record& seq, uint32_t seqIndex, const Tween& tween, uint32_t index, uint32_t generation, float at) {
  Record* child = Get(index, generation);
  if (!child || child->inSequence || index == seqIndex) {
    LOG_WARN_LIMITED("Tween: cannot add this tween to a sequence");
    return false;
  }
  (void)tween;
  // An endless child would have no length to place the next tween after.
  if (child->loops < 0) {
    LOG_WARN_LIMITED("Tween: an endless tween in a sequence plays once");
    child->loops = 1;
  }
  child->inSequence = true;
  // Delay 0.5, duration 1 and 2 loops give 2.5; placed at 1, the sequence lasts at least until
  // 3.5.
  const float length = child->delay + OneLoop(*child) * child->loops;
  seq.items.push_back({at, length, index, generation, nullptr});
  seq.seqEnd = std::max(seq.seqEnd, at + length);
  seq.seqLastStart = at;
  return true;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (Record* s = Get(index_, generation_)) Adopt(*s, index_, tween, tween.index_, tween.generation_, s->seqEnd);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (Record* s = Get(index_, generation_)) Adopt(*s, index_, tween, tween.index_, tween.generation_, s->seqLastStart);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
  if (Record* s = Get(index_, generation_)) Adopt(*s, index_, tween, tween.index_, tween.generation_, std::max(0.f, at));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // No item is needed: the later end moves the next Append and, if nothing follows, holds back the
  // sequence's completion.
  if (Record* s = Get(index_, generation_)) s->seqEnd += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // Child generation 0 marks the item as a callback. It takes no time, so the end stays where it
  // is.
  if (Record* s = Get(index_, generation_)) s->items.push_back({s->seqEnd, 0.f, 0, 0, std::move(fn)});
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (Record* s = Get(index_, generation_)) {
    at = std::max(0.f, at);
    s->items.push_back({at, 0.f, 0, 0, std::move(fn)});
    // Without this a callback placed past the last tween would never be reached.
    s->seqEnd = std::max(s->seqEnd, at);
  }
  return *this;
}

// --- Tweens ---

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                 const Object* owner) {
  // The owner doubles as the target, so Kill with the owner finds this tween. Without an owner it
  // can be ended through its handle, its id or KillAll.
  const uint32_t i = Create(Kind::Float, owner, owner, duration);
  Record& r = P().records[i];
  r.getF = std::move(getter);
  r.setF = std::move(setter);
  r.to[0] = end;
  return Tween(i, r.generation);
}

Tween Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration,
                 const Object* owner) {
  const uint32_t i = Create(Kind::Vector, owner, owner, duration);
  Record& r = P().records[i];
  r.getV = std::move(getter);
  r.setV = std::move(setter);
  r.to[0] = end.x;
  r.to[1] = end.y;
  return Tween(i, r.generation);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                 const Object* owner) {
  const uint32_t i = Create(Kind::Colour, owner, owner, duration);
  Record& r = P().records[i];
  r.getC = std::move(getter);
  r.setC = std::move(setter);
  r.to[0] = end.r;
  r.to[1] = end.g;
  r.to[2] = end.b;
  r.to[3] = end.a;
  return Tween(i, r.generation);
}

namespace {
// The transform is both target and owner, so the tween is dropped when it is destroyed. For tweens
// of one axis the other part of `end` is filler that Apply ignores.
uint32_t TransformTween(Kind kind, Transform& t, uint8_t axis, Vec2 end, float duration) {
  const uint32_t i = Create(kind, &t, &t, duration);
  Record& r = P().records[i];
  r.transform = &t;
  r.axis = axis;
  r.to[0] = end.x;
  r.to[1] = end.y;
  return i;
}
}  // namespace

Tween Tweens::Move(Transform& t, Vec2 end, float duration) { return Handle(TransformTween(Kind::Move, t, kAxisBoth, end, duration)); }
Tween Tweens::MoveX(Transform& t, float end, float duration) { return Handle(TransformTween(Kind::Move, t, kAxisX, {end, 0}, duration)); }
Tween Tweens::MoveY(Transform& t, float end, float duration) { return Handle(TransformTween(Kind::Move, t, kAxisY, {0, end}, duration)); }
Tween Tweens::LocalMove(Transform& t, Vec2 end, float duration) {
  return Handle(TransformTween(Kind::LocalMove, t, kAxisBoth, end, duration));
}
Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
  return Handle(TransformTween(Kind::LocalMove, t, kAxisX, {end, 0}, duration));
}
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
  return Handle(TransformTween(Kind::LocalMove, t, kAxisY, {0, end}, duration));
}
Tween Tweens::Scale(Transform& t, Vec2 end, float duration) { return Handle(TransformTween(Kind::Scale, t, kAxisBoth, end, duration)); }
Tween Tweens::Rotate(Transform& t, float endDegrees, float duration) {
  return Handle(TransformTween(Kind::Rotate, t, kAxisBoth, {endDegrees, 0}, duration));
}
Tween Tweens::LocalRotate(Transform& t, float endDegrees, float duration) {
  return Handle(TransformTween(Kind::LocalRotate, t, kAxisBoth, {endDegrees, 0}, duration));
}

// The points are copied and do not include the start. With no points the path is just the start,
// and the transform is held there for the duration.
Tween Tweens::LocalPath(Transform& t, std::span<const Vec2> points, float duration) {
  const uint32_t i = TransformTween(Kind::Path, t, kAxisBoth, points.empty() ? t.localPosition() : points.back(), duration);
  Record& r = P().records[i];
  r.path.clear();
  r.path.push_back(t.localPosition());  // the start, taken again when the tween starts
  r.path.insert(r.path.end(), points.begin(), points.end());
  return Handle(i);
}

Tween Tweens::Handle(uint32_t index) { return Tween(index, P().records[index].generation); }

Sequence Tweens::NewSequence() {
  // A sequence has no target or owner: Kill by target does not reach it or its children, and a
  // child whose target dies is skipped while the rest plays on.
  const uint32_t i = Create(Kind::Sequence, nullptr, nullptr, 0.f);
  return Sequence(i, P().records[i].generation);
}

int Tweens::Kill(const void* target, bool complete) {
  if (!target) return 0;
  return KillMatching([target](const Record& r) { return r.target == target; }, complete);
}

// Tweens have id 0 until SetId is called, so 0 matches each top-level tween without an id.
int Tweens::KillById(int64_t id, bool complete) {
  return KillMatching([id](const Record& r) { return r.id == id; }, complete);
}

int Tweens::KillAll(bool complete) {
  return KillMatching([](const Record&) { return true; }, complete);
}

// A tween still waiting out its delay counts; one inside a sequence does not.
bool Tweens::IsTweening(const void* target) {
  if (!target) return false;
  for (const Entry& e : P().active) {
    const Record* r = Get(e.index, e.generation);
    if (r && !r->inSequence && r->target == target && TargetAlive(*r)) return true;
  }
  return false;
}

// Counts by looking each entry up, because the list may still hold ended tweens until the next
// Step.
int Tweens::ActiveCount() {
  int n = 0;
  for (const Entry& e : P().active) {
    const Record* r = Get(e.index, e.generation);
    n += r && !r->inSequence ? 1 : 0;
  }
  return n;
}

int Tweens::PoolSize() { return static_cast<int>(P().records.size()); }

// Makes sure that many records are free, in whole blocks: 100 on an empty pool makes 128.
void Tweens::Reserve(int count) {
  Pool& p = P();
  while (p.freeList.size() < static_cast<size_t>(std::max(0, count))) GrowBlock(p);
}

void Tweens::Step(float gameSeconds, float realSeconds) {
  Pool& p = P();
  // Tweens started during this step wait for the next one.
  const size_t count = p.active.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied for the same reason as in KillMatching. Entries are removed only after the loop, so
    // indices stay valid while callbacks run.
    const Entry e = p.active[i];
    Record* r = Get(e.index, e.generation);
    if (!r || r->inSequence) continue;
    if (!TargetAlive(*r)) {
      Recycle(e.index);  // its target is gone: nothing is called
      continue;
    }
    Advance(e.index, e.generation, r->realTime ? realSeconds : gameSeconds);
  }
  // Keeps the order of the rest, so tweens go on running in the order they were started.
  std::erase_if(p.active, [](const Entry& e) {
    const Record* r = Get(e.index, e.generation);
    return !r || r->inSequence;
  });
}

// Drops all tweens without callbacks. The records stay in the pool with a new generation, so old
// handles find nothing.
void Tweens::ResetForTests() {
  Pool& p = P();
  for (const Entry& e : p.active) {
    if (Get(e.index, e.generation)) Recycle(e.index);
  }
  p.active.clear();
}

}  // namespace engine
