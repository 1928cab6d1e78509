#pragma once
// One entry of the activity list: the activity's name, the countdown to the next local midnight,
// the attempts left today, and its button.
#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/core/Component.h"
#include "meta/ActivityConfig.h"
#include "meta/MidnightCountdown.h"

class UIActivityItem : public engine::Component {
 public:
  using Callback = std::function<void(UIActivityItem&)>;

  // A new entry under `parent`, laid out in code.
  static UIActivityItem& Create(engine::Transform& parent);

  engine::Ref<engine::UIImage> ImgIcon, ImgBg;
  engine::Ref<engine::Text> TxtItemName, TxtDayTimes;
  MidnightCountdown countdown;

  std::optional<ActivityConfig> propertyBase;
  Callback ClickCallback;

  void ItemSetData(const ActivityConfig& config, Callback callback, bool greyed);
  void InitData(const std::optional<ActivityConfig>& config);
  void OnClickGo();
  void OnEnable() override;
  void Update() override;
};
