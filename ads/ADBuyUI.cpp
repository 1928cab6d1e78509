/*
 * Shows a yes/no dialog with two counters, and teaches the UI template loader how to assemble it.
 * Create registers the readers and has the template instantiated; the reader on the root adds the
 * dialog component, and the text and button readers then search upward for it and attach
 * themselves. InitADData afterwards supplies the numbers and actions and makes the dialog visible.
 * The click handlers run whichever actions were stored last.
 */
#include "ads/ADBuyUI.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"

// Each call replaces both actions of the previous use. An empty action is allowed, because the
// click handlers test it before the call.
void ADBuyUI::InitADData(int needed, int watched, int usesLeft, int usesTotal, Action yes, Action no) {
  gameObject().SetActive(true);
  onYes = std::move(yes);
  onNo = std::move(no);
  UpdateADText(needed, watched, usesLeft, usesTotal);
}

// The numbers are stored before the text objects are looked up, so the getters stay right even
// when the template supplied no text.
void ADBuyUI::UpdateADText(int needed, int watched, int usesLeft, int usesTotal) {
  needed_ = needed;
  watched_ = watched;
  usesLeft_ = usesLeft;
  usesTotal_ = usesTotal;
  // The parameters come as needed, then watched, but the text puts watched first: needed 3 and
  // watched 1 show as "1/3".
  if (engine::Text* look = ADLookCount.get()) look->SetText(std::to_string(watched) + "/" + std::to_string(needed));
  if (engine::Text* uses = UseCount.get()) uses->SetText(GameUtils::Localize("Txt_Rebirth_Number", usesLeft, usesTotal));
}

void ADBuyUI::OnClickYes() {
  // A copy: the action may open the dialog again with other actions.
  const Action yes = onYes;
  if (yes) yes();
}

void ADBuyUI::OnClickNo() {
  // Hiding comes before the action: a no action that calls InitADData again leaves the dialog
  // visible, while the opposite order would hide it at once.
  gameObject().SetActive(false);
  const Action no = onNo;
  if (no) no();
}

bool ADBuyUI::IsShown() const { return gameObject().activeSelf(); }

ADBuyUI* ADBuyUI::Create(engine::Transform* parent) {
  // The readers must be known before Instantiate, since they are what puts the ADBuyUI component
  // looked up below on the object.
  RegisterTemplateReaders();
  engine::GameObject* object = engine::UITemplates::Instantiate(kTemplate, parent);
  ADBuyUI* dialog = object ? object->GetComponent<ADBuyUI>() : nullptr;
  // An object that carries no dialog on its root is destroyed here, so a failed build leaves
  // nothing behind in the scene.
  if (!dialog) {
    engine::log::Error("ad dialog: the template {} gives no dialog", kTemplate);
    if (object) engine::Destroy(object);
    return nullptr;
  }
  object->SetActive(false);
  return dialog;
}

namespace {

using Json = nlohmann::json;

engine::GameObject* PathField(const Json& fields, const char* key, const engine::UITemplates::Resolve& resolve) {
  const auto it = fields.find(key);
  // An absent or non-text setting is accepted silently as null; only a path that resolves to no
  // object is logged.
  if (it == fields.end() || !it->is_string()) return nullptr;
  engine::GameObject* found = resolve(it->get<std::string>());
  if (!found) engine::log::Warn("ad dialog template: no object at \"{}\" for {}", it->get<std::string>(), key);
  return found;
}

void ReadDialog(engine::GameObject& object, const Json& fields, const engine::UITemplates::Resolve& resolve) {
  ADBuyUI& dialog = object.AddComponent<ADBuyUI>();
  dialog.adIcon_DY = PathField(fields, "adIcon", resolve);
}

// The part of the dialog above `object` that a reader fills: the component C listed before it,
// and which of the two choices its `key` names (0 or 1). False (logged) when one is missing.
template <typename C>
bool DialogPart(engine::GameObject& object, const Json& fields, const char* key, const char* first, const char* second,
                C*& part, ADBuyUI*& dialog, int& choice) {
  part = object.GetComponent<C>();
  // The dialog is found only if ReadDialog has already run on an object above, so the root's
  // reader has to come before those of its texts and buttons.
  dialog = object.GetComponentInParent<ADBuyUI>();
  const auto it = fields.find(key);
  const std::string value = it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
  // A missing key yields an empty text, which matches neither name and gives -1. With "Yes" and
  // "No" as the names, "No" gives 1 and "no" gives -1.
  choice = value == first ? 0 : value == second ? 1 : -1;
  if (part && dialog && choice >= 0) return true;
  engine::log::Error("ad dialog template: {} needs its component before it, the dialog above it and {} \"{}\" or \"{}\"",
                     object.name(), key, first, second);
  return false;
}

void ReadText(engine::GameObject& object, const Json& fields, const engine::UITemplates::Resolve&) {
  engine::Text* text = nullptr;
  ADBuyUI* dialog = nullptr;
  int choice = -1;
  if (!DialogPart(object, fields, "field", "ADLookCount", "UseCount", text, dialog, choice)) return;
  (choice == 0 ? dialog->ADLookCount : dialog->UseCount) = text;
}

void ReadButton(engine::GameObject& object, const Json& fields, const engine::UITemplates::Resolve&) {
  engine::Button* button = nullptr;
  ADBuyUI* dialog = nullptr;
  int choice = -1;
  if (!DialogPart(object, fields, "click", "Yes", "No", button, dialog, choice)) return;
  if (choice == 0) button->onClick() += engine::Event<>::DelegateType::Bind<&ADBuyUI::OnClickYes>(dialog);
  else button->onClick() += engine::Event<>::DelegateType::Bind<&ADBuyUI::OnClickNo>(dialog);
}

}  // namespace

void ADBuyUI::RegisterTemplateReaders() {
  // Create calls this every time; the flag keeps the later calls from registering the same three
  // names again.
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::UITemplates::RegisterComponent("ADBuyUI", &ReadDialog);
  engine::UITemplates::RegisterComponent("ADBuyText", &ReadText);
  engine::UITemplates::RegisterComponent("ADBuyButton", &ReadButton);
}
