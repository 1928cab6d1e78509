#pragma once
// The settings menu: a dropdown of the game's languages. Picking one makes it the game's language,
// stores it in the profile and tells the open screens to refresh their texts. Opening the menu
// selects the profile's language without announcing a change. The menu is a dismissible dialog
// over the navigation bar: its close button, a tap outside it, Escape and Back close it. The
// language list opens inside the dialog and scrolls.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "framework/LanguageTable.h"
#include "framework/UIMenuBase.h"

namespace engine { class Dropdown; }

class MenuSettings : public UIMenuBase {
 public:
  // Code -> display name, in menu order; also the codes the settings facade accepts.
  static constexpr const std::array<LanguageEntry, 13>& LanguageDic = LanguageTable::kEntries;

  // The dialog's frame in reference pixels: it stays clear of the navigation bar's two strips.
  static constexpr engine::Vec2 kDialogSize{560.f, 740.f};
  static constexpr float kHeaderHeight = 96.f;
  static constexpr float kDropdownHeight = 64.f;
  static constexpr float kRowHeight = 60.f;
  static constexpr float kGap = 16.f;
  static constexpr int kSortingOrder = 20;

  engine::Dropdown* languageSettings = nullptr;

  // What the menu reads and writes of the profile and the settings (installed by the app,
  // InstallMenuSettingsLinks in app/StartupWiring.h). Unset: no saved language (the last entry is
  // selected) and a pick changes nothing.
  struct Links {
    std::function<std::string()> savedLanguage;                 // the profile's LanguageCode
    std::function<void(std::string_view code)> chooseLanguage;  // applies, stores and announces it
  };
  static Links& links();

  // Registers the menu's template under "MenuSettings.prefab".
  static void Install();

  void Setup() override;
  void Init() override;
  void InitData();
  // The index is not read: the entry is found by the caption's text.
  void DropdownChangeValue(int index);
};
