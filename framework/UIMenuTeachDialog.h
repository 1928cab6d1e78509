#pragma once
// The tutorial dialog (menu MenuDialog): one page of a dialog kind at a time, with one of two
// speaker icons. What the menu manager calls of it to chain the pages; the lobby's dialog menu
// fills it in.
#include <functional>

#include "framework/UIMenuBase.h"
#include "framework/TeachDialogType.h"

class UIMenuTeachDialog : public UIMenuBase {
 public:
  // Shows `page` of the dialog with speaker icon `icon` (0 or 1); `onFinished` runs once when the
  // player is done with the page.
  virtual void ShowUI(TeachDialogType kind, int page, int icon, std::function<void()> onFinished) = 0;
  // Pages of the dialog kind.
  virtual int GetPageCount(TeachDialogType kind) const = 0;
};
