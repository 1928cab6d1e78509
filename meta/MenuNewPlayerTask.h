#pragma once
// The new-player task menu (overlay MenuNewPlayerTask): the missions of one day behind day tabs
// (days not open yet are locked), and the new-player score on a bar with eight score boxes. A
// reached box opens once and grants its rewards; any other box click shows its contents. While
// shown it follows UpgradeMissionExp.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/EventCenter.h"
#include "framework/UIMenuBase.h"
#include "meta/MissionData_SO.h"

class UIMissionItem;
class UISelectButton;

class MenuNewPlayerTask : public UIMenuBase {
 public:
  static constexpr const std::array<int, 8>& Scores = MissionData_SO::kBoxScores;
  static constexpr int kBoxes = static_cast<int>(MissionData_SO::kBoxScores.size());
  // The box looks: below its score, reached and closed, opened.
  enum BoxLook { kBelow = 0, kReached = 1, kOpened = 2 };

  static void RegisterTemplateReaders();
  // The bar's fill for a score: each box sits at an equal eighth; past the last box it is full.
  static float ScoreSlider(int score);
  // The look of box i at the score.
  static int BoxLookOf(int box, int score);

  engine::Ref<engine::Text> TxtScore;
  engine::Ref<engine::RectTransform> SliderFill;
  float SliderScore = 0.f;
  std::vector<engine::Ref<UISelectButton>> Btns;
  std::vector<engine::Ref<engine::GameObject>> LockBtns;
  std::vector<engine::Ref<engine::UIImage>> BoxItems;
  std::array<engine::Color, 3> SpBoxItems{};
  std::array<int, 8> BoxLooks{};  // what each box shows
  engine::Ref<engine::Transform> ItemParent;
  int SelectedDay = 0;
  std::vector<engine::Ref<UIMissionItem>> Items;

  void Setup() override;
  void Init() override;
  void OnEnable() override;
  void OnDisable() override;

  void InitDayTabs();
  void SelectDay();
  void OnClickBtns(int tab);
  void OnClickBoxItem(int box);
  void RefreshList(int day);
  void RefreshScore();
  void RefreshBoxes();
  void OnMissionExpChanged(const MetaEventArg&);
  void OnClaim(UIMissionItem& row);

 private:
  void Build();
  void BuildTabs(engine::Transform& root, int days);
  void BuildBoxes(engine::Transform& root);
  bool built_ = false;
};
