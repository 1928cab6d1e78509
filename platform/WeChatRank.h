#pragma once
// The social platform's friends' rank view (menu MenuWeChatRank), opened over the score report.
// Its display parts are the platform's and stay empty on this target.
#include "engine/core/Object.h"
#include "framework/UIMenuBase.h"

namespace engine { class GameObject; }

class WeChatRank : public UIMenuBase {
 public:
  engine::Ref<engine::GameObject> RankBody, CanvasScaler;

  // The menu template's component type "WeChatRank".
  static void RegisterTemplateReaders();
  void Init() override;
  void CloseRank();
};
