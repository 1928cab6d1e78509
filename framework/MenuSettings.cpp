/*
 * Builds the settings dialog in code and connects its language dropdown to the profile. Install
 * registers a builder that lays out the objects and hands the dropdown to the menu. Setup attaches
 * the change handler, and Init fills the list and selects the saved language. A pick then goes
 * from the dropdown's caption through LanguageDic to the chooseLanguage link, so the menu itself
 * stores nothing.
 */
#include "framework/MenuSettings.h"

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuId.h"

namespace {

// Anchor and pivot both sit at the parent's top centre, so a negative y in `at` moves the child
// down: the dropdown's -96 - 16 puts its top edge 112 below the dialog's.
engine::RectTransform& TopChild(const char* name, engine::RectTransform& parent, engine::Vec2 size, engine::Vec2 at) {
  auto& rect = engine::RectTransform::Create(name, &parent.transform());
  rect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  rect.SetPivot({0.5f, 1.f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

// With a null term no LocalizedText is added, which leaves the text to its owner; the dropdown's
// caption is made this way.
engine::Text& Label(engine::RectTransform& parent, const char* term, float fontSize, engine::Color colour) {
  auto& rect = engine::RectTransform::Create("Label", &parent.transform());
  rect.Stretch();
  auto& text = rect.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(fontSize);
  text.SetColor(colour);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  // The label covers its whole parent, so it must not take the touches meant for the button or
  // dropdown beneath it.
  text.SetRaycastTarget(false);
  if (term) rect.gameObject().AddComponent<engine::LocalizedText>(term);
  return text;
}

}  // namespace

MenuSettings::Links& MenuSettings::links() {
  static Links l;
  return l;
}

void MenuSettings::Install() {
  engine::UITemplates::Register(std::string(MenuIdName(MenuId::MenuSettings)) + ".prefab", [](engine::GameObject& root) {
    auto& rootRect = engine::RectTransform::Of(root);
    // Anchors at the parent's corners with a zero size delta make the root fill its parent,
    // whatever the screen size.
    rootRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rootRect.SetSizeDelta({0.f, 0.f});
    // Over the navigation bar, as the other dialogs of the lobby.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(kSortingOrder);
    auto& menu = root.AddComponent<MenuSettings>();
    menu.MenuID = MenuId::MenuSettings;
    menu.dismissible = true;
    auto& wrapper = engine::RectTransform::Create("Wrapper", &rootRect.transform());
    wrapper.SetSizeDelta(kDialogSize);
    wrapper.gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.1f, 0.12f, 0.95f});

    auto& header = TopChild("Header", wrapper, {kDialogSize.x, kHeaderHeight}, {0.f, 0.f});
    Label(header, "Txt_Navigation_Settings", 36.f, engine::Color::White());
    auto& close = engine::RectTransform::Create("Close", &header.transform());
    close.SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
    close.SetPivot({1.f, 0.5f});
    close.SetSizeDelta({130.f, 60.f});
    close.SetAnchoredPosition({-16.f, 0.f});
    close.gameObject().AddComponent<engine::UIImage>().SetColor({0.54f, 0.23f, 0.23f, 1.f});
    close.gameObject().AddComponent<engine::Button>().onClick() +=
        engine::Event<>::DelegateType::Bind<&UIMenuBase::UIResponse_Close>(&menu);
    Label(close, "Txt_UI_Close", 26.f, engine::Color::White());

    // The list opens below the dropdown and ends inside the dialog; longer lists scroll.
    auto& drop = TopChild("Language", wrapper, {440.f, kDropdownHeight}, {0.f, -kHeaderHeight - kGap});
    drop.gameObject().AddComponent<engine::UIImage>();
    auto& dropdown = drop.gameObject().AddComponent<engine::Dropdown>();
    engine::Dropdown::ListLook look = dropdown.listLook();
    look.itemHeight = kRowHeight;
    // What remains below the dropdown: 740 - 96 - 2 * 16 - 64 = 548, about nine rows of 60, so the
    // 13 languages (780) need scrolling.
    look.listMaxHeight = kDialogSize.y - kHeaderHeight - 2.f * kGap - kDropdownHeight;
    dropdown.SetListLook(look);
    dropdown.SetCaptionText(&Label(drop, nullptr, 28.f, engine::Color::Black()));
    menu.languageSettings = &dropdown;
  });
}

void MenuSettings::Setup() {
  UIMenuBase::Setup();
  // The template sets the dropdown itself; the search serves a menu that was built without that
  // link.
  if (!languageSettings) languageSettings = gameObject().GetComponentInChildren<engine::Dropdown>();
  if (!languageSettings) {
    engine::log::Warn("MenuSettings: no language dropdown");
    return;
  }
  languageSettings->onValueChanged() += engine::Event<int>::DelegateType::Bind<&MenuSettings::DropdownChangeValue>(this);
}

void MenuSettings::Init() {
  InitData();
  PlayOpenAnimation();
}

// Rebuilds the options from the table, so option i is always LanguageDic[i] and calling it again
// adds no duplicates.
void MenuSettings::InitData() {
  if (!languageSettings) return;
  languageSettings->ClearOptions();
  std::vector<std::string> names;
  names.reserve(LanguageDic.size());
  for (const LanguageEntry& e : LanguageDic) names.emplace_back(e.name);
  languageSettings->AddOptions(names);
  const std::string saved = links().savedLanguage ? links().savedLanguage() : std::string();
  // The last entry, index 12, stays selected when the saved code is empty or not in the table.
  int selected = static_cast<int>(LanguageDic.size()) - 1;
  for (size_t i = 0; i < LanguageDic.size(); ++i) {
    if (LanguageDic[i].code == saved) {
      selected = static_cast<int>(i);
      break;
    }
  }
  // A notifying setter would run DropdownChangeValue and store a language the player never picked.
  languageSettings->SetValueWithoutNotify(selected);
  languageSettings->RefreshShownValue();
}

// Relies on the caption already showing the new entry when the event fires, and on display names
// being unique, since the first match wins. A caption that matches no entry changes nothing.
void MenuSettings::DropdownChangeValue(int) {
  const engine::Text* caption = languageSettings ? languageSettings->captionText() : nullptr;
  if (!caption) return;
  for (const LanguageEntry& e : LanguageDic) {
    if (e.name != caption->text()) continue;
    if (links().chooseLanguage) links().chooseLanguage(e.code);
    return;
  }
}
