#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "CoreFixture.h"
#include "engine/core/FrameIdle.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
std::vector<std::string> Take() {
  auto l = Journal::lines();
  Journal::lines().clear();
  return l;
}
using V = std::vector<std::string>;
}  // namespace

TEST_F(CoreTest, HooksRunInDocumentedOrder) {
  Journal::lines().clear();
  auto& o = GameObject::Create("a");
  o.AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update"}));
  o.SetActive(false);
  EXPECT_EQ(Take(), (V{"a.OnDisable"}));
  Frames(1);
  EXPECT_TRUE(Take().empty());
  o.SetActive(true);
  EXPECT_EQ(Take(), (V{"a.OnEnable"}));
  Destroy(&o);
  EXPECT_TRUE(Take().empty());  // end of frame
  Frames(1);
  EXPECT_EQ(Take(), (V{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectAwakesWhenFirstActivated) {
  Journal::lines().clear();
  auto& o = GameObject::Create("a");
  o.SetActive(false);
  o.AddComponent<Recorder>("a");
  EXPECT_TRUE(Take().empty());
  o.SetActive(true);
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
}

TEST_F(CoreTest, DestroyedObjectReadsAsEmptyEverywhere) {
  auto& o = GameObject::Create("a");
  auto& r = o.AddComponent<Recorder>();
  Ref<GameObject> ro(&o);
  Ref<Recorder> rc(&r);
  Ref<GameObject> empty;
  Destroy(&o);
  EXPECT_TRUE(ro);  // deferred: still there during this frame
  Frames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_TRUE(ro == empty);
  EXPECT_TRUE(rc == nullptr);
}

TEST_F(CoreTest, DestroyImmediateRunsHooksAtOnceAndChildrenGoToo) {
  Journal::lines().clear();
  auto& parent = GameObject::Create("p");
  parent.AddComponent<Recorder>("p");
  auto& child = GameObject::Create("c", &parent.transform());
  child.AddComponent<Recorder>("c");
  Take();
  Ref<GameObject> rc(&child);
  DestroyImmediate(&parent);
  EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(rc);
  Frames(1);  // memory released without touching freed objects
}

TEST_F(CoreTest, SingleSceneLoadDestroysOldObjectsBeforeNewCreationHooks) {
  Journal::lines().clear();
  SceneManager::Register("A", 0, [](Scene&) { GameObject::Create("a").AddComponent<Recorder>("a"); });
  SceneManager::Register("B", 1, [](Scene&) { GameObject::Create("b").AddComponent<Recorder>("b"); });
  SceneManager::LoadScene("A");
  Take();
  SceneManager::LoadScene("B");
  EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

namespace {
struct Seeker : Component {
  Recorder* seen = nullptr;
  void Awake() override { seen = SceneManager::FindObjectOfType<Recorder>(); }
};
}  // namespace

TEST_F(CoreTest, SearchFromCreationHookFindsObjectsNotYetAwake) {
  Seeker* seeker = nullptr;
  SceneManager::Register("S", 0, [&](Scene&) {
    seeker = &GameObject::Create("seeker").AddComponent<Seeker>();
    GameObject::Create("target").AddComponent<Recorder>("t");
  });
  SceneManager::LoadScene("S");
  ASSERT_NE(seeker, nullptr);
  EXPECT_NE(seeker->seen, nullptr);
}

TEST_F(CoreTest, SurvivingObjectsOutliveSingleLoads) {
  SceneManager::Register("A", 0, {});
  SceneManager::Register("B", 1, {});
  SceneManager::LoadScene("A");
  auto& keep = GameObject::Create("keep");
  auto& lose = GameObject::Create("lose");
  SceneManager::DontDestroyOnLoad(keep);
  Ref<GameObject> rk(&keep), rl(&lose);
  SceneManager::LoadScene("B");
  Frames(1);
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rl);
  EXPECT_EQ(SceneManager::FindObjectOfType<Transform>()->gameObject().name(), "keep");
}

TEST_F(CoreTest, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
  SceneManager::Register("A", 0, {});
  auto op = SceneManager::LoadSceneAsync("A");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  Frames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(SceneManager::GetSceneByName("A"), nullptr);
}

TEST_F(CoreTest, RunTimeScenesHoldMovedObjectsAndUnloadWithThem) {
  Scene* cache = SceneManager::CreateScene("UnitsScene");
  auto& o = GameObject::Create("pooled");
  SceneManager::MoveGameObjectToScene(o, *cache);
  EXPECT_EQ(o.scene(), cache);
  Ref<GameObject> r(&o);
  SceneManager::UnloadScene(cache);
  Frames(1);
  EXPECT_FALSE(r);
  EXPECT_FALSE(cache->isLoaded());
}

TEST_F(CoreTest, PrefabInstancesKnowTheirTemplateAndRunHooksAfterBuild) {
  Journal::lines().clear();
  Prefab p("Bullet", [](GameObject& o) {
    o.AddComponent<Recorder>("x");
    GameObject::Create("child", &o.transform()).AddComponent<Recorder>("y");
  });
  auto& a = Instantiate(p, Vec2{3, 4});
  EXPECT_EQ(Take(), (V{"x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable"}));
  EXPECT_EQ(a.prefab(), &p);
  EXPECT_EQ(a.transform().position(), (Vec2{3, 4}));
  auto& copy = Instantiate(a);
  EXPECT_EQ(copy.prefab(), &p);
  EXPECT_EQ(copy.transform().childCount(), 1);
}

TEST_F(CoreTest, TransformHierarchyComposesAndKeepsWorldOnReparent) {
  auto& p = GameObject::Create("p");
  p.transform().SetLocalPosition({10, 0});
  p.transform().SetLocalScale({2, 2});
  auto& c = GameObject::Create("c", &p.transform());
  c.transform().SetLocalPosition({1, 1});
  EXPECT_EQ(c.transform().position(), (Vec2{12, 2}));
  c.transform().SetParent(nullptr, true);
  EXPECT_EQ(c.transform().position(), (Vec2{12, 2}));
  EXPECT_EQ(c.transform().localScale(), (Vec2{2, 2}));
  auto& d = GameObject::Create("d", &p.transform());
  GameObject::Create("e", &d.transform());
  EXPECT_NE(p.transform().Find("d/e"), nullptr);
  EXPECT_EQ(p.transform().Find("e"), nullptr);  // a plain name looks at direct children only
}

namespace {
struct Spawner : Component {
  int updates = 0;
  void Update() override {
    if (updates++ == 0) GameObject::Create("late").AddComponent<Recorder>("late");
  }
};
}  // namespace

TEST_F(CoreTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Journal::lines().clear();
  GameObject::Create("s").AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(Take(), (V{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (V{"late.Start", "late.Update"}));
}

// A Start that wakes more components queues them for the frame's next starts, in order, after a
// big batch as after a small one.
TEST_F(CoreTest, ComponentsWokenByAStartStartOnceInOrderAfterABigBatch) {
  struct Waker : Component {
    void Start() override {
      GameObject::Create("a").AddComponent<Recorder>("a");
      GameObject::Create("b").AddComponent<Recorder>("b");
    }
  };
  for (const int many : {40, 2}) {
    SCOPED_TRACE(many);
    for (int i = 0; i < many; ++i) GameObject::Create("many").AddComponent<Recorder>("many");
    GameObject::Create("w").AddComponent<Waker>();
    Journal::lines().clear();
    Frames(1);
    const V first = Take();
    EXPECT_EQ(std::count(first.begin(), first.end(), "many.Start"), many);
    const auto lastMany = std::find(first.rbegin(), first.rend(), "many.Start");
    const auto a = std::find(first.begin(), first.end(), "a.Start");
    const auto b = std::find(first.begin(), first.end(), "b.Start");
    ASSERT_NE(a, first.end());
    ASSERT_NE(b, first.end());
    EXPECT_LT(lastMany.base() - first.begin(), a - first.begin()) << "after the batch that woke them";
    EXPECT_LT(a, b) << "in the order they woke";
    Frames(2);
    const V later = Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), "a.Start"), 0) << "started once";
    EXPECT_EQ(std::count(later.begin(), later.end(), "b.Start"), 0) << "started once";
  }
}

TEST_F(CoreTest, FixedStepsFollowGameTimeAndCatchUpIsCapped) {
  struct Fixed : Component {
    int n = 0;
    void FixedUpdate() override { ++n; }
  };
  auto& f = GameObject::Create("f").AddComponent<Fixed>();
  Frames(1, 0.0);  // Start
  Frames(50, 0.02);
  EXPECT_EQ(f.n, 50);
  Time::SetTimeScale(0.f);
  Frames(10, 0.02);
  EXPECT_EQ(f.n, 50);
  Time::SetTimeScale(1.f);
  const int before = f.n;
  Frames(1, 5.0);  // a stalled frame counts as at most maximumDeltaTime
  EXPECT_LE(f.n - before, MainLoop::maxFixedStepsPerFrame);
  EXPECT_LE(Time::deltaTime(), Time::maximumDeltaTime());
}

// A hook that removes itself (a one-shot) or adds another while the hooks run: every other hook
// still runs that frame, the removed one never again, and the added one from the next frame.
TEST_F(CoreTest, HooksRemovedOrAddedWhileRunningLeaveTheOthersTheirFrame) {
  std::vector<std::string> calls;
  engine::MainLoop::HookId once = 0, added = 0;
  once = engine::MainLoop::AddHook(engine::LoopPhase::PreUpdate, [&] {
    calls.push_back("once");
    engine::MainLoop::RemoveHook(once);
    added = engine::MainLoop::AddHook(engine::LoopPhase::PreUpdate, [&] { calls.push_back("added"); });
  });
  const auto after = engine::MainLoop::AddHook(engine::LoopPhase::PreUpdate, [&] { calls.push_back("after"); });
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "after"}));
  calls.clear();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"after", "added"}));
  engine::MainLoop::RemoveHook(after);
  engine::MainLoop::RemoveHook(added);
}

namespace {
class Plain : public Component {};
class Special : public Plain {};
class Sealed final : public Component {
 public:
  int id = 0;
};
}  // namespace

// A search by class finds the first live component of that class or a subclass; a class with no
// subclasses (final) is found by its kind alone, also on copies made from a template.
TEST_F(CoreTest, ComponentSearchesFindTheFirstLiveOneOfTheClass) {
  auto& parent = GameObject::Create("parent");
  parent.AddComponent<Sealed>().id = 1;
  auto& o = GameObject::Create("o", &parent.transform());
  o.AddComponent<Recorder>("x");
  Special& special = o.AddComponent<Special>();
  Sealed& first = o.AddComponent<Sealed>();
  first.id = 2;
  o.AddComponent<Sealed>().id = 3;
  EXPECT_EQ(o.GetComponent<Plain>(), &special) << "a subclass answers for its base";
  EXPECT_EQ(o.GetComponent<Special>(), &special);
  EXPECT_EQ(o.GetComponent<Sealed>(), &first);
  EXPECT_EQ(o.GetComponentInParent<Sealed>()->id, 2);
  std::vector<Sealed*> all;
  o.GetComponents(all);
  EXPECT_EQ(all.size(), 2u);

  Destroy(&first);
  Frames(1);
  ASSERT_NE(o.GetComponent<Sealed>(), nullptr);
  EXPECT_EQ(o.GetComponent<Sealed>()->id, 3) << "a destroyed one is passed over";
  auto& bare = GameObject::Create("bare", &parent.transform());
  bare.AddComponent<Special>();
  EXPECT_EQ(bare.GetComponent<Sealed>(), nullptr);
  EXPECT_EQ(bare.GetComponentInParent<Sealed>()->id, 1) << "found on the parent";

  Prefab p("Sealed", [](GameObject& t) {
    t.AddComponent<Plain>();
    t.AddComponent<Sealed>().id = 7;
  });
  auto& copy = Instantiate(Instantiate(p));
  ASSERT_NE(copy.GetComponent<Sealed>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Sealed>()->id, 7);
  EXPECT_EQ(copy.GetComponent<Special>(), nullptr);
}

namespace {
// Records its updates; on its first update it runs `first` once (to change others mid-pass).
struct Ticker : Component {
  std::string tag;
  std::function<void()> first;
  explicit Ticker(std::string t) : tag(std::move(t)) {}
  void Update() override {
    Journal::lines().push_back(tag);
    if (first) std::exchange(first, nullptr)();
  }
  void FixedUpdate() override { Journal::lines().push_back(tag + ".fixed"); }
};
}  // namespace

// An idle component keeps its place in the passes: it is skipped while idle, in every pass it is
// on, and updates again in attach order once woken, even when woken by an earlier one in the same
// pass. Entries that die leave the lists, and the others are still found where they now stand.
TEST_F(CoreTest, IdleComponentsAreSkippedInPlaceAndWakeInOrder) {
  std::vector<Ticker*> t;
  for (const char* name : {"a", "b", "c", "d", "e"}) t.push_back(&GameObject::Create(name).AddComponent<Ticker>(name));
  Frames(1, 0.0);  // Start
  Journal::lines().clear();

  SetFrameCallsIdle(*t[1], true);
  SetFrameCallsIdle(*t[3], true);
  Frames(1, 0.0);
  EXPECT_EQ(Take(), (V{"a", "c", "e"}));

  // Woken or put to rest by an earlier one during the pass: it counts in this pass already.
  t[0]->first = [&] {
    SetFrameCallsIdle(*t[1], false);
    SetFrameCallsIdle(*t[2], true);
  };
  Frames(1, 0.0);
  EXPECT_EQ(Take(), (V{"a", "b", "e"}));

  // Idle covers the fixed steps too; being disabled and enabled again does not wake it.
  Frames(1, Time::fixedDeltaTime());
  EXPECT_EQ(Take(), (V{"a.fixed", "b.fixed", "e.fixed", "a", "b", "e"}));
  t[2]->SetEnabled(false);
  t[2]->SetEnabled(true);
  t[1]->SetEnabled(false);
  Frames(1, 0.0);
  EXPECT_EQ(Take(), (V{"a", "e"}));
  t[1]->SetEnabled(true);

  // The first two go; "d" and "c" are found at their new places and woken.
  Destroy(&t[0]->gameObject());
  DestroyImmediate(&t[1]->gameObject());
  Frames(1, 0.0);
  EXPECT_EQ(Take(), (V{"a", "e"}));  // a destroyed one still has the rest of its frame
  SetFrameCallsIdle(*t[3], false);
  Frames(1, 0.0);
  EXPECT_EQ(Take(), (V{"d", "e"}));
  SetFrameCallsIdle(*t[2], false);
  SetFrameCallsIdle(*t[4], true);
  auto& late = GameObject::Create("f").AddComponent<Ticker>("f");
  Frames(1, 0.0);  // "f" starts this frame
  EXPECT_EQ(Take(), (V{"c", "d", "f"}));
  SetFrameCallsIdle(late, true);
  SetFrameCallsIdle(*t[4], false);
  Frames(1, 0.0);
  EXPECT_EQ(Take(), (V{"c", "d", "e"}));
}
