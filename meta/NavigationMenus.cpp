/*
 * Builds a working navigation bar from its JSON template. The root entry adds the Navigation
 * component; each part entry then finds that bar among its parents and either wires a button's
 * click to it or stores a pointer in one of its fields. The root therefore has to be read before
 * its parts, and a part's Image, Button or Text must already be on the object when the part is
 * read. A part that fails its checks is logged and skipped, and the rest of the bar still loads.
 */
#include "meta/NavigationMenus.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UISelectButton.h"
#include "meta/MenuBuyStrength.h"
#include "meta/MenuUI.h"
#include "meta/MixModeTips.h"
#include "meta/Navigation.h"

namespace {

using json = nlohmann::json;
using Resolve = engine::UITemplates::Resolve;

std::string Str(const json& j, const char* key) { return menu_template::StringField(j, key); }

// Accepts exactly a # and six hex digits: "#FF8000" gives 0xFF8000, so the channels are 255, 128
// and 0 divided by 255, with alpha 1. An empty string takes the fallback silently, a malformed one
// takes it with a log line.
engine::Color Colour(const json& j, const char* key, engine::Color fallback) {
  const std::string hex = Str(j, key);
  unsigned rgb = 0;
  const char* end = hex.data() + hex.size();
  // from_chars stops at the first character that is not hex, so its end pointer must reach the end
  // of the string; otherwise "#12G456" would pass as 0x12.
  if (hex.size() != 7 || hex[0] != '#' || std::from_chars(hex.data() + 1, end, rgb, 16).ptr != end) {
    if (!hex.empty()) engine::log::Error("navigation tab colour \"{}\" is not #RRGGBB", hex);
    return fallback;
  }
  const auto byte = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.f; };
  return {byte(16), byte(8), byte(0), 1.f};
}

void Click(engine::Button& button, Navigation& bar, void (Navigation::*action)()) {
  static const char key = 0;
  engine::Ref<Navigation> weak(&bar);
  // The lambda tests its Ref before the call, so a click that arrives once the bar is gone does
  // nothing.
  button.onClick() += engine::Event<>::DelegateType::Lambda(&bar, &key, [weak, action] {
    if (weak) (weak.get()->*action)();
  }, &bar);
}

void ReadTab(engine::GameObject& object, const json& j, Navigation& bar) {
  // at() throws on an absent key, but ReadPart comes here only when "tab" exists. A value that is
  // not an integer becomes 0 and is refused below.
  const int tab = j.at("tab").is_number_integer() ? j.at("tab").get<int>() : 0;
  engine::UIImage* image = object.GetComponent<engine::UIImage>();
  engine::Button* button = object.GetComponent<engine::Button>();
  if (tab < 1 || !image || !button) {
    engine::log::Error("navigation tab {}: needs a tab number from 1, an Image and a Button", object.name());
    return;
  }
  UISelectButton& select = object.AddComponent<UISelectButton>();
  select.bg = image;
  // Entry 0 is the normal colour and entry 1 the selected one; each falls back to the image's own
  // colour.
  select.colorBg = {Colour(j, "normal", image->color()), Colour(j, "selected", image->color())};
  // Tabs may be listed in any order: reading tab 3 first grows the list to three entries with the
  // first two null until their tabs are read. A tab number that is never listed leaves its entry
  // null.
  if (bar.MenuBtns.size() < static_cast<size_t>(tab)) bar.MenuBtns.resize(static_cast<size_t>(tab), nullptr);
  bar.MenuBtns[static_cast<size_t>(tab - 1)] = &select;
  engine::Ref<Navigation> weak(&bar);
  button->onClick() += engine::Event<>::DelegateType::Lambda(&bar, &select, [weak, tab] {
    if (weak) weak->OnClickBtns(tab);
  }, &bar);
}

void ReadAction(engine::GameObject& object, const std::string& action, Navigation& bar) {
  engine::Button* button = object.GetComponent<engine::Button>();
  // An unknown action name ends as a null handler, which the check below reports.
  void (Navigation::*handler)() = action == "Setting"     ? &Navigation::OnClickSetting
                                  : action == "Strength"  ? &Navigation::OnClickStrength
                                  : action == "Back"      ? &Navigation::OnClickBack
                                  : action == "GameStart" ? &Navigation::OnClickGameStart
                                  : action == "Rebuild"   ? &Navigation::OnClickRebuild
                                  : action == "GoldsAd"   ? &Navigation::OnClickGoldsAd
                                  : action == "Ad"        ? &Navigation::OnClickAd
                                                          : nullptr;
  if (!button || !handler) {
    engine::log::Error("navigation button {}: needs a Button and a known action, not \"{}\"", object.name(), action);
    return;
  }
  Click(*button, bar, handler);
  if (handler == &Navigation::OnClickGameStart || handler == &Navigation::OnClickRebuild) bar.LobbyBtns.push_back(&object);
}

void ReadRedPoint(engine::GameObject& object, const json& j, Navigation& bar) {
  const auto it = j.find("index");
  // A missing or non-integer index becomes -1 and fails the range check, so it cannot land on
  // entry 0 by accident.
  const int index = it != j.end() && it->is_number_integer() ? it->get<int>() : -1;
  if (index < 0 || index >= static_cast<int>(Navigation::kRedPointCount)) {
    engine::log::Error("navigation red point {}: needs an index from 0 to {}", object.name(),
                       Navigation::kRedPointCount - 1);
    return;
  }
  bar.RedPoints[static_cast<size_t>(index)] = &object;
}

void ReadPart(engine::GameObject& object, const json& j, const Resolve&) {
  Navigation* bar = object.GetComponentInParent<Navigation>();
  if (!bar) {
    engine::log::Error("navigation part {} lies outside a navigation bar", object.name());
    return;
  }
  // The keys are tried in a fixed order: "tab", then a non-empty "action", then "part". An entry
  // with several of them is read by the first one only.
  if (j.contains("tab")) return ReadTab(object, j, *bar);
  if (const std::string action = Str(j, "action"); !action.empty()) return ReadAction(object, action, *bar);
  const std::string part = Str(j, "part");
  // The parts that need only their object are matched first. The branch that looks up the Text
  // then acts as a gate: below it `text` is not null, and an unknown part name on an object
  // without a Text is reported as lacking the Text.
  if (part == "tabs") bar->BtsParent = &object;
  else if (part == "back") bar->BtnBack = &object;
  else if (part == "redPoint") ReadRedPoint(object, j, *bar);
  else if (part == "goldEffect") bar->GainEffects[Navigation::kGoldEffect] = &object;
  else if (part == "gemEffect") bar->GainEffects[Navigation::kGemEffect] = &object;
  else if (part == "strengthEffect") bar->GainEffects[Navigation::kStrengthEffect] = &object;
  else if (engine::Text* text = object.GetComponent<engine::Text>(); !text)
    engine::log::Error("navigation part {} (\"{}\") needs a Text", object.name(), part);
  else if (part == "strength") bar->TxtStrength = text;
  else if (part == "diamond") bar->TxtDiamond = text;
  else if (part == "golds") bar->TxtGolds = text;
  else if (part == "strengthCountdown") bar->TxtStrengthCD = text;
  else engine::log::Error("navigation part {}: unknown part \"{}\"", object.name(), part);
}

}  // namespace

void NavigationMenus::RegisterTemplateReaders() {
  // Later calls return at once, so each reader is registered here a single time.
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("Navigation", [](engine::GameObject& o, const json&, const Resolve&) {
    o.AddComponent<Navigation>().MenuID = MenuId::MenuNavigation;
  });
  engine::UITemplates::RegisterComponent("NavigationPart", &ReadPart);
  engine::UITemplates::RegisterComponent("MenuUI", [](engine::GameObject& o, const json&, const Resolve&) {
    o.AddComponent<MenuUI>().MenuID = MenuId::MenuUI;
  });
  engine::UITemplates::RegisterComponent("MixModeTips", [](engine::GameObject& o, const json&, const Resolve&) {
    o.AddComponent<MixModeTips>();
  });
  MenuBuyStrength::RegisterTemplateReaders();
}
