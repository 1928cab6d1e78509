#pragma once
// The settings menu: a dropdown of the game's languages. Picking one makes it the game's language,
// stores it in the profile and tells the open screens to refresh their texts. Opening the menu
// selects the profile's language without announcing a change.
#include <array>

#include "framework/LanguageTable.h"
#include "framework/UIMenuBase.h"

namespace engine { class Dropdown; }

class MenuSettings : public UIMenuBase {
 public:
  // Code -> display name, in menu order; also the codes the settings facade accepts.
  static constexpr const std::array<LanguageEntry, 13>& LanguageDic = LanguageTable::kEntries;

  engine::Dropdown* languageSettings = nullptr;

  // Registers the menu's template under "MenuSettings.prefab" and lets the settings facade
  // accept exactly the codes of LanguageDic.
  static void Install();

  void Setup() override;
  void Init() override;
  void InitData();
  // The index is not read: the entry is found by the caption's text.
  void DropdownChangeValue(int index);
};
