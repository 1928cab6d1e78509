/*
 * Checks how UpdateManager lists behaviours by the operations they override and calls them in each
 * engine pass. Small behaviour classes override different operations and log to g_calls, whose
 * order is then compared. Registering places a behaviour in one list per operation, and disabling,
 * deactivating or destroying it takes it out. The manager has to exist before a behaviour
 * registers, or the behaviour is marked registered without being listed. Further tests cover
 * changes made during a pass, the 0.5 s rhythm of slow passes and the functions that copy lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/BehaviourBase.h"
#include "framework/UpdateManager.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Shared by all behaviours in call order. SetUp empties it, and tests that compare frame by frame
// clear it between frames.
std::vector<std::string> g_calls;

// Overrides every operation and logs "<tag>.<op>"; an optional action runs inside OnUpdate.
class AllOps : public BehaviourBase {
  DECLARE_BEHAVIOUR(AllOps)
 public:
  std::string tag = "all";
  std::function<void()> onUpdate;
  void OnUpdate() override {
    g_calls.push_back(tag + ".U");
    if (onUpdate) onUpdate();
  }
  void OnFixedUpdate() override { g_calls.push_back(tag + ".F"); }
  void OnLateUpdate() override { g_calls.push_back(tag + ".L"); }
  void OnSlowUpdate() override { g_calls.push_back(tag + ".S"); }
  void OnGUIUpdate() override { g_calls.push_back(tag + ".G"); }
};

// Sits in the update list alone, so its bare tag is enough for the log. The tag is logged before
// the action runs, so a behaviour that removes itself still shows up for that pass.
class UpdateOnly : public BehaviourBase {
  DECLARE_BEHAVIOUR(UpdateOnly)
 public:
  std::string tag = "u";
  std::function<void()> onUpdate;
  void OnUpdate() override {
    g_calls.push_back(tag);
    if (onUpdate) onUpdate();
  }
};

class LateOnly : public BehaviourBase {
  DECLARE_BEHAVIOUR(LateOnly)
 public:
  void OnLateUpdate() override { g_calls.push_back("late.L"); }
};

// Counts in itself instead of the log, as only the number of passes matters for the timing tests.
class SlowOnly : public BehaviourBase {
  DECLARE_BEHAVIOUR(SlowOnly)
 public:
  int calls = 0;
  void OnSlowUpdate() override { ++calls; }
};

class NoOps : public BehaviourBase {
  DECLARE_BEHAVIOUR(NoOps)
};

// An intermediate class overriding the fixed step, and two classes below it.
class MidFixed : public BehaviourBase {
  DECLARE_BEHAVIOUR(MidFixed)
 public:
  void OnFixedUpdate() override { g_calls.push_back("mid.F"); }
};
// Overrides nothing itself; the fixed step still has to be found in its parent.
class FinalInheritsFixed : public MidFixed {
  DECLARE_BEHAVIOUR(FinalInheritsFixed)
};
class FinalAddsGUI : public MidFixed {
  DECLARE_BEHAVIOUR(FinalAddsGUI)
 public:
  void OnGUIUpdate() override { g_calls.push_back("final.G"); }
};
// Forgets to name itself: keeps the operations of its parent.
class ForgetsMacro : public MidFixed {
 public:
  // Not part of the parent's operations, so the class never enters the late list and the manager
  // does not call this.
  void OnLateUpdate() override { g_calls.push_back("forgot.L"); }
};

// The operations are worked out from the types at compile time, so a wrong mask already stops the
// build.
static_assert(UpdateOpsOf<AllOps>() == (kOpUpdate | kOpFixedUpdate | kOpLateUpdate | kOpSlowUpdate | kOpGUIUpdate));
static_assert(UpdateOpsOf<NoOps>() == 0);
static_assert(UpdateOpsOf<FinalInheritsFixed>() == kOpFixedUpdate);
static_assert(UpdateOpsOf<FinalAddsGUI>() == (kOpFixedUpdate | kOpGUIUpdate));

class UpdateManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }

 public:
  // Public together with Make, because the case table calls Make through an UpdateManagerTest
  // reference; C++ does not let a TEST_F's derived class reach protected members that way.
  UpdateManager& MakeManager() { return engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>(); }
  template <typename T>
  T& Make(const std::string& name = "b") { return engine::GameObject::Create(name).AddComponent<T>(); }
  // The order is update, fixed, late, slow, GUI, and the expected vectors below rely on it.
  static std::vector<int> Counts(const UpdateManager& m) {
    return {m.count(UpdateManager::kUpdate), m.count(UpdateManager::kFixedUpdate), m.count(UpdateManager::kLateUpdate),
            m.count(UpdateManager::kSlowUpdate), m.count(UpdateManager::kGUIUpdate)};
  }
  // Keeps the list's order, which is also the order of the calls.
  static std::vector<const BehaviourBase*> Entries(const UpdateManager& m, UpdateManager::ListId id) {
    std::vector<const BehaviourBase*> out;
    for (const auto& e : m.list(id)) out.push_back(e.get());
    return out;
  }
};

// Which lists a class lands in: counts of update, fixed, late, slow, GUI.
TEST_F(UpdateManagerTest, ClassesLandInTheListsOfTheOperationsTheyOverride) {
  struct Case {
    const char* name;
    std::function<void(UpdateManagerTest&)> make;
    std::vector<int> counts;
  };
  const std::vector<Case> cases = {
      {"all five", [](UpdateManagerTest& t) { t.Make<AllOps>(); }, {1, 1, 1, 1, 1}},
      {"late only", [](UpdateManagerTest& t) { t.Make<LateOnly>(); }, {0, 0, 1, 0, 0}},
      {"none", [](UpdateManagerTest& t) { t.Make<NoOps>(); }, {0, 0, 0, 0, 0}},
      {"inherits an intermediate override", [](UpdateManagerTest& t) { t.Make<FinalInheritsFixed>(); }, {0, 1, 0, 0, 0}},
      {"adds to an intermediate override", [](UpdateManagerTest& t) { t.Make<FinalAddsGUI>(); }, {0, 1, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's manager and behaviours, which would otherwise take part in this
    // one.
    engine::MainLoop::ResetForTests();
    UpdateManager& m = MakeManager();
    c.make(*this);
    EXPECT_EQ(Counts(m), c.counts);
  }
}

TEST_F(UpdateManagerTest, LateOnlyBehaviourReceivesOnlyLateCalls) {
  MakeManager();
  Make<LateOnly>();
  Frames(3);
  // One entry per frame and nothing from the other passes, though they ran in the same three
  // frames.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.L", "late.L", "late.L"}));
}

TEST_F(UpdateManagerTest, IntermediateOverridesAreDispatchedForTheFinalClass) {
  MakeManager();
  Make<FinalAddsGUI>();
  Frames(1, 0.03);  // one fixed step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"mid.F", "final.G"}));
}

TEST_F(UpdateManagerTest, ClassWithoutItsOwnDeclarationIsReportedAndKeepsItsParentsOperations) {
  UpdateManager& m = MakeManager();
  // Capturing starts before the behaviour is made, because the report is written while it is being
  // created.
  LogCapture log;
  Make<ForgetsMacro>();
  EXPECT_TRUE(log.Contains("ForgetsMacro does not declare DECLARE_BEHAVIOUR"));
  // Only the inherited fixed step is counted; the class's own late override is not.
  EXPECT_EQ(Counts(m), (std::vector<int>{0, 1, 0, 0, 0}));
}

// Passes where the behaviour running at index 0 or 1 changes the update list. Behaviours a, b, c
// are registered in that order; "d" is created during the pass when asked.
TEST_F(UpdateManagerTest, PassesSeeEntriesAddedOrRemovedDuringThem) {
  enum class Act { AddNew, RemoveSelf, RemoveEarlier, RemoveLater, DestroyLater };
  struct Case {
    const char* name;
    int actor;  // index of the behaviour that acts in its first OnUpdate
    Act act;
    std::vector<std::string> firstFrame, secondFrame;
  };
  // A pass walks the live list by index and checks its size again at each step. With a, b, c, if b
  // at index 1 removes itself or a, two entries remain and the next index is 2, so c is missed for
  // one frame. If a at index 0 removes b, c moves to index 1 and still runs. An added d lands at
  // index 3 and is reached in the same pass.
  const std::vector<Case> cases = {
      {"registered during the pass runs in it", 0, Act::AddNew, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"removing itself makes the next one miss the pass", 1, Act::RemoveSelf, {"a", "b"}, {"a", "c"}},
      {"removing an earlier entry makes the next one miss the pass", 1, Act::RemoveEarlier, {"a", "b"}, {"b", "c"}},
      {"removing a later entry", 0, Act::RemoveLater, {"a", "c"}, {"a", "c"}},
      {"destroying a later entry", 0, Act::DestroyLater, {"a", "c"}, {"a", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MainLoop::ResetForTests();
    g_calls.clear();
    MakeManager();
    std::vector<UpdateOnly*> b;
    for (const char* tag : {"a", "b", "c"}) {
      b.push_back(&Make<UpdateOnly>(tag));
      b.back()->tag = tag;
    }
    // Limits the change to the first frame; otherwise AddNew would create another d in the second.
    bool acted = false;
    UpdateOnly* actor = b[static_cast<size_t>(c.actor)];
    // The action refers to the locals of this loop pass, so they must stay alive during both
    // Frames calls. The actor's pointer is copied.
    actor->onUpdate = [&, actor] {
      if (acted) return;
      acted = true;
      switch (c.act) {
        case Act::AddNew: Make<UpdateOnly>("d").tag = "d"; break;
        case Act::RemoveSelf: actor->SetEnabled(false); break;
        case Act::RemoveEarlier: b[0]->SetEnabled(false); break;
        case Act::RemoveLater: b[1]->SetEnabled(false); break;
        // Destroyed at once and not at the end of the frame, so the entry is already out when the
        // pass moves on.
        case Act::DestroyLater: engine::DestroyImmediate(&b[1]->gameObject()); break;
      }
    };
    Frames(1);
    EXPECT_EQ(g_calls, c.firstFrame);
    // The second frame shows the list the change left behind, without the effect of the skipped
    // index.
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(g_calls, c.secondFrame);
  }
}

TEST_F(UpdateManagerTest, WithoutManagerABehaviourIsMarkedRegisteredButNeverCalled) {
  UpdateOnly& early = Make<UpdateOnly>("early");
  early.tag = "early";
  // The flag only says that registering was attempted; it is set even though no list took the
  // behaviour.
  EXPECT_TRUE(early.registered());
  UpdateManager& m = MakeManager();
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  // A new manager does not look for behaviours that registered before it existed.
  EXPECT_EQ(m.count(UpdateManager::kUpdate), 0);

  // Disabling and enabling again registers it with the manager that now exists.
  early.SetEnabled(false);
  EXPECT_FALSE(early.registered());
  early.SetEnabled(true);
  EXPECT_TRUE(early.registered());
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"early"}));
}

TEST_F(UpdateManagerTest, ADestroyedManagerIsReplacedByTheNextOneFound) {
  UpdateManager& first = MakeManager();
  EXPECT_EQ(UpdateManager::instance(), &first);
  engine::DestroyImmediate(&first.gameObject());
  EXPECT_EQ(UpdateManager::instance(), nullptr);
  UpdateManager& second = MakeManager();
  Make<UpdateOnly>();
  EXPECT_EQ(UpdateManager::instance(), &second);
  // The behaviour registers with the second manager, so the destroyed one is no longer used for
  // new entries.
  EXPECT_EQ(second.count(UpdateManager::kUpdate), 1);
}

TEST_F(UpdateManagerTest, DisablingRemovesFromEveryListAndEnablingAppendsAtTheEnd) {
  UpdateManager& m = MakeManager();
  AllOps& x = Make<AllOps>("x");
  AllOps& y = Make<AllOps>("y");
  x.SetEnabled(false);
  EXPECT_EQ(Counts(m), (std::vector<int>{1, 1, 1, 1, 1}));
  for (int id = 0; id < UpdateManager::kListCount; ++id)
    EXPECT_EQ(Entries(m, UpdateManager::ListId(id)), (std::vector<const BehaviourBase*>{&y}));
  // Enabling registers afresh at the end of each list, so x now runs after y instead of before it.
  x.SetEnabled(true);
  for (int id = 0; id < UpdateManager::kListCount; ++id)
    EXPECT_EQ(Entries(m, UpdateManager::ListId(id)), (std::vector<const BehaviourBase*>{&y, &x}));
  // Deactivating the object unregisters too.
  x.gameObject().SetActive(false);
  EXPECT_EQ(Counts(m), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(UpdateManagerTest, ABehaviourThatStartsDisabledStaysListedAndIsSkippedUntilEnabled) {
  UpdateManager& m = MakeManager();
  engine::Prefab disabled("quiet", [](engine::GameObject& o) {
    auto& b = o.AddComponent<UpdateOnly>();
    b.tag = "quiet";
    // Disabled while the prefab is being built, before the behaviour has registered. It still gets
    // listed, unlike one disabled later, which is taken out.
    b.SetEnabled(false);
  });
  engine::GameObject& o = engine::Instantiate(disabled);
  auto* b = o.GetComponent<UpdateOnly>();
  EXPECT_TRUE(b->registered());
  EXPECT_EQ(m.count(UpdateManager::kUpdate), 1);
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  b->SetEnabled(true);
  // Enabling must not add a second entry, or the behaviour would run twice per frame.
  EXPECT_EQ(m.count(UpdateManager::kUpdate), 1);
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"quiet"}));
}

TEST_F(UpdateManagerTest, DestroyedManagerEmptiesItsLists) {
  UpdateManager& m = MakeManager();
  AllOps& a = Make<AllOps>();
  engine::DestroyImmediate(&m.gameObject());
  EXPECT_EQ(Counts(m), (std::vector<int>{0, 0, 0, 0, 0}));
  // Removal with no manager left does nothing and clears the flag.
  a.SetEnabled(false);
  EXPECT_FALSE(a.registered());
}

TEST_F(UpdateManagerTest, EveryEngineMomentRunsItsPass) {
  MakeManager();
  Make<AllOps>();
  Frames(1, 0.05);  // two fixed steps, then update (with the first slow pass due at 0.5 s: none yet)
  // The fixed steps come first, then update, late and GUI, each once per frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"all.F", "all.F", "all.U", "all.L", "all.G"}));
}

// Calls the passes by hand before any frame has run. The behaviour is already listed, but until
// started() is true nothing may be dispatched.
TEST_F(UpdateManagerTest, NoPassRunsBeforeTheManagersFirstFrameStart) {
  UpdateManager& m = MakeManager();
  Make<AllOps>();
  EXPECT_FALSE(m.started());
  m.Update();
  m.LateUpdate();
  m.OnGUI();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(UpdateManagerTest, SlowPassesFollowGameTime) {
  MakeManager();
  SlowOnly& s = Make<SlowOnly>();
  Frames(20, 0.1);  // 2 s of game time: passes at 0.5, 1.0, 1.5, 2.0
  EXPECT_EQ(s.calls, 4);

  engine::Time::SetTimeScale(0.f);
  // Thirty frames pass in real time, but game time stands still, so the next slow pass never falls
  // due.
  Frames(30, 0.1);
  EXPECT_EQ(s.calls, 4);
}

TEST_F(UpdateManagerTest, SlowUpdateAtTimeScaleZeroNeverRuns) {
  engine::Time::SetTimeScale(0.f);
  MakeManager();
  SlowOnly& s = Make<SlowOnly>();
  // No game time passes at all, so not even the first pass at 0.5 s is reached.
  Frames(50, 0.1);
  EXPECT_EQ(s.calls, 0);
}

TEST_F(UpdateManagerTest, AManagerOfALaterSceneMakesItsFirstSlowPassOnItsFirstFrame) {
  Frames(30, 0.1);  // 3 s of game time before the manager exists
  MakeManager();
  SlowOnly& s = Make<SlowOnly>();
  Frames(1, 0.1);
  // The time of the last pass counts from 0, so at 3.1 s the 0.5 s wait is long over. The next
  // pass is due at 3.6 s: four more frames reach 3.5 s and the fifth brings it.
  EXPECT_EQ(s.calls, 1);
  Frames(4, 0.1);
  EXPECT_EQ(s.calls, 1);
  Frames(1, 0.1);
  EXPECT_EQ(s.calls, 2);
}

TEST_F(UpdateManagerTest, AnEmptySlowListLeavesTheTimeOfTheLastPassAlone) {
  MakeManager();
  Frames(30, 0.1);  // no slow behaviour yet: nothing is timed
  SlowOnly& s = Make<SlowOnly>();
  Frames(1, 0.1);
  // Had the empty passes been timed, the last would lie at about 3.0 s and nothing would run yet
  // at 3.1 s.
  EXPECT_EQ(s.calls, 1);
}

TEST_F(UpdateManagerTest, ListOperationsMakeNewArrays) {
  UpdateManager& m = MakeManager();
  UpdateOnly& a = Make<UpdateOnly>();
  UpdateOnly& b = Make<UpdateOnly>();
  // A copy, so later changes to the manager's own list do not reach it.
  const UpdateManager::List original = m.list(UpdateManager::kUpdate);
  // From a, b this gives a, b, a. Removing a then takes the one at the front and leaves b, a. Each
  // function returns a new list and leaves its input as it was.
  const auto longer = UpdateManager::ExtendAndAddItemToArray(original, a);
  EXPECT_EQ(original.size(), 2u);
  ASSERT_EQ(longer.size(), 3u);
  EXPECT_EQ(longer[2].get(), &a);
  const auto shorter = UpdateManager::ShrinkAndRemoveItemToArray(longer, &a);
  ASSERT_EQ(shorter.size(), 2u);
  EXPECT_EQ(shorter[0].get(), &b);  // the first equal entry goes
  EXPECT_EQ(shorter[1].get(), &a);
  EXPECT_TRUE(UpdateManager::CheckIfArrayContainsItem(original, &b));
  // A destroyed entry equals an empty one.
  engine::DestroyImmediate(&b.gameObject());
  // The copy still holds the entry of b, which now compares equal to null, so a search for null
  // finds it.
  EXPECT_TRUE(UpdateManager::CheckIfArrayContainsItem(original, nullptr));
}

TEST_F(UpdateManagerTest, RemoveSpecificItemAndDestroyItUnregistersAndDestroysTheObject) {
  UpdateManager& m = MakeManager();
  UpdateOnly& a = Make<UpdateOnly>();
  // Watches the object so that its destruction can be seen without touching a dangling pointer.
  engine::Ref<engine::GameObject> object(&a.gameObject());
  UpdateManager::RemoveSpecificItemAndDestroyIt(a);
  EXPECT_EQ(m.count(UpdateManager::kUpdate), 0);
  // Unregistering is checked before this frame and the destruction after it, which leaves room for
  // the object to go at the frame's end.
  Frames(1);
  EXPECT_FALSE(object);
}

TEST_F(UpdateManagerTest, CachedTransformIsTheBehavioursOwn) {
  MakeManager();
  UpdateOnly& a = Make<UpdateOnly>();
  // Compares addresses: the cached transform has to be the same object and not an equal copy.
  EXPECT_EQ(&a.CachedTransform(), &a.transform());
}

}  // namespace
