#pragma once
// Scenes and scene switching. A scene is registered by name and build index with a build function
// that creates its objects; loading builds every object first and then runs their creation hooks,
// so a search from one creation hook finds objects whose hooks have not run yet. A single-mode load
// destroys every object of the scenes it replaces (running their destruction hooks) before any
// creation hook of the new scene runs. Objects marked with DontDestroyOnLoad live in a scene of their
// own that is never unloaded.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  friend struct SceneInternals;
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  // Objects without a parent, in creation order.
  void GetRootGameObjects(std::vector<GameObject*>& out) const;
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, parents before children
};

enum class LoadSceneMode { Single, Additive };

// A load or unload in progress. `progress` goes from 0 to 1; a load whose activation is held back
// stops at 0.9 until `allowSceneActivation` is set.
class AsyncOperation {
 public:
  friend struct SceneInternals;
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  Event<> completed;  // raised on the main thread when done

 private:
  friend class SceneManager;
  float progress_ = 0.f;
  bool done_ = false;
  int framesLeft_ = 2;
  std::function<void()> finish_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // The build list: scenes loadable by name or index.
  static void Register(std::string name, int buildIndex, Builder builder);
  static bool IsRegistered(std::string_view name);
  static int sceneCountInBuildSettings();

  static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys every object of the scene and forgets it.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  static void UnloadScene(Scene* scene);

  // An empty scene made at run time (not in the build list).
  static Scene* CreateScene(std::string name);
  static void MoveGameObjectToScene(GameObject& object, Scene& scene);
  static void DontDestroyOnLoad(GameObject& object);

  static Scene* GetActiveScene();
  static void SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* dontDestroyScene();
  // Every loaded scene, the one that survives scene loads last.
  static const std::vector<Scene*>& allScenes();

  // Active components of type T in every loaded scene (in scene and creation order).
  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
  static GameObject* Find(std::string_view name);

  // Raised after a scene's creation hooks have run.
  static Event<Scene*, LoadSceneMode>& sceneLoaded();
  static Event<Scene*>& sceneUnloaded();

  // --- main loop ---
  static void RunFixedUpdate();
  static void RunStarts();
  static void RunUpdate();
  static void RunLateUpdate();
  static void RunGUI();
  static void EndOfFrame();  // pending destruction, async operations, memory release
  // Destroys every scene and object (tests and shutdown); the build list is kept.
  static void Shutdown();
  static void ClearBuildList();

  // --- used by GameObject and Component ---
  static void OnComponentAttached(Component& c);
  static void ActivateComponent(Component& c);     // Awake (once) and OnEnable when active and enabled
  static void DeactivateComponent(Component& c);   // OnDisable when it had been enabled
  static void DestroyObjectNow(GameObject& object);
  static void DestroyComponentNow(Component& c);
  static void QueueDestroy(GameObject& object, double atGameTime);
  static void QueueDestroy(Component& c);
  // Holds creation hooks back while a scene or template is built; the last Resume runs them.
  static void Suspend();
  static void Resume();
  static Scene& EnsureActiveScene();

 private:
  template <typename F>
  static void ForEachObject(F&& f);
};

template <typename F>
void SceneManager::ForEachObject(F&& f) {
  for (Scene* s : allScenes()) {
    // Index loop: a callback may create objects.
    for (size_t j = 0; j < s->objects_.size(); ++j) {
      GameObject* o = s->objects_[j].get();
      if (o->IsAlive() && f(*o)) return;
    }
  }
}

template <typename T>
T* SceneManager::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return false;
    for (const auto& c : o.components()) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) {
        if (!includeInactive && !c->enabled()) continue;
        found = t;
        return true;
      }
    }
    return false;
  });
  return found;
}

template <typename T>
void SceneManager::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
  ForEachObject([&](GameObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return false;
    for (const auto& c : o.components())
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get()))
          if (includeInactive || c->enabled()) out.push_back(t);
    return false;
  });
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false) { return SceneManager::FindObjectOfType<T>(includeInactive); }

}  // namespace engine
