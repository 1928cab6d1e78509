#include "framework/MenuSettings.h"

#include <string>
#include <vector>

#include "combat/units/RunEvents.h"
#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuId.h"

void MenuSettings::Install() {
  CurrentSettings::isLanguageOffered = &LanguageTable::IsOffered;
  engine::UITemplates::Register(std::string(MenuIdName(MenuId::MenuSettings)) + ".prefab", [](engine::GameObject& root) {
    auto& rootRect = engine::RectTransform::Of(root);
    rootRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rootRect.SetSizeDelta({0.f, 0.f});
    auto& menu = root.AddComponent<MenuSettings>();
    menu.MenuID = MenuId::MenuSettings;
    auto& wrapper = engine::RectTransform::Create("Wrapper", &rootRect.transform());
    wrapper.SetSizeDelta({560.f, 400.f});
    wrapper.gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.1f, 0.12f, 0.95f});
    auto& drop = engine::RectTransform::Create("Language", &wrapper.transform());
    drop.SetSizeDelta({400.f, 64.f});
    drop.gameObject().AddComponent<engine::UIImage>();
    auto& dropdown = drop.gameObject().AddComponent<engine::Dropdown>();
    auto& label = engine::RectTransform::Create("Label", &drop.transform());
    label.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    label.SetSizeDelta({0.f, 0.f});
    auto& caption = label.gameObject().AddComponent<engine::Text>();
    caption.SetFontSize(28.f);
    caption.SetColor(engine::Color::Black());
    caption.SetAlignment(engine::TextAnchor::MiddleCenter);
    dropdown.SetCaptionText(&caption);
    menu.languageSettings = &dropdown;
  });
}

void MenuSettings::Setup() {
  UIMenuBase::Setup();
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

void MenuSettings::InitData() {
  if (!languageSettings) return;
  languageSettings->ClearOptions();
  std::vector<std::string> names;
  names.reserve(LanguageDic.size());
  for (const LanguageEntry& e : LanguageDic) names.emplace_back(e.name);
  languageSettings->AddOptions(names);
  const std::string& saved = SaveManager::Instance()->state.LanguageCode;
  int selected = static_cast<int>(LanguageDic.size()) - 1;
  for (size_t i = 0; i < LanguageDic.size(); ++i) {
    if (LanguageDic[i].code == saved) {
      selected = static_cast<int>(i);
      break;
    }
  }
  languageSettings->SetValueWithoutNotify(selected);
  languageSettings->RefreshShownValue();
}

void MenuSettings::DropdownChangeValue(int) {
  const engine::Text* caption = languageSettings ? languageSettings->captionText() : nullptr;
  if (!caption) return;
  for (const LanguageEntry& e : LanguageDic) {
    if (e.name != caption->text()) continue;
    if (CurrentSettings* settings = CurrentSettings::Instance()) settings->UpdateLanguage(e.code);
    RunEvents::RaiseLanguageChanged();
    return;
  }
}
