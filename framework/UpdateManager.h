#pragma once
// The scene component that drives every registered BehaviourBase: five lists (update, fixed update,
// late update, slow update, GUI update), walked by the engine callbacks of this component.
//
// A list is never changed in place: each registration replaces it by a copy one entry longer (the
// new one last), each removal by a copy one entry shorter. A pass re-reads the current list and its
// count before every step, so a behaviour registered during a pass runs later in that pass, and when
// an entry at or before the current index is removed, the one that moves onto the current index
// misses that pass. Entries that are destroyed or whose behaviour is disabled are skipped.
// Passes allocate nothing; the cost of a change is paid when it is made.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "framework/BehaviourBase.h"

class UpdateManager final : public engine::Component {
 public:
  using List = std::vector<engine::Ref<BehaviourBase>>;
  enum ListId { kUpdate, kFixedUpdate, kLateUpdate, kSlowUpdate, kGUIUpdate, kListCount };

  // Seconds of game time between two slow passes.
  float SlowUpdateTime = 0.5f;

  // The manager in use: the stored one, or (when it is empty or destroyed) the first active
  // UpdateManager of the loaded scenes, which is then stored. Never creates one.
  static UpdateManager* instance();

  static void AddItem(BehaviourBase& behaviour);
  static void RemoveSpecificItem(BehaviourBase& behaviour);
  // Unregisters from the manager in use, then destroys the behaviour's object.
  static void RemoveSpecificItemAndDestroyIt(BehaviourBase& behaviour);

  // Puts the behaviour in the list of every operation its class overrides (no duplicate test).
  void RegisterItem(BehaviourBase& behaviour);
  // Takes the behaviour out of every list that holds it.
  void UnregisterItem(BehaviourBase& behaviour);
  // A pass over the slow list when it is not empty and SlowUpdateTime of game time has gone by.
  void RunSlowUpdate();

  static bool CheckIfArrayContainsItem(const List& list, const BehaviourBase* behaviour);
  static List ExtendAndAddItemToArray(const List& list, BehaviourBase& behaviour);
  // The caller tests membership first.
  static List ShrinkAndRemoveItemToArray(const List& list, const BehaviourBase* behaviour);

  int count(ListId id) const { return static_cast<int>(lists_[id].size()); }
  const List& list(ListId id) const { return lists_[id]; }
  bool started() const { return started_; }

  // Engine callbacks.
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  template <void (BehaviourBase::*Op)()>
  void Pass(ListId id);

  std::array<List, kListCount> lists_;
  bool started_ = false;
  double lastSlowUpdate_ = 0.0;

  static inline engine::Ref<UpdateManager> instance_;
};
