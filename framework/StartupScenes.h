#pragma once
// The build's first three scenes, in build order: the consent scene (0), the configuration scene
// (1) and the lobby "Menu" (2). The configuration scene also creates what survives every later
// scene change: the scene switcher with its loading page and the menu manager. Modules above the
// framework add their own objects to a scene through the extend hooks (the ad manager in the
// configuration scene, for one).
#include <functional>

namespace engine {
class Scene;
class Transform;
}  // namespace engine

class StartupScenes {
 public:
  static constexpr const char* kConsentScene = "Privacy";
  static constexpr const char* kConfigScene = "FirstScene";
  static constexpr const char* kMenuScene = "Menu";
  static constexpr const char* kRunScene = "GameLevel";
  static constexpr int kConsentIndex = 0;
  static constexpr int kConfigIndex = 1;
  static constexpr int kMenuIndex = 2;
  static constexpr int kRunIndex = 3;

  // Sorting orders: menus at the bottom, the frame rate readout above, the loading page on top.
  static constexpr int kMenuCanvasOrder = 0;
  static constexpr int kFrameRateCanvasOrder = 100;
  static constexpr int kLoadingCanvasOrder = 1000;

  static inline std::function<void(engine::Scene&)> extendConfigScene;
  static inline std::function<void(engine::Scene&)> extendMenuScene;

  // Registers the three scenes under their names and build indices.
  static void Register();

  static void BuildConsentScene(engine::Scene& scene);
  static void BuildConfigScene(engine::Scene& scene);
  static void BuildMenuScene(engine::Scene& scene);

  // Parts that other scenes use as well.
  static void AddUpdateManager();
  // The loading page on its own canvas (a Loading with its image and transition effect).
  static void AddLoadingPage();
  static void AddInterfaceSounds();
  static void AddFrameRate();
};
