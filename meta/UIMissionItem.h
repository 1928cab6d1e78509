#pragma once
// One mission row of the task menus: the score it gives, its description, a progress bar and
// count, the diamond reward cell, and either the claim button (complete, not claimed) or the
// claimed mark. The claim button calls the row's callback with the row.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

struct MissionConfig;
class UIShowItemBase;

class UIMissionItem : public engine::Component {
 public:
  using Callback = std::function<void(UIMissionItem&)>;

  // A hidden row under `parent`, laid out in code.
  static UIMissionItem& Create(engine::Transform& parent, std::string name);

  engine::Ref<engine::Text> TxtScore;
  engine::Ref<engine::Text> TxtDesc;
  engine::Ref<engine::RectTransform> SliderFill;
  engine::Ref<engine::Text> TxtProgress;
  engine::Ref<UIShowItemBase> Diamond;
  engine::Ref<engine::GameObject> BtnGet;
  engine::Ref<engine::GameObject> GetObj;
  float Slider = 0.f;  // the bar's fill, 0..1
  Callback ClaimCallback;  // what a claim does, given the row

  void Init(int day, const MissionConfig& config, Callback callback);
  void RefreshUI();
  void OnClickItem();
  int GetDay() const { return day_; }
  // The mission shown, found again in the loaded asset (null when it is gone).
  const MissionConfig* GetMissionConfig() const;

  // The description of a mission as the row shows it.
  static std::string Describe(const MissionConfig& config);
  // CurValue / Value; a target of 0 or less shows a full bar.
  static float Progress(int current, int target);
  // Shared building blocks of the task menus.
  static engine::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, float size);
  static engine::UIImage& Panel(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                                engine::Color color);
  // The bar's fill: its right edge at `value` of the bar.
  static void SetFill(engine::RectTransform& fill, float value);

 private:
  int day_ = 0;
  int missionId_ = 0;
};
