/*
 * Keeps the loaded scenes, the component life cycle and the per-frame calls of the engine in one
 * shared State. Attaching a component enters it in the pass lists its callback bits name, then
 * activation runs Awake and OnEnable and queues it for Start; only after that does a pass call it.
 * Loads and unloads swap scenes in State and run the hooks, while dead objects keep their memory
 * until the sweep that ends EndOfFrame. That delay lets raw pointers in the lists and in running
 * loops stay valid through a frame. Whatever changes a component's enabled, started or alive flag
 * must call Refresh, or the pass lists go out of step.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "engine/core/FrameIdle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Appends to `out` without clearing it. Objects that are destroyed but not yet swept are still in
// the list, so they are filtered out here.
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
  for (const auto& o : objects_)
    if (o->IsAlive() && !o->transform().parent()) out.push_back(o.get());
}

namespace {

struct BuildEntry {
  std::string name;
  int index;
  SceneManager::Builder builder;
};

// One per-frame pass: its components in the order they were added, each with a state byte kept
// beside it, so that the pass skips a component that would do nothing without reading it. The
// state follows the component's life (enabled, started, destroyed) and its own idle flag; the
// table of places finds a component's entry when that changes.
struct PassList {
  static constexpr uint8_t kRunning = 1;  // alive, OnEnable ran (and no OnDisable since), started
  static constexpr uint8_t kIdle = 2;     // the component said it has nothing to do
  static constexpr uint8_t kDead = 4;     // destroyed: leaves the list at the end of the frame

  std::vector<Component*> items;
  std::vector<uint8_t> state;
  std::unordered_map<const Component*, uint32_t, std::hash<const Component*>, std::equal_to<const Component*>,
                     BlockAllocator<std::pair<const Component* const, uint32_t>>>
      places;

  // A new entry starts at state 0, so no pass calls the component until Refresh sets its running
  // bit.
  void Add(Component& c) {
    places[&c] = static_cast<uint32_t>(items.size());
    items.push_back(&c);
    state.push_back(0);
  }
  // Returns null for a component not on this list. The pointer goes into the state vector, so it
  // must not be kept across an Add, which may move that vector.
  uint8_t* StateOf(const Component& c) {
    const auto it = places.find(&c);
    return it == places.end() ? nullptr : &state[it->second];
  }
  // Drops the destroyed entries, keeping the order of the others.
  void Compact() {
    // `to` is the next slot to keep and never passes `from`, so entries only move down. With
    // states {1, 4, 1} the middle entry is dropped, the third moves to slot 1 and its place is
    // rewritten from 2 to 1.
    size_t to = 0;
    for (size_t from = 0; from < items.size(); ++from) {
      if (state[from] & kDead) {
        // The table hashes the pointer value alone, so this must happen before the slot in `items`
        // is overwritten by a later entry.
        places.erase(items[from]);
        continue;
      }
      if (to != from) {
        items[to] = items[from];
        state[to] = state[from];
        places[items[to]] = static_cast<uint32_t>(to);
      }
      ++to;
    }
    items.resize(to);
    state.resize(to);
  }
  void Clear() {
    items.clear();
    state.clear();
    places.clear();
  }
};

struct TimedDestroy {
  Ref<GameObject> object;
  double at;
};

struct State {
  std::vector<BuildEntry> build;
  std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
  std::unique_ptr<Scene> dontDestroy;
  // Raw pointers to the loaded scenes and then the surviving one, as handed out by allScenes.
  // RebuildAll must follow a change to either owner, or searches would visit a scene that is gone
  // or miss a new one.
  std::vector<Scene*> all;
  // Unloaded scenes are kept (without objects) so that a stale pointer reads as "not loaded".
  std::vector<std::unique_ptr<Scene>> retired;
  // Null when no scene is active, as during the teardown of a single-mode load; EnsureActiveScene
  // fills it on demand.
  Scene* active = nullptr;
  int nextHandle = 1;

  // Per-frame lists; entries are removed at the end of the frame in which they die, before their
  // memory is released, so a pass never meets a freed component.
  PassList update, fixed, late, gui;
  std::vector<Component*> pendingStart;
  std::vector<Component*> startBatch;  // the batch being started; kept for its capacity
  // Nesting depth of Suspend calls. Above 0, newly attached components wait in pendingActivation.
  int suspend = 0;
  std::vector<Component*> pendingActivation;

  std::vector<Ref<GameObject>> destroyQueue;
  std::vector<Ref<Component>> destroyComponents;
  std::vector<TimedDestroy> timed;
  // These two flags let Sweep return at once in a frame where nothing died.
  bool anyDead = false;
  bool anyDeadComponent = false;

  std::deque<std::shared_ptr<AsyncOperation>> operations;

  Event<Scene*, LoadSceneMode> loaded;
  Event<Scene*> unloaded;
};

// The state is built on the first call, so code that runs during static initialisation can already
// register scenes.
State& S() {
  static State s;
  return s;
}

// The passes a component is on, by its callback bits.
template <typename F>
void ForEachPassOf(uint8_t callbacks, F&& f) {
  auto& s = S();
  if (callbacks & kCallUpdate) f(s.update);
  if (callbacks & kCallFixedUpdate) f(s.fixed);
  if (callbacks & kCallLateUpdate) f(s.late);
  if (callbacks & kCallGUI) f(s.gui);
}

// Scenes are held by unique_ptr, so moving the owners around leaves these addresses valid.
void RebuildAll() {
  auto& s = S();
  s.all.clear();
  for (auto& sc : s.scenes) s.all.push_back(sc.get());
  if (s.dontDestroy) s.all.push_back(s.dontDestroy.get());
}

// The result points into the build vector and is good only until the list changes. Callers copy
// the entry before running code that could register scenes.
const BuildEntry* FindEntry(std::string_view name) {
  for (const auto& e : S().build)
    if (e.name == name) return &e;
  return nullptr;
}
const BuildEntry* FindEntry(int index) {
  for (const auto& e : S().build)
    if (e.index == index) return &e;
  return nullptr;
}

// Lists a parent before its children. Destroyed children are left out, while the starting object
// is taken without a check.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* child : o.transform().children())
    if (child->gameObject().IsAlive()) CollectSubtree(child->gameObject(), out);
}

// Only live roots are destroyed directly, as DestroyObjectNow takes the children with it. The
// objects stay in the vector, marked dead, until Sweep, so the indices hold during the loop.
void DestroyAllObjectsOf(Scene& scene, std::vector<std::unique_ptr<GameObject>>& objects) {
  // Index loop over roots: destruction hooks may create objects (they land in other scenes).
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* o = objects[i].get();
    if (o->IsAlive() && !o->transform().parent()) SceneManager::DestroyObjectNow(*o);
  }
  (void)scene;
}

}  // namespace

// The loader's helpers, with access to the scene classes' internals.
struct SceneInternals {
template <void (Component::*Hook)()>
static void Pass(PassList& list) {
  // The list and its size are read again at every step: an entry added during the pass runs in it,
  // and a state changed by an earlier call counts. The next entry to run is found by a search of
  // the state bytes alone.
  for (size_t i = 0; i < list.items.size(); ++i) {
    // The search is for a byte equal to 1, so a running component that is also idle (1 | 2 = 3) is
    // passed over like a stopped one. With states {0, 3, 1} the first hit is index 2. The pointer
    // is fetched anew because a hook may add entries and move the vector.
    const uint8_t* states = list.state.data();
    const void* next = std::memchr(states + i, PassList::kRunning, list.items.size() - i);
    if (!next) return;
    i = static_cast<size_t>(static_cast<const uint8_t*>(next) - states);
    // The pointer is copied out before the call, since the hook may grow `items`.
    Component* c = list.items[i];
    (c->*Hook)();
  }
}

// The pass entries' running bit and destroyed bit, from the component's own state; called after
// every change of it.
static void Refresh(Component& c) {
  // Recomputes the running and dead bits from the flags but keeps the idle bit, which only SetIdle
  // changes. A component that went idle is therefore still idle after being disabled and enabled
  // again.
  if (!c.callbacks_) return;  // on no pass
  const bool alive = c.IsAlive();
  const bool running = alive && c.enabledCalled_ && c.started_;
  ForEachPassOf(c.callbacks_, [&](PassList& list) {
    if (uint8_t* st = list.StateOf(c)) {
      *st = static_cast<uint8_t>((*st & PassList::kIdle) | (running ? PassList::kRunning : 0) |
                                 (alive ? 0 : PassList::kDead));
    }
  });
}

// Applies to all the passes the component is on, not just the one being run. Clearing the bit
// turns 3 back into 1, so the running component is found again; a component that is not running
// stays skipped either way.
static void SetIdle(Component& c, bool idle) {
  ForEachPassOf(c.callbacks_, [&](PassList& list) {
    if (uint8_t* st = list.StateOf(c))
      *st = static_cast<uint8_t>(idle ? (*st | PassList::kIdle) : (*st & ~PassList::kIdle));
  });
}

static Scene* LoadNow(const BuildEntry& entry, LoadSceneMode mode) {
  auto& s = S();
  if (mode == LoadSceneMode::Single) {
    // The old scenes leave State before their hooks run. Searches from those hooks no longer see
    // them, and with `active` null EnsureActiveScene makes or finds another scene instead of
    // returning one being torn down.
    auto old = std::move(s.scenes);
    s.scenes.clear();
    s.active = nullptr;
    RebuildAll();
    for (auto& sc : old) {
      // Objects die while the scene still reads as loaded; the flag drops before the unloaded
      // event, so listeners see isLoaded() false. The scene is then retired, not freed, and Sweep
      // can still reach its dead objects.
      DestroyAllObjectsOf(*sc, sc->objects_);
      sc->loaded_ = false;
      s.unloaded.Invoke(sc.get());
      s.retired.push_back(std::move(sc));
    }
  }
  auto scene = std::make_unique<Scene>();
  scene->name_ = entry.name;
  scene->buildIndex_ = entry.index;
  scene->handle_ = s.nextHandle++;
  scene->loaded_ = true;
  Scene* created = scene.get();
  s.scenes.push_back(std::move(scene));
  RebuildAll();

  Scene* previous = s.active;
  s.active = created;  // objects the build makes land here
  // While suspended, components the builder attaches only queue up, so the whole scene exists
  // before the first Awake.
  SceneManager::Suspend();
  if (entry.builder) entry.builder(*created);
  // Restored before Resume, so the creation hooks of an additive load run with the earlier scene
  // active again. If there was none, the new scene stays active.
  if (mode == LoadSceneMode::Additive && previous) s.active = previous;
  SceneManager::Resume();
  s.loaded.Invoke(created, mode);
  return created;
}

static void ProcessOperations() {
  auto& s = S();
  if (s.operations.empty()) return;
  // Only the front operation advances, one step per call, so operations finish in the order queued
  // and one held back by allowSceneActivation holds those behind it. The shared copy keeps the
  // operation alive after the pop, even if the caller dropped its own.
  auto op = s.operations.front();
  if (op->framesLeft_ > 0) {
    --op->framesLeft_;
    // A load starts with framesLeft_ 2: the first call leaves 1 and reports 0.45, the second
    // leaves 0 and reports 0.9, and the third does the work. An unload starts at 1, so it goes to
    // 0.9 at once and runs on the second call.
    op->progress_ = op->framesLeft_ == 0 ? 0.9f : 0.45f;
    return;
  }
  if (!op->allowSceneActivation) return;  // held at 0.9
  // Removed before finish_ runs, because the hooks it sets off may queue further operations.
  s.operations.pop_front();
  if (op->finish_) op->finish_();
  op->progress_ = 1.f;
  op->done_ = true;
  op->completed.Invoke();
}

static void Sweep() {
  auto& s = S();
  if (!s.anyDead && !s.anyDeadComponent) return;
  auto dead = [](Component* c) { return !c->IsAlive(); };
  // The lists let go first, while the components can still be read: the `dead` test below looks at
  // the component itself.
  s.update.Compact();
  s.fixed.Compact();
  s.late.Compact();
  s.gui.Compact();
  std::erase_if(s.pendingStart, dead);
  std::erase_if(s.pendingActivation, dead);

  std::vector<std::unique_ptr<GameObject>> freed;
  std::vector<std::unique_ptr<Component>> freedComponents;
  auto sweepScene = [&](Scene& sc) {
    auto& v = sc.objects_;
    for (auto& o : v) {
      // A dead object takes its components along, so only live objects need their component lists
      // searched.
      if (!o->IsAlive()) { freed.push_back(std::move(o)); continue; }
      if (s.anyDeadComponent) {
        auto& cs = o->components_;
        for (auto& c : cs)
          if (!c->IsAlive()) freedComponents.push_back(std::move(c));
        // Moving a unique_ptr out leaves null behind, so erasing nulls closes the gaps without
        // changing the order of the rest.
        std::erase(cs, nullptr);
      }
    }
    std::erase(v, nullptr);
  };
  for (Scene* sc : s.all) sweepScene(*sc);
  // Scenes replaced or unloaded since the last sweep hold their dead objects here and are no
  // longer in `all`.
  for (auto& sc : s.retired) sweepScene(*sc);
  s.anyDead = false;
  s.anyDeadComponent = false;
  // Memory goes last, after every list has let go of it.
  freedComponents.clear();
  freed.clear();
}

static std::shared_ptr<AsyncOperation> QueueLoad(const BuildEntry* e, LoadSceneMode mode) {
  if (!e) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  // The operation owns its copy, so it loads what was registered when it was queued, even if the
  // build list changes before it runs.
  BuildEntry copy = *e;
  op->finish_ = [copy = std::move(copy), mode] { LoadNow(copy, mode); };
  S().operations.push_back(op);
  return op;
}
static void SetUnload(AsyncOperation& op, Scene* scene) {
  op.framesLeft_ = 1;
  // Holding the raw pointer works because an unloaded scene is retired rather than freed. If it
  // was unloaded in the meantime, UnloadScene sees loaded_ false and does nothing.
  op.finish_ = [scene] { SceneManager::UnloadScene(scene); };
}
};

namespace {
using I = SceneInternals;
}  // namespace

// --- build list ---

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
  auto& b = S().build;
  // Both name and index stay unique. With "A" at 1 and "B" at 2, registering "B" at 1 removes both
  // old entries.
  std::erase_if(b, [&](const BuildEntry& e) { return e.name == name || e.index == buildIndex; });
  b.push_back({std::move(name), buildIndex, std::move(builder)});
}
bool SceneManager::IsRegistered(std::string_view name) { return FindEntry(name) != nullptr; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }
void SceneManager::ClearBuildList() { S().build.clear(); }

// --- loading ---

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const BuildEntry* e = FindEntry(name);
  if (!e) { log::Error("scene '{}' is not in the build list", name); return nullptr; }
  const BuildEntry copy = *e;
  return I::LoadNow(copy, mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const BuildEntry* e = FindEntry(buildIndex);
  if (!e) { log::Error("scene #{} is not in the build list", buildIndex); return nullptr; }
  const BuildEntry copy = *e;
  return I::LoadNow(copy, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const BuildEntry* e = FindEntry(name);
  if (!e) log::Error("scene '{}' is not in the build list", name);
  return I::QueueLoad(e, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const BuildEntry* e = FindEntry(buildIndex);
  if (!e) log::Error("scene #{} is not in the build list", buildIndex);
  return I::QueueLoad(e, mode);
}

void SceneManager::UnloadScene(Scene* scene) {
  auto& s = S();
  if (!scene || !scene->loaded_) return;
  if (scene == s.dontDestroy.get()) { log::Warn("the scene of surviving objects cannot be unloaded"); return; }
  // The lookup also stops a repeated unload from a destruction hook: the scene still reads as
  // loaded then but has already left the list.
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == scene; });
  if (it == s.scenes.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  s.scenes.erase(it);
  RebuildAll();
  // Chosen before the hooks run, so objects they create in the active scene do not land in the one
  // going away.
  if (s.active == scene) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
  DestroyAllObjectsOf(*scene, scene->objects_);
  scene->loaded_ = false;
  s.unloaded.Invoke(scene);
  s.retired.push_back(std::move(owned));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->loaded_) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  I::SetUnload(*op, scene);
  S().operations.push_back(op);
  return op;
}

Scene* SceneManager::CreateScene(std::string name) {
  auto& s = S();
  for (auto& sc : s.scenes)
    if (sc->name_ == name) {
      log::Warn("a scene named '{}' is already loaded; using it", name);
      return sc.get();
    }
  // No event is raised for a scene made this way, and it becomes active only if no other scene is.
  // Its build index keeps the default -1.
  auto scene = std::make_unique<Scene>();
  scene->name_ = std::move(name);
  scene->handle_ = s.nextHandle++;
  scene->loaded_ = true;
  Scene* created = scene.get();
  s.scenes.push_back(std::move(scene));
  RebuildAll();
  if (!s.active) s.active = created;
  return created;
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
  if (!object.IsAlive() || !scene.loaded_) return;
  // An object with a parent may move only to the scene its parent is already in; otherwise parent
  // and child would be in different scenes.
  if (object.transform().parent() && object.transform().parent()->gameObject().scene() != &scene) {
    log::Warn("'{}' has a parent in another scene and cannot move", object.name());
    return;
  }
  // The moving calls no hooks, so one list kept between moves serves every move.
  static std::vector<GameObject*> subtree;
  subtree.clear();
  // The subtree comes parent first and is appended in that order, which keeps parents before
  // children in the target scene.
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    Scene* from = o->scene_;
    if (from == &scene) continue;
    auto& v = from->objects_;
    // Newly made objects sit at the back: search from there.
    for (size_t i = v.size(); i-- > 0;) {
      if (v[i].get() == o) {
        scene.objects_.push_back(std::move(v[i]));
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    o->scene_ = &scene;
  }
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  auto& s = S();
  if (object.transform().parent()) {
    log::Warn("'{}' is not a root object and cannot survive scene loads", object.name());
    return;
  }
  if (!s.dontDestroy) {
    s.dontDestroy = std::make_unique<Scene>();
    s.dontDestroy->name_ = "DontDestroyOnLoad";
    s.dontDestroy->handle_ = s.nextHandle++;
    // Must be set before the move below, since MoveGameObjectToScene refuses a scene that is not
    // loaded.
    s.dontDestroy->loaded_ = true;
    RebuildAll();
  }
  MoveGameObjectToScene(object, *s.dontDestroy);
}

Scene* SceneManager::GetActiveScene() { return S().active; }
void SceneManager::SetActiveScene(Scene* scene) {
  // An unsuitable scene leaves the active one unchanged. The surviving scene is refused too, so it
  // cannot collect ordinary new objects.
  if (scene && scene->loaded_ && scene != S().dontDestroy.get()) S().active = scene;
}
Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& sc : S().scenes)
    if (sc->name_ == name) return sc.get();
  return nullptr;
}
int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()); }
Scene* SceneManager::GetSceneAt(int index) {
  auto& v = S().scenes;
  return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<size_t>(index)].get() : nullptr;
}
Scene* SceneManager::dontDestroyScene() { return S().dontDestroy.get(); }
const std::vector<Scene*>& SceneManager::allScenes() { return S().all; }

Scene& SceneManager::EnsureActiveScene() {
  auto& s = S();
  if (!s.active) s.active = CreateScene("Untitled");
  return *s.active;
}

GameObject* SceneManager::Find(std::string_view name) {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.name() == name) { found = &o; return true; }
    return false;
  });
  return found;
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return S().loaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return S().unloaded; }

// --- component life cycle ---

void SceneManager::Suspend() { ++S().suspend; }

void SceneManager::Resume() {
  auto& s = S();
  // Only the outermost Resume goes on: with a depth of 2, the first call leaves 1 and returns and
  // the second runs the batch.
  if (--s.suspend > 0) return;
  std::vector<Component*> batch;
  batch.swap(s.pendingActivation);
  // All flags are cleared before any hook runs. ActivateComponent ignores a flagged component, so
  // otherwise an Awake that activates a later object in the batch would have no effect on it. When
  // the loop reaches that object, the awoken_ and enabledCalled_ flags prevent a second call.
  for (Component* c : batch) c->pendingActivation_ = false;
  for (Component* c : batch) ActivateComponent(*c);
}

void SceneManager::OnComponentAttached(Component& c) {
  auto& s = S();
  // The entries must exist before activation, because Refresh can only set bits on entries it
  // finds.
  ForEachPassOf(c.callbacks_, [&](PassList& list) { list.Add(c); });
  if (s.suspend > 0) {
    c.pendingActivation_ = true;
    s.pendingActivation.push_back(&c);
  } else {
    ActivateComponent(c);
  }
}

void SceneManager::ActivateComponent(Component& c) {
  if (!c.IsAlive() || c.pendingActivation_ || c.life()->destroying) return;
  GameObject& o = *c.object_;
  if (!o.activeInHierarchy()) return;
  if (!c.awoken_) {
    // Set before the call, so that a nested activation from Awake does not run it twice. Awake may
    // also destroy or deactivate the object, hence the second check after it.
    c.awoken_ = true;
    c.Awake();
    if (!c.IsAlive() || !o.activeInHierarchy()) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    // Set before OnEnable, so that disabling the component from inside it still gets its
    // OnDisable.
    c.enabledCalled_ = true;
    I::Refresh(c);
    c.OnEnable();
    // Enabling, disabling and enabling again before Start queues the component twice; RunStarts
    // skips the second entry by its started_ flag.
    if (!c.started_) S().pendingStart.push_back(&c);
  }
}

void SceneManager::DeactivateComponent(Component& c) {
  if (!c.enabledCalled_) return;
  // Cleared first, so a nested call returns at once and OnDisable runs once per OnEnable.
  c.enabledCalled_ = false;
  I::Refresh(c);
  Routines::StopAllOf(&c);
  c.OnDisable();
}

void SceneManager::DestroyObjectNow(GameObject& object) {
  if (!object.IsAlive()) return;
  auto& s = S();
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // The whole subtree is flagged before any hook runs. The hooks then run in two full rounds,
  // OnDisable for all and OnDestroy for all, and only afterwards is anything marked dead, so a
  // hook can still reach the other objects of the subtree alive.
  for (GameObject* o : subtree) o->life()->destroying = true;
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.IsAlive()) continue;
      c.life()->destroying = true;
      DeactivateComponent(c);
    }
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // A component that never had Awake gets no OnDestroy, as in an object that was never active.
      if (c.IsAlive() && c.awoken_) c.OnDestroy();
    }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      // Stops again what OnDisable or OnDestroy may have started after the first stop in
      // DeactivateComponent.
      Routines::StopAllOf(c.get());
      c->life()->alive = false;
      I::Refresh(*c);
    }
    o->life()->alive = false;
  }
  // Only the top object has a parent that lives on; the links inside the subtree go with it.
  object.transform_->DetachFromParent();
  s.anyDead = true;
}

void SceneManager::DestroyComponentNow(Component& c) {
  if (!c.IsAlive()) return;
  c.life()->destroying = true;
  DeactivateComponent(c);
  if (c.awoken_) c.OnDestroy();
  Routines::StopAllOf(&c);
  c.life()->alive = false;
  I::Refresh(c);
  // Tells Sweep to look inside live objects too, as this component's owner stays.
  S().anyDeadComponent = true;
}

void SceneManager::QueueDestroy(GameObject& object, double atGameTime) {
  auto& s = S();
  // A time of 0 or more is a deadline in game seconds, and the object carries on unflagged until
  // then. A negative time means the end of this frame.
  if (atGameTime >= 0.0) {
    s.timed.push_back({Ref<GameObject>(&object), atGameTime});
    return;
  }
  // Everything in it stops taking calls now; the hooks run at the end of the frame.
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    o->life()->destroying = true;
    for (auto& c : o->components_) c->life()->destroying = true;
  }
  s.destroyQueue.emplace_back(&object);
}

void SceneManager::QueueDestroy(Component& c) {
  c.life()->destroying = true;
  S().destroyComponents.emplace_back(&c);
}

// --- main loop ---

void SceneManager::RunStarts() {
  auto& s = S();
  if (s.pendingStart.empty()) return;
  // Components queued by a Start go to the next batch. A nested call finds startBatch moved out
  // and simply uses a fresh vector.
  std::vector<Component*> batch = std::move(s.startBatch);
  batch.clear();
  batch.swap(s.pendingStart);
  for (Component* c : batch) {
    if (!c->IsAlive() || c->started_ || !c->enabledCalled_) continue;  // an inactive one is queued again when enabled
    // Marked before Start runs, so the running bit is set and a duplicate entry in the batch is
    // skipped. A pass that begins after this may call the component.
    c->started_ = true;
    I::Refresh(*c);
    c->Start();
  }
  batch.clear();
  s.startBatch = std::move(batch);
}

// Has no effect on a component that is on no pass list. Awake, OnEnable and Start do not depend on
// the idle bit.
void SetFrameCallsIdle(Component& c, bool idle) { I::SetIdle(c, idle); }

void SceneManager::RunFixedUpdate() { I::Pass<&Component::FixedUpdate>(S().fixed); }
void SceneManager::RunUpdate() { I::Pass<&Component::Update>(S().update); }
void SceneManager::RunLateUpdate() { I::Pass<&Component::LateUpdate>(S().late); }
void SceneManager::RunGUI() { I::Pass<&Component::OnGUI>(S().gui); }

void SceneManager::EndOfFrame() {
  auto& s = S();
  if (!s.timed.empty()) {
    // Deadlines use game time, so they wait while timeScale is 0.
    const double now = Time::time();
    for (size_t i = 0; i < s.timed.size();) {
      // The object may have died some other way. Erasing shifts the next entry into slot i, so i
      // advances only when an entry is kept.
      if (!s.timed[i].object) { s.timed.erase(s.timed.begin() + static_cast<std::ptrdiff_t>(i)); continue; }
      if (now >= s.timed[i].at) {
        // Goes into destroyQueue, which is worked through below, so an object whose time has come
        // dies in this same call.
        QueueDestroy(*s.timed[i].object, -1.0);
        s.timed.erase(s.timed.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      ++i;
    }
  }
  // Index loops: destruction hooks may ask for more destruction, which happens in this frame too.
  for (size_t i = 0; i < s.destroyComponents.size(); ++i)
    if (Component* c = s.destroyComponents[i].get()) DestroyComponentNow(*c);
  s.destroyComponents.clear();
  for (size_t i = 0; i < s.destroyQueue.size(); ++i)
    if (GameObject* o = s.destroyQueue[i].get()) DestroyObjectNow(*o);
  s.destroyQueue.clear();
  // Runs before Sweep, so the objects of a scene replaced or unloaded here are released in the
  // same frame.
  I::ProcessOperations();
  I::Sweep();
}

void SceneManager::Shutdown() {
  auto& s = S();
  // Waiting operations are dropped without running their work or raising `completed`.
  s.operations.clear();
  s.timed.clear();
  s.destroyQueue.clear();
  s.destroyComponents.clear();
  auto scenes = std::move(s.scenes);
  s.scenes.clear();
  // The moved-from pointer is null, so the RebuildAll below leaves no scenes in `all`.
  if (s.dontDestroy) scenes.push_back(std::move(s.dontDestroy));
  s.active = nullptr;
  RebuildAll();
  for (auto& sc : scenes) {
    DestroyAllObjectsOf(*sc, sc->objects_);
    sc->loaded_ = false;
    s.retired.push_back(std::move(sc));
  }
  // Set by hand so that Sweep runs even if no object died just now.
  s.anyDead = true;
  I::Sweep();
  s.update.Clear();
  s.fixed.Clear();
  s.late.Clear();
  s.gui.Clear();
  s.pendingStart.clear();
  s.pendingActivation.clear();
  s.suspend = 0;
  // Frees the retired scenes themselves, after which old Scene pointers no longer work. Until here
  // they could still be asked whether they were loaded.
  s.retired.clear();
  s.loaded.Clear();
  s.unloaded.Clear();
}

}  // namespace engine
