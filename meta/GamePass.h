#pragma once
// The season pass menu (menu MenuPassData): each level's free and advanced reward, the level
// reached with its progress, claims (a cell of a reached, unclaimed level claims it and every
// unclaimed level below), a detail page of a level's rewards, the advanced pass offer and the
// conversion page (diamonds to the middle pass currency, that to the high one). Every rule lives
// in SeasonPass; the menu shows the profile and the table again after each action.
//
// Template: { "type": "GamePass" } on the root; the page is laid out in code under "Wrapper".
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/EventCenter.h"
#include "framework/UIMenuBase.h"

class GamePass : public UIMenuBase {
 public:
  static void RegisterTemplateReaders();

  // One reward cell.
  struct Cell {
    engine::Ref<engine::UIImage> Icon;
    engine::Ref<engine::GameObject> Lock, Claimed, Waiting, Limit;
  };
  struct LevelRow {
    engine::Ref<engine::Text> Level;
    engine::Ref<engine::UIImage> SliderImage;
    std::vector<Cell> cells;  // one per pass row, in row order
  };

  engine::Ref<engine::Text> DiamondText, Currency_2, Currency_3;
  engine::Ref<engine::GameObject> HightPassBuyTip;
  engine::Ref<engine::Text> HighPassPrice;
  engine::Ref<engine::GameObject> InforPage;
  std::vector<engine::Ref<engine::Text>> InforNames, InforTexts;
  engine::Ref<engine::GameObject> ConversionPage;
  engine::Ref<engine::Text> CountValue, NeedValue, ConversionTip;
  std::vector<LevelRow> Levels;

  int ShownLevel = -1;
  int ConversionMode = 2;
  int ConversionCount = 0;

  void Setup() override;
  void Init() override;
  void OnEnable() override;
  void OnDisable() override;

  // Clicks.
  void OnCellClicked(int level);
  void OnGetAllUnlockPassItem();
  void OnClickUnlockHighPass();
  void CloseInforPage();
  void ShowConversionPage(int kind);
  void UpdateSliderValue(bool up);
  void SetSliderValueMinMax(bool toMin);
  void OnClickConversion();
  void CloseConversionPage();

  // Everything shown again from the profile and the table.
  void Refresh();
  bool Built() const { return built_; }
  bool InforShown() const { return InforPage && InforPage->activeSelf(); }
  bool ConversionShown() const { return ConversionPage && ConversionPage->activeSelf(); }

 private:
  void Build();
  void ShowInfor(int level);
  void OnConversionCountChanged();
  void RefreshDiamondText(const MetaEventArg&) { RefreshCurrencies(); }
  void RefreshCurrencies();
  bool built_ = false;
  bool listening_ = false;
};
