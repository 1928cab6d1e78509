#pragma once
// The base of behaviours that take their per-frame, fixed-step, late, slow (twice a second) and GUI
// calls from the scene's UpdateManager instead of from engine callbacks of their own.
//
// Every concrete class names itself once with DECLARE_BEHAVIOUR(Class), at any depth of the
// hierarchy:
//
//   class GameManager : public BehaviourBase {
//     DECLARE_BEHAVIOUR(GameManager)
//    public:
//     void OnUpdate() override;
//   };
//
// The macro records, per class and at compile time, which of the five operations the class (or a
// class between it and BehaviourBase) overrides: `&T::OnUpdate` names BehaviourBase::OnUpdate unless
// some class on the way declares its own. The empty versions of BehaviourBase never put a behaviour
// in a dispatcher list. A class that derives from BehaviourBase directly without the macro is
// abstract, so it cannot be added to an object; a deeper class that forgets it keeps its parent's
// operations and is reported once when it registers. Overrides must be public or protected (the
// macro takes their address).
//
// Subclasses that override Awake, OnEnable, OnDisable or OnDestroy call the BehaviourBase version.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

enum UpdateOpBits : uint8_t {
  kOpUpdate = 1 << 0,
  kOpFixedUpdate = 1 << 1,
  kOpLateUpdate = 1 << 2,
  kOpSlowUpdate = 1 << 3,
  kOpGUIUpdate = 1 << 4,
};

class BehaviourBase : public engine::Component {
 public:
  // Engine hooks: creation and enabling register with the dispatcher, disabling and destruction
  // unregister. The registered flag keeps a behaviour from being entered twice.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Dispatched operations; empty here.
  virtual void OnUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnSlowUpdate() {}
  virtual void OnGUIUpdate() {}

  // The behaviour's transform, fetched once.
  engine::Transform& CachedTransform();

  bool registered() const { return registered_; }

  // Which operations the concrete class overrides (UpdateOpBits) and the class that declared it;
  // both come from DECLARE_BEHAVIOUR.
  virtual uint8_t UpdateOps() const = 0;
  virtual const std::type_info& UpdateOpsClass() const = 0;

 private:
  void Register();
  void Unregister();

  bool registered_ = false;
  engine::Transform* cachedTransform_ = nullptr;
};

// The operations that T overrides, decided once per class.
template <typename T>
constexpr uint8_t UpdateOpsOf() {
  static_assert(std::is_base_of_v<BehaviourBase, T>);
  uint8_t ops = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), decltype(&BehaviourBase::OnUpdate)>) ops |= kOpUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), decltype(&BehaviourBase::OnFixedUpdate)>) ops |= kOpFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), decltype(&BehaviourBase::OnLateUpdate)>) ops |= kOpLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnSlowUpdate), decltype(&BehaviourBase::OnSlowUpdate)>) ops |= kOpSlowUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUIUpdate), decltype(&BehaviourBase::OnGUIUpdate)>) ops |= kOpGUIUpdate;
  return ops;
}

#define DECLARE_BEHAVIOUR(Class)                                                       \
 public:                                                                               \
  uint8_t UpdateOps() const override { return UpdateOpsOf<Class>(); }                  \
  const std::type_info& UpdateOpsClass() const override { return typeid(Class); }      \
                                                                                       \
 private:
