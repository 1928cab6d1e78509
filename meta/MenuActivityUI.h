#pragma once
// The daily challenge's page (menu MenuActivityUI): the countdown to the next local midnight,
// tips for its buffers and rewards, and a start button. The start goes through the lobby page's
// run start (its gates, and its stamina of 5 spent only when the run starts); refused, nothing is
// spent.
//
// Template: { "type": "MenuActivityUI" } on the root; the page is laid out in code under "Wrapper".
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/UIMenuBase.h"
#include "meta/ActivityConfig.h"
#include "meta/MidnightCountdown.h"

class MenuActivityUI : public UIMenuBase {
 public:
  // The rewards every reward image shows (kind, amount pairs).
  static inline const std::vector<int> kShownRewards = {1, 1000, 2, 2000, 3, 3000};
  static constexpr int kTipRewards = 3;

  engine::Ref<engine::Text> TxtActivityName, TxtScore;
  MidnightCountdown countdown;
  std::vector<engine::Ref<engine::UIImage>> ImgBuffers, ImgRewards;
  engine::Ref<engine::GameObject> TipsTrans;
  engine::Ref<engine::Text> TipsText;
  engine::Ref<engine::GameObject> TipsReward;
  std::vector<engine::Ref<engine::GameObject>> TipRewards;
  std::vector<engine::Ref<engine::Text>> TipRewardNums;

  std::optional<ActivityConfig> Config;

  void Setup() override;
  void Init() override;
  void Update() override;

  void SetActivityConfig(const ActivityConfig& config);
  void ShowTips(engine::GameObject& target, const std::string& text, const std::vector<int>* rewards);
  void OnClickBuffer(int index);
  void OnClickReward(int index);
  // The run of the lobby page started (and its stamina spent); false: refused, nothing spent.
  bool OnClickStart();
  void HideTips();

 private:
  void Build();
  bool built_ = false;
};
