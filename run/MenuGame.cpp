#include "run/MenuGame.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "combat/units/DamageVignette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "run/UIJoystick.h"

namespace {

using json = nlohmann::json;
using Resolve = engine::UITemplates::Resolve;

using menu_template::StringField;

engine::GameObject* At(const json& j, const char* key, const Resolve& resolve, engine::GameObject& object) {
  const std::string path = StringField(j, key);
  if (path.empty()) return nullptr;
  engine::GameObject* found = resolve(path);
  if (!found) engine::log::Error("run HUD joystick {}: \"{}\" ({}) names no object", object.name(), path, key);
  return found;
}

void ReadMenu(engine::GameObject& object, const json&, const Resolve&) {
  object.AddComponent<MenuGame>().MenuID = MenuId::MenuGame;
}

void ReadJoystick(engine::GameObject& object, const json& j, const Resolve& resolve) {
  MenuGame* hud = object.GetComponentInParent<MenuGame>();
  UIJoystick& joystick = object.AddComponent<UIJoystick>();
  joystick.FromTemplate = {At(j, "frame", resolve, object), At(j, "handle", resolve, object), At(j, "tip", resolve, object),
                           At(j, "group", resolve, object)};
  if (const auto it = j.find("magnitudeMultiplier"); it != j.end() && it->is_number()) {
    joystick.magnitudeMultiplier = it->get<float>();
  }
  if (const auto it = j.find("invertX"); it != j.end() && it->is_boolean()) joystick.invertXOutputValue = it->get<bool>();
  if (const auto it = j.find("invertY"); it != j.end() && it->is_boolean()) joystick.invertYOutputValue = it->get<bool>();
  if (hud) hud->UIMoveJoystick = &joystick;
  else engine::log::Error("run HUD joystick {} lies outside the run HUD", object.name());
}

void ReadPart(engine::GameObject& object, const json& j, const Resolve&) {
  MenuGame* hud = object.GetComponentInParent<MenuGame>();
  const std::string part = StringField(j, "part");
  if (!hud) {
    engine::log::Error("run HUD part {} (\"{}\") lies outside the run HUD", object.name(), part);
    return;
  }
  auto* image = object.GetComponent<engine::UIImage>();
  auto* text = object.GetComponent<engine::Text>();
  if (part == "skillButton") {
    hud->SkillBtn = &object;
  } else if (part == "skillAd") {
    hud->ImgSkillAd = &object;
  } else if (part == "vignette") {
    DamageVignette& vignette = object.AddComponent<DamageVignette>();
    vignette.Vignette = std::make_shared<engine::Material>("DamageVignette");
    hud->PlayerBank.DamageVignette = &vignette;
  } else if (part == "healthSlider" && image) {
    hud->PlayerBank.HealthSlider = image;
  } else if (part == "healthValue" && text) {
    hud->PlayerBank.HealthValue = text;
  } else if (part == "defValue" && text) {
    hud->PlayerBank.DefValue = text;
  } else {
    engine::log::Error("run HUD part {}: unknown part \"{}\", or it lacks its Image or Text", object.name(), part);
  }
}

}  // namespace

void MenuGame::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("MenuGame", &ReadMenu);
  engine::UITemplates::RegisterComponent("UIJoystick", &ReadJoystick);
  engine::UITemplates::RegisterComponent("MenuGamePart", &ReadPart);
}
