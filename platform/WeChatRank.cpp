/*
 * Makes the rank view available to menu templates and opens and closes it on top of UIMenuBase.
 */
#include "platform/WeChatRank.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateReaders.h"

void WeChatRank::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so a repeated or nested call returns above and nothing is
  // registered twice.
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("WeChatRank", [](engine::GameObject& object, const nlohmann::json&,
                                                          const engine::UITemplates::Resolve&) {
    object.AddComponent<WeChatRank>().MenuID = MenuId::MenuWeChatRank;
  });
}

void WeChatRank::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
}

// The base menu's close response runs while the object is still active.
void WeChatRank::CloseRank() {
  UIResponse_Close();
  gameObject().SetActive(false);
}
