#include "framework/BehaviourBase.h"

#include <mutex>
#include <set>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/TypeName.h"
#include "framework/UpdateManager.h"

void BehaviourBase::Awake() { Register(); }
void BehaviourBase::OnEnable() { Register(); }
void BehaviourBase::OnDisable() { Unregister(); }
void BehaviourBase::OnDestroy() { Unregister(); }

engine::Transform& BehaviourBase::CachedTransform() {
  if (!cachedTransform_) cachedTransform_ = &transform();
  return *cachedTransform_;
}

void BehaviourBase::Register() {
  if (registered_) return;
  if (typeid(*this) != UpdateOpsClass()) {
    // Reported once per class: its own overrides (if any) are not seen.
    static std::set<std::type_index> reported;
    if (reported.insert(std::type_index(typeid(*this))).second)
      engine::log::Error("{} does not declare DECLARE_BEHAVIOUR; it is dispatched as {}",
                         DemangledName(typeid(*this)), DemangledName(UpdateOpsClass()));
  }
  UpdateManager::AddItem(*this);
  // Set even without a manager: the behaviour then stays out of every list until it is disabled
  // and enabled again.
  registered_ = true;
}

void BehaviourBase::Unregister() {
  if (!registered_) return;
  UpdateManager::RemoveSpecificItem(*this);
  registered_ = false;
}
