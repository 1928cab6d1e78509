#pragma once
// A trigger area on a scene object: a circle, box or polygon in the shared world that follows its
// object's transform and layer every fixed step. Enabling the component enables the area; disabling
// it (or its object) and destroying it end its contacts, told at the next fixed step.
// Events name the other area's component; it is null in an exit caused by the other's destruction.
// A solid area is not a trigger: it raises contacts only with triggers, and a solid circle under a
// dynamic `Body2D` is pushed out of other solid circles.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Body2D;

class TriggerArea2D : public Component, private TriggerListener {
 public:
  // The event of one contact phase: an `Event` that tells its area whether anybody listens, so
  // that the world skips the phases nobody listens to.
  class ContactEvent {
   public:
    using DelegateType = Delegate<TriggerArea2D*>;
    explicit ContactEvent(TriggerArea2D& owner) : owner_(owner) {}
    ContactEvent(const ContactEvent&) = delete;
    ContactEvent& operator=(const ContactEvent&) = delete;

    void Add(DelegateType d);
    void Remove(const DelegateType& d);
    void Clear();
    ContactEvent& operator+=(DelegateType d) {
      Add(std::move(d));
      return *this;
    }
    ContactEvent& operator-=(const DelegateType& d) {
      Remove(d);
      return *this;
    }
    bool Contains(const DelegateType& d) const { return event_.Contains(d); }
    size_t Count() const { return event_.Count(); }
    bool Empty_() const { return event_.Empty_(); }
    void Invoke(TriggerArea2D* other) const { event_.Invoke(other); }

   private:
    TriggerArea2D& owner_;
    Event<TriggerArea2D*> event_;
  };

  TriggerArea2D();
  // A copy has the settings, not the area or the listeners.
  TriggerArea2D(const TriggerArea2D& other);
  ~TriggerArea2D() override;

  void SetCircle(float radius);
  void SetBox(Vec2 size);
  void SetPolygon(std::span<const Vec2> points);
  void SetOffset(Vec2 offset);
  void SetSolid(bool solid);
  void SetReportStay(bool reportStay);

  AreaShape shape() const { return shape_; }
  float radius() const { return radius_; }
  Vec2 size() const { return size_; }
  const std::vector<Vec2>& points() const { return points_; }
  Vec2 offset() const { return offset_; }
  bool solid() const { return solid_; }
  AreaId area() const { return area_; }
  Body2D* body() const;

  // A component of the same object that the handlers of other areas' contacts look for (a hit area,
  // say), named once with its class so that no handler searches or casts per contact. Whoever sets
  // it clears it (SetAttachment<T>(nullptr)) before it goes.
  template <typename T>
  void SetAttachment(T* component) {
    attachment_.Set(component);
  }
  // The attachment when it was set as a T, else null.
  template <typename T>
  T* attachment() const {
    return attachment_.Get<T>();
  }
  bool hasAttachment() const { return attachment_.component != nullptr; }
  // The component that owns the area (the unit whose body it is, say), named once when the owner
  // is made, so that whoever meets the area in a contact or a search needs no search of the parents.
  template <typename T>
  void SetOwner(T* component) {
    owner_.Set(component);
  }
  template <typename T>
  T* owner() const {
    return owner_.Get<T>();
  }

  // Against the area as it is now (false / zero distance while it is disabled or not created).
  bool OverlapPoint(Vec2 point);
  OutlineDistance DistanceToOutline(Vec2 point);

  ContactEvent onTriggerEnter{*this};
  ContactEvent onTriggerStay{*this};  // only with SetReportStay(true)
  ContactEvent onTriggerExit{*this};

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem2D;
  void OnAreaEnter(const TriggerContact& c) override;
  void OnAreaStay(const TriggerContact& c) override;
  void OnAreaExit(const TriggerContact& c) override;
  AreaDesc Desc();
  void ApplyShape();
  // Tells the world which phases have listeners.
  void ApplyHeardPhases();
  // Takes the object's pose and layer; remembers where the area was put.
  void FollowTransform();
  // After a step: the push a solid area got goes to its body's object.
  void HandPushToBody();

  AreaShape shape_ = AreaShape::Circle;
  float radius_ = 0.5f;
  Vec2 size_{1.f, 1.f};
  std::vector<Vec2> points_;
  Vec2 offset_;
  bool solid_ = false;
  bool reportStay_ = false;
  AreaId area_;
  // A component named with its class: read back only as that class.
  struct Named {
    Component* component = nullptr;
    const detail::ComponentKind* kind = nullptr;
    template <typename T>
    void Set(T* c) {
      component = c;
      kind = c ? &detail::KindOf<T>() : nullptr;
    }
    template <typename T>
    T* Get() const {
      return kind == &detail::KindOf<T>() ? static_cast<T*>(component) : nullptr;
    }
  };
  Named attachment_;
  Named owner_;
  Ref<Body2D> body_;
  Vec2 placedAt_;
  uint32_t systemSlot_ = 0;
  bool registered_ = false;
};

}  // namespace engine
