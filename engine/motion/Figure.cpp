/*
 * Plays keyframed animations on figures built from bones and slots, and draws them as filled
 * circles and polygons. A shared clock, hooked into the main loop, advances the animations of its
 * active figures; that step only moves time and sends events. Bones are computed later, when
 * drawing or a bone query calls Pose, which fills world_ for the current time. Listeners may play
 * or stop an animation from inside an event, so each send compares serial_ with the value taken at
 * the start and the running advance gives up when it differs.
 */
#include "engine/motion/Figure.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr double kEpsilon = 1e-6;   // summed frame times within this of a time count as reaching it
// Bounds the work of one advance when a long step meets a very short animation.
constexpr int kMaxLoopsPerAdvance = 64;

// Getters that return a reference need a string that outlives the call when there is no name to
// give.
const std::string kEmpty;

struct ClockState {
  std::vector<Figure*> figures;
  float timeScale = 1.f;
  bool iterating = false;
  bool holes = false;  // removed entries left as null while iterating
  bool hooked = false;
};

ClockState& Clock() {
  static ClockState c;
  return c;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

bool ParseFigureEventType(std::string_view text, FigureEventType& out) {
  // Tries the names FigureEventTypeName gives, so text and enum can't drift apart. This relies on
  // the values running from 0 to Count without gaps; out stays untouched when nothing matches.
  for (int i = 0; i < static_cast<int>(FigureEventType::Count); ++i) {
    if (FigureEventTypeName(static_cast<FigureEventType>(i)) == text) {
      out = static_cast<FigureEventType>(i);
      return true;
    }
  }
  return false;
}

std::string_view FigureEventTypeName(FigureEventType type) {
  switch (type) {
    case FigureEventType::Start: return "start";
    case FigureEventType::LoopComplete: return "loopComplete";
    case FigureEventType::Complete: return "complete";
    case FigureEventType::FrameEvent: return "frameEvent";
    case FigureEventType::Count: break;
  }
  return {};
}

// --- slots ---

void FigureSlot::SetDisplayIndex(int index) {
  // -1 is the valid way to hide a slot, so only other values out of range are reported.
  if (index < -1 || index >= displayCount()) {
    LOG_WARN_LIMITED("Figure slot {} has no display {}; hidden", name(), index);
    index = -1;
  }
  displayIndex_ = index;
}

// --- animation ---

const FigureAnimationData* FigureAnimation::current() const {
  // Null until Play has chosen an animation. It stays set after a stop or completion, so the
  // figure keeps its last pose.
  if (!owner_ || !owner_->armature_ || current_ < 0) return nullptr;
  return &owner_->armature_->animations[static_cast<size_t>(current_)];
}

// A negative playTimes takes the count from the data, and 0 repeats without end. On failure the
// animation already running is left alone.
bool FigureAnimation::Play(std::string_view name, int playTimes) {
  if (!owner_ || !owner_->armature_) {
    LOG_WARN_LIMITED("Figure: play \"{}\" on a figure without data", name);
    return false;
  }
  const FigureArmatureData& a = *owner_->armature_;
  std::string_view wanted = name;
  // An empty name repeats the last animation, or starts the default one if none has been chosen
  // yet.
  if (wanted.empty()) wanted = current_ >= 0 ? std::string_view(lastAnimationName()) : std::string_view(a.defaultAnimation);
  const int index = a.FindAnimation(wanted);
  if (index < 0) {
    LOG_WARN_LIMITED("Figure {} has no animation \"{}\"", a.name, wanted);
    return false;
  }
  current_ = index;
  playTimes_ = playTimes < 0 ? a.animations[static_cast<size_t>(index)].playTimes : playTimes;
  loops_ = 0;
  time_ = 0.0;
  playing_ = true;
  completed_ = false;
  // The start event waits for the next Advance, so the caller can still add listeners after Play
  // returns.
  pendingStart_ = true;
  // Tells an Advance that is waiting on a listener that its state is outdated.
  ++serial_;
  return true;
}

// Keeps current_ and time_, so the pose freezes where it was. No complete event is sent.
void FigureAnimation::Stop() {
  playing_ = false;
  pendingStart_ = false;
  ++serial_;
}

bool FigureAnimation::HasAnimation(std::string_view name) const {
  return owner_ && owner_->armature_ && owner_->armature_->FindAnimation(name) >= 0;
}

float FigureAnimation::Duration(std::string_view name) const {
  if (!owner_ || !owner_->armature_) return 0.f;
  const int i = owner_->armature_->FindAnimation(name);
  return i < 0 ? 0.f : owner_->armature_->animations[static_cast<size_t>(i)].duration;
}

const std::vector<std::string>& FigureAnimation::animationNames() const {
  static const std::vector<std::string> none;
  return owner_ && owner_->armature_ ? owner_->armature_->animationNames : none;
}

const std::string& FigureAnimation::defaultAnimationName() const {
  return owner_ && owner_->armature_ ? owner_->armature_->defaultAnimation : kEmpty;
}

const std::string& FigureAnimation::lastAnimationName() const {
  const FigureAnimationData* a = current();
  return a ? a->name : kEmpty;
}

// Sends one event; false when a listener played or stopped an animation, so the caller stops.
bool FigureAnimation::Dispatch(FigureEventType type, std::string_view eventName, uint64_t serial) {
  const FigureAnimationData* a = current();
  FigureEvent e{type, owner_, a ? std::string_view(a->name) : std::string_view(), eventName};
  owner_->events(type).Invoke(e);
  return serial_ == serial;
}

// Sends the events between two times in the order of the data's list, without sorting them. False
// means a listener changed the playback and the caller must not touch it any more.
bool FigureAnimation::FireEvents(double from, double to, bool inclusive, uint64_t serial) {
  const FigureAnimationData* a = current();
  for (const FigureFrameEvent& ev : a->events) {
    const double t = ev.time;
    // Windows (from, to] chain from frame to frame; the first of an animation or loop takes `from` too.
    const bool after = inclusive ? t + kEpsilon >= from : t > from + kEpsilon;
    // An event at 0.3 fires in the step from 0.2 to 0.3 and is left out of the next one, from 0.3
    // to 0.4, even if the summed times are off by a rounding error.
    if (!after || t > to + kEpsilon) continue;
    if (!Dispatch(FigureEventType::FrameEvent, ev.name, serial)) return false;
  }
  return true;
}

void FigureAnimation::Advance(float seconds) {
  if (!playing_ || !current()) return;
  // Taken before the first event, so that a Play or Stop in any listener below is noticed.
  const uint64_t serial = serial_;
  bool atStart = false;
  if (pendingStart_) {
    pendingStart_ = false;
    atStart = true;
    if (!Dispatch(FigureEventType::Start, {}, serial)) return;
  }
  const double step = static_cast<double>(seconds) * timeScale_;
  // The first advance goes on even with a step of zero, so events at time 0 are sent while the
  // clock stands still.
  if (step <= 0.0 && !atStart) return;
  const double length = current()->duration;
  double from = time_, to = time_ + step;
  bool inclusive = atStart;
  for (int n = 0; n < kMaxLoopsPerAdvance; ++n) {
    // A step that ends inside the animation finishes here. One that lands on its end, within the
    // tolerance, counts as a completed loop.
    if (length > 0.0 && to + kEpsilon < length) {
      if (!FireEvents(from, to, inclusive, serial)) return;
      time_ = to;
      return;
    }
    if (!FireEvents(from, length, inclusive, serial)) return;
    ++loops_;
    // Set before the event, so a listener that asks for a bone sees the final pose.
    time_ = length;
    if (!Dispatch(FigureEventType::LoopComplete, {}, serial)) return;
    // An animation of no length ends after one pass, whatever its count.
    if ((playTimes_ > 0 && loops_ >= playTimes_) || length <= 0.0) {
      // The state is settled before the event goes out: a listener that calls Play sets these
      // fields anew, and nothing here overwrites them afterwards.
      playing_ = false;
      completed_ = true;
      Dispatch(FigureEventType::Complete, {}, serial);
      return;
    }
    // Carries the surplus into the next loop. With length 1, time 0.9 and step 0.3, the first pass
    // covers 0.9 to 1, then to becomes 0.2 and the second covers 0 to 0.2, including events at 0.
    to -= length;
    from = 0.0;
    time_ = 0.0;
    inclusive = true;
  }
  // Reached only when the loop limit is used up. The remaining time is folded into one length
  // without sending the events it skips. max catches a value just below zero, left by the
  // tolerance.
  time_ = std::fmod(std::max(0.0, to), length);
}

// --- figure ---

Figure::Figure() { animation_.owner_ = this; }

// Builds anew from the shared data instead of copying slots or playback: the copy shows the
// initial displays and plays nothing until told to. The armature's index is recovered from its
// address within the data's array.
Figure::Figure(const Figure& other)
    : Drawable(other), color_(other.color_), flipX_(other.flipX_), material_(other.material_) {
  animation_.owner_ = this;
  if (other.data_) Init(other.data_, static_cast<int>(other.armature_ - other.data_->armatures.data()), other.forUI_);
}

// Runs in addition to the removal in OnDestroy, so the clock holds no pointer to a figure that was
// deleted without it. Remove ignores a figure that is no longer listed.
Figure::~Figure() { FigureClock::Remove(*this); }

void Figure::OnDestroy() { FigureClock::Remove(*this); }

void Figure::Init(std::shared_ptr<const FigureData> data, int armatureIndex, bool forUI) {
  if (!data || armatureIndex < 0 || armatureIndex >= static_cast<int>(data->armatures.size())) {
    LOG_WARN_LIMITED("Figure: no armature {} to build", armatureIndex);
    return;
  }
  data_ = std::move(data);
  // Points into data_, as do the slots' own data pointers; the shared ownership keeps them valid
  // for the figure's lifetime.
  armature_ = &data_->armatures[static_cast<size_t>(armatureIndex)];
  forUI_ = forUI;
  // Replaces all slots, so a pointer taken from GetSlot before this call must not be used after
  // it.
  slots_.assign(armature_->slots.size(), FigureSlot{});
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data_ = &armature_->slots[i];
    const int shown = armature_->slots[i].displayIndex;
    // An initial display beyond the slot's list hides the slot, and does so without a warning.
    slots_[i].displayIndex_ = shown < slots_[i].displayCount() ? shown : -1;
  }
  world_.assign(armature_->bones.size(), Affine{});
  scratch_.reserve(16);
  animation_ = FigureAnimation{};
  // The assignment above replaces the owner along with the rest, so it has to be set again.
  animation_.owner_ = this;
  FigureClock::Add(*this);
}

const std::string& Figure::armatureName() const { return armature_ ? armature_->name : kEmpty; }

FigureSlot* Figure::GetSlot(std::string_view name) {
  // With duplicate names the first slot wins.
  for (FigureSlot& s : slots_)
    if (s.name() == name) return &s;
  return nullptr;
}

namespace {

// Expects at least one key, sorted by time. Before the first key and after the last, the end key
// holds.
FigureKey Sample(const FigureBoneTrack& track, float t) {
  const auto& keys = track.keys;
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  size_t k = 0;
  while (k + 1 < keys.size() && keys[k + 1].time <= t) ++k;
  const FigureKey& a = keys[k];
  const FigureKey& b = keys[k + 1];
  const float span = b.time - a.time;
  // Between keys at 0 and 0.5, t = 0.2 gives f = 0.4, so a rotation from 10 to 20 reads 14. Angles
  // are blended as plain numbers, not along the shorter way round.
  const float f = span > 0.f ? (t - a.time) / span : 1.f;
  FigureKey out;
  out.time = t;
  out.position = a.position + (b.position - a.position) * f;
  out.rotation = a.rotation + (b.rotation - a.rotation) * f;
  out.scale = a.scale + (b.scale - a.scale) * f;
  return out;
}

}  // namespace

// Fills world_ with each bone's matrix in the figure's own space. Parents must come before their
// children in the list, because a child reads its parent's entry from this same pass.
void Figure::Pose() {
  if (!armature_) return;
  const auto& bones = armature_->bones;
  const FigureAnimationData* anim = animation_.current();
  const float t = static_cast<float>(animation_.time_);
  for (size_t i = 0; i < bones.size(); ++i) {
    const FigureBone& bone = bones[i];
    Vec2 pos = bone.position;
    float rot = bone.rotation;
    Vec2 scale = bone.scale;
    if (anim) {
      for (const FigureBoneTrack& track : anim->tracks) {
        if (track.bone != static_cast<int>(i)) continue;
        const FigureKey k = Sample(track, t);
        // Keys are relative to the bone's rest pose: position and rotation add to it, scale
        // multiplies it. A neutral key is therefore 0, 0 and 1.
        pos += k.position;
        rot += k.rotation;
        scale = {scale.x * k.scale.x, scale.y * k.scale.y};
        // One track per bone takes effect, the first in the list.
        break;
      }
    }
    const float r = rot * math::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // (a, b) is where the x axis lands and (c, d) the y axis, each stretched by its scale,
    // followed by the translation.
    Affine local{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
    if (bone.parent >= 0) {
      const Affine& p = world_[static_cast<size_t>(bone.parent)];
      // Parent times local, so the bone's own transform acts first and its offset is turned and
      // scaled by the parent.
      world_[i] = {p.a * local.a + p.c * local.b,    p.b * local.a + p.d * local.b,
                   p.a * local.c + p.c * local.d,    p.b * local.c + p.d * local.d,
                   p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
    } else {
      world_[i] = local;
    }
  }
}

// The result is in figure space, before flip, transform and screen scale. An unknown bone gives
// (0, 0), which can't be told from a bone at the origin.
Vec2 Figure::BonePosition(std::string_view bone) {
  if (!armature_) return {};
  const int i = armature_->FindBone(bone);
  if (i < 0) return {};
  // Events are sent before anything is drawn, so world_ may still hold an earlier time.
  Pose();
  return {world_[static_cast<size_t>(i)].tx, world_[static_cast<size_t>(i)].ty};
}

void Figure::Draw(const DrawContext& ctx) {
  // A figure made for the UI doesn't draw in the scene pass; DrawOnScreen still works for it.
  if (forUI_ || !armature_) return;
  const Transform& t = transform();
  const Vec2 s = t.lossyScale();
  DrawOnScreen(ctx.renderer, ctx.ToScreen(t.position()), {s.x * ctx.unitsToScreen, s.y * ctx.unitsToScreen},
               t.rotation(), 1.f);
}

void Figure::DrawOnScreen(Renderer& renderer, Vec2 origin, Vec2 pixelsPerUnit, float rotation, float alpha) {
  if (!armature_) return;
  Pose();
  const float r = rotation * math::kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  // The mirror is applied to x before the rotation, so the figure flips about its own axis however
  // it is turned.
  const float sx = pixelsPerUnit.x * (flipX_ ? -1.f : 1.f), sy = pixelsPerUnit.y;
  DrawPosed(renderer, Affine{cs * sx, sn * sx, -sn * sy, cs * sy, origin.x, origin.y}, alpha);
}

// Uses world_ as it stands, so Pose must have run first. Slots are drawn in list order, and shapes
// in order within each slot.
void Figure::DrawPosed(Renderer& renderer, const Affine& m0, float alpha) {
  Color tint = color_;
  float flash = 0.f;
  Color flashColor = Color::White();
  if (material_) {
    // White as the fallback leaves the tint unchanged when the material sets no colour.
    tint = Multiply(tint, material_->GetColor(Material::ColorProperty(), Color::White()));
    flash = math::Clamp01(material_->GetFloat(Material::HitFlash(), 0.f));
    flashColor = material_->GetColor(Material::FlashColor(), Color::White());
  }
  for (const FigureSlot& slot : slots_) {
    if (slot.displayIndex_ < 0 || slot.displayIndex_ >= slot.displayCount()) continue;
    const Affine& b = world_[static_cast<size_t>(slot.data_->bone)];
    const Affine m{m0.a * b.a + m0.c * b.b,          m0.b * b.a + m0.d * b.b,
                   m0.a * b.c + m0.c * b.d,          m0.b * b.c + m0.d * b.d,
                   m0.a * b.tx + m0.c * b.ty + m0.tx, m0.b * b.tx + m0.d * b.ty + m0.ty};
    for (const FigureShape& shape : slot.data_->displays[static_cast<size_t>(slot.displayIndex_)].shapes) {
      Color c = Multiply(shape.color, tint);
      // Moves the colour toward the flash colour: red 0.2 toward 1 at flash 0.5 gives 0.6. Alpha
      // takes no part in the flash, so transparent shapes stay transparent.
      c = {c.r + (flashColor.r - c.r) * flash, c.g + (flashColor.g - c.g) * flash,
           c.b + (flashColor.b - c.b) * flash, c.a * alpha};
      if (c.a <= 0.f) continue;
      switch (shape.kind) {
        case FigureShape::Kind::Circle: {
          // A circle stays round under uneven scale. Its radius grows by the root of the area
          // factor: scales 4 and 1 give 2. A flip makes the determinant negative, hence fabs.
          const float k = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
          renderer.FillCircle(m.Apply(shape.center), shape.radius * k, c);
          break;
        }
        case FigureShape::Kind::Rect: {
          const float rr = shape.rotation * math::kDeg2Rad;
          // ux and uy are half the rectangle's turned sides. The corners are pushed in order round
          // the outline, since any other order would make the polygon cross itself.
          const Vec2 ux = Vec2{std::cos(rr), std::sin(rr)} * (shape.size.x * 0.5f);
          const Vec2 uy = Vec2{-std::sin(rr), std::cos(rr)} * (shape.size.y * 0.5f);
          scratch_.clear();
          scratch_.push_back(m.Apply(shape.center - ux - uy));
          scratch_.push_back(m.Apply(shape.center + ux - uy));
          scratch_.push_back(m.Apply(shape.center + ux + uy));
          scratch_.push_back(m.Apply(shape.center - ux + uy));
          renderer.FillPolygon(scratch_, c);
          break;
        }
        case FigureShape::Kind::Polygon: {
          // The buffer is shared by all shapes and cleared for each, which avoids an allocation
          // per shape.
          scratch_.clear();
          for (const Vec2& p : shape.points) scratch_.push_back(m.Apply(p));
          renderer.FillPolygon(scratch_, c);
          break;
        }
      }
    }
  }
}

// --- clock ---

float FigureClock::timeScale() { return Clock().timeScale; }
// A scale of 0 freezes figures; time never runs backwards through the clock.
void FigureClock::SetTimeScale(float scale) { Clock().timeScale = scale < 0.f ? 0.f : scale; }
size_t FigureClock::count() {
  size_t n = 0;
  // Entries removed during a pass are null until it ends, so the list's size alone could be too
  // high.
  for (Figure* f : Clock().figures) n += f ? 1 : 0;
  return n;
}

void FigureClock::Add(Figure& figure) {
  ClockState& c = Clock();
  // The hook is added once, with the first figure, and stays for good even if the list empties.
  if (!c.hooked) {
    c.hooked = true;
    c.figures.reserve(128);
    MainLoop::AddHook(LoopPhase::PreUpdate, [] { FigureClock::Advance(Time::deltaTime()); });
  }
  // An index of 0 or more means the figure is already listed, so building it again doesn't advance
  // it twice per frame.
  if (figure.clockIndex_ >= 0) return;
  figure.clockIndex_ = static_cast<int>(c.figures.size());
  c.figures.push_back(&figure);
}

void FigureClock::Remove(Figure& figure) {
  ClockState& c = Clock();
  const auto i = static_cast<size_t>(figure.clockIndex_);
  figure.clockIndex_ = -1;
  // An index of -1 turns into a huge number by the cast and fails the range test. Comparing the
  // entry as well guards against an index that now belongs to another figure.
  if (i >= c.figures.size() || c.figures[i] != &figure) return;
  if (c.iterating) {
    // A running pass walks this list by index, so moving entries now could skip a figure. The gap
    // is closed when the pass ends.
    c.figures[i] = nullptr;
    c.holes = true;
    return;
  }
  // Filling the gap with the last entry avoids shifting the rest, at the price of the list's
  // order.
  c.figures[i] = c.figures.back();
  if (c.figures[i]) c.figures[i]->clockIndex_ = static_cast<int>(i);
  c.figures.pop_back();
}

void FigureClock::Clear() {
  ClockState& c = Clock();
  for (Figure*& f : c.figures) {
    if (f) f->clockIndex_ = -1;
    // During a pass the entries must remain in place as nulls, because the loop in Advance still
    // runs to its original count.
    f = nullptr;
  }
  if (c.iterating) c.holes = true;
  else c.figures.clear();
}

void FigureClock::Advance(float seconds) {
  ClockState& c = Clock();
  const float step = seconds * c.timeScale;
  c.iterating = true;
  // Figures built during this pass start with the next one.
  const size_t count = c.figures.size();
  // Goes by index, not by iterator, because a listener may build a figure and make the vector
  // reallocate.
  for (size_t i = 0; i < count; ++i) {
    Figure* f = c.figures[i];
    if (f && f->isActiveAndEnabled()) f->animation_.Advance(step);
  }
  c.iterating = false;
  // Closing the gaps shifts entries, so each remaining figure needs its index renewed, or a later
  // Remove would miss it.
  if (c.holes) {
    c.holes = false;
    std::erase(c.figures, nullptr);
    for (size_t i = 0; i < c.figures.size(); ++i) c.figures[i]->clockIndex_ = static_cast<int>(i);
  }
}

}  // namespace engine
