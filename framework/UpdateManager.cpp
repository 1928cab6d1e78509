/*
 * Keeps behaviours in one list per operation and calls them from the engine callbacks of a single
 * component. The static calls look up the manager in use and hand over to its register and
 * unregister methods, which swap in rebuilt lists; the callbacks walk those lists through Pass.
 * Registration works before Start, but no pass runs until Start has set started_.
 */
#include "framework/UpdateManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {
// Registration order of the lists (removal runs in the same order).
constexpr struct {
  UpdateManager::ListId list;
  // Bit looked for in the mask that UpdateOps returns; a behaviour with two of these bits set
  // lands in two lists.
  uint8_t op;
} kOps[] = {
    {UpdateManager::kUpdate, kOpUpdate},         {UpdateManager::kFixedUpdate, kOpFixedUpdate},
    {UpdateManager::kSlowUpdate, kOpSlowUpdate}, {UpdateManager::kGUIUpdate, kOpGUIUpdate},
    {UpdateManager::kLateUpdate, kOpLateUpdate},
};
}  // namespace

// While no manager is found nothing is stored, so the search runs again at the next call.
UpdateManager* UpdateManager::instance() {
  if (UpdateManager* m = instance_.get()) return m;
  instance_ = engine::FindObjectOfType<UpdateManager>();
  return instance_.get();
}

void UpdateManager::AddItem(BehaviourBase& behaviour) {
  if (UpdateManager* m = instance()) m->RegisterItem(behaviour);
}

void UpdateManager::RemoveSpecificItem(BehaviourBase& behaviour) {
  if (UpdateManager* m = instance()) m->UnregisterItem(behaviour);
}

// The object is destroyed even when there is no manager to unregister from.
void UpdateManager::RemoveSpecificItemAndDestroyIt(BehaviourBase& behaviour) {
  if (UpdateManager* m = instance()) m->UnregisterItem(behaviour);
  engine::Destroy(&behaviour.gameObject());
}

void UpdateManager::RegisterItem(BehaviourBase& behaviour) {
  const uint8_t ops = behaviour.UpdateOps();
  for (const auto& e : kOps)
    if (ops & e.op) lists_[e.list] = ExtendAndAddItemToArray(lists_[e.list], behaviour);
}

void UpdateManager::UnregisterItem(BehaviourBase& behaviour) {
  for (const auto& e : kOps)
    if (CheckIfArrayContainsItem(lists_[e.list], &behaviour))
      lists_[e.list] = ShrinkAndRemoveItemToArray(lists_[e.list], &behaviour);
}

bool UpdateManager::CheckIfArrayContainsItem(const List& list, const BehaviourBase* behaviour) {
  for (const auto& entry : list)
    if (entry.get() == behaviour) return true;
  return false;
}

UpdateManager::List UpdateManager::ExtendAndAddItemToArray(const List& list, BehaviourBase& behaviour) {
  List next;
  next.reserve(list.size() + 1);
  next.insert(next.end(), list.begin(), list.end());
  next.emplace_back(&behaviour);
  return next;
}

// Only the first match goes: taking A out of [A, B, A] leaves [B, A].
UpdateManager::List UpdateManager::ShrinkAndRemoveItemToArray(const List& list, const BehaviourBase* behaviour) {
  List next;
  // The test for empty keeps size() - 1 from wrapping round to a huge reservation.
  next.reserve(list.empty() ? 0 : list.size() - 1);
  bool removed = false;
  for (const auto& entry : list) {
    if (!removed && entry.get() == behaviour) {
      removed = true;
      continue;
    }
    next.push_back(entry);
  }
  return next;
}

template <void (BehaviourBase::*Op)()>
void UpdateManager::Pass(ListId id) {
  // The list and its count are read again at every step: a call may replace the list.
  for (size_t i = 0; i < lists_[id].size(); ++i) {
    BehaviourBase* b = lists_[id][i].get();
    if (!b || !b->enabled()) continue;
    (b->*Op)();
  }
}

void UpdateManager::RunSlowUpdate() {
  // An empty list returns before the time is stamped, so waiting time still builds up.
  if (lists_[kSlowUpdate].empty()) return;
  const double now = engine::Time::time();
  if (now - lastSlowUpdate_ < SlowUpdateTime) return;
  // Counted from the actual pass, not the due time: with 0.5, a pass at 0.6 makes the next one due
  // at 1.1.
  lastSlowUpdate_ = now;
  Pass<&BehaviourBase::OnSlowUpdate>(kSlowUpdate);
}

void UpdateManager::Start() { started_ = true; }

void UpdateManager::Update() {
  if (!started_) return;
  RunSlowUpdate();
  Pass<&BehaviourBase::OnUpdate>(kUpdate);
}

void UpdateManager::FixedUpdate() {
  if (started_) Pass<&BehaviourBase::OnFixedUpdate>(kFixedUpdate);
}

void UpdateManager::LateUpdate() {
  if (started_) Pass<&BehaviourBase::OnLateUpdate>(kLateUpdate);
}

void UpdateManager::OnGUI() {
  if (started_) Pass<&BehaviourBase::OnGUIUpdate>(kGUIUpdate);
}

void UpdateManager::OnDestroy() {
  for (auto& l : lists_) l = List{};
}
