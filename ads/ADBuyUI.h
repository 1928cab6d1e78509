#pragma once
// The watch-ads-to-obtain dialog of the run scene (the revive offer of a dead player uses it): how
// many ads were watched of how many are needed, how many uses are left of how many, and a yes and
// a no button. Yes runs the yes action and leaves the dialog open (its caller closes it when it is
// done); no hides the dialog, then runs the no action. Built from its template (UI/ADBuyUI.json).
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class ADBuyUI : public engine::Component {
 public:
  using Action = std::function<void()>;
  static constexpr std::string_view kTemplate = "ADBuyUI.prefab";

  // Template settings: "{0}/{1}" (watched / needed), the uses text, and the ad icon (which no
  // operation changes).
  engine::Ref<engine::Text> ADLookCount;
  engine::Ref<engine::Text> UseCount;
  engine::Ref<engine::GameObject> adIcon_DY;
  Action onYes;
  Action onNo;

  // Shows the dialog with the actions and both texts.
  void InitADData(int needed, int watched, int usesLeft, int usesTotal, Action yes, Action no);
  // Fills both texts again.
  void UpdateADText(int needed, int watched, int usesLeft, int usesTotal);
  // Bound to the two buttons of the template.
  void OnClickYes();
  void OnClickNo();
  bool IsShown() const;
  // The numbers last shown.
  int Needed() const { return needed_; }
  int Watched() const { return watched_; }
  int UsesLeft() const { return usesLeft_; }
  int UsesTotal() const { return usesTotal_; }

  // The dialog from its template under `parent` (a canvas of the scene, or the scene's root),
  // hidden; null (logged) when the template is missing.
  static ADBuyUI* Create(engine::Transform* parent);
  // The template readers: "ADBuyUI" (adIcon: a path) on the root, "ADBuyText" (field:
  // "ADLookCount" or "UseCount") after a Text, and "ADBuyButton" (click: "Yes" or "No") after a
  // Button.
  static void RegisterTemplateReaders();

 private:
  int needed_ = 0, watched_ = 0, usesLeft_ = 0, usesTotal_ = 0;
};
