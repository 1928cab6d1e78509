#pragma once
// A figure in the world: an armature of the figure data drawn as shapes through the renderer,
// sorted like every drawable by sorting layer and order. Its animation plays named animations
// a number of times, and tells listeners when one starts ("start"), ends a loop
// ("loopComplete"), ends its last loop ("complete"), and when the playhead passes a frame event
// of the data ("frameEvent", at the event's time). Events are sent while the figures' shared clock
// advances them, once per frame before the game's updates, on game time times the animation's
// time scale.
//
// A figure built for the UI is not drawn in the world; the UI draws it with DrawOnScreen.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/motion/FigureData.h"
#include "engine/render/Drawable.h"

namespace engine {

class Figure;
class Material;
class Renderer;

enum class FigureEventType : uint8_t { Start, LoopComplete, Complete, FrameEvent, Count };

// "start", "loopComplete", "complete", "frameEvent"; false for any other text.
bool ParseFigureEventType(std::string_view text, FigureEventType& out);
std::string_view FigureEventTypeName(FigureEventType type);

struct FigureEvent {
  FigureEventType type;
  Figure* figure;
  std::string_view animationName;
  std::string_view eventName;  // frame events only
};

// Which display of a slot shows: 0..displayCount-1, or -1 for none.
class FigureSlot {
 public:
  const std::string& name() const { return data_->name; }
  int displayIndex() const { return displayIndex_; }
  // An index outside the displays hides the slot (with a warning).
  void SetDisplayIndex(int index);
  int displayCount() const { return static_cast<int>(data_->displays.size()); }

 private:
  friend class Figure;
  const FigureSlotData* data_ = nullptr;
  int displayIndex_ = 0;
};

class FigureAnimation {
 public:
  // Plays an animation from its start. `playTimes` -1 takes the animation's own count, 0 repeats
  // forever, n plays n times. An empty name plays the last animation again, or the default one.
  // False (with a warning) when the figure has no such animation; what played goes on.
  bool Play(std::string_view name = {}, int playTimes = -1);
  void Stop();

  bool HasAnimation(std::string_view name) const;
  // Seconds of one loop of the animation; 0 when there is none.
  float Duration(std::string_view name) const;
  const std::vector<std::string>& animationNames() const;
  const std::string& defaultAnimationName() const;
  // The animation played last ("" before any).
  const std::string& lastAnimationName() const;
  bool isPlaying() const { return playing_; }
  bool isCompleted() const { return completed_; }
  float currentTime() const { return static_cast<float>(time_); }
  int completedLoops() const { return loops_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }

  // Moves the playhead by `seconds` (before the time scale), sending the events passed.
  void Advance(float seconds);

 private:
  friend class Figure;
  const FigureAnimationData* current() const;
  bool Dispatch(FigureEventType type, std::string_view eventName, uint64_t serial);
  bool FireEvents(double from, double to, bool inclusive, uint64_t serial);

  Figure* owner_ = nullptr;
  int current_ = -1;
  int playTimes_ = 0;
  int loops_ = 0;
  double time_ = 0.0;
  float timeScale_ = 1.f;
  bool playing_ = false;
  bool completed_ = false;
  bool pendingStart_ = false;
  uint64_t serial_ = 0;  // changes with every Play and Stop
};

class Figure : public Drawable {
 public:
  Figure();
  Figure(const Figure& other);
  ~Figure() override;

  // Sets the figure up from an armature of loaded data (the factory does this).
  void Init(std::shared_ptr<const FigureData> data, int armatureIndex, bool forUI);
  bool valid() const { return armature_ != nullptr; }
  const FigureArmatureData* armatureData() const { return armature_; }
  const std::string& armatureName() const;
  bool forUI() const { return forUI_; }

  FigureAnimation& animation() { return animation_; }
  const FigureAnimation& animation() const { return animation_; }
  FigureSlot* GetSlot(std::string_view name);
  std::vector<FigureSlot>& slots() { return slots_; }

  // Listeners of one kind of event. Delegates bound to engine objects are skipped once those die.
  Event<const FigureEvent&>& events(FigureEventType type) { return events_[static_cast<size_t>(type)]; }

  // Tint multiplying every shape; flipped figures mirror about their origin.
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  // A material shared by every slot: its "_Color", "_HitFlash" and "_FlashColor" are applied.
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }

  void Draw(const DrawContext& context) override;
  // Draws with the figure's origin at `origin` (reference screen pixels), `pixelsPerUnit`
  // (negative x mirrors), turned by `rotation` degrees, with `alpha` on every shape.
  void DrawOnScreen(Renderer& renderer, Vec2 origin, Vec2 pixelsPerUnit, float rotation, float alpha);

  // World positions of the bones for the current pose (armature space, before the object's transform).
  Vec2 BonePosition(std::string_view bone);

  void OnDestroy() override;

 private:
  friend class FigureAnimation;
  friend class FigureClock;
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };
  void Pose();
  void DrawPosed(Renderer& renderer, const Affine& toScreen, float alpha);

  std::shared_ptr<const FigureData> data_;
  const FigureArmatureData* armature_ = nullptr;
  bool forUI_ = false;
  FigureAnimation animation_;
  std::vector<FigureSlot> slots_;
  Event<const FigureEvent&> events_[static_cast<size_t>(FigureEventType::Count)];
  Color color_ = Color::White();
  bool flipX_ = false;
  std::shared_ptr<Material> material_;
  std::vector<Affine> world_;      // per bone, posed
  std::vector<Vec2> scratch_;      // shape corners
  int clockIndex_ = -1;
};

// The clock that advances every figure, once per frame on game time.
class FigureClock {
 public:
  static float timeScale();
  static void SetTimeScale(float scale);
  // Takes every figure off the clock: they stop animating (a scene switch does this).
  static void Clear();
  static size_t count();
  static void Add(Figure& figure);
  static void Remove(Figure& figure);
  static void Advance(float seconds);
};

}  // namespace engine
