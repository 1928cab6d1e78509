/*
 * Exercises the framework's kinds of single instance side by side: data assets read from JSON,
 * behaviours created on demand, components that register themselves, and UI components looked up
 * in the scenes. Small sample types give each template something to work on. The data instances
 * are static and would carry over from one test to the next, so SetUp empties them. The
 * scene-bound kinds are tested by loading scenes that each bring a copy and counting how many
 * remain, at once or after a frame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "framework/DontDestroy.h"
#include "framework/SignletonsDataBase.h"
#include "framework/SingletonBehavior.h"
#include "framework/SingletonComponent.h"
#include "framework/SingletonUI.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// A data asset read as a plain record; in no namespace of its own, its path is "Singletons/GameData".
struct GameData : SignletonsDataBase<GameData> {
  int Waves = 0;
  std::string Name;
  template <typename A>
  void Fields(A& a) {
    // Ties a JSON key to its member. A key may be absent: the preload tests write no "Name" and
    // the load still succeeds.
    a.Field("Waves", Waves);
    a.Field("Name", Name);
  }
};

// A data asset with its own loader, which refuses documents of another kind.
struct PoolData : SignletonsDataBase<PoolData> {
  int Size = 0;
  static engine::Result<PoolData> LoadFromAsset(const nlohmann::json& json) {
    // The object check has to come first, because value() throws on other JSON types. A missing
    // "kind" reads as "" and is refused as well.
    if (!json.is_object() || json.value("kind", "") != "pool") return engine::Result<PoolData>::Fail("not a pool");
    PoolData p;
    p.Size = json.value("size", 0);
    return engine::Result<PoolData>::Ok(p);
  }
};

// The three empty classes differ in where their instance comes from: Ads is made when first asked
// for, Registry has to be placed in a scene, and Menus is searched for.
class Ads : public SingletonBehavior<Ads> {};
class Registry : public SingletonComponent<Registry> {};
class Menus : public SingletonUI<Menus> {};

class SingletonTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With nothing stored, the next Instance() goes back to the asset.
    GameData::SetInstance(nullptr);
    PoolData::SetInstance(nullptr);
  }
  template <typename T>
  static void RegisterSceneWith(const std::string& scene, int index) {
    engine::SceneManager::Register(scene, index, [](engine::Scene&) {
      // typeid names vary between compilers, so the tests find these objects by type and not by
      // name.
      engine::GameObject::Create(std::string(typeid(T).name())).AddComponent<T>();
    });
  }
  template <typename T>
  static int CountOf() {
    std::vector<T*> found;
    engine::SceneManager::FindObjectsOfType(found, true);
    return static_cast<int>(found.size());
  }
};

TEST_F(SingletonTest, DataAssetPathIsSingletonsFollowedByTheTypeName) {
  EXPECT_EQ(GameData::Path(), "Singletons/GameData");
  EXPECT_EQ(PoolData::Path(), "Singletons/PoolData");
}

TEST_F(SingletonTest, MissingDataAssetGivesEmptyOnEveryCallIsNamedOnceAndIsTriedAgain) {
  TempAssets assets;
  // The counters are running totals for the process, so the checks compare with values taken here.
  const auto warnings = engine::log::counters().warn.load();
  const auto errors = engine::log::counters().error.load();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GameData::Instance(), nullptr);
  EXPECT_EQ(engine::log::counters().warn.load(), warnings);
  EXPECT_EQ(engine::log::counters().error.load(), errors + 1) << "one error line, not one per call";

  assets.Write("Singletons/GameData.json", R"({"Waves": 20, "Name": "base"})");
  // A failure is not remembered as final: the file written just now is picked up by the next call.
  GameData* loaded = GameData::Instance();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Waves, 20);
  EXPECT_EQ(loaded->Name, "base");
  EXPECT_EQ(GameData::Instance(), loaded);  // loaded once
}

TEST_F(SingletonTest, AnAssetThatIsNotTheTypeLeavesTheInstanceEmpty) {
  TempAssets assets;
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    // Chooses which type is asked for, since the two have different loaders.
    bool pool;
  };
  const Case cases[] = {
      {"not JSON", "Singletons/GameData.json", "{oops", false},
      {"wrong field type", "Singletons/GameData.json", R"({"Waves": "many"})", false},
      {"not an object", "Singletons/GameData.json", "[1, 2]", false},
      {"own loader refuses", "Singletons/PoolData.json", R"({"kind": "card", "size": 3})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Three cases overwrite the same GameData file in turn. That works because a failed load
    // stores nothing, so the following Instance() reads the file again.
    assets.Write(c.file, c.text);
    if (c.pool) EXPECT_EQ(PoolData::Instance(), nullptr);
    else EXPECT_EQ(GameData::Instance(), nullptr);
  }
  assets.Write("Singletons/PoolData.json", R"({"kind": "pool", "size": 3})");
  ASSERT_NE(PoolData::Instance(), nullptr);
  EXPECT_EQ(PoolData::Instance()->Size, 3);
}

TEST_F(SingletonTest, SetInstanceReplacesTheStoredValue) {
  auto data = std::make_shared<GameData>();
  data->Waves = 7;
  GameData::SetInstance(data);
  // The same address means that the shared object itself is stored, not a copy.
  EXPECT_EQ(GameData::Instance(), data.get());
}

TEST_F(SingletonTest, PreloadLoadsInTheBackgroundAndInstanceWaitsMeanwhile) {
  TempAssets assets;
  assets.Write("Singletons/GameData.json", R"({"Waves": 12})");
  engine::Routines::StartDetached(GameData::Preload());
  // Set without a frame having run: the routine starts its work inside StartDetached.
  EXPECT_TRUE(GameData::IsCaching());
  EXPECT_EQ(GameData::Instance(), nullptr);  // no synchronous load while caching
  // The sleep gives the background load real time and the frame lets its result arrive; after 500
  // rounds the wait gives up and the check below fails.
  for (int i = 0; i < 500 && GameData::IsCaching(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  EXPECT_FALSE(GameData::IsCaching());
  ASSERT_NE(GameData::Instance(), nullptr);
  EXPECT_EQ(GameData::Instance()->Waves, 12);

  // Already loaded: ends at once.
  engine::Routines::StartDetached(GameData::Preload());
  EXPECT_FALSE(GameData::IsCaching());
}

TEST_F(SingletonTest, AStoppedPreloadDoesNotLeaveTheCachingFlagSet) {
  TempAssets assets;
  assets.Write("Singletons/GameData.json", R"({"Waves": 12})");
  const engine::RoutineId id = engine::Routines::StartDetached(GameData::Preload());
  EXPECT_TRUE(GameData::IsCaching());
  // Stopped before it could finish, the routine still has to clear the flag. Instance() returns
  // null while the flag is set, so a flag left behind would keep the asset out of reach for good.
  engine::Routines::Stop(id);
  EXPECT_FALSE(GameData::IsCaching());
  // With the flag cleared, Instance() loads the asset itself, with no frame run.
  EXPECT_NE(GameData::Instance(), nullptr);
}

TEST_F(SingletonTest, BehaviourSingletonIsCreatedOnDemandAndSurvivesSceneChanges) {
  engine::SceneManager::Register("Menu", 0, [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Menu");
  Ads* ads = Ads::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->gameObject().name(), "Ads");
  EXPECT_EQ(ads->gameObject().scene(), engine::SceneManager::dontDestroyScene());
  EXPECT_EQ(Ads::GetInstance(), ads);
  // Loading the scene again replaces it, but the object lives in the scene that is kept across
  // loads.
  engine::SceneManager::LoadScene("Menu");
  EXPECT_EQ(Ads::Instance(), ads);
}

TEST_F(SingletonTest, LaterCopiesOfBehaviourSingletonsAndDontDestroyAreRemoved) {
  RegisterSceneWith<Ads>("First", 0);
  RegisterSceneWith<Ads>("Second", 1);
  engine::SceneManager::LoadScene("First");
  // Taken before the second load, to tell the original from the copy afterwards.
  Ads* first = Ads::Instance();
  engine::SceneManager::LoadScene("Second");
  EXPECT_EQ(CountOf<Ads>(), 2);  // the copy goes at the end of the frame
  Frames(1);
  EXPECT_EQ(CountOf<Ads>(), 1);
  EXPECT_EQ(Ads::Instance(), first);

  // Starts over, so that the same two scene names can be registered again for DontDestroy.
  engine::MainLoop::ResetForTests();
  RegisterSceneWith<DontDestroy>("First", 0);
  RegisterSceneWith<DontDestroy>("Second", 1);
  engine::SceneManager::LoadScene("First");
  DontDestroy* keeper = DontDestroy::Instance();
  ASSERT_NE(keeper, nullptr);
  engine::SceneManager::LoadScene("Second");
  Frames(1);
  EXPECT_EQ(CountOf<DontDestroy>(), 1);
  EXPECT_EQ(DontDestroy::Instance(), keeper);
  EXPECT_EQ(keeper->gameObject().scene(), engine::SceneManager::dontDestroyScene());
}

TEST_F(SingletonTest, ComponentSingletonKeepsTheFirstAndRemovesALaterCopyAtOnce) {
  RegisterSceneWith<Registry>("First", 0);
  RegisterSceneWith<Registry>("Second", 1);
  EXPECT_EQ(Registry::Instance(), nullptr);  // never searches, never creates
  engine::SceneManager::LoadScene("First");
  Registry* first = Registry::Instance();
  ASSERT_NE(first, nullptr);
  // An additive load keeps "First", so both copies would be present together. The count is 1
  // without a frame in between, unlike the behaviour kind, whose copy lasts until the end of the
  // frame.
  engine::SceneManager::LoadScene("Second", engine::LoadSceneMode::Additive);
  EXPECT_EQ(CountOf<Registry>(), 1);
  EXPECT_EQ(Registry::Instance(), first);

  // It does not survive a scene change by itself; the next scene's copy takes over.
  engine::SceneManager::LoadScene("Second");
  // Unloading the old scenes has to free the slot, or the incoming copy would count as a later one
  // and be removed.
  ASSERT_NE(Registry::Instance(), nullptr);
  EXPECT_NE(Registry::Instance(), first);
  // Destroying the holder empties the slot too, so Instance() gives null and not a dangling
  // pointer.
  engine::DestroyImmediate(&Registry::Instance()->gameObject());
  EXPECT_EQ(Registry::Instance(), nullptr);
}

TEST_F(SingletonTest, UISingletonIsFoundInTheLoadedScenesAndNeverCreated) {
  EXPECT_EQ(Menus::Instance(), nullptr);
  // Asking for the instance above must not have created one.
  EXPECT_EQ(CountOf<Menus>(), 0);
  Menus& placed = engine::GameObject::Create("Canvas").AddComponent<Menus>();
  EXPECT_EQ(Menus::Instance(), &placed);
  engine::DestroyImmediate(&placed.gameObject());
  EXPECT_EQ(Menus::Instance(), nullptr);
}

}  // namespace
