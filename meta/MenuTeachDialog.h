#pragma once
// The tutorial dialog (menu MenuDialog): the pages of a dialog kind, one at a time, told by two
// speakers whose icons light up in turn, with an OK button. The pages are text keys read from
// Singletons/TeachDialogs.json; the screen is laid out in code under the template's "Wrapper".
// OK does nothing during the first 0.25 s of a page; once pressed, the page closes (0.25 s) and
// its callback runs exactly once, however often OK is pressed while it closes.
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/motion/Timer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "framework/UIMenuTeachDialog.h"

// The pages of one dialog kind.
struct UIDialogItem {
  std::vector<engine::Ref<engine::GameObject>> Items;
  engine::Ref<engine::GameObject> Root;

  // Hides every page and shows page `page` (none when it is out of range).
  void SetText(int page);
};

class MenuTeachDialog : public UIMenuTeachDialog {
 public:
  static constexpr const char* kPagesAsset = "Singletons/TeachDialogs";
  static constexpr int kKinds = 5;
  static constexpr float kFadeSeconds = 0.15f;
  static constexpr float kPopSeconds = 0.25f;

  static void RegisterTemplateReaders();

  engine::Ref<engine::CanvasGroup> Group;
  std::vector<engine::Ref<engine::UIImage>> Icons;
  std::vector<engine::Ref<engine::GameObject>> Boxs;
  std::vector<UIDialogItem> Items;  // by TeachDialogType
  TeachDialogType DialogType = TeachDialogType::Start;
  std::function<void()> Callback;
  bool CanClick = false;

  void Setup() override;
  void Init() override;
  void Cleanup() override {}

  void ShowUI(TeachDialogType kind, int page, int icon, std::function<void()> onFinished) override;
  int GetPageCount(TeachDialogType kind) const override;
  // The OK button.
  void onClickOK();
  // The page's text keys by dialog kind (bad entries logged and skipped).
  void ReadPages(const nlohmann::json& document);

  bool closing() const { return closing_; }
  engine::GameObject* okButton() const { return ok_.get(); }

 private:
  void Build();
  void StopTimers();
  void Closed();
  bool built_ = false;
  bool closing_ = false;
  engine::Timer enableOk_;
  engine::Timer close_;
  engine::Ref<engine::GameObject> ok_;
  engine::Ref<engine::Transform> pagesRoot_;
};
